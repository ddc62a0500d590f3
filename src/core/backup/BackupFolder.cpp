/*
 * Builds and reads the names in the backup folder beside a register, and keeps that folder owned
 * by the current account. Path builders and parsers share one day format and one moment format, so
 * a name built by copyPathFor parses back through dayOfCopy to the same day. prepare creates the
 * folder or narrows its mode, then calls requireTrusted, which judges the folder through
 * ExclusiveFileOps::inspect. Each instance carries an ending, and the exact name patterns are
 * anchored on it, so copies of the other series in the same folder are never listed.
 */
#include "backup/BackupFolder.h"

#include "backup/BackupRetention.h"
#include "backup/ExclusiveFileOps.h"
#include "db/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Mode 0700: the owner can list, write and enter the folder, while group and others get nothing.
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Every group and other bit; if any one of them is set, the folder is wider than owner-only and
// prepare narrows it.
constexpr QFileDevice::Permissions kOthersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
// A day becomes eight digits (year, month, day), so names in plain name order are also in day
// order.
constexpr const char *kDayFormat = "yyyyMMdd";
// The moment adds hour, minute and second after a dash, so kept registers also sort by time in
// name order.
constexpr const char *kMomentFormat = "yyyyMMdd-HHmmss";
// Placed after the ending in the name of a copy still being written, so an unfinished file never
// matches the daily-copy pattern and can be found by this mark alone.
constexpr const char *kTemporaryMark = ".yaziliyor-";

// Accepts only qrt-, eight digits and the ending. The ending is escaped so its dot is literal, and
// the anchors reject broken copies and temporary files whose names merely begin the same way.
QRegularExpression copyNamePattern(const QString &ending)
{
    return QRegularExpression(QStringLiteral("^qrt-(\\d{8})") + QRegularExpression::escape(ending) + u'$');
}

// Allows an optional dash and number after the moment, such as the -2 that
// BackupRestore::freeKeptPath adds when the first name is taken; only the moment is captured.
QRegularExpression keptNamePattern(const QString &ending)
{
    return QRegularExpression(QStringLiteral("^qrt-geri-yukleme-oncesi-(\\d{8}-\\d{6})(-\\d+)?")
                              + QRegularExpression::escape(ending) + u'$');
}

QString dayText(const QDate &day)
{
    return day.toString(QLatin1String(kDayFormat));
}

QString momentText(const QDateTime &moment)
{
    return moment.toString(QLatin1String(kMomentFormat));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The folder is always a sibling of the register file, resolved to an absolute path. The ending
// pointer is stored as given, so it must outlive the object; the class constants are string
// literals.
BackupFolder::BackupFolder(const QString &registerPath, const char *ending)
    : m_path(QFileInfo(registerPath).absoluteDir().filePath(QLatin1String(kFolderName))), m_ending(ending)
{
}

QString BackupFolder::copyPathFor(const QDate &day) const
{
    return QDir(m_path).filePath(QStringLiteral("qrt-%1").arg(dayText(day)) + QLatin1String(m_ending));
}

QString BackupFolder::beforeRestorePathFor(const QDateTime &moment) const
{
    return QDir(m_path).filePath(QStringLiteral("qrt-geri-yukleme-oncesi-%1").arg(momentText(moment)) + QLatin1String(m_ending));
}

// Putting .bozuk-<moment> before the ending makes a broken copy match neither pattern, so it is
// never listed as a copy and never removed by retention.
QString BackupFolder::brokenPathFor(const QDate &day, const QDateTime &moment) const
{
    return QDir(m_path).filePath(QStringLiteral("qrt-%1.bozuk-%2").arg(dayText(day), momentText(moment)) + QLatin1String(m_ending));
}

// Static, so a writer can build the name without a folder object; createUnique then adds a unique
// tail after this stem.
QString BackupFolder::temporaryStemFor(const QDate &day, const char *ending)
{
    return QStringLiteral("qrt-%1").arg(dayText(day)) + QLatin1String(ending) + QLatin1String(kTemporaryMark);
}

// Gives a day only for a name the pattern accepts and whose digits form a real date; eight digits
// with month 13 pass the pattern but fail QDate, and give nothing.
std::optional<QDate> BackupFolder::dayOfCopy(const QString &fileName, const char *ending)
{
    const QRegularExpressionMatch match = copyNamePattern(QLatin1String(ending)).match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(1), QLatin1String(kDayFormat));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QList<BackupCopy> BackupFolder::copies() const
{
    QList<BackupCopy> found;
    // The glob only narrows the listing, and dayOfCopy does the exact check. Reversed name order
    // means newest first, because the day digits sort by time.
    const QFileInfoList files = QDir(m_path).entryInfoList({QStringLiteral("qrt-*") + QLatin1String(m_ending)}, QDir::Files,
                                                          QDir::Name | QDir::Reversed);
    for (const QFileInfo &file : files) {
        if (const std::optional<QDate> day = dayOfCopy(file.fileName(), m_ending)) {
            // A copy carried to another disk and back has a later time; its day is then all we know.
            const QDateTime written = file.lastModified();
            found.append(BackupCopy{*day, file.absoluteFilePath(), file.size(), BackupCopy::Kind::Daily,
                                    written.date() == *day ? written : QDateTime()});
        }
    }
    return found;
}

QList<BackupCopy> BackupFolder::keptBeforeRestore() const
{
    QList<BackupCopy> found;
    const QRegularExpression pattern = keptNamePattern(QLatin1String(m_ending));
    const QFileInfoList files = QDir(m_path).entryInfoList({QStringLiteral("qrt-geri-yukleme-oncesi-*") + QLatin1String(m_ending)},
                                                          QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = pattern.match(file.fileName());
        if (!match.hasMatch())
            continue;
        // A name that matches but holds an impossible time is skipped rather than listed with an
        // invalid moment.
        const QDateTime moment = QDateTime::fromString(match.captured(1), QLatin1String(kMomentFormat));
        if (moment.isValid())
            found.append(BackupCopy{moment.date(), file.absoluteFilePath(), file.size(), BackupCopy::Kind::BeforeRestore, moment});
    }
    return found;
}

void BackupFolder::requireTrusted() const
{
    const ExclusiveFileOps::Entry entry = ExclusiveFileOps::inspect(m_path);
    // A missing folder is not refused here; prepare creates it and then calls this method.
    if (!entry.exists)
        return;
    // The link check comes before the folder and owner checks, so a link is refused whatever it
    // points to.
    if (entry.isLink)
        throw AppError(QStringLiteral("Yedek klasörü başka bir yere giden bir bağlantı (symlink) olduğu için kullanılmadı: %1. "
                                      "Yedekler kimlik bilgisi taşır; bağlantıyı kaldırın, program kendi klasörünü oluşturur.")
                           .arg(shown(m_path)));
    if (!entry.isFolder)
        throw AppError(QStringLiteral("Yedek klasörü oluşturulamadı: %1 (aynı adda bir dosya var)").arg(shown(m_path)));
    if (!entry.ownedByUser)
        throw AppError(QStringLiteral("Yedek klasörü başka bir kullanıcı hesabına ait olduğu için kullanılmadı: %1. "
                                      "Yedekler kimlik bilgisi taşır; klasörü kaldırın ya da sahibini değiştirin.")
                           .arg(shown(m_path)));
}

void BackupFolder::prepare() const
{
    // The folder is created with mode 0700 directly, which the umask can only narrow. EEXIST is
    // accepted because another start may create the folder between inspect and mkdir.
    if (!ExclusiveFileOps::inspect(m_path).exists
        && ::mkdir(QFile::encodeName(m_path).constData(), 0700) != 0 && errno != EEXIST)
        throw AppError(QStringLiteral("Yedek klasörü oluşturulamadı: %1 (%2)")
                           .arg(shown(m_path), ExclusiveFileOps::systemText(errno)));
    // This runs after creation, so a folder that was already there, or was made by someone else in
    // between, is still refused if it is a link or not ours.
    requireTrusted();
    // Only a folder of our own gets here: the mode of another account's folder is never touched.
    QFile folder(m_path);
    // The mode is changed only when a group or other bit is set; setPermissions then replaces the
    // whole mode with 0700.
    if ((folder.permissions() & kOthersBits) && !folder.setPermissions(kOwnerOnlyFolder))
        throw AppError(QStringLiteral("Yedek klasörünün izinleri daraltılamadı: %1 (%2)")
                           .arg(shown(m_path), folder.errorString()));
}

void BackupFolder::removeUnfinishedCopies() const
{
    // The glob matches any qrt- name carrying the temporary mark, whatever its ending, so
    // leftovers of both series are removed. System and Hidden widen the listing beyond regular
    // visible files.
    const QStringList names = QDir(m_path).entryList({QStringLiteral("qrt-*") + QLatin1String(kTemporaryMark) + QLatin1Char('*')},
                                                     QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names)
        ExclusiveFileOps::removeIfPresent(QDir(m_path).filePath(name));
}

void BackupFolder::removeCopiesNoLongerKept() const
{
    // Only names that parse as daily copies with this folder's ending become candidates.
    QList<QDate> days;
    for (const BackupCopy &copy : copies())
        days.append(copy.day);
    QStringList notRemoved;
    // Each path is rebuilt from its day with this folder's ending, which gives the same name the
    // copy was listed under.
    for (const QDate &day : BackupRetention::toRemove(days)) {
        const QString path = copyPathFor(day);
        // Failures are collected instead of thrown at once, so every copy that can be removed is
        // removed before one error names the rest.
        if (!QFile::remove(path))
            notRemoved << QFileInfo(path).fileName();
    }
    if (!notRemoved.isEmpty())
        throw AppError(QStringLiteral("Eski yedekler silinemedi: %1").arg(notRemoved.join(QStringLiteral(", "))));
}
