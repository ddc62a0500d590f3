/*
 * Checks the register and then its journal with lstat, so a link is judged as a link and not as
 * the file it points to. A link, a non-regular file or a file of another account each produce a
 * Turkish refusal; require passes that refusal to the database. The register's refusal wins, and
 * the journal is checked only when the register passes.
 */
#include "registerfile/RegisterFileOwnership.h"

#include "db/Database.h"

#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString RegisterFileOwnership::refusal(const QString &fileName)
{
    const QString registerRefusal = refusalFor(fileName, QStringLiteral("Kayıt dosyası"));
    if (!registerRefusal.isEmpty())
        return registerRefusal;
    return refusalFor(fileName + QStringLiteral("-journal"), QStringLiteral("Kayıt dosyasının günlüğü"));
}

void RegisterFileOwnership::require(Database &db, const QString &fileName)
{
    const QString message = refusal(fileName);
    if (!message.isEmpty())
        db.refuseOpening(message);
}

QString RegisterFileOwnership::refusalFor(const QString &path, const QString &what)
{
    struct stat status {};
    // Any lstat failure, not only a missing file, gives no refusal.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {}; // missing: the engine creates it, as the user's own
    const QString name = QFileInfo(path).fileName();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 %2 bir bağlantı (%3 dosyasını gösteriyor). Selvane başka bir yerdeki dosyayı kayıt "
                              "olarak açmaz ve ona yazmaz; bağlantıyı kaldırıp kayıt dosyasının kendisini bu klasöre "
                              "koyun.")
            .arg(what, name, QFileInfo(path).symLinkTarget());
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("%1 %2 sıradan bir dosya değil; Selvane onu açmaz.").arg(what, name);
    // The check compares against the effective user, so even a program running as root refuses a
    // file owned by another account.
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 %2 başka bir kullanıcıya (%3) ait; Selvane'yi çalıştıran kullanıcı %4. Selvane "
                              "yalnızca kendi kullanıcısının kayıt dosyasını açar ve izinlerini değiştirmez; programı "
                              "dosyanın sahibinin hesabıyla çalıştırın.")
            .arg(what, name, accountName(status.st_uid), accountName(::geteuid()));
    return {};
}

QString RegisterFileOwnership::accountName(unsigned userId)
{
    // When the account has no entry, the number itself is shown, for example "1001".
    const passwd *account = ::getpwuid(userId);
    if (account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return QString::number(userId);
}
