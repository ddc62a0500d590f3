// A copy takes the register's place: the register is kept beside it, a journal goes aside
// with it, a broken copy or one that cannot take the recorded erasures never takes the place,
// and the start after a restore cut off by a kill undoes what it prepared. The restore window
// is tested in tst_backuprestore.
#include "backup/BackupFolder.h"
#include "backup/BackupRestore.h"
#include "backup/ExclusiveFileOps.h"
#include "backup/RestoreLoss.h"
#include "backup/RestoreRecord.h"
#include "registermodule/RegisterModule.h"
#include "db/AppError.h"
#include "db/Database.h"

#include "CapturedErrors.h"
#include "RestoreCopies.h"
#include "RestoreFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <unistd.h>

using namespace restoretest;
using testsupport::CapturedErrors;

class TestRestorePlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void theCopyTakesThePlaceOfTheRegisterWhichIsKept()
    {
        RegisterWithCopies r;
        const QString kept = BackupRestore::putInPlace("qrt.db", r.copy9, kMoment);
        QCOMPARE(QFileInfo(kept).fileName(), QString("qrt-geri-yukleme-oncesi-20261210-140509.db"));
        QCOMPARE(markOf("qrt.db"), QString("9 Aralık"));
        QCOMPARE(markOf(kept), QString("bugün"));
        QCOMPARE(markOf(r.copy9), QString("9 Aralık")); // the copy itself stays for another time
        QCOMPARE(QFile::permissions(kept) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        QCOMPARE(QFile::permissions("qrt.db") & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        QCOMPARE(r.folderNames(), (QStringList{"qrt-20261208.db", "qrt-20261209.db", "qrt-geri-yukleme-oncesi-20261210-140509.db"}));
    }

    // A journal left by a crash would be rolled back into the restored copy.
    void aJournalBesideTheRegisterGoesAsideWithIt()
    {
        RegisterWithCopies r;
        writeFile("qrt.db-journal", "half a transaction");
        const QString kept = BackupRestore::putInPlace("qrt.db", r.copy8, kMoment);
        QVERIFY(!QFileInfo::exists("qrt.db-journal"));
        // The journal went aside with its register; reading the kept register's recorded
        // erasures opens it with its journal, so the engine settles the two there, not beside
        // the restored copy.
        QCOMPARE(markOf(kept), QString("bugün"));
        QCOMPARE(markOf("qrt.db"), QString("8 Aralık"));
    }

    void aBrokenCopyIsRefusedWithTheEngineText()
    {
        RegisterWithCopies r;
        writeFile(r.copy9, QByteArray("bozuk").repeated(500));
        try {
            BackupRestore::checkCopy(r.copy9);
            QFAIL("no error");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QString("Seçilen yedek kullanılamaz: qrt-20261209.db (Kayıt dosyası bir veritabanı değil ya da bozuk (file is not a database))"));
        }
        BackupRestore::checkCopy(r.copy8);
    }

    void aCopyWithNothingNewSaysSo()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        restoretest::Scenario scenario;
        scenario.stays = 20;
        scenario.erased = 2;
        scenario.added = 0;
        scenario.build();
        QCOMPARE(RestoreLoss::sentence(RestoreLoss::between("qrt.db", scenario.copyPath)),
                 QString("Bu yedekten sonra kaydedilen konaklama yok; geri yükleme hiçbir konaklamayı kaybettirmez."));
    }

    // The copy gets its erasures before it takes the register's place: a failure while they are
    // applied leaves the register in use untouched, with nothing beside it.
    void aCopyThatCannotTakeTheErasuresNeverTakesThePlace()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        restoretest::Scenario scenario;
        scenario.stays = 30;
        scenario.erased = 3;
        scenario.build();
        {
            // A copy whose stays table cannot take an erasure.
            Database db;
            db.open(scenario.copyPath);
            db.execute("CREATE TRIGGER hayir BEFORE UPDATE ON MISAFIR BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
        }
        QVERIFY_THROWS_EXCEPTION(AppError, BackupRestore::putInPlace("qrt.db", scenario.copyPath, kMoment));
        QCOMPARE(restoretest::RegisterState::of("qrt.db", {}).stays, qint64(scenario.stays + scenario.added));
        QCOMPARE(QDir().entryList({"qrt.db*"}, QDir::Files | QDir::Hidden), QStringList{"qrt.db"});
        QCOMPARE(QDir("yedek").entryList({"qrt-geri-yukleme-oncesi-*"}), QStringList());
    }

    // The start finds the record of a restore that a kill cut off before the copy took the
    // register's place, removes what it prepared and says so before the register is opened.
    void theStartAfterACutOffRestoreSaysItWasUndone()
    {
        RegisterWithCopies r;
        CapturedErrors errors;
        const ExclusiveFileOps::Entry current = ExclusiveFileOps::inspect("qrt.db");
        RestoreRecord record;
        record.copyPath = r.copy9;
        record.keptPath = BackupFolder("qrt.db").beforeRestorePathFor(kMoment);
        record.hadRegister = true;
        record.device = current.device;
        record.inode = current.inode;
        record.write("qrt.db");
        QCOMPARE(::link("qrt.db", QFile::encodeName(record.keptPath).constData()), 0); // a second name, as the restore makes
        writeFile("qrt.db.geri-yukleniyor-x1y2", "yarım kopya");
        {
            RegisterModule module;
        }
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(errors.messages.first(), QString("Yarıda kesilen bir geri yükleme geri alındı: kayıt dosyası geri yüklemeden önceki "
                                                 "haliyle duruyor, qrt-20261209.db yerine konmadı. İsterseniz geri yüklemeyi yeniden yapın."));
        QCOMPARE(QDir().entryList({"qrt.db*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList{"qrt.db"});
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
        QVERIFY(!r.folderNames().join(' ').contains("geri-yukleme-oncesi"));
    }
};

QTEST_MAIN(TestRestorePlacement)
#include "tst_restoreplacement.moc"
