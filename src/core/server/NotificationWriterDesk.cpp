#include "server/NotificationWriterDesk.h"

#include "db/AppError.h"
#include "server/ServerConnectionSetting.h"

#include <QDir>
#include <optional>

namespace {

std::optional<QString> &readRefusal()
{
    static std::optional<QString> refusal;
    return refusal;
}

} // namespace

void NotificationWriterDesk::readAtStart(const QString &folder)
{
    try {
        use(ServerConnectionSetting::load(folder));
    } catch (const AppError &error) {
        readRefusal() = QStringLiteral("Bildirim dosyaları yazılmadı: %1").arg(error.message());
    }
}

void NotificationWriterDesk::use(const ServerConnectionSetting &setting)
{
    readRefusal() = setting.thisDeskWrites() ? QString() : notWriterText();
}

void NotificationWriterDesk::standDown(const QString &reason)
{
    readRefusal() = reason;
}

void NotificationWriterDesk::forget()
{
    readRefusal().reset();
}

QString NotificationWriterDesk::refusal()
{
    if (!readRefusal())
        readAtStart(QDir::currentPath());
    return *readRefusal();
}

void NotificationWriterDesk::require()
{
    if (const QString refused = refusal(); !refused.isEmpty())
        throw AppError(refused);
}

QString NotificationWriterDesk::notWriterText()
{
    return QStringLiteral("Bu masa bildirim dosyalarını yazmıyor: kayıt sunucuda ve dosyaları \"Bildirim dosyalarını "
                          "bu masa yazar\" seçili olan masa yazar. Hiçbir dosya yazılmadı.");
}
