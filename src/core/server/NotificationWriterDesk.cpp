/*
 * Keeps the process-wide answer to whether this desk writes notification files in one
 * function-local static optional: no value means nothing was read yet, an empty text means it
 * writes, and any other text is the reason it does not. readAtStart, use and standDown set the
 * answer, and forget empties it. refusal reads the working folder the first time it is asked, and
 * require, writes and standingNote all go through refusal.
 */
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
        // A setting that cannot be loaded becomes a standing refusal rather than an exception, so
        // the desk writes nothing and the reason is kept for display.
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
    // After readAtStart returns, the optional always holds a value, either from use or from the
    // catch. The dereference below therefore always finds one.
    if (!readRefusal())
        readAtStart(QDir::currentPath());
    return *readRefusal();
}

void NotificationWriterDesk::require()
{
    if (const QString refused = refusal(); !refused.isEmpty())
        throw AppError(refused);
}

namespace {
const char *const kNotWriter = "Bu masa bildirim dosyalarını yazmıyor: kayıt sunucuda ve dosyaları \"Bildirim dosyalarını "
                               "bu masa yazar\" seçili olan masa yazar.";
}

QString NotificationWriterDesk::notWriterText()
{
    return QString::fromUtf8(kNotWriter) + QStringLiteral(" Hiçbir dosya yazılmadı.");
}

QString NotificationWriterDesk::standingNote()
{
    const QString refused = refusal();
    // Only the exact not-writer text loses its trailing " Hiçbir dosya yazılmadı." sentence. Every
    // other reason is shown as it stands.
    return refused == notWriterText() ? QString::fromUtf8(kNotWriter) : refused;
}
