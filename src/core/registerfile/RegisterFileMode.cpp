#include "registerfile/RegisterFileMode.h"

#include "db/Database.h"
#include "files/FileDescriptor.h"
#include "registerfile/OwnerOnlyFileCreation.h"
#include "registerfile/RegisterFileOwnership.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scheduled run has no window: its standard error is where the notice is kept.
void traceOnStandardError(const QString &notice)
{
    std::fprintf(stderr, "Selvane: %s\n", notice.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

void RegisterFileMode::openOwnerOnly(Database &db, const QString &fileName)
{
    RegisterFileOwnership::require(db, fileName);
    QString notice = narrowIfShared(fileName);
    const QString journalNotice = narrowIfShared(fileName + QStringLiteral("-journal"));
    if (notice.isEmpty())
        notice = journalNotice;
    if (!notice.isEmpty()) {
        pendingNotice() = notice;
        traceOnStandardError(notice);
    }
    {
        const OwnerOnlyFileCreation ownerOnly;
        db.openRefusingLinks(fileName);
    }
    // Another account that can write to the folder could have swapped the file in the meantime.
    if (const QString refusal = RegisterFileOwnership::refusal(fileName); !refusal.isEmpty())
        db.refuseOpening(refusal);
}

QString RegisterFileMode::narrowIfShared(const QString &fileName)
{
    // The mode is read and changed through the file itself, opened without following a link,
    // and only when it is the user's own: never another account's file a link leads to.
    const FileDescriptor opened(::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!opened.isOpen())
        return {};
    const int fd = opened.get();
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || !(status.st_mode & (S_IRWXG | S_IRWXO)))
        return {};
    const QString before = QStringLiteral("%1").arg(status.st_mode & 0777, 4, 8, QLatin1Char('0'));
    const QString name = QFileInfo(fileName).fileName();
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        return QStringLiteral("%1 dosyasını başka kullanıcılar da okuyabiliyor (izinler %2) ve bu izinler "
                              "daraltılamadı. Dosya kişisel veriler içerir; dosyanın sahibi izinleri 0600 yapmalıdır.")
            .arg(name, before);
    }
    return QStringLiteral("%1 dosyasını bu bilgisayardaki başka kullanıcılar da okuyabiliyordu (izinler %2). Dosya "
                          "misafirlerin kimlik bilgilerini içerdiği için artık yalnızca sahibi okuyup yazabilir "
                          "(izinler 0600).")
        .arg(name, before);
}

QString RegisterFileMode::takePendingNotice()
{
    QString notice;
    notice.swap(pendingNotice());
    return notice;
}

QString &RegisterFileMode::pendingNotice()
{
    static QString notice;
    return notice;
}
