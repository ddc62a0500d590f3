#pragma once
#include <QFile>
#include <QString>

class QIODevice;

// A file an export writes. Exports hold the guests' identity data, so the file is readable by its
// owner only (0600), whatever the umask. It is written under a new name of its own in the chosen
// folder (created exclusively, never through a link) and renamed over the chosen name once
// complete, so the old file is replaced whole or not at all, and a link standing at the chosen
// name is replaced rather than followed into another's file. Failures carry the system's own
// text with the file's name.
class TableExportFile {
public:
    // Throws AppError when the file cannot be created.
    explicit TableExportFile(const QString &path);
    // An export that was not committed leaves nothing behind.
    ~TableExportFile();
    TableExportFile(const TableExportFile &) = delete;
    TableExportFile &operator=(const TableExportFile &) = delete;

    QIODevice *device() { return &m_file; }
    void write(const QByteArray &bytes);
    // Writes the file to disk and puts it in place of the chosen name.
    void commit();
    // The message of a failed export of a file, with the reason given.
    static QString failure(const QString &path, const QString &reason);

private:
    [[noreturn]] void fail(const QString &reason) const;

    QString m_path;
    QString m_temporaryPath;
    QFile m_file;
    bool m_committed = false;
};
