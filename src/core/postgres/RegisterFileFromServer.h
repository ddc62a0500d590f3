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
// desks go on working. A file of that name that exists already is never touched.
class RegisterFileFromServer {
public:
    RegisterFileFromServer(const PgConnection &server, QString fileName);

    // Throws AppError (Turkish) or DatabaseError (an engine's text); then no file is left behind.
    QList<ServerRegisterMove::TableFigures> run();

private:
    QList<ServerRegisterMove::TableFigures> write();

    const PgConnection &m_server;
    QString m_fileName;
};
