/*
 * Stores the restore record as key=value lines in UTF-8, one field per line, in a file named after
 * the register's absolute path. write builds the text, creates it under a temporary name that
 * starts with the prepared copies' stem, moves it to the record's name without replacing anything,
 * then flushes the folder. read uses lstat to confirm a regular file owned by this account before
 * it parses anything. remove deletes the record and flushes the folder. Device and inode are
 * written as unsigned decimals and read back the same way.
 */
#include "backup/RestoreRecord.h"

#include "backup/ExclusiveFileOps.h"
#include "db/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// The keys of the record's lines; read matches lines against these same constants.
constexpr const char *kCopy = "yedek";
constexpr const char *kKept = "onceki";
constexpr const char *kHadRegister = "kayit-dosyasi-vardi";
constexpr const char *kDevice = "aygit";
constexpr const char *kInode = "inode";

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString RestoreRecord::pathFor(const QString &registerPath)
{
    // Made absolute, so a relative register path still yields the record beside the register's
    // file.
    return QFileInfo(registerPath).absoluteFilePath() + QStringLiteral(".geri-yukleme-suruyor");
}

QString RestoreRecord::temporaryStemFor(const QString &registerPath)
{
    // Only the file name: callers join it with the folder they work in.
    return QFileInfo(registerPath).fileName() + QStringLiteral(".geri-yukleniyor-");
}

void RestoreRecord::write(const QString &registerPath) const
{
    QByteArray text;
    // Each field becomes one key=value line, ending in a newline.
    const auto line = [&text](const char *key, const QString &value) {
        text += QByteArray(key) + '=' + value.toUtf8() + '\n';
    };
    line(kCopy, copyPath);
    line(kKept, keptPath);
    line(kHadRegister, hadRegister ? QStringLiteral("1") : QStringLiteral("0"));
    line(kDevice, QString::number(quint64(device)));
    line(kInode, QString::number(quint64(inode)));
    // The record appears whole or not at all: a start that finds half a record would take the
    // register it began with for a restored one. It is written under a name of the prepared
    // copies (a kill leaves it to their clean-up) and then takes its own name.
    const QString path = pathFor(registerPath);
    const QString folder = QFileInfo(path).absolutePath();
    // The suffix is the random number in 16 zero-padded hex digits, so 255 gives
    // kayit-00000000000000ff.
    const QString written = QDir(folder).filePath(
        temporaryStemFor(registerPath) + QStringLiteral("kayit-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
    ExclusiveFileOps::createWith(written, text);
    // False means a record already exists; the temporary file is removed and an AppError stops the
    // restore rather than writing over that record.
    if (!ExclusiveFileOps::renameWithoutReplacing(written, path)) {
        ExclusiveFileOps::removeIfPresent(written);
        throw AppError(QStringLiteral("Geri yükleme kaydı yazılamadı: %1 zaten var.").arg(shown(path)));
    }
    // Flushing the folder makes the record's new name itself durable.
    ExclusiveFileOps::syncFolder(folder);
}

std::optional<RestoreRecord> RestoreRecord::read(const QString &registerPath)
{
    const QString path = pathFor(registerPath);
    const ExclusiveFileOps::Entry entry = ExclusiveFileOps::inspect(path);
    if (!entry.exists)
        return std::nullopt;
    // A link, a non-regular file or another account's file is refused with an AppError and never
    // read.
    if (entry.isLink || !entry.isRegularFile || !entry.ownedByUser)
        throw AppError(QStringLiteral("Yarım kalmış bir geri yüklemenin kaydı sanılan dosya bu hesaba ait düz bir dosya değil; "
                                      "dikkate alınmadı: %1. Bu dosyayı kimin koyduğunu öğrenip kaldırın.")
                           .arg(shown(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Geri yükleme kaydı okunamadı: %1 (%2)").arg(shown(path), file.errorString()));
    RestoreRecord record;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Lines without '=', such as the empty piece after the last newline, are skipped; the
        // value is everything after the first '='.
        const int equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        // Unknown keys are ignored, and missing ones keep their defaults; hadRegister is true only
        // for exactly "1", and an unreadable number reads as 0.
        if (key == kCopy)
            record.copyPath = value;
        else if (key == kKept)
            record.keptPath = value;
        else if (key == kHadRegister)
            record.hadRegister = value == QLatin1String("1");
        else if (key == kDevice)
            record.device = dev_t(value.toULongLong());
        else if (key == kInode)
            record.inode = ino_t(value.toULongLong());
    }
    return record;
}

void RestoreRecord::remove(const QString &registerPath)
{
    const QString path = pathFor(registerPath);
    ExclusiveFileOps::removeIfPresent(path);
    // The folder is flushed even when no record was there.
    ExclusiveFileOps::syncFolder(QFileInfo(path).absolutePath());
}
