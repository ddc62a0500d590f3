/*
 * Writes an export through a temporary file that is created exclusively beside the target with
 * mode 0600, then flushes it, syncs it and renames it over the target. The object owns the
 * temporary file until commit, and destroying it uncommitted closes and removes that file. Every
 * failure throws AppError with a message from failure() that names the target path.
 */
#include "report/TableExportFile.h"

#include "db/AppError.h"
#include "files/ExclusiveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <optional>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A hidden name beside the chosen one, so that the rename stays within one file system.
QString temporaryNameFor(const QString &path)
{
    const QFileInfo target(path);
    const QString suffix = QString::number(QRandomGenerator::system()->generate64(), 36);
    return target.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(target.fileName(), suffix));
}

} // namespace

TableExportFile::TableExportFile(const QString &path) : m_path(path)
{
    // The mode given to open() passes through the umask; owner-only whatever it is.
    std::optional<ExclusiveFile> created;
    // Tries up to kNameAttempts random names. A name already taken moves on to the next attempt,
    // and any other error fails at once with the system's text.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        m_temporaryPath = temporaryNameFor(path);
        created.emplace(m_temporaryPath, 0600, ExclusiveFile::Mode::Exact);
        if (created->isOpen())
            break;
        if (!created->nameTaken())
            fail(systemText(created->error()));
    }
    // Reached only when every attempt found its name taken, hence EEXIST.
    if (!created->isOpen())
        fail(systemText(EEXIST));
    const int descriptor = created->descriptor().get();
    // QFile takes over the descriptor and closes it itself. If it cannot, the descriptor is closed
    // and the new empty file unlinked before throwing.
    if (!m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        created->descriptor().close();
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
        fail(m_file.errorString());
    }
    created->descriptor().release(); // the QFile closes it now
}

TableExportFile::~TableExportFile()
{
    // After commit the temporary name no longer exists, because it was renamed to the target.
    if (m_committed)
        return;
    m_file.close();
    ::unlink(QFile::encodeName(m_temporaryPath).constData());
}

void TableExportFile::write(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size())
        fail(m_file.errorString());
}

void TableExportFile::commit()
{
    // The steps run in order: Qt's buffer is flushed, the data is forced to disk, the file is
    // closed and its error checked, and only then is it renamed. The target therefore never names
    // a partly written file.
    if (!m_file.flush())
        fail(m_file.errorString());
    if (::fsync(m_file.handle()) != 0)
        fail(systemText(errno));
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(systemText(errno));
    m_committed = true;
}

void TableExportFile::fail(const QString &reason) const
{
    throw AppError(failure(m_path, reason));
}

QString TableExportFile::failure(const QString &path, const QString &reason)
{
    return QStringLiteral("'%1' dosyası yazılamadı: %2").arg(QDir::toNativeSeparators(path), reason);
}
