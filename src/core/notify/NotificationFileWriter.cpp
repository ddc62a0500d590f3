#include "notify/NotificationFileWriter.h"

#include "db/AppError.h"
#include "files/ExclusiveTemporaryFile.h"
#include "notify/Iso88599Codec.h"
#include "notify/KonaklamaDocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char declarationLine[] = "<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n";

// Our own lead-in for the user, followed by the system's text of the failure.
[[noreturn]] void throwWriteError(const QString &path, const QString &systemText)
{
    throw AppError(u"\"%1\" dosyası yazılamadı: %2"_s.arg(QDir::toNativeSeparators(path), systemText));
}

// A size limit must end a write with an error the run can report, not kill the process.
void ignoreFileSizeSignal()
{
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Q_UNUSED(ignored);
}

// A regular file (not a link) that belongs to the account running the program.
bool isOwnRegularFile(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
           && status.st_uid == ::geteuid();
}

// The file's bytes and the value of its hash line. The hash is taken over the very bytes written
// after the second line break (the root's text, encoded once), so a reader that hashes them gets
// the value of the hash line; it is XmlHash of the root's text.
struct EncodedFile {
    QByteArray bytes;
    QString hash;
};

EncodedFile encodeFile(const IXMLKonaklamaJ &root)
{
    const QByteArray body = Iso88599Codec::encode(root.xml());
    EncodedFile file;
    file.hash = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex().toUpper());
    file.bytes.reserve(qsizetype(sizeof declarationLine) + 48 + body.size());
    file.bytes += declarationLine;
    file.bytes += "<?hash ";
    file.bytes += file.hash.toLatin1();
    file.bytes += "?>\r\n";
    file.bytes += body;
    return file;
}

} // namespace

QByteArray NotificationFileWriter::fileBytes(const IXMLKonaklamaJ &root)
{
    return encodeFile(root).bytes;
}

NotificationFileWriter::WrittenFile NotificationFileWriter::write(const PathChooser &pathAt,
                                                                  const IXMLKonaklamaJ &root, FolderFlush flush)
{
    ignoreFileSizeSignal();
    const EncodedFile encoded = encodeFile(root);
    const QString firstPath = pathAt(0);
    QString finalPath = firstPath;
    WrittenFile written;
    try {
        ExclusiveTemporaryFile temporary(temporaryPathFor(firstPath));
        temporary.writeDurablyAndClose(encoded.bytes);
        finalPath = moveToFreeName(temporary.path(), pathAt);
        temporary.release();
        requireWrittenFileAt(temporary, finalPath);
    } catch (const AppError &error) {
        throwWriteError(finalPath, error.message());
    }
    written.path = finalPath;
    written.hash = encoded.hash;
    // The file is in place and whole: a folder that cannot be flushed does not undo that, it
    // only leaves the name at the mercy of a power cut, which the caller reports as a warning.
    if (flush == FolderFlush::EachFile) {
        try {
            syncFolder(QFileInfo(finalPath).absolutePath());
        } catch (const AppError &error) {
            written.folderFlushFailure = error.message();
        }
    }
    return written;
}

NotificationFileWriter::WrittenFile NotificationFileWriter::write(const QString &path, const IXMLKonaklamaJ &root)
{
    return write([path](int attempt) { return attempt == 0 ? path : QString(); }, root);
}

// A moment after the move, the name must hold the file written: in a folder other accounts can
// write to, one of them could have put a link or a file of its own in the temporary name's place
// before the move. What is then under the final name is not ours to report, and it goes. A name
// already gone was taken by the client, which reads and removes files as they come.
void NotificationFileWriter::requireWrittenFileAt(const ExclusiveTemporaryFile &file, const QString &path)
{
    bool gone = false;
    if (file.isAt(path, &gone) || gone)
        return;
    ::unlink(QFile::encodeName(path).constData());
    throw AppError(QStringLiteral("Dosya yerine konurken başka bir hesap geçici dosyanın yerine kendi dosyasını ya da "
                                  "bir bağlantı koymuş; dosya yazılmış sayılmadı."));
}

QString NotificationFileWriter::temporaryPathFor(const QString &path)
{
    return path + u".tmp"_s;
}

bool NotificationFileWriter::isOwnTemporaryName(const QString &fileName)
{
    // The export's names: moment, "T", code, region, writing time, ".xml"; then ".tmp".
    static const QRegularExpression pattern(
        u"^\\d{8}_\\d{6}T-?\\d+[A-Za-z ]{0,2}\\d{8}_\\d{6}\\.xml(\\.[0-9a-f]{8})?\\.tmp$"_s);
    return pattern.match(fileName).hasMatch();
}

QStringList NotificationFileWriter::removeStaleTemporaryFiles(const QString &folder)
{
    QStringList failures;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isOwnTemporaryName(name) || !isOwnRegularFile(dir.filePath(name)))
            continue;
        QFile stale(dir.filePath(name));
        if (!stale.remove())
            failures << u"\"%1\" geçici dosyası silinemedi: %2"_s.arg(QDir::toNativeSeparators(stale.fileName()),
                                                                     stale.errorString());
    }
    return failures;
}

// The helpers below throw AppError with the bare system text; write() adds the file name.
QString NotificationFileWriter::moveToFreeName(const QString &from, const PathChooser &pathAt)
{
    for (int attempt = 0;; ++attempt) {
        const QString to = pathAt(attempt);
        if (to.isEmpty())
            throw AppError(qt_error_string(EEXIST));
        if (renameWithoutReplacing(from, to))
            return to;
    }
}

// True when moved; false when the name is taken. The move is one step, so the client sees the
// complete file or none, and a file that appeared in the meantime is never overwritten.
bool NotificationFileWriter::renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw AppError(qt_error_string(errno));
    // A file system without that kind of move: a hard link fails on an existing name just the same.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    throw AppError(qt_error_string(errno));
}

void NotificationFileWriter::syncFolder(const QString &folderPath)
{
    const QByteArray folder = QFile::encodeName(folderPath);
    FileDescriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.isOpen())
        throw AppError(qt_error_string(errno));
    // Some file systems cannot flush a folder at all (EINVAL); there is nothing more to do there.
    const int error = directory.sync();
    if (error != 0 && error != EINVAL)
        throw AppError(qt_error_string(error));
}
