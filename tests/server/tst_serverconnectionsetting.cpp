#include "db/AppError.h"
#include "server/ServerConnectionSetting.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Kind = ServerConnectionSetting::Kind;

namespace {

void writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned modeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QString loadRefusal(const QString &folder)
{
    try {
        ServerConnectionSetting::load(folder);
    } catch (const AppError &error) {
        return error.message();
    }
    return {};
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

class TestServerConnectionSetting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void typedConnectionIsAServiceOrAString_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("libpq");
        QTest::newRow("service name") << "selvane" << int(Kind::ServiceName) << "service=selvane";
        QTest::newRow("service name, spaces around") << "  otel_1 " << int(Kind::ServiceName) << "service=otel_1";
        QTest::newRow("key words") << "host=10.0.0.5 dbname=selvane" << int(Kind::ConnectionString)
                                   << "host=10.0.0.5 dbname=selvane";
        QTest::newRow("one key word") << "service=otel" << int(Kind::ConnectionString) << "service=otel";
        QTest::newRow("address") << "postgresql://sunucu/selvane" << int(Kind::ConnectionString)
                                 << "postgresql://sunucu/selvane";
        QTest::newRow("short address") << "postgres://sunucu" << int(Kind::ConnectionString) << "postgres://sunucu";
        QTest::newRow("nothing typed") << " \t" << int(Kind::None) << "";
    }

    void typedConnectionIsAServiceOrAString()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, libpq);
        const ServerConnectionSetting setting = ServerConnectionSetting::fromTyped(typed, true);
        QCOMPARE(int(setting.kind()), kind);
        QCOMPARE(setting.libpqConnectionInfo(), libpq);
        QCOMPARE(setting.isSet(), kind != int(Kind::None));
    }

    // A password is found however libpq would read it; a string libpq cannot read is refused
    // with libpq's own words.
    void refusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusalPart"); // empty: accepted
        QTest::newRow("plain") << "host=sunucu dbname=selvane user=resepsiyon" << "";
        QTest::newRow("tls and a password file") << "host=sunucu sslmode=verify-full passfile=/home/o/.pgpass" << "";
        QTest::newRow("empty password is none") << "host=sunucu password=''" << "";
        QTest::newRow("password key word") << "host=sunucu password=gizli" << "parola (password)";
        QTest::newRow("quoted password") << "host=sunucu password = 'çok gizli'" << "parola (password)";
        QTest::newRow("password in an address") << "postgresql://resepsiyon:gizli@sunucu/selvane"
                                                << "parola (password)";
        QTest::newRow("password as address parameter") << "postgresql://sunucu/selvane?password=gizli"
                                                       << "parola (password)";
        QTest::newRow("key passphrase") << "host=sunucu sslpassword=gizli" << "parola (sslpassword)";
        QTest::newRow("unknown key word") << "host=sunucu renk=mavi" << "Bağlantı dizesi okunamadı (";
        QTest::newRow("unterminated quote") << "host='sunucu" << "Bağlantı dizesi okunamadı (";
        QTest::newRow("line break") << "host=sunucu\ndbname=x" << "tek satır";
    }

    void refusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusalPart);
        const QString refusal = ServerConnectionSetting::fromTyped(typed, false).refusal();
        if (refusalPart.isEmpty())
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        else
            QVERIFY2(refusal.contains(refusalPart), qPrintable(refusal));
    }

    void serviceNamesAreSectionNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("word") << "selvane" << true;
        QTest::newRow("dots, dashes") << "otel-2.merkez" << true;
        QTest::newRow("bracket") << "sel]vane" << false;
        QTest::newRow("space") << "sel vane" << false;
        QTest::newRow("empty") << "" << false;
    }

    void serviceNamesAreSectionNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(ServerConnectionSetting::serviceName(name, false).refusal().isEmpty(), accepted);
    }

    void savedSettingIsFoundAgainOwnerOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("writer");
        QTest::newRow("service, writing desk") << "selvane" << true;
        QTest::newRow("string, other desk") << "host=10.0.0.5 port=5433 dbname='otel kayıt' user=ön_büro" << false;
        QTest::newRow("address") << "postgresql://sunucu:5432/selvane?sslmode=require" << true;
    }

    void savedSettingIsFoundAgainOwnerOnly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, writer);
        testsupport::ScopedWorkDir work;
        const ServerConnectionSetting setting = ServerConnectionSetting::fromTyped(typed, writer);
        setting.save(work.path());
        const QString path = ServerConnectionSetting::filePath(work.path());
        QCOMPARE(modeOf(path), 0600u);
        QCOMPARE(ServerConnectionSetting::load(work.path()), setting);
        // Both starts of the desk run in the register's folder, named relatively or not.
        QCOMPARE(ServerConnectionSetting::load(QStringLiteral(".")), setting);
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{ServerConnectionSetting::kFileName});
    }

    void noFileMeansTheEmbeddedRegister()
    {
        testsupport::ScopedWorkDir work;
        const ServerConnectionSetting none = ServerConnectionSetting::load(work.path());
        QVERIFY(!none.isSet());
        QVERIFY(none.thisDeskWrites());
        ServerConnectionSetting::clear(work.path()); // nothing to clear is no error
    }

    void saveReplacesAndClearForgets()
    {
        testsupport::ScopedWorkDir work;
        ServerConnectionSetting::fromTyped("eski", true).save(work.path());
        const ServerConnectionSetting second = ServerConnectionSetting::fromTyped("host=yeni", false);
        second.save(work.path());
        QCOMPARE(ServerConnectionSetting::load(work.path()), second);
        QVERIFY(!ServerConnectionSetting::load(work.path()).thisDeskWrites());
        ServerConnectionSetting::clear(work.path());
        QVERIFY(!QFile::exists(ServerConnectionSetting::filePath(work.path())));
        QVERIFY(!ServerConnectionSetting::load(work.path()).isSet());
    }

    void refusedSettingIsNotWritten()
    {
        testsupport::ScopedWorkDir work;
        const ServerConnectionSetting withPassword = ServerConnectionSetting::fromTyped("host=s password=gizli", true);
        QVERIFY_THROWS_EXCEPTION(AppError, withPassword.save(work.path()));
        QVERIFY_THROWS_EXCEPTION(AppError, ServerConnectionSetting().save(work.path()));
        QVERIFY(QDir(work.path()).isEmpty());
    }

    // A file written or changed by hand is held to the same rules as the window: a desk meant for
    // the server never quietly falls back to a register of its own.
    void handWrittenFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("refusalPart"); // empty: read
        QTest::newRow("comments and blank lines") << QByteArray("# not\n\nservis = selvane\nbildirimleri_yazar=evet\n")
                                                  << "";
        QTest::newRow("no writer line") << QByteArray("baglanti=host=s\n") << "";
        QTest::newRow("password added by hand") << QByteArray("baglanti=host=s password=x\n") << "parola";
        QTest::newRow("both kinds") << QByteArray("baglanti=host=s\nservis=a\n") << "ya bir";
        QTest::newRow("empty file") << QByteArray("") << "ya bir";
        QTest::newRow("empty connection") << QByteArray("baglanti=\n") << "ya bir";
        QTest::newRow("unknown line") << QByteArray("servis=a\nsunucu=b\n") << "2. satır";
        QTest::newRow("writer neither yes nor no") << QByteArray("servis=a\nbildirimleri_yazar=1\n") << "evet";
    }

    void handWrittenFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, refusalPart);
        testsupport::ScopedWorkDir work;
        writeFile(ServerConnectionSetting::filePath(work.path()), content, kOwnerOnly);
        const QString refusal = loadRefusal(work.path());
        if (refusalPart.isEmpty())
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        else
            QVERIFY2(refusal.contains(refusalPart), qPrintable(refusal));
    }

    // A link is neither read, nor written through, nor removed in its target's place.
    void linkIsRefused()
    {
        testsupport::ScopedWorkDir work;
        const QString target = work.filePath("elsewhere.conf");
        const QByteArray original("servis=baskasi\n");
        writeFile(target, original, kOwnerOnly);
        const QString path = ServerConnectionSetting::filePath(work.path());
        QVERIFY(QFile::link(target, path));

        QVERIFY(loadRefusal(work.path()).contains("bir bağlantı"));
        QVERIFY_THROWS_EXCEPTION(AppError, ServerConnectionSetting::fromTyped("selvane", true).save(work.path()));
        QVERIFY_THROWS_EXCEPTION(AppError, ServerConnectionSetting::clear(work.path()));
        QCOMPARE(readFile(target), original);
        QVERIFY(QFileInfo(path).isSymLink());
    }

    void fileOthersMayChangeIsRefused()
    {
        testsupport::ScopedWorkDir work;
        writeFile(ServerConnectionSetting::filePath(work.path()), "servis=a\n", kOwnerOnly | QFileDevice::WriteGroup);
        QVERIFY(loadRefusal(work.path()).contains("izinlerini 0600"));
    }

    void anotherAccountsFileIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another account");
        testsupport::ScopedWorkDir work;
        const QString path = ServerConnectionSetting::filePath(work.path());
        writeFile(path, "servis=a\n", kOwnerOnly);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QVERIFY(loadRefusal(work.path()).contains("başka bir kullanıcıya ait"));
        QVERIFY_THROWS_EXCEPTION(AppError, ServerConnectionSetting::fromTyped("b", true).save(work.path()));
        QVERIFY_THROWS_EXCEPTION(AppError, ServerConnectionSetting::clear(work.path()));
        QVERIFY(QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestServerConnectionSetting)
#include "tst_serverconnectionsetting.moc"
