/*
 * Tests DailyBackup::makeCopy and DailyBackup::requireCopyOfToday against real register files in a
 * scratch working directory, with BackupFolder naming and listing the dated copies and
 * RegisterModule showing the copy made during start-up. Each test builds its register with
 * writeRegister and then shapes the register or the yedek folder into one case: missing, damaged,
 * locked, linked, owned by another account or crowded with old copies. It then checks the returned
 * Outcome or the AppError text, the files left in the folder, their permissions, and row counts
 * read back through valueIn. Errors that are reported rather than thrown are collected by
 * CapturedErrors, so a test can count what a start said.
 */
#include "backup/BackupFolder.h"
#include "backup/BackupProgress.h"
#include "backup/DailyBackup.h"
#include "backup/RegisterCopier.h"
#include "registermodule/RegisterModule.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/ErrorSink.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <unistd.h>
#include "CapturedErrors.h"

namespace {

// A fixed day keeps copy names predictable: kToday gives yedek/qrt-20261210.db, and
// kToday.addDays(1) gives qrt-20261211.db.
const QDate kToday(2026, 12, 10);
// Every group and other permission bit. A folder or copy masked with this must come out empty,
// leaving only owner bits.
constexpr QFileDevice::Permissions kGroupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

using testsupport::CapturedErrors;

// A register of a few pages, with `rows` guests in a table of its own.
void writeRegister(const QString &path, int rows)
{
    // Each call opens its own connection. CREATE TABLE IF NOT EXISTS lets a second call add rows
    // to an existing register, so writing 10 rows and then 5 leaves 15.
    Database db;
    db.open(path);
    db.execute("CREATE TABLE IF NOT EXISTS KAYIT (ID INTEGER PRIMARY KEY, ADI VARCHAR(80))");
    // All inserts land in a single commit, however many rows are asked for.
    db.beginTransaction();
    for (int i = 0; i < rows; ++i)
        db.execute("INSERT INTO KAYIT (ADI) VALUES (:a)", {{"a", QString("Misafir %1 %2").arg(i).arg(QString(60, 'x'))}});
    db.commit();
}

// Reads one value from any file through a connection of its own, used to count rows in a copy or
// to look for a table in sqlite_master.
QVariant valueIn(const QString &path, const QString &sql)
{
    Database db;
    db.open(path);
    return db.scalar(sql);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure QVERIFY returns only from this helper; the test is still marked failed and
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Stops the copy after `stopAfter` looks at the progress, and remembers what it was told.
struct StoppingProgress : BackupProgress {
    // advance answers true while fewer than stopAfter reports have come in. With 1, the first
    // report is answered false and the copy stops there; with 1000, a copy reported in at most 999
    // steps runs through.
    int stopAfter = 1;
    // Every page count reported, in order; the tests check that the counts rise and end at the
    // total.
    QList<qint64> done;
    qint64 total = 0;
    bool advance(qint64 pages, qint64 of) override
    {
        done << pages;
        total = of;
        return done.size() < stopAfter;
    }
};

QStringList backupFolderNames()
{
    // Lists yedek relative to the current directory, the same directory that holds the tests'
    // relative qrt.db. Hidden and system files are included so stray temporary or journal files
    // show up, and the list is sorted by name.
    return QDir("yedek").entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A sound copy with one of its pages overwritten: it opens and has its tables, but reading
// every page finds the damage.
void damageAPageInTheMiddle(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Rounds half the size down to a multiple of 4096. For a 1,000,000-byte file, bytes 499,712 to
    // 503,807 are overwritten with 0x5a.
    file.seek(file.size() / 2 / 4096 * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

} // namespace

class TestDailyBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void theDaysCopyIsMadeOwnerOnlyAndHoldsTheRegister()
    {
        testsupport::ScopedWorkDir dir;
        // 300 rows spread the register over several pages, so a count of 300 in the copy shows the
        // whole table arrived.
        writeRegister("qrt.db", 300);
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::Made);
        const QString copy = dir.filePath("yedek/qrt-20261210.db");
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(valueIn(copy, "SELECT COUNT(*) FROM KAYIT").toInt(), 300);
        // Masking with kGroupOrOthers must leave nothing, both for the folder and for the copy,
        // while the owner can still read the copy.
        QCOMPARE(QFile::permissions(dir.filePath("yedek")) & kGroupOrOthers, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(copy) & kGroupOrOthers, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(copy) & QFileDevice::ReadOwner);
        // Only the finished copy is in the folder; no temporary file from writing it remains.
        QCOMPARE(QDir(dir.filePath("yedek")).entryList(QDir::Files), QStringList{"qrt-20261210.db"});
    }

    void aLaterStartOfTheSameDayLeavesTheCopy()
    {
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 10);
        DailyBackup::makeCopy("qrt.db", kToday);
        // The register grows from 10 to 15 rows between the two starts.
        writeRegister("qrt.db", 5);
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::AlreadyMadeToday);
        // The day's copy still holds 10, so the second start did not rewrite it.
        QCOMPARE(valueIn(dir.filePath("yedek/qrt-20261210.db"), "SELECT COUNT(*) FROM KAYIT").toInt(), 10);
        // A new day gets a copy of its own, holding all 15 rows.
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday.addDays(1)), DailyBackup::Outcome::Made);
        QCOMPARE(valueIn(dir.filePath("yedek/qrt-20261211.db"), "SELECT COUNT(*) FROM KAYIT").toInt(), 15);
    }

    void withoutARegisterThereIsNothingToCopy()
    {
        testsupport::ScopedWorkDir dir;
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::NoRegister);
        // Without qrt.db the folder is not even created.
        QVERIFY(!QFileInfo::exists(dir.filePath("yedek")));
    }

    void aWiderFolderIsNarrowed()
    {
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 1);
        QDir().mkpath(dir.filePath("yedek"));
        // 0x7755 gives group and others read and execute on top of the owner's bits; the makeCopy
        // call must take them away.
        QFile::setPermissions(dir.filePath("yedek"), QFileDevice::Permissions(0x7755));
        DailyBackup::makeCopy("qrt.db", kToday);
        QCOMPARE(QFile::permissions(dir.filePath("yedek")) & kGroupOrOthers, QFileDevice::Permissions());
    }

    // The damaged register of a failing disk still opens; its copy does not pass the check.
    void aDamagedRegisterIsReportedAndNoCopyIsKeptOrDropped()
    {
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 2000);
        QFile file("qrt.db");
        // Cutting 100 bytes off the end of a 2000-row register.
        QVERIFY(file.resize(file.size() - 100));
        // Old copies that a successful copy would have dropped stay while the new one fails.
        QDir().mkpath(dir.filePath("yedek"));
        // Days 20 to 40 back make 21 copies, the count checked at the end.
        for (int i = 20; i <= 40; ++i)
            writeFile(BackupFolder("qrt.db").copyPathFor(kToday.addDays(-i)), "eski");
        try {
            DailyBackup::makeCopy("qrt.db", kToday);
            // Reached only if makeCopy returns instead of throwing.
            QFAIL("no error");
        } catch (const AppError &error) {
            // The message names the day's copy path, followed by the reason in parentheses.
            QVERIFY2(error.message().startsWith("Günün yedeği alınamadı: yedek/qrt-20261210.db ("), qPrintable(error.message()));
        }
        // The failed copy is not left under the day's name, and all 21 old copies remain.
        QVERIFY(!QFileInfo::exists(dir.filePath("yedek/qrt-20261210.db")));
        QCOMPARE(BackupFolder("qrt.db").copies().size(), 21);
    }

    // A file that is no database at all cannot be opened either; the opening says so.
    void aFileThatIsNoDatabaseIsLeftToTheOpening()
    {
        testsupport::ScopedWorkDir dir;
        // Plain text repeated 200 times: a file of some kilobytes that is not a database.
        writeFile("qrt.db", QByteArray("Bu bir veritabanı değil, sadece bir not.\n").repeated(200));
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::NotADatabase);
        QVERIFY(!QFileInfo::exists(dir.filePath("yedek/qrt-20261210.db")));
    }

    // The running program's own opening reports the lock; the copy is left for the next start.
    void aRegisterHeldByARunningProgramIsLeftAlone()
    {
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 1);
        // running stays open until the end of the test, so its lock is still held while makeCopy
        // runs.
        Database running;
        running.open("qrt.db");
        running.execute("INSERT INTO KAYIT (ADI) VALUES ('kilit')"); // takes the exclusive lock
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::RegisterInUse);
        QVERIFY(!QFileInfo::exists(dir.filePath("yedek/qrt-20261210.db")));
    }

    // What a start killed while it wrote the day's copy (in earlier versions, under the day's own
    // name) left is found by the next start, set aside under a name of its own and said, and a new
    // copy takes the day's name.
    void aBrokenCopyOfTheDayIsSetAsideAndMadeAgain_data()
    {
        // Each row gives the broken day's copy's contents, an optional journal beside it, and a
        // text the reported message must contain.
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QString>("problem");
        // This row and the next both write an empty copy; only the 8192-byte journal and the
        // expected text tell them apart.
        QTest::newRow("stopped with its journal") << QByteArray() << QByteArray(8192, 'j') << "yazılırken yarıda kalmış";
        QTest::newRow("empty file") << QByteArray("") << QByteArray() << "boş, hiç tablo yok";
        // The contents "cut" act as a marker: the test body replaces them with the real register
        // cut to half its size, not with three bytes.
        QTest::newRow("cut short") << QByteArray("cut") << QByteArray() << "database disk image is malformed";
        QTest::newRow("no database") << QByteArray("bozuk").repeated(900) << QByteArray() << "file is not a database";
    }

    void aBrokenCopyOfTheDayIsSetAsideAndMadeAgain()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, journal);
        QFETCH(QString, problem);
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        // 3000 rows make the register, and so the halved copy in the "cut" row, span many pages.
        writeRegister("qrt.db", 3000);
        const QString copy = dir.filePath("yedek/qrt-20261210.db");
        QDir().mkpath(dir.filePath("yedek"));
        if (contents == "cut") {
            QVERIFY(QFile::copy("qrt.db", copy));
            QFile file(copy);
            // Keeps only the first half of an exact copy of the register.
            QVERIFY(file.resize(file.size() / 2));
        } else {
            writeFile(copy, contents);
        }
        if (!journal.isEmpty())
            writeFile(copy + "-journal", journal);

        // The new copy takes the day's name and holds all 3000 rows.
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::Made);
        QCOMPARE(valueIn(copy, "SELECT COUNT(*) FROM KAYIT").toInt(), 3000);
        const QStringList names = backupFolderNames();
        QVERIFY2(names.contains("qrt-20261210.db"), qPrintable(names.join(' ')));
        // The broken copy is kept under the day's name with a bozuk- stamp of eight and six digits
        // before .db, and exactly one such file must exist.
        const QStringList aside = names.filter(QRegularExpression("^qrt-20261210\\.bozuk-\\d{8}-\\d{6}\\.db$"));
        QCOMPARE(aside.size(), 1);
        // A journal moves with the copy it belongs to, under the aside name plus -journal.
        QCOMPARE(names.contains(aside.first() + "-journal"), !journal.isEmpty());
        // Nothing else is in the folder: the new copy, the aside copy, and its journal when there
        // was one.
        QCOMPARE(names.size(), journal.isEmpty() ? 2 : 3);
        // The case is reported once, not thrown, with a message that names the day's path, the
        // problem and where the broken copy was put.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().startsWith("Bugünün yedeği bozuk çıktı: yedek/qrt-20261210.db ("), qPrintable(errors.messages.first()));
        QVERIFY2(errors.messages.first().contains(problem), qPrintable(errors.messages.first()));
        QVERIFY(errors.messages.first().contains("yedek/" + aside.first() + " adıyla kenara alındı"));
    }

    // Before an erasure every page of the day's copy is read; a copy damaged inside, which the
    // glance at start passes, is replaced.
    void theErasureReadsTheWholeCopyBeforeItTrustsIt()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        writeRegister("qrt.db", 3000);
        // requireCopyOfToday takes no date and works on the current day, so this test uses
        // QDate::currentDate() throughout.
        const QString copy = BackupFolder("qrt.db").copyPathFor(QDate::currentDate());
        QCOMPARE(DailyBackup::makeCopy("qrt.db", QDate::currentDate()), DailyBackup::Outcome::Made);
        damageAPageInTheMiddle(copy);
        // At start, the damaged copy still counts as made and nothing is reported.
        QCOMPARE(DailyBackup::makeCopy("qrt.db", QDate::currentDate()), DailyBackup::Outcome::AlreadyMadeToday);
        QVERIFY(errors.messages.isEmpty());

        // The erasure's full read finds the damage, reports it once and replaces the copy.
        DailyBackup::requireCopyOfToday("qrt.db");
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages.first().startsWith("Bugünün yedeği bozuk çıktı"));
        // The replacement is checked, and it holds all 3000 rows.
        RegisterCopier::check(copy);
        QCOMPARE(valueIn(copy, "SELECT COUNT(*) FROM KAYIT").toInt(), 3000);
    }

    // The program holds its register in exclusive mode; the erasure's copy is made through the
    // program's own connection.
    void theErasuresCopyIsMadeFromTheOpenRegister()
    {
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 10);
        Database running;
        running.open("qrt.db");
        running.execute("INSERT INTO KAYIT (ADI) VALUES ('kilit')");
        // Without the program's connection, the copy cannot read the locked register and throws.
        QVERIFY_THROWS_EXCEPTION(AppError, DailyBackup::requireCopyOfToday("qrt.db"));
        DailyBackup::requireCopyOfToday("qrt.db", &running);
        // Through running, the copy also holds that connection's row: 10 written rows plus 'kilit'
        // give 11.
        QCOMPARE(valueIn(BackupFolder("qrt.db").copyPathFor(QDate::currentDate()), "SELECT COUNT(*) FROM KAYIT").toInt(), 11);
        // Only the new copy is in the folder, with no aside or temporary file.
        QCOMPARE(backupFolderNames().size(), 1);
    }

    // Temporary files a killed start left are removed; a finished copy is never among them.
    void leftoversOfAKilledCopyAreRemoved()
    {
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 10);
        QDir().mkpath(dir.filePath("yedek"));
        // Both leftovers carry .yaziliyor- after a previous day's copy name, one of them with
        // -journal; both must be gone after the next copy.
        writeFile(dir.filePath("yedek/qrt-20261209.db.yaziliyor-k3j9"), "yarım");
        writeFile(dir.filePath("yedek/qrt-20261209.db.yaziliyor-k3j9-journal"), "yarım");
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::Made);
        QCOMPARE(backupFolderNames(), QStringList{"qrt-20261210.db"});
    }

    // The copy is told page by page; a cancelled copy leaves no day's copy and says so.
    void aCancelledCopyLeavesNoCopyOfTheDay()
    {
        testsupport::ScopedWorkDir dir;
        // 60000 rows make the register large enough for its copy to report progress more than
        // once.
        writeRegister("qrt.db", 60000);
        StoppingProgress progress;
        progress.stopAfter = 1;
        try {
            DailyBackup::makeCopy("qrt.db", kToday, DailyBackup::Trust::Structure, &progress);
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QString("Günün yedeği iptal edildi; bugün için yedek yok (yedek/qrt-20261210.db yazılmadı)."));
        }
        // Exactly one report came, after some pages but before the total, so the copy was stopped
        // in the middle.
        QCOMPARE(progress.done.size(), 1);
        QVERIFY(progress.done.at(0) > 0);
        QVERIFY(progress.done.at(0) < progress.total);
        // The cancelled copy leaves the folder empty, with no partial or temporary file.
        QCOMPARE(backupFolderNames(), QStringList());

        StoppingProgress whole;
        // 1000 answers let a whole copy through; its reports must rise and end at the total.
        whole.stopAfter = 1000;
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday, DailyBackup::Trust::Structure, &whole), DailyBackup::Outcome::Made);
        QVERIFY(whole.done.size() > 1);
        QVERIFY(std::is_sorted(whole.done.cbegin(), whole.done.cend()));
        QCOMPARE(whole.done.last(), whole.total);
    }

    // The backup folder is never taken through a link and never changed when it is another's.
    void aBackupFolderThatIsALinkIsRefusedAndLeftAlone()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        writeRegister("qrt.db", 1);
        QTemporaryDir elsewhere;
        // 0x7777 gives every permission to everyone, so the later check shows that nothing
        // narrowed the target.
        QFile::setPermissions(elsewhere.path(), QFileDevice::Permissions(0x7777));
        // yedek becomes a symbolic link to a folder outside the work directory.
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath("yedek")));
        try {
            DailyBackup::makeCopy("qrt.db", kToday);
            QFAIL("no error");
        } catch (const AppError &error) {
            QVERIFY2(error.message().startsWith("Yedek klasörü başka bir yere giden bir bağlantı (symlink) olduğu için kullanılmadı: "),
                     qPrintable(error.message()));
        }
        // The target keeps its permissions and receives no copy.
        QCOMPARE(QFile::permissions(elsewhere.path()), QFileDevice::Permissions(0x7777));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
        // The erasure's copy refuses the link as well.
        QVERIFY_THROWS_EXCEPTION(AppError, DailyBackup::requireCopyOfToday("qrt.db"));
    }

    void aBackupFolderOfAnotherAccountIsRefusedAndLeftAlone()
    {
        // Handing the folder to another account needs root; without it the test is skipped.
        if (::geteuid() != 0)
            QSKIP("giving the folder to another account needs root (the CI runs as root)");
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 1);
        QDir().mkpath(dir.filePath("yedek"));
        QFile::setPermissions(dir.filePath("yedek"), QFileDevice::Permissions(0x7777));
        // chown returns 0 on success; the folder then belongs to uid and gid 65534 instead of the
        // test's account.
        QCOMPARE(::chown(QFile::encodeName(dir.filePath("yedek")).constData(), 65534, 65534), 0);
        try {
            DailyBackup::makeCopy("qrt.db", kToday);
            QFAIL("no error");
        } catch (const AppError &error) {
            QVERIFY2(error.message().startsWith("Yedek klasörü başka bir kullanıcı hesabına ait olduğu için kullanılmadı: "),
                     qPrintable(error.message()));
        }
        // The permissions are unchanged and nothing was written into the folder.
        QCOMPARE(QFile::permissions(dir.filePath("yedek")), QFileDevice::Permissions(0x7777));
        QCOMPARE(QDir(dir.filePath("yedek")).entryList(QDir::Files), QStringList());
    }

    void copiesNoLongerKeptAreRemovedAndOtherFilesStay()
    {
        testsupport::ScopedWorkDir dir;
        writeRegister("qrt.db", 1);
        QDir().mkpath(dir.filePath("yedek"));
        const BackupFolder folder("qrt.db");
        // Days 1 to 30 back, one copy for each day.
        for (int i = 1; i <= 30; ++i)
            writeFile(folder.copyPathFor(kToday.addDays(-i)), "eski"); // 10 November to 9 December
        // This name starts with qrt- and ends with .db, yet it is not among the 15 listed copies
        // and it survives the pruning.
        writeFile(dir.filePath("yedek/qrt-geri-yukleme-oncesi-20261201-101500.db"), "kenara");
        writeFile(dir.filePath("yedek/notlar.txt"), "not");
        QCOMPARE(DailyBackup::makeCopy("qrt.db", kToday), DailyBackup::Outcome::Made);

        QStringList names;
        for (const BackupCopy &copy : folder.copies())
            names << QFileInfo(copy.path).fileName();
        // copies() lists the newest first. Kept are today and the 13 days before it (10 December
        // down to 27 November at index 13), then 10 November at index 14; 11 to 26 November are
        // removed.
        QCOMPARE(names.size(), 15);
        QCOMPARE(names.first(), QString("qrt-20261210.db"));
        QCOMPARE(names.at(13), QString("qrt-20261127.db"));
        QCOMPARE(names.last(), QString("qrt-20261110.db")); // November's first copy
        QVERIFY(QFileInfo::exists(dir.filePath("yedek/qrt-geri-yukleme-oncesi-20261201-101500.db")));
        QVERIFY(QFileInfo::exists(dir.filePath("yedek/notlar.txt")));
    }

    void theCopyListReadsDaysAndSizes()
    {
        testsupport::ScopedWorkDir dir;
        QDir().mkpath(dir.filePath("yedek"));
        // Sizes of 2048 and 10 bytes, so the size check can tell the two copies apart.
        writeFile(dir.filePath("yedek/qrt-20261209.db"), QByteArray(2048, 'a'));
        writeFile(dir.filePath("yedek/qrt-20261210.db"), QByteArray(10, 'a'));
        // 20261399 is no valid date and 2026121 has only seven digits; neither is listed.
        writeFile(dir.filePath("yedek/qrt-20261399.db"), "not a day");
        writeFile(dir.filePath("yedek/qrt-2026121.db"), "short");
        const QList<BackupCopy> copies = BackupFolder("qrt.db").copies();
        // Two copies, newest first, each with its day read from the name and its size taken from
        // the file.
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies.at(0).day, QDate(2026, 12, 10));
        QCOMPARE(copies.at(1).day, QDate(2026, 12, 9));
        QCOMPARE(copies.at(1).size, qint64(2048));
    }

    // Start-up copies the register as the previous start left it, before the tables are brought
    // up to date; the start goes on when the copy fails.
    void theDataModuleCopiesBeforeTheCreationScript()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        writeRegister("qrt.db", 3);
        {
            // The module lives only inside this block, like a single start of the program.
            RegisterModule module;
        }
        // Rebuilds the day's copy name under yedek/ in the work directory.
        const QString copy = dir.filePath("yedek/" + QFileInfo(BackupFolder("qrt.db").copyPathFor(QDate::currentDate())).fileName());
        QVERIFY(QFileInfo::exists(copy));
        // AYAR exists in the register but not in the copy, so the copy was taken before start-up
        // created that table.
        QCOMPARE(valueIn(copy, "SELECT COUNT(*) FROM sqlite_master WHERE name='AYAR'").toInt(), 0);
        QCOMPARE(valueIn("qrt.db", "SELECT COUNT(*) FROM sqlite_master WHERE name='AYAR'").toInt(), 1);
        QVERIFY(errors.messages.isEmpty());
    }

    void aFailedCopyIsShownOnceAndTheStartGoesOn()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        writeRegister("qrt.db", 3);
        // A plain file named yedek blocks the folder from being created.
        writeFile(dir.filePath("yedek"), "a file where the folder should be");
        RegisterModule module;
        // The failure is reported exactly once, and start-up still ran its creation script: AYAR
        // holds its one row.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().startsWith("Yedek klasörü oluşturulamadı"), qPrintable(errors.messages.first()));
        QCOMPARE(module.dbMain()->scalar("SELECT COUNT(*) FROM AYAR").toInt(), 1);
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs every private slot in
// order.
QTEST_MAIN(TestDailyBackup)
#include "tst_dailybackup.moc"
