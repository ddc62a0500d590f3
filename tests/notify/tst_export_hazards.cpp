// The unattended export where another account shares the computer or the disk lets it down: links
// planted at every name a run could use, a client folder anybody may write to, a register that is
// a link or another account's file, a ledger that cannot be written. Whatever happens, no file is
// reported written that is not there, whole, under its own name and with a correct hash, and
// nothing outside the client folders is written.
#include "ExportFixture.h"
#include "ForeignAccount.h"
#include "notify/ClientFolderRisk.h"

#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using e2e::ExportFixture;
using e2e::Guest;
using e2e::RunResult;
using testsupport::ForeignAccount;

namespace {

const QString kStampFormat = u"yyyyMMdd_HHmmss"_s;

void verifyFinished(const RunResult &run, int expectedStatus)
{
    QVERIFY2(run.finished, qPrintable(u"the program did not end: "_s + run.standardError));
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QVERIFY2(run.exitCode == expectedStatus, qPrintable(run.standardError));
}

int modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

bool isLink(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every ledger row that says "written" names a regular file of its own (no link, no file shared
// with another facility) that is whole: declaration, hash line, and a document whose MD5 is the
// hash line's and the ledger's.
void verifyWrittenRowsAreWhole(const QList<QVariantMap> &ledger, int expectedWritten)
{
    QStringList paths;
    for (const QVariantMap &row : ledger) {
        if (row.value(u"SONUC"_s).toLongLong() != 1)
            continue;
        const QString path = row.value(u"DOSYA"_s).toString();
        QVERIFY2(!isLink(path) && QFileInfo(path).isFile(), qPrintable(path));
        QVERIFY2(!paths.contains(QFileInfo(path).canonicalFilePath()), qPrintable(path));
        paths << QFileInfo(path).canonicalFilePath();
        const QByteArray bytes = readAll(path);
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n";
        QVERIFY2(bytes.startsWith(declaration), qPrintable(path));
        const qsizetype hashEnd = bytes.indexOf("\r\n", declaration.size());
        QVERIFY(hashEnd > 0);
        const QByteArray document = bytes.mid(hashEnd + 2);
        const QByteArray hash = QCryptographicHash::hash(document, QCryptographicHash::Md5).toHex().toUpper();
        QCOMPARE(bytes.mid(declaration.size(), hashEnd - declaration.size()), "<?hash " + hash + "?>");
        QCOMPARE(row.value(u"MD5"_s).toString().toLatin1(), hash);
        QVERIFY(document.startsWith("<Konaklama ") && document.endsWith(">"));
    }
    QCOMPARE(paths.size(), expectedWritten);
}

// The final names a run started within `window` seconds from now could use for the facility:
// moments of the start, writing times up to `later` seconds after them.
QStringList finalNamesARunCouldUse(const QString &folder, qint64 code, QChar region, int window, int later)
{
    QStringList names;
    const QDateTime now = QDateTime::currentDateTime();
    for (int m = -1; m <= window; ++m) {
        const QDateTime moment = now.addSecs(m);
        for (int w = 0; w <= later; ++w)
            names << folder + u'/' + moment.toString(kStampFormat) + u'T' + QString::number(code) + region
                         + moment.addSecs(w).toString(kStampFormat) + u".xml"_s;
    }
    return names;
}

// The temporary names the writer first tries for those names.
QStringList temporaryNames(const QStringList &finalNames)
{
    QStringList names;
    for (const QString &name : finalNames)
        names << name + u".tmp"_s;
    return names;
}

} // namespace

class TestExportHazards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void linksPlantedByAnotherAccountAreNeverFollowed();
    void riskyFolderModes_data();
    void riskyFolderModes();
    void folderOthersCanWriteToIsToldOncePerRun_data();
    void folderOthersCanWriteToIsToldOncePerRun();
    void registerThatIsNotTheUsersOwnFileIsRefused_data();
    void registerThatIsNotTheUsersOwnFileIsRefused();
    void ledgerThatCannotBeWrittenEndsWithStatus2();
    void filesInAFolderThatCannotBeFlushedCountAsWritten();
    void controlCharactersAndUnreadableBirthDatesAreNamed();
};

void TestExportHazards::initTestCase()
{
    testsupport::pinTurkishLocale();
    QVERIFY2(QFileInfo(qEnvironmentVariable("SELVANE_BINARY")).isExecutable(),
             "SELVANE_BINARY must name the built program");
}

// The police and gendarmerie folders are writable by everybody and not sticky; another account
// puts links at every temporary and final name of the next seconds: to the register, to a file
// of the operator's, and both facilities' names to one shared file. The run writes every file
// as a new file of its own under a free name, nothing the links point at changes, and the
// operator is told once per folder that the folder is risky.
void TestExportHazards::linksPlantedByAnotherAccountAreNeverFollowed()
{
    const ForeignAccount other;
    if (!other.unavailable().isEmpty())
        QSKIP(qPrintable(other.unavailable()));
    ExportFixture fixture;
    fixture.createDatabase();
    const QString police = fixture.makeFolder(u"akbs"_s);
    const QString gendarmerie = fixture.makeFolder(u"jkbs"_s);
    // The other account reaches the folders (search only through the working directory).
    QVERIFY(::chmod(QFile::encodeName(fixture.path()).constData(), 0711) == 0);
    for (const QString &folder : {police, gendarmerie})
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    fixture.setFolders(police, gendarmerie);
    const qint64 first = fixture.addFacility(1234, u"P"_s, u"Otel Deniz"_s);
    const qint64 second = fixture.addFacility(5678, u"P"_s, u"Pansiyon Kum"_s);
    const qint64 third = fixture.addFacility(55, u"J"_s, u"Dağ Evi"_s);
    for (const qint64 facility : {first, second, third}) {
        Guest guest;
        guest.room = fixture.addRoom(facility, u"101"_s);
        fixture.addGuest(guest);
    }
    const QString victim = fixture.filePath(u"kurban.txt"_s);
    writeFile(victim, "operatorun dosyasi");
    QVERIFY(::chmod(QFile::encodeName(victim).constData(), 0644) == 0);
    const QString shared = fixture.filePath(u"ortak.xml"_s);
    const QByteArray registerBefore = readAll(fixture.databasePath());

    constexpr int window = 6;
    constexpr int later = 20;
    const QStringList firstFinals = finalNamesARunCouldUse(police, 1234, u'P', window, later);
    const QStringList secondFinals = finalNamesARunCouldUse(police, 5678, u'P', window, later);
    const QStringList thirdFinals = finalNamesARunCouldUse(gendarmerie, 55, u'J', window, later);
    // The temporary names lead to the register and to the operator's file; every final name
    // (both police facilities' and the gendarmerie's) to one shared file.
    const QStringList toRegister = temporaryNames(firstFinals);
    const QStringList toVictim = temporaryNames(secondFinals) + temporaryNames(thirdFinals);
    const QStringList toShared = firstFinals + secondFinals + thirdFinals;
    QVERIFY(other.plantLinks(toRegister, fixture.databasePath()));
    QVERIFY(other.plantLinks(toVictim, victim));
    QVERIFY(other.plantLinks(toShared, shared));

    const RunResult run = fixture.run();
    verifyFinished(run, 0);

    QCOMPARE(readAll(victim), QByteArray("operatorun dosyasi"));
    QCOMPARE(modeOf(victim), 0644);
    QVERIFY(!QFileInfo::exists(shared));
    const QList<QVariantMap> ledger = fixture.ledgerRows();
    QCOMPARE(ledger.size(), 3);
    verifyWrittenRowsAreWhole(ledger, 3);
    // The register is still a register: the ledger above was read from it; its first pages were
    // never overwritten by a notification file.
    QCOMPARE(readAll(fixture.databasePath()).left(16), registerBefore.left(16));
    for (const QVariantMap &row : ledger) {
        const QString name = QFileInfo(row.value(u"DOSYA"_s).toString()).absoluteFilePath();
        QVERIFY2(!toShared.contains(name), qPrintable(name));
        // The run's moment was among the planted ones, so every name it first wanted was taken.
        const QString moment = QFileInfo(name).fileName().left(15);
        if (!firstFinals.filter(u'/' + moment + u'T').isEmpty())
            continue;
        QSKIP("the run started after the planted names");
    }
    const QStringList warnings = run.messages.filter(u"yapışkan biti yok"_s);
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings[0].startsWith(u"Selvane: [warn] AKBS klasörüne ("_s + QDir::toNativeSeparators(police)),
             qPrintable(warnings[0]));
    QVERIFY2(warnings[1].startsWith(u"Selvane: [warn] JKBS klasörüne ("_s + QDir::toNativeSeparators(gendarmerie)),
             qPrintable(warnings[1]));
}

// Others may replace a folder's entries when they may write to it and it is not sticky; a group
// that is the user's own private group counts as the user.
void TestExportHazards::riskyFolderModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("groupIsUsersOwn");
    QTest::addColumn<bool>("risky");
    QTest::newRow("0700") << 0700 << false << false;
    QTest::newRow("0755") << 0755 << false << false;
    QTest::newRow("0777") << 0777 << false << true;
    QTest::newRow("0703 others write") << 0703 << true << true;
    QTest::newRow("1777 sticky") << 01777 << false << false;
    QTest::newRow("0770 shared group") << 0770 << false << true;
    QTest::newRow("0770 user's own group") << 0770 << true << false;
    QTest::newRow("1770 shared group, sticky") << 01770 << false << false;
    QTest::newRow("2775 setgid shared group") << 02775 << false << true;
}

void TestExportHazards::riskyFolderModes()
{
    QFETCH(int, mode);
    QFETCH(bool, groupIsUsersOwn);
    QFETCH(bool, risky);
    QCOMPARE(ClientFolderRisk::isRisky(unsigned(mode), groupIsUsersOwn), risky);
}

// A folder that others may write to and that is not sticky is used, and named once in the run's
// trace with its mode; a sticky or private folder is not. One folder set for both clients is
// named once.
void TestExportHazards::folderOthersCanWriteToIsToldOncePerRun_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("sameFolder");
    QTest::addColumn<int>("warnings");
    QTest::newRow("0777, two folders") << 0777 << false << 2;
    QTest::newRow("0777, one folder for both") << 0777 << true << 1;
    QTest::newRow("0757, others may write") << 0757 << false << 2;
    QTest::newRow("1777, sticky") << 01777 << false << 0;
    QTest::newRow("0755, private") << 0755 << false << 0;
}

void TestExportHazards::folderOthersCanWriteToIsToldOncePerRun()
{
    QFETCH(int, mode);
    QFETCH(bool, sameFolder);
    QFETCH(int, warnings);
    ExportFixture fixture;
    fixture.createDatabase();
    const QString police = fixture.makeFolder(u"akbs"_s);
    const QString gendarmerie = sameFolder ? police : fixture.makeFolder(u"jkbs"_s);
    for (const QString &folder : {police, gendarmerie})
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
    fixture.setFolders(police, gendarmerie);
    for (const auto &[code, region] : {std::pair{11, u"P"_s}, std::pair{12, u"P"_s}, std::pair{21, u"J"_s}})
        fixture.addFacility(code, region, u"Tesis %1"_s.arg(code));

    const RunResult run = fixture.run();
    verifyFinished(run, 0);
    const QStringList told = run.messages.filter(u"yapışkan biti yok"_s);
    QCOMPARE(told.size(), warnings);
    for (const QString &line : told)
        QVERIFY2(line.contains(u"izinler %1"_s.arg(mode, 4, 8, QLatin1Char('0'))), qPrintable(line));
    verifyWrittenRowsAreWhole(fixture.ledgerRows(), 3);
}

// A register that is a link, another account's file, or has a link for a journal is refused in
// Turkish (status 1, nothing written); the file it leads to keeps its content and its mode.
void TestExportHazards::registerThatIsNotTheUsersOwnFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("needsAnotherAccount");
    QTest::addColumn<QString>("told");
    QTest::newRow("link to a file of the user's") << u"link"_s << false << u"Kayıt dosyası qrt.db bir bağlantı"_s;
    QTest::newRow("link to another account's file") << u"link to foreign"_s << true
                                                    << u"Kayıt dosyası qrt.db bir bağlantı"_s;
    QTest::newRow("another account's file") << u"foreign"_s << true
                                            << u"Kayıt dosyası qrt.db başka bir kullanıcıya (nobody) ait"_s;
    QTest::newRow("journal is a link") << u"journal link"_s << false
                                       << u"Kayıt dosyasının günlüğü qrt.db-journal bir bağlantı"_s;
}

void TestExportHazards::registerThatIsNotTheUsersOwnFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, needsAnotherAccount);
    QFETCH(QString, told);
    const ForeignAccount other;
    if (needsAnotherAccount && !other.unavailable().isEmpty())
        QSKIP(qPrintable(other.unavailable()));
    ExportFixture fixture;
    fixture.createDatabase();
    fixture.setFolders(fixture.makeFolder(u"akbs"_s), QVariant());
    fixture.addFacility(1234, u"P"_s, u"Otel Deniz"_s);
    // The register itself moves elsewhere; what the program finds under its name is the case's.
    const QString elsewhere = fixture.filePath(u"baska/qrt.db"_s);
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    const QString target = kind == u"journal link"_s ? fixture.filePath(u"baska/gunluk"_s) : elsewhere;
    if (kind == u"journal link"_s)
        writeFile(target, "gunluk degil");
    else
        QVERIFY(QFile::rename(fixture.databasePath(), elsewhere));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
    if (kind.contains(u"foreign"_s))
        QVERIFY(other.takeOver(target));
    if (kind == u"foreign"_s)
        QVERIFY(QFile::rename(elsewhere, fixture.databasePath()));
    else if (kind == u"journal link"_s)
        QVERIFY(QFile::link(target, fixture.databasePath() + u"-journal"_s));
    else
        QVERIFY(QFile::link(elsewhere, fixture.databasePath()));
    const QString readPath = kind == u"foreign"_s ? fixture.databasePath() : target;
    const QByteArray before = readAll(readPath);

    const RunResult run = fixture.run();
    verifyFinished(run, 1);
    QVERIFY2(!run.messages.isEmpty(), qPrintable(run.standardError));
    for (const QString &line : run.messages)
        QVERIFY2(line.startsWith(u"Selvane: "_s + told), qPrintable(line));
    QCOMPARE(run.summary, u"Selvane: Özet: bildirim yapılamadı, hiçbir dosya yazılmadı."_s);
    QCOMPARE(readAll(readPath), before);
    QCOMPARE(modeOf(readPath), 0644);
    QCOMPARE(fixture.notificationFiles(u"akbs"_s), QStringList());
}

// Files written but no ledger rows: the run says so in its trace and ends with 2, so that the
// scheduler does not take it for a complete delivery; the files stay, whole.
void TestExportHazards::ledgerThatCannotBeWrittenEndsWithStatus2()
{
    ExportFixture fixture;
    fixture.createDatabase();
    fixture.setFolders(fixture.makeFolder(u"akbs"_s), QVariant());
    const qint64 facility = fixture.addFacility(1234, u"P"_s, u"Otel Deniz"_s);
    Guest guest;
    guest.room = fixture.addRoom(facility, u"101"_s);
    fixture.addGuest(guest);
    {
        e2e::SqlFile db(fixture.databasePath());
        QCOMPARE(db.script(u"CREATE TRIGGER defter_dolu BEFORE INSERT ON BILDIRIMLER "
                           "BEGIN SELECT RAISE(ABORT, 'defter yazilamaz'); END;"_s),
                 QString());
    }
    const RunResult run = fixture.run();
    verifyFinished(run, 2);
    QCOMPARE(run.messages.filter(u"Bildirim geçmişi yazılamadı"_s).size(), 1);
    QVERIFY2(run.messages.filter(u"Bildirim geçmişi yazılamadı"_s).first().contains(u"defter yazilamaz"_s),
             qPrintable(run.standardError));
    QCOMPARE(fixture.notificationFiles(u"akbs"_s).size(), 1);
    QCOMPARE(fixture.ledgerRows().size(), 0);
}

// The files are in place and whole when the folder cannot be flushed afterwards: they count as
// written (a retry would notify the same guests twice) and the trace warns that a power cut could
// still take them.
void TestExportHazards::filesInAFolderThatCannotBeFlushedCountAsWritten()
{
    const QString failingFlush = qEnvironmentVariable("SELVANE_FAILING_FOLDER_FLUSH");
    if (!QFileInfo(failingFlush).isFile())
        QSKIP("SELVANE_FAILING_FOLDER_FLUSH does not name the preload library");
    ExportFixture fixture;
    fixture.createDatabase();
    const QString police = fixture.makeFolder(u"akbs"_s);
    fixture.setFolders(police, QVariant());
    for (const qint64 code : {1234, 5678}) {
        Guest guest;
        guest.room = fixture.addRoom(fixture.addFacility(code, u"P"_s, u"Tesis %1"_s.arg(code)), u"101"_s);
        fixture.addGuest(guest);
    }
    const RunResult run = fixture.run({u"-otokaydet"_s}, [&](QProcessEnvironment &environment) {
        environment.insert(u"LD_PRELOAD"_s, failingFlush);
    });
    verifyFinished(run, 0);
    QCOMPARE(run.messages.size(), 1);
    QVERIFY2(run.messages.first().startsWith(u"Selvane: [warn] \""_s + QDir::toNativeSeparators(police)
                                             + u"\" klasörü diske işlenemedi: "_s),
             qPrintable(run.messages.first()));
    QVERIFY2(run.messages.first().contains(qt_error_string(EIO)), qPrintable(run.messages.first()));
    QCOMPARE(run.summary, u"Selvane: Özet: 2 etkin tesis, 2 dosya yazıldı, 2 misafir bildirildi, "
                          "0 misafir bildirime yazılmadı."_s);
    verifyWrittenRowsAreWhole(fixture.ledgerRows(), 2);
}

// Control characters the file cannot hold and birth dates written as the day of writing are
// named in the trace like every other value the file could not carry; the run is complete.
void TestExportHazards::controlCharactersAndUnreadableBirthDatesAreNamed()
{
    ExportFixture fixture;
    fixture.createDatabase();
    fixture.setFolders(fixture.makeFolder(u"akbs"_s), QVariant());
    const qint64 facility = fixture.addFacility(1234, u"P"_s, u"Otel Deniz"_s);
    Guest guest;
    guest.room = fixture.addRoom(facility, u"101"_s);
    guest.adi = u"Ay\u0001se"_s;
    guest.soyadi = u"Kaya\u000B"_s;
    guest.ikametAdresi = u"Kat 1\tDaire 2"_s; // a tab the file holds as a reference
    guest.dogumTarihi = u"31.02.1980"_s;
    fixture.addGuest(guest);

    const RunResult run = fixture.run();
    verifyFinished(run, 0);
    QCOMPARE(run.messages.size(), 2);
    const QString characters = run.messages[0];
    QVERIFY2(characters.startsWith(u"Selvane: [warn] Otel Deniz: "_s), qPrintable(characters));
    QVERIFY2(characters.contains(u"Adı alanındaki \"\u2401\" (U+0001)"_s)
                 && characters.contains(u"Soyadı alanındaki \"\u240B\" (U+000B)"_s)
                 && !characters.contains(u"İkamet"_s),
             qPrintable(characters));
    const QString birth = run.messages[1];
    QVERIFY2(birth.contains(u"Doğum tarihi \"31.02.1980\" okunamadı"_s)
                 && birth.contains(QDate::currentDate().toString(Qt::ISODate)),
             qPrintable(birth));
    verifyWrittenRowsAreWhole(fixture.ledgerRows(), 1);
}

QTEST_GUILESS_MAIN(TestExportHazards)
#include "tst_export_hazards.moc"
