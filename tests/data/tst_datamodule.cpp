/*
 * Checks what constructing a RegisterModule in a fresh working directory does: it creates qrt.db
 * with its tables, indexes, triggers and seed rows, opens the lookup queries, and reports an
 * unusable register, a link or a bad extension exactly once. Each test builds a ScopedWorkDir
 * first, then a CapturedErrors, then the module. Destruction runs in reverse, so the module closes
 * before the handler is cleared and the directory goes away. CapturedErrors reroutes ErrorSink
 * reports into a list the test compares. names and rowsOf turn sqlite_master and the seed tables
 * into one comparable string each. ScopedSmallDisk gives the VACUUM test a tmpfs that is small
 * enough to fill.
 */
#include "TestSupport.h"
#include "registermodule/RegisterModule.h"
#include "db/AppError.h"
#include "db/BooleanWords.h"
#include "db/Database.h"
#include "db/ErrorSink.h"

#include "notice/TransientMessage.h"

#include <QFile>
#include <memory>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {
// Collects what the data module reports instead of showing message boxes.
class CapturedErrors {
public:
    // The handler lambda captures this, so the object must outlive every report made while it is
    // installed. The destructor clears the handler so that no later report writes into a destroyed
    // list.
    CapturedErrors() { ErrorSink::setHandler([this](const QString &m) { messages << m; }); }
    ~CapturedErrors() { ErrorSink::setHandler({}); }
    QStringList messages;
};

// Returns the sorted names of one kind of schema object ("table", "index" or "trigger") joined by
// commas. Names starting with "sqlite", such as SQLite's own sequence table and autoindexes, are
// left out so that only the program's schema is compared.
QString names(Database &db, const QString &type)
{
    QStringList result;
    Query q(&db);
    q.setSql("SELECT name FROM sqlite_master WHERE type=:type AND name NOT LIKE 'sqlite%' ORDER BY name");
    q.setParam("type", type);
    q.open();
    // first/isEof/next walks every row; an empty result leaves the list empty and the join returns
    // an empty string.
    for (q.first(); !q.isEof(); q.next())
        result << q.field(0)->asString();
    return result.join(',');
}

// A small disk of its own (a tmpfs) mounted in the working directory for the life of the guard;
// only root may mount one.
class ScopedSmallDisk {
public:
    // The size text is passed through to the mount options, so "4m" becomes "size=4m". A failed
    // mount is not thrown: it only leaves mounted() false, with the errno text kept for the skip
    // message.
    ScopedSmallDisk(const QString &path, const char *size) : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        const QByteArray options = QByteArray("size=") + size;
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_error = qt_error_string(errno);
    }
    // MNT_DETACH unmounts lazily, so the unmount goes through even if a file on the disk is still
    // held open.
    ~ScopedSmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QByteArray m_path;
    bool m_mounted = false;
    QString m_error;
};

// Builds one string of three '|'-separated parts. The first is each AYAR row as
// id/AKBXMLDIZIN/JKBXMLDIZIN, with '-' for NULL. The other two give COUNT:MAX(id) for KIMLIKTURU
// and for UYRUK. For example, "1/-/-|5:5|242:242" means one AYAR row with id 1 and both paths
// NULL, 5 identity types with top id 5, and 242 nationalities with top id 242.
QString rowsOf(Database &db)
{
    return db.scalar("SELECT (SELECT group_concat(IDAYAR||'/'||COALESCE(AKBXMLDIZIN,'-')||'/'||COALESCE(JKBXMLDIZIN,'-')) FROM AYAR)"
                     "||'|'||(SELECT COUNT(*)||':'||MAX(IDKIMLIKTURU) FROM KIMLIKTURU)"
                     "||'|'||(SELECT COUNT(*)||':'||MAX(IDUYRUK) FROM UYRUK)").toString();
}
} // namespace

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void freshDirectoryGetsSchemaSeedAndLookups()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        RegisterModule module;
        // The constructor registers itself as the current module.
        QCOMPARE(RegisterModule::current(), &module);
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(QFile::exists(dir.filePath("qrt.db")));
        Database &db = *module.dbMain();
        QCOMPARE(names(db, "table"), QString("AYAR,BEKLEYENBILDIRIM,BILDIRIMLER,CALISMA,KIMLIKTURU,LOGLAR,MISAFIR,"
                                             "MISAFIRBILDIRIM,ODAEV,SILINENLER,TESISLER,UYRUK"));
        QCOMPARE(names(db, "index"), QString("AYRILISTARIH_index,BEKLEYENBILDIRIM_ACIK_index,BEKLEYENBILDIRIM_MISAFIR_index,"
                                             "GELISTARIH_index,KIMLIKSERINO_index,KIMLIKTURUKODU_index,"
                                             "MISAFIRBILDIRIM_CIKIS_index,TCNO_index,UYRUKKODU_index,"
                                             "_IDODAEV_TARIH_index,_IDODAEV_index"));
        QCOMPARE(names(db, "trigger"), QString("MISAFIR_BILDIRIM_DUZELT,MISAFIR_BILDIRIM_EKLE,MISAFIR_BILDIRIM_SIL,"
                                               "MISAFIR_CIKISZAMANI,MISAFIR_KAYITZAMANI"));
        // A fresh register has the single default AYAR row and the full lookup seeds.
        QCOMPARE(rowsOf(db), QString("1/-/-|5:5|242:242"));

        // The lookup queries are already open and read-only after construction; their first row is
        // TÜRKİYE and the second is the Cyprus entry.
        Query &uyruk = *module.fdqry_uyruk();
        QVERIFY(uyruk.isOpen());
        QVERIFY(uyruk.isReadOnly());
        QCOMPARE(uyruk.fieldByName("UYRUKADI").asString(), QString("TÜRKİYE"));
        uyruk.next();
        QCOMPARE(uyruk.fieldByName("UYRUKADI").asString(), QString("KUZEY KIBRIS TURK CUMHURİYETİ"));
        QCOMPARE(uyruk.recordCount(), 242);
        Query &kimlik = *module.fdqry_kimlikturu();
        QCOMPARE(kimlik.fieldByName("KIMLIKTURUADI").asString(), QString("Pasaport"));
        QCOMPARE(kimlik.recordCount(), 5);

        // The field-set table is built last in the start; the other failure tests check that it is
        // null when an earlier step failed.
        QVERIFY(module.FDT());
        QCOMPARE(module.FDT()->GosterilenAlanListesiVer("ODAEV"), QString("TESISADI,ODAEVNO,ODAEVACIKLAMA"));
        QCOMPARE(module.FDT()->GosterilenAlanListesiVer("MISAFIR").split(',').size(), 27);
        // The lowercase name finds nothing while "MISAFIR" does, so keys are matched exactly as
        // written.
        QVERIFY(!module.FDT()->contains("misafir"));
    }

    void secondStartChangesNoRowAndRestoresDeletedSeeds()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        {
            RegisterModule first;
            // The first module is destroyed at the closing brace, so the second opens the file
            // with no other connection.
            first.dbMain()->execute("UPDATE AYAR SET AKBXMLDIZIN='/srv/akbs'");
        }
        {
            RegisterModule second;
            // The edited path survives a restart: the '/' separators make it "1//srv/akbs/-", and
            // the seeds are unchanged.
            QCOMPARE(rowsOf(*second.dbMain()), QString("1//srv/akbs/-|5:5|242:242"));
            second.dbMain()->execute("DELETE FROM AYAR");
            second.dbMain()->execute("DELETE FROM UYRUK WHERE UYRUKKODU='TC'");
        }
        // The third start recreates the deleted AYAR row with NULL paths and puts the TC
        // nationality back, bringing UYRUK to 242 rows again.
        RegisterModule third;
        Database &db = *third.dbMain();
        QCOMPARE(db.scalar("SELECT COALESCE(AKBXMLDIZIN,'-')||COALESCE(JKBXMLDIZIN,'-') FROM AYAR WHERE IDAYAR=1").toString(),
                 QString("--"));
        // The nationality comes back under a new id, never a reused one.
        QVERIFY(db.scalar("SELECT IDUYRUK FROM UYRUK WHERE UYRUKKODU='TC'").toInt() > 242);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM UYRUK").toInt(), 242);
        QVERIFY(errors.messages.isEmpty());
    }

    void booleanWordsAreReplaced()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        RegisterModule module;
        // The module's constructor installs these word lists; toBool matches "evet" and "hayır"
        // although the lists hold them capitalised.
        QCOMPARE(BooleanWords::trueWords(), QStringList({"E", "Y", "Yes", "Evet", "1", "True"}));
        QCOMPARE(BooleanWords::falseWords(), QStringList({"H", "N", "No", "Hayır", "0", "False"}));
        QVERIFY(BooleanWords::toBool("evet"));
        QVERIFY(!BooleanWords::toBool("hayır"));
    }

    // A register that cannot be used is reported once, in Turkish with the engine's own text,
    // and the program goes on starting. The first window then fails on the same connection in the
    // same turn of the event loop: the operator still sees one box. A later action that fails
    // (the next turn) is reported again, so nothing fails silently.
    void unusableRegisterIsReportedOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Each row pairs a way of breaking the register with the exact Turkish text the single
        // report must have, ending in SQLite's own message in brackets.
        QTest::newRow("locked by another program")
            << "locked" << "Kayıt dosyası başka bir program tarafından kullanılıyor (database is locked)";
        QTest::newRow("not a database")
            << "junk" << "Kayıt dosyası bir veritabanı değil ya da bozuk (file is not a database)";
    }

    void unusableRegisterIsReportedOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        // In the "locked" case the first module keeps its connection open, so the second finds the
        // file locked. In the "junk" case, 8192 'z' bytes make a file SQLite rejects.
        std::unique_ptr<RegisterModule> running;
        if (kind == "locked") {
            running = std::make_unique<RegisterModule>();
            QVERIFY(errors.messages.isEmpty());
        } else {
            QFile junk("qrt.db");
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(8192, 'z'));
        }
        QElapsedTimer timer;
        timer.start();
        RegisterModule second;
        // The second start must give up on the locked file within 2 seconds rather than wait for
        // the lock.
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(errors.messages, QStringList({message}));
        QVERIFY(!second.fdqry_uyruk()->isOpen());
        QVERIFY(!second.fdqry_kimlikturu()->isOpen());
        QVERIFY(!second.FDT()); // the steps after the failing one did not run

        // A query on the failed connection fails again in the same event-loop turn. guard returns
        // false for the thrown error, but the message count stays at 1.
        Query firstWindow(second.dbMain());
        firstWindow.setSql("SELECT * FROM MISAFIR");
        QVERIFY(!ErrorSink::guard([&] { firstWindow.open(); }));
        QCOMPARE(errors.messages.size(), 1);

        // Ending the turn lets the next failure count as new, so the report after the catch adds a
        // second identical message.
        QCoreApplication::processEvents();
        try {
            second.dbMain()->scalar("SELECT 1");
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), message);
            ErrorSink::report(error.message());
        }
        QCOMPARE(errors.messages, QStringList({message, message}));
    }

    void unloadableExtensionIsReportedAndIgnored()
    {
        testsupport::ScopedWorkDir dir;
        // Both extension files hold text instead of a library. Only the first is tried and
        // reported, and the start still loads the 242 nationalities.
        for (const char *name : {RegisterModule::kFuzzyExtension, RegisterModule::kIcuExtension}) {
            QFile junk(name);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a library");
        }
        CapturedErrors errors;
        RegisterModule module;
        QCOMPARE(errors.messages.size(), 1); // the second library is not tried
        QVERIFY(errors.messages.first().contains(RegisterModule::kFuzzyExtension));
        QCOMPARE(module.fdqry_uyruk()->recordCount(), 242);
    }

    // A register that is a link is refused at start, before it is copied or opened: the file the
    // link leads to keeps its bytes and its mode, and the operator reads why.
    void registerThatIsALinkIsRefusedAtStart()
    {
        testsupport::ScopedWorkDir dir;
        QVERIFY(QDir().mkpath("baska"));
        {
            QFile target("baska/dosya");
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write("baskasinin dosyasi");
        }
        // A known mode on the target lets the check below prove that the start did not chmod
        // through the link.
        QVERIFY(::chmod("baska/dosya", 0644) == 0);
        // On Unix QFile::link makes a symbolic link, so qrt.db leads to baska/dosya.
        QVERIFY(QFile::link("baska/dosya", "qrt.db"));
        CapturedErrors errors;
        RegisterModule module;
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().startsWith("Kayıt dosyası qrt.db bir bağlantı"), qPrintable(errors.messages.first()));
        QVERIFY(!module.dbMain()->isOpen());
        QVERIFY(!module.FDT());
        QFile target("baska/dosya");
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("baskasinin dosyasi"));
        struct stat status {};
        QVERIFY(::stat("baska/dosya", &status) == 0);
        QCOMPARE(int(status.st_mode & 07777), 0644);
        // No backup copy of the linked file was made: the yedek directory is either absent or
        // empty.
        QVERIFY(!QFileInfo::exists("yedek") || QDir("yedek").isEmpty());
    }

    // On a disk with less room than the start's VACUUM needs, the VACUUM is skipped with a
    // warning; the seed rows and the lookups are there as always and no journal is left behind.
    // Run there, the VACUUM itself would fail with the disk full.
    void startWithoutRoomForVacuumWorksNormally()
    {
        testsupport::ScopedWorkDir dir;
        // 4 MiB of tmpfs. When the mount is refused, typically without root, the test is skipped
        // instead of failed.
        ScopedSmallDisk disk(dir.filePath("disk"), "4m");
        if (!disk.mounted())
            QSKIP(qPrintable("a small disk of its own needs root (mount: " + disk.error() + ")"));
        // Working inside the mounted directory puts qrt.db on the small disk.
        QDir::setCurrent(dir.filePath("disk"));
        CapturedErrors errors;
        QStringList warnings;
        ScopedMesajGosterHook hook([&](const QString &text, const QString &) { warnings << text; });
        {
            RegisterModule first;
            // 25 rows of 100 KiB give 2,560 KiB of filler, so the file passes the 2 MiB checked
            // below, and a second full copy would not fit beside it on 4 MiB.
            const QString filler(100 * 1024, u'x');
            for (int i = 0; i < 25; ++i)
                first.dbMain()->execute("INSERT INTO LOGLAR (TARIH,ISLEM,ACIKLAMA) VALUES ('2026-12-13','doldur',:a)",
                                        {{"a", filler}});
        }
        QVERIFY2(QFileInfo("qrt.db").size() > 2 * 1024 * 1024, qPrintable(QString::number(QFileInfo("qrt.db").size())));
        QCOMPARE(errors.messages, QStringList());
        // Warnings from the first start are dropped so that only the second start's VACUUM warning
        // is counted.
        warnings.clear();

        {
            RegisterModule module;
            // The day's backup has no room either; that is its own message.
            QStringList others = errors.messages;
            // Messages containing "yede" belong to the daily backup, which also lacks room; every
            // other message must be absent.
            others.removeIf([](const QString &message) { return message.contains("yede"); });
            QCOMPARE(others, QStringList());
            const QStringList vacuum = warnings.filter("VACUUM");
            QCOMPARE(vacuum.size(), 1);
            QVERIFY2(vacuum.first().startsWith("Kayıt dosyası sıkıştırılmadı (VACUUM atlandı): "), qPrintable(vacuum.first()));
            QVERIFY(module.FDT());
            QCOMPARE(module.fdqry_uyruk()->recordCount(), 242);
            QCOMPARE(module.fdqry_kimlikturu()->recordCount(), 5);
            QCOMPARE(rowsOf(*module.dbMain()), QString("1/-/-|5:5|242:242"));
            // The connection keeps its journal while it holds the register; it holds no copy of it.
            QVERIFY(QFileInfo("qrt.db-journal").size() < QFileInfo("qrt.db").size() / 4);
            // Running VACUUM by hand must throw; otherwise the disk was large enough that the
            // skipped VACUUM proves nothing.
            try {
                module.dbMain()->executeScript("VACUUM;");
                QFAIL("VACUUM found room after all: the disk is not small enough to show the fault");
            } catch (const AppError &) {
            }
        }
        // Leaves the mounted directory before the guards unmount it and remove the work directory.
        QDir::setCurrent(dir.path());
    }

    void storedArrivalDateIsTheEnginesDateText()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        RegisterModule module;
        Query q(module.dbMain());
        q.setSql("SELECT * FROM MISAFIR");
        q.open();
        q.insert();
        // These columns get "1" so the row can be posted; only the two dates carry real values.
        for (const char *name : {"_IDODAEV", "KIMLIKTURU", "KIMLIKSERINO", "UYRUGU", "ADI", "SOYADI", "CINSIYET",
                                 "MEDENIDURUM", "DOGUMYERI", "IKAMETADRESI"})
            q.fieldByName(name).setAsString("1");
        q.fieldByName("DOGUMTARIHI").setValue(QDate(1990, 1, 2));
        q.fieldByName("GELISTARIH").setValue(QDate::currentDate());
        q.post();
        // The arrival date set from QDate::currentDate must be stored as the same text that
        // SQLite's DATE('now','localtime') yields, so the equality finds exactly the one row.
        QCOMPARE(module.dbMain()->scalar("SELECT COUNT(*) FROM MISAFIR WHERE GELISTARIH=DATE('now','localtime')").toInt(), 1);
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
