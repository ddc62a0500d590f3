#pragma once
#include "postgres/ServerRegisterMove.h"

#include <QList>
#include <QString>

class PgConnection;

// The way back: the whole server register written into a new register file (qrt.db or any
// name), so that a desk can always take a copy home or go back to one computer. The file is
// created owner-only and built by the program's own creation script; every row comes with its key,
// the key counters continue where the server's sequences stand, and each table's row count and
// checksum are compared before the file is kept. The server is read in one snapshot while the
// desks go on working. The file is created exclusively (never an existing name, never through a
// link), so a file of that name that exists already, or appears meanwhile, is never touched.
class RegisterFileFromServer {
public:
    RegisterFileFromServer(const PgConnection &server, QString fileName);

    // Told between batches of rows (each row is visited to copy it and on each side to compare
    // it); returning false stops the copy, and run() then throws ServerRegisterMove::Stopped.
    void setProgressHook(ServerRegisterMove::ProgressHook hook) { m_hook = std::move(hook); }

    // Throws AppError (Turkish) or DatabaseError (an engine's text); then no file is left behind.
    QList<ServerRegisterMove::TableFigures> run();

private:
    QList<ServerRegisterMove::TableFigures> write();
    void advance(const QString &step, qint64 rows);

    const PgConnection &m_server;
    QString m_fileName;
    ServerRegisterMove::ProgressHook m_hook;
    qint64 m_done = 0;
    qint64 m_total = 0;
};
