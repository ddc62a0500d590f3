#include "backup/ServerBackupFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr const char *kDayFormat = "yyyyMMdd";
constexpr const char *kMomentFormat = "yyyyMMdd-HHmmss";

// The same mark as the copies of a register file, so that BackupFolder::removeUnfinishedCopies
// clears what a start cut off while it wrote a server copy.
constexpr const char *kTemporaryMark = ".yaziliyor-";

const QRegularExpression &copyNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^qrt-(\\d{8})\\.dump$"));
    return pattern;
}

const QRegularExpression &keptNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^qrt-geri-yukleme-oncesi-(\\d{8}-\\d{6})(-\\d+)?\\.dump$"));
    return pattern;
}

QString dayText(const QDate &day)
{
    return day.toString(QLatin1String(kDayFormat));
}

} // namespace

ServerBackupFolder::ServerBackupFolder(const QString &registerPath) : m_folder(registerPath) {}

QString ServerBackupFolder::copyPathFor(const QDate &day) const
{
    return QDir(path()).filePath(QStringLiteral("qrt-%1.dump").arg(dayText(day)));
}

QString ServerBackupFolder::brokenPathFor(const QDate &day, const QDateTime &moment) const
{
    return QDir(path()).filePath(
        QStringLiteral("qrt-%1.bozuk-%2.dump").arg(dayText(day), moment.toString(QLatin1String(kMomentFormat))));
}

QString ServerBackupFolder::beforeRestorePathFor(const QDateTime &moment) const
{
    return QDir(path()).filePath(
        QStringLiteral("qrt-geri-yukleme-oncesi-%1.dump").arg(moment.toString(QLatin1String(kMomentFormat))));
}

QString ServerBackupFolder::temporaryStemFor(const QDate &day)
{
    return QStringLiteral("qrt-%1.dump").arg(dayText(day)) + QLatin1String(kTemporaryMark);
}

std::optional<QDate> ServerBackupFolder::dayOfCopy(const QString &fileName)
{
    const QRegularExpressionMatch match = copyNamePattern().match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(1), QLatin1String(kDayFormat));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QList<BackupCopy> ServerBackupFolder::copies() const
{
    QList<BackupCopy> found;
    const QFileInfoList files =
        QDir(path()).entryInfoList({QStringLiteral("qrt-*.dump")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo &file : files) {
        if (const std::optional<QDate> day = dayOfCopy(file.fileName())) {
            const QDateTime written = file.lastModified();
            found.append(BackupCopy{*day, file.absoluteFilePath(), file.size(), BackupCopy::Kind::Daily,
                                    written.date() == *day ? written : QDateTime()});
        }
    }
    return found;
}

QList<BackupCopy> ServerBackupFolder::keptBeforeRestore() const
{
    QList<BackupCopy> found;
    const QFileInfoList files = QDir(path()).entryInfoList({QStringLiteral("qrt-geri-yukleme-oncesi-*.dump")}, QDir::Files,
                                                          QDir::Name | QDir::Reversed);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = keptNamePattern().match(file.fileName());
        if (!match.hasMatch())
            continue;
        const QDateTime moment = QDateTime::fromString(match.captured(1), QLatin1String(kMomentFormat));
        if (moment.isValid())
            found.append(BackupCopy{moment.date(), file.absoluteFilePath(), file.size(), BackupCopy::Kind::BeforeRestore, moment});
    }
    return found;
}
