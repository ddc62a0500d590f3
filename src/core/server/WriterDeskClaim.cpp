#include "server/WriterDeskClaim.h"

#include "db/Database.h"
#include "db/RegisterStorage.h"
#include "server/NotificationWriterDesk.h"

QString WriterDeskClaim::claim(Database &db)
{
    // A register file is held by one program anyway, and a desk that does not write claims nothing.
    if (!db.isOpen() || db.storage().needsOneProgramPerRegister() || !NotificationWriterDesk::writes())
        return QString();
    // The lock is the session's: it stays after this statement until the connection closes.
    const bool held = db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(kLockKey)).toBool();
    if (held)
        return QString();
    NotificationWriterDesk::standDown(anotherWriterText());
    return anotherWriterText();
}

QString WriterDeskClaim::anotherWriterText()
{
    return QStringLiteral("Başka bir masa da \"Bildirim dosyalarını bu masa yazar\" seçili olarak şu anda çalışıyor. "
                          "Aynı misafirlerin iki kez bildirilmemesi için bu masa bildirim dosyası yazmayacak. "
                          "Yalnızca bir masada bu seçeneği bırakın.");
}
