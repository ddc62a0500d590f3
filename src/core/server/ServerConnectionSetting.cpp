/*
 * Turns an operator's text into a server setting, and reads, checks, writes and removes the
 * setting file beside qrt.db in a register folder. load opens the file without following links and
 * checks its type, owner, permissions and size on the open descriptor. parse then turns its
 * key=value lines into a setting and applies refusal, so a bad setting stops the start instead of
 * being ignored. save writes a temporary file and renames it over the old one, while clear unlinks
 * the file. fileRefusal is checked by load, save and clear alike, so a link, a foreign file or a
 * file others can change is neither read, replaced nor removed.
 */
#include "server/ServerConnectionSetting.h"

#include "db/AppError.h"
#include "files/ExclusiveTemporaryFile.h"
#include "registerfile/OwnerOnlyFileCreation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <libpq-fe.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kConnectionKey = QStringLiteral("baglanti");
const QString kServiceKey = QStringLiteral("servis");
const QString kWriterKey = QStringLiteral("bildirimleri_yazar");
const QString kYes = QStringLiteral("evet");
const QString kNo = QStringLiteral("hayir");

// The setting file is a few lines; anything much larger is not one.
constexpr qint64 kLargestFile = 64 * 1024;

// libpq keywords that carry a secret: the server password and the client key's passphrase.
constexpr const char *kSecretKeywords[] = {"password", "sslpassword"};

// Closes the descriptor on every exit from load, throws included. QFile::open(int, ...) by default
// does not take ownership of the descriptor, so this closer is what closes it.
struct FileDescriptorCloser {
    int fd;
    ~FileDescriptorCloser() { ::close(fd); }
};

struct ConninfoOptionsFree {
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool hasLineBreakOrControl(const QString &text)
{
    // Other_Control covers line feed, carriage return, tab and the other control characters, so
    // any of them refuses the text.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString readRefusal(const QString &name, const QString &reason)
{
    return QStringLiteral("Sunucu bağlantısı ayarı (%1) okunamadı: %2").arg(name, reason);
}

} // namespace

ServerConnectionSetting::ServerConnectionSetting(Kind kind, const QString &text, bool writes)
    : m_kind(kind), m_text(text), m_writesNotificationFiles(writes)
{
}

ServerConnectionSetting ServerConnectionSetting::fromTyped(const QString &connection, bool writesNotificationFiles)
{
    const QString text = connection.trimmed();
    if (text.isEmpty())
        return {};
    const bool address = text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"));
    const bool singleWord = !text.contains(QLatin1Char('=')) && !text.contains(QRegularExpression(QStringLiteral("\\s")));
    if (singleWord && !address)
        return serviceName(text, writesNotificationFiles);
    return connectionString(text, writesNotificationFiles);
}

ServerConnectionSetting ServerConnectionSetting::connectionString(const QString &text, bool writesNotificationFiles)
{
    return {Kind::ConnectionString, text, writesNotificationFiles};
}

ServerConnectionSetting ServerConnectionSetting::serviceName(const QString &name, bool writesNotificationFiles)
{
    return {Kind::ServiceName, name, writesNotificationFiles};
}

QString ServerConnectionSetting::libpqConnectionInfo() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::ConnectionString:
        return m_text;
    case Kind::ServiceName:
        return QStringLiteral("service=") + m_text;
    }
    // Reached only for a value outside the enum; it gives an empty text.
    return {};
}

QString ServerConnectionSetting::refusal() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::ConnectionString:
        return connectionStringRefusal(m_text);
    case Kind::ServiceName:
        return serviceNameRefusal(m_text);
    }
    return {};
}

// libpq reads the string itself, so that a password is found however it is written: as a
// keyword, quoted, or inside a postgresql:// address.
QString ServerConnectionSetting::connectionStringRefusal(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Bağlantı dizesi boş.");
    if (hasLineBreakOrControl(text))
        return QStringLiteral("Bağlantı dizesi tek satır olmalı; satır sonu ya da denetim karakteri içeremez.");
    char *error = nullptr;
    const std::unique_ptr<PQconninfoOption, ConninfoOptionsFree> options(
        PQconninfoParse(text.toUtf8().constData(), &error));
    // On a parse failure PQconninfoParse returns null and sets error, which may itself be null
    // when memory ran out. The error text is freed with PQfreemem once it has been copied.
    if (!options) {
        const QString engineText = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("bellek yetmedi");
        PQfreemem(error);
        return QStringLiteral("Bağlantı dizesi okunamadı (%1).").arg(engineText);
    }
    // The parsed array lists every known option and ends at an entry with a null keyword. Unset
    // options have a null val.
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        // An empty value such as "password=" carries no secret and is not refused.
        if (!option->val || !*option->val)
            continue;
        for (const char *secret : kSecretKeywords) {
            if (std::strcmp(option->keyword, secret) == 0) {
                return QStringLiteral("Bağlantı dizesinde parola (%1) var. Selvane parola saklamaz: parolayı bu "
                                      "masanın kullanıcısının ~/.pgpass dosyasına yazın (izinleri 0600) ya da sunucuda "
                                      "peer veya sertifika ile kimlik doğrulama kullanın, sonra parolayı dizeden "
                                      "çıkarın.")
                    .arg(QString::fromLatin1(secret));
            }
        }
    }
    return {};
}

QString ServerConnectionSetting::serviceNameRefusal(const QString &name)
{
    // ASCII letters, digits, dot, underscore and hyphen only, e.g. "otel-1" passes, while "otel 1"
    // or "ötel" is refused.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (name.isEmpty())
        return QStringLiteral("Servis adı boş.");
    if (!pattern.match(name).hasMatch())
        return QStringLiteral("\"%1\" bir servis adı olamaz: servis adı pg_service.conf dosyasındaki köşeli parantez "
                              "içindeki addır ve yalnızca İngilizce harf, rakam, nokta, alt çizgi ve tire içerir.")
            .arg(name);
    return {};
}

QString ServerConnectionSetting::filePath(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

ServerConnectionSetting ServerConnectionSetting::load(const QString &folder)
{
    const QString path = filePath(folder);
    const QString name = QString::fromLatin1(kFileName);
    // O_NOFOLLOW makes a link fail with ELOOP, which fileRefusal then explains. O_NONBLOCK stops a
    // FIFO placed there from hanging the open. ENOENT means no setting, i.e. the embedded
    // register.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        if (error == ELOOP)
            throw AppError(fileRefusal(path));
        throw AppError(readRefusal(name, systemText(error)));
    }
    const FileDescriptorCloser closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw AppError(readRefusal(name, systemText(errno)));
    // The path checks of fileRefusal are repeated on the open descriptor. If fileRefusal now finds
    // nothing wrong, the file was swapped between the two looks, which is reported as changed
    // while read.
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH))) {
        const QString refused = fileRefusal(path);
        throw AppError(refused.isEmpty() ? readRefusal(name, QStringLiteral("dosya okunurken değiştirildi")) : refused);
    }
    // Anything over 64 KiB is refused before it is read.
    if (status.st_size > kLargestFile)
        throw AppError(readRefusal(name, QStringLiteral("dosya bir ayar dosyası için fazla büyük")));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly))
        throw AppError(readRefusal(name, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(readRefusal(name, file.errorString()));
    return parse(content, name);
}

ServerConnectionSetting ServerConnectionSetting::parse(const QByteArray &content, const QString &fileName)
{
    QString connection;
    QString service;
    // A file without a bildirimleri_yazar line means this desk does not write notification files.
    QString writer = kNo;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the '\r' of CRLF lines.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first '=' splits, e.g. "baglanti=host=db1 dbname=otel" gives key "baglanti" and
        // value "host=db1 dbname=otel".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        // A line without '=' or with an unknown key refuses the whole file, naming the line by its
        // 1-based number. A repeated key keeps its last value.
        if (equals < 0 || !(key == kConnectionKey || key == kServiceKey || key == kWriterKey))
            throw AppError(readRefusal(fileName, QStringLiteral("%1. satır anlaşılamadı: \"%2\"").arg(i + 1).arg(line)));
        (key == kConnectionKey ? connection : key == kServiceKey ? service : writer) = value;
    }
    // Exactly one of the two must be non-empty. Both set, or neither, is refused, and an empty
    // "servis=" counts as absent.
    if (connection.isEmpty() == service.isEmpty())
        throw AppError(readRefusal(fileName, QStringLiteral("dosyada ya bir \"%1=\" ya da bir \"%2=\" satırı olmalı.")
                                                 .arg(kConnectionKey, kServiceKey)));
    if (writer != kYes && writer != kNo)
        throw AppError(readRefusal(fileName, QStringLiteral("\"%1\" için \"%2\" ya da \"%3\" yazılmalı.")
                                                 .arg(kWriterKey, kYes, kNo)));
    const bool writes = writer == kYes;
    const ServerConnectionSetting setting =
        connection.isEmpty() ? serviceName(service, writes) : connectionString(connection, writes);
    // The same refusal as the window's is applied here, so a password or malformed name in the
    // file stops the start.
    if (const QString refused = setting.refusal(); !refused.isEmpty())
        throw AppError(readRefusal(fileName, refused));
    return setting;
}

QByteArray ServerConnectionSetting::content() const
{
    // Writes the two keys that parse reads back. save has already applied refusal, so the text
    // holds no line break that could add a line.
    const QString lines =
        QStringLiteral("# Selvane: bu klasördeki kaydın PostgreSQL sunucusu. Parola buraya yazılmaz;\n"
                       "# parolalar ~/.pgpass dosyasından gelir. \"Sunucu Bağlantısı\" penceresiyle değiştirin.\n"
                       "%1=%2\n%3=%4\n")
            .arg(m_kind == Kind::ServiceName ? kServiceKey : kConnectionKey, m_text, kWriterKey,
                 m_writesNotificationFiles ? kYes : kNo);
    return lines.toUtf8();
}

void ServerConnectionSetting::save(const QString &folder) const
{
    if (!isSet())
        throw AppError(QStringLiteral("Kaydedilecek bir sunucu bağlantısı yok."));
    if (const QString refused = refusal(); !refused.isEmpty())
        throw AppError(refused);
    const QString path = filePath(folder);
    // An existing link or foreign file at the path is refused before anything is written beside
    // it.
    if (const QString refused = fileRefusal(path); !refused.isEmpty())
        throw AppError(refused);
    try {
        const OwnerOnlyFileCreation ownerOnly;
        // The temporary sits in the same folder as the target, so the rename below replaces the
        // old file in one step. A reader sees either the old content or the new, never a
        // half-written file.
        ExclusiveTemporaryFile temporary(path + QStringLiteral(".yeni"));
        temporary.writeDurablyAndClose(content());
        if (::rename(QFile::encodeName(temporary.path()).constData(), QFile::encodeName(path).constData()) != 0)
            throw AppError(systemText(errno));
        // Reached only after the rename succeeded.
        temporary.release();
        if (!temporary.isAt(path))
            throw AppError(QStringLiteral("yazılan dosyanın yerine başka bir dosya ya da bağlantı konmuş"));
    } catch (const AppError &error) {
        // Every failure inside is wrapped in one message naming qrt-sunucu.conf.
        throw AppError(QStringLiteral("Sunucu bağlantısı ayarı (%1) yazılamadı: %2")
                           .arg(QString::fromLatin1(kFileName), error.message()));
    }
}

void ServerConnectionSetting::clear(const QString &folder)
{
    const QString path = filePath(folder);
    if (const QString refused = fileRefusal(path); !refused.isEmpty())
        throw AppError(refused);
    // A missing file is no error, so clearing twice succeeds.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw AppError(QStringLiteral("Sunucu bağlantısı ayarı (%1) silinemedi: %2")
                           .arg(QString::fromLatin1(kFileName), systemText(errno)));
}

// The file at path, seen without following a link: a link, something other than a plain file,
// another account's file or one that others may change is neither read nor replaced.
QString ServerConnectionSetting::fileRefusal(const QString &path)
{
    struct stat status {};
    // A path that cannot be looked at, such as a missing file, is not refused here. load's own
    // open reports the reason instead.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    const QString name = QFileInfo(path).fileName();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("Sunucu bağlantısı ayarı %1 bir bağlantı (%2 dosyasını gösteriyor). Selvane başka bir "
                              "yerdeki dosyayı ayar olarak okumaz ve ona yazmaz; bağlantıyı kaldırın ve ayarı \"Sunucu "
                              "Bağlantısı\" penceresinden yeniden kaydedin.")
            .arg(name, QFileInfo(path).symLinkTarget());
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("Sunucu bağlantısı ayarı %1 sıradan bir dosya değil; Selvane onu okumaz.").arg(name);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("Sunucu bağlantısı ayarı %1 başka bir kullanıcıya ait; Selvane yalnızca kendi "
                              "kullanıcısının ayarını okur ve değiştirir. Dosyayı kaldırın ya da programı dosyanın "
                              "sahibinin hesabıyla çalıştırın.")
            .arg(name);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("Sunucu bağlantısı ayarı %1 başka kullanıcılar tarafından da değiştirilebiliyor (izinler "
                              "%2); böyle bir ayar misafir bilgilerini başka bir sunucuya gönderebilir. Dosyanın "
                              "izinlerini 0600 yapın.")
            .arg(name, QStringLiteral("%1").arg(status.st_mode & 0777, 4, 8, QLatin1Char('0')));
    return {};
}
