#include "backup/BackupFolder.h"
#include "backup/BackupRestore.h"
#include "backup/BackupRestoreDialog.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "messages/MessageBoxes.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <unistd.h>
#include "CapturedErrors.h"
#include "RestoreFixture.h"
#include "backup/RestoreLoss.h"
#include "backup/RestoreRecord.h"
#include "backup/ExclusiveFileOps.h"
#include "privacy/StayErasure.h"

namespace {

const QDateTime kMoment(QDate(2026, 12, 10), QTime(14, 5, 9));

using testsupport::CapturedErrors;

// A small register whose one row tells which file it is.
void writeRegister(const QString &path, const QString &mark)
{
    Database db;
    db.open(path);
    db.execute("CREATE TABLE IF NOT EXISTS ISARET (ADI VARCHAR(80))");
    db.execute("DELETE FROM ISARET");
    db.execute("INSERT INTO ISARET VALUES (:m)", {{"m", mark}});
}

QString markOf(const QString &path)
{
    Database db;
    db.open(path);
    return db.scalar("SELECT ADI FROM ISARET").toString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A register "bugün" with copies of 8 and 9 December beside it.
struct RegisterWithCopies {
    testsupport::ScopedWorkDir dir;
    QString copy8 = dir.filePath("yedek/qrt-20261208.db");
    QString copy9 = dir.filePath("yedek/qrt-20261209.db");
    RegisterWithCopies()
    {
        writeRegister("qrt.db", "bugün");
        QDir().mkpath(dir.filePath("yedek"));
        writeRegister(copy8, "8 Aralık");
        writeRegister(copy9, "9 Aralık");
    }
    QStringList folderNames() const { return QDir(dir.filePath("yedek")).entryList(QDir::Files, QDir::Name); }
};

// Answers every message box and remembers what was asked.
struct AnsweredBoxes {
    QList<MessageBoxes::Request> asked;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        asked << request;
        return request.kind == MessageBoxes::Kind::Warning ? answer : QMessageBox::Ok;
    }};
};

// The restore window as the operator drives it: the list, the arrow keys, the button.
struct RestoreWindow {
    BackupRestoreDialog dialog{"qrt.db", nullptr};
    int releases = 0;
    int restarts = 0;
    RestoreWindow()
    {
        dialog.setReleaseRegister([this] { ++releases; });
        dialog.setRestart([this] { ++restarts; });
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    void chooseWithArrowKeys(int downs)
    {
        dialog.copyList()->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(dialog.copyList(), Qt::Key_Down);
    }
    void pressRestore()
    {
        dialog.restoreButton()->setFocus();
        QTest::keyClick(dialog.restoreButton(), Qt::Key_Space);
    }
};

} // namespace

class TestBackupRestore : public QObject {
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

    // The question names when the copy was taken and what the restore loses: the stays added
    // after it and those changed since, but not those erased since (the restore erases them too).
    void theQuestionNamesTheMomentAndTheStaysLost()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        restoretest::Scenario scenario;
        scenario.stays = 50;
        scenario.erased = 5;
        scenario.added = 2;
        scenario.build();
        {
            Database db;
            db.open("qrt.db");
            db.execute("UPDATE MISAFIR SET NOTLAR='geç çıkış' WHERE IDMISAFIR=3");
            db.execute("UPDATE MISAFIR SET ADI='DEĞİŞTİ' WHERE IDMISAFIR=4");
        }
        QFile copy(scenario.copyPath);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(QDateTime(QDate(2026, 12, 9), QTime(4, 40)), QFileDevice::FileModificationTime));
        copy.close();
        QCOMPARE(RestoreLoss::between("qrt.db", scenario.copyPath).added, qint64(2));

        AnsweredBoxes boxes;
        boxes.answer = QMessageBox::Cancel;
        RestoreWindow w;
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        const QString question = boxes.asked.first().text;
        QVERIFY2(question.startsWith("09.12.2026 Çarşamba 04:40 tarihli yedek geri yüklensin mi?\n"), qPrintable(question));
        QVERIFY2(question.contains("Bu yedekten sonra kaydedilen 4 konaklama (2 yeni, 2 değiştirilmiş) geri yüklemeyle kaybolur."),
                 qPrintable(question));
        QCOMPARE(w.dialog.copyList()->topLevelItem(0)->text(2), QString("04:40"));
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

    // The register a restore put aside is listed in the same window, and restoring it undoes
    // the restore.
    void theKeptRegisterIsListedAndUndoesTheRestore()
    {
        RegisterWithCopies r;
        BackupRestore::putInPlace("qrt.db", r.copy8, kMoment);
        QCOMPARE(markOf("qrt.db"), QString("8 Aralık"));
        AnsweredBoxes boxes;
        RestoreWindow w;
        QTreeWidget *list = w.dialog.copyList();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(2)->text(0), QString("10.12.2026 Perşembe"));
        QCOMPARE(list->topLevelItem(2)->text(2), QString("14:05"));
        QCOMPARE(list->topLevelItem(2)->text(3), QString("Geri yükleme öncesi"));
        QCOMPARE(list->topLevelItem(0)->text(3), QString("Günlük yedek"));
        w.chooseWithArrowKeys(2);
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY(boxes.asked.first().text.startsWith("10.12.2026 Perşembe 14:05 tarihli yedek"));
        QCOMPARE(w.restarts, 1);
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
    }

    // A day's copy that a killed start left half written is marked in the list, and choosing it
    // says why it cannot be used.
    void aCopyLeftHalfWrittenIsMarkedAndRefused()
    {
        RegisterWithCopies r;
        writeFile(r.copy9 + "-journal", QByteArray(4096, 'j'));
        AnsweredBoxes boxes;
        RestoreWindow w;
        QVERIFY(w.dialog.copyList()->topLevelItem(0)->text(3).startsWith("Bozuk: yazılırken yarıda kalmış"));
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked.first().kind, MessageBoxes::Kind::Error);
        QVERIFY(boxes.asked.first().text.contains("yarıda kalmış"));
        QCOMPARE(w.releases, 0);
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
    }

    void aBackupFolderThatIsALinkIsNamedInTheWindow()
    {
        testsupport::ScopedWorkDir dir;
        QTemporaryDir elsewhere;
        writeRegister(elsewhere.filePath("qrt-20261209.db"), "başka yer");
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath("yedek")));
        RestoreWindow w;
        QCOMPARE(w.dialog.copyList()->topLevelItemCount(), 0);
        QVERIFY(w.dialog.findChild<QLabel *>("emptyNote")->text().contains("bağlantı (symlink)"));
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
            Tdm1 module;
        }
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(errors.messages.first(), QString("Yarıda kesilen bir geri yükleme geri alındı: kayıt dosyası geri yüklemeden önceki "
                                                 "haliyle duruyor, qrt-20261209.db yerine konmadı. İsterseniz geri yüklemeyi yeniden yapın."));
        QCOMPARE(QDir().entryList({"qrt.db*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList{"qrt.db"});
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
        QVERIFY(!r.folderNames().join(' ').contains("geri-yukleme-oncesi"));
    }

    void theWindowListsTheCopiesWithDayAndSize()
    {
        RegisterWithCopies r;
        RestoreWindow w;
        QCOMPARE(w.dialog.windowTitle(), QString("Yedekten Geri Yükle"));
        QTreeWidget *list = w.dialog.copyList();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("09.12.2026 Çarşamba"));
        QCOMPARE(list->topLevelItem(1)->text(0), QString("08.12.2026 Salı"));
        QCOMPARE(list->topLevelItem(0)->text(1), QLocale().formattedDataSize(QFileInfo(r.copy9).size(), 1, QLocale::DataSizeTraditionalFormat));
        QVERIFY(list->topLevelItem(0)->text(1).endsWith(" kB"));
        QVERIFY(w.dialog.restoreButton()->isEnabled());
        QVERIFY(!w.dialog.findChild<QLabel *>("emptyNote")->isVisible());
    }

    void restoringAChosenCopyReleasesTheRegisterAndStartsAgain()
    {
        RegisterWithCopies r;
        AnsweredBoxes boxes;
        RestoreWindow w;
        w.chooseWithArrowKeys(1);
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked.first().kind, MessageBoxes::Kind::Warning);
        QVERIFY(boxes.asked.first().text.startsWith("08.12.2026 Salı tarihli yedek geri yüklensin mi?"));
        QCOMPARE(w.releases, 1);
        QCOMPARE(w.restarts, 1);
        QCOMPARE(markOf("qrt.db"), QString("8 Aralık"));
        QVERIFY(r.folderNames().last().startsWith("qrt-geri-yukleme-oncesi-"));
        QVERIFY(!w.dialog.isVisible());
    }

    void cancellingTheQuestionChangesNothing()
    {
        RegisterWithCopies r;
        AnsweredBoxes boxes;
        boxes.answer = QMessageBox::Cancel;
        RestoreWindow w;
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(w.releases, 0);
        QCOMPARE(w.restarts, 0);
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
        QCOMPARE(r.folderNames().size(), 2);
    }

    void aBrokenCopyIsShownAndNothingChanges()
    {
        RegisterWithCopies r;
        writeFile(r.copy9, QByteArray("bozuk").repeated(500));
        AnsweredBoxes boxes;
        RestoreWindow w;
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked.first().kind, MessageBoxes::Kind::Error);
        QVERIFY(boxes.asked.first().text.contains("file is not a database"));
        QCOMPARE(w.releases, 0);
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
        QVERIFY(w.dialog.isVisible());
    }

    void withoutCopiesTheWindowSaysSo()
    {
        testsupport::ScopedWorkDir dir;
        RestoreWindow w;
        QCOMPARE(w.dialog.copyList()->topLevelItemCount(), 0);
        QVERIFY(!w.dialog.restoreButton()->isEnabled());
        QVERIFY(w.dialog.findChild<QLabel *>("emptyNote")->isVisible());
    }

    // The running program holds its register in exclusive mode; after it lets go, the restored
    // copy is what the next start opens.
    void theRunningProgramsRegisterIsReplaced()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        AnsweredBoxes boxes;
        auto module = std::make_unique<Tdm1>();
        module->dbMain()->execute("UPDATE AYAR SET AKBXMLDIZIN='/eski'");
        module.reset();
        QDir().mkpath(dir.filePath("yedek"));
        QVERIFY(QFile::copy("qrt.db", dir.filePath("yedek/qrt-20261201.db")));
        module = std::make_unique<Tdm1>();
        module->dbMain()->execute("UPDATE AYAR SET AKBXMLDIZIN='/yeni'");

        RestoreWindow w;
        w.dialog.setReleaseRegister([&] {
            module->fdqry_uyruk()->close();
            module->fdqry_kimlikturu()->close();
            module->dbMain()->close();
        });
        w.chooseWithArrowKeys(0);
        w.pressRestore();
        QCOMPARE(w.restarts, 1);
        module = std::make_unique<Tdm1>(); // the program started again
        QCOMPARE(module->dbMain()->scalar("SELECT AKBXMLDIZIN FROM AYAR").toString(), QString("/eski"));
        QVERIFY(errors.messages.isEmpty());
    }
};

QTEST_MAIN(TestBackupRestore)
#include "tst_backuprestore.moc"
