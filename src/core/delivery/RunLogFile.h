#pragma once
#include "files/FileDescriptor.h"

#include <QDateTime>
#include <QString>

// The log a scheduled run appends its trace to (otokaydet.log in the register's folder). It names
// guests, so it is the owner's alone: created exclusively with mode 0600, never through a link,
// and an existing one is used only when it is a plain file of this user (an older log readable
// by others is made owner-only). Each line starts with the local date and time. Past its size
// limit the log moves to "<name>.1", replacing the one before, and a new one begins, so the two
// together never hold much more than twice the limit.
class RunLogFile {
public:
    static constexpr qint64 kDefaultLimit = 1024 * 1024;

    explicit RunLogFile(QString path, qint64 limitBytes = kDefaultLimit);
    ~RunLogFile();
    RunLogFile(const RunLogFile &) = delete;
    RunLogFile &operator=(const RunLogFile &) = delete;

    // Appends "yyyy-MM-dd HH:mm:ss <line>" and a line break. False when the log cannot be
    // opened or written, with the reason (the system's text) in `error`.
    bool write(const QString &line, QString *error = nullptr);

    QString path() const { return m_path; }
    static QString stamped(const QDateTime &at, const QString &line);

private:
    bool open(QString *error);
    bool openExisting(QString *error);
    bool rotate(QString *error);
    void close();

    QString m_path;
    qint64 m_limit;
    FileDescriptor m_file;
    qint64 m_size = 0;
};
