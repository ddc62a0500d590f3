/*
 * Tests the restore of the register from a copy, mostly through BackupRestoreDialog as the
 * operator uses it. The fixtures write a register and its copies in a scratch directory.
 * RestoreWindow shows the dialog, picks a row with the arrow keys, presses the button, and counts
 * the calls of the release and restart hooks. AnsweredBoxes records each message box and answers
 * warnings with the chosen button. The tests cover the question's wording, the list's columns,
 * refusal of broken, half-written or linked copies, cancelling, an empty folder, and replacing a
 * register that a running data module holds.
 */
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
#include "RestoreCopies.h"
#include "RestoreFixture.h"
#include "backup/RestoreLoss.h"
#include "backup/RestoreRecord.h"
#include "backup/ExclusiveFileOps.h"
#include "privacy/StayErasure.h"

using namespace restoretest;
using testsupport::CapturedErrors;

namespace {

// Answers every message box and remembers what was asked.
struct AnsweredBoxes {
    // Each box, in the order asked.
    QList<MessageBoxes::Request> asked;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        asked << request;
        // Only warnings, the confirmation before a restore, get the chosen answer; every other
        // kind gets Ok.
        return request.kind == MessageBoxes::Kind::Warning ? answer : QMessageBox::Ok;
    }};
};

// The restore window as the operator drives it: the list, the arrow keys, the button.
struct RestoreWindow {
    // No parent, so the dialog is a top-level window of its own.
    BackupRestoreDialog dialog{"qrt.db", nullptr};
    int releases = 0;
    int restarts = 0;
    RestoreWindow()
    {
        // The hooks only count here, so no register is released and no program restarts.
        dialog.setReleaseRegister([this] { ++releases; });
        dialog.setRestart([this] { ++restarts; });
        dialog.show();
        dialog.activateWindow();
        // Key clicks reach the focused control only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    void chooseWithArrowKeys(int downs)
    {
        // Each Down moves one row on from the current row; zero downs leaves the row the dialog
        // starts on.
        dialog.copyList()->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(dialog.copyList(), Qt::Key_Down);
    }
    void pressRestore()
    {
        dialog.restoreButton()->setFocus();
        // Space clicks the focused button directly, without going through the dialog's Enter
        // handling.
        QTest::keyClick(dialog.restoreButton(), Qt::Key_Space);
    }
};

} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // The question names when the copy was taken and what the restore loses: the stays added
    // after it and those changed since, but not those erased since (the restore erases them too).
    void theQuestionNamesTheMomentAndTheStaysLost()
    {
        testsupport::ScopedWorkDir dir;
        CapturedErrors errors;
        restoretest::Scenario scenario;
        // Small numbers: 50 stays, every tenth erased (50 / 5 = 10, so ids 10, 20 … 50), and 2
        // added after the copy.
        scenario.stays = 50;
        scenario.erased = 5;
        scenario.added = 2;
        scenario.build();
        {
            Database db;
            db.open("qrt.db");
            // Stays 3 and 4 are changed after the copy, so 2 changed plus 2 added give the 4 the
            // question names.
            db.execute("UPDATE MISAFIR SET NOTLAR='geç çıkış' WHERE IDMISAFIR=3");
            db.execute("UPDATE MISAFIR SET ADI='DEĞİŞTİ' WHERE IDMISAFIR=4");
        }
        QFile copy(scenario.copyPath);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        // The copy's modification time is what the question and the list's time column show.
        QVERIFY(copy.setFileTime(QDateTime(QDate(2026, 12, 9), QTime(4, 40)), QFileDevice::FileModificationTime));
        copy.close();
        QCOMPARE(RestoreLoss::between("qrt.db", scenario.copyPath).added, qint64(2));

        AnsweredBoxes boxes;
        // Cancel, so the question is seen but nothing is restored.
        boxes.answer = QMessageBox::Cancel;
        RestoreWindow w;
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        const QString question = boxes.asked.first().text;
        QVERIFY2(question.startsWith("09.12.2026 Çarşamba 04:40 tarihli yedek geri yüklensin mi?\n"), qPrintable(question));
        QVERIFY2(question.contains("Bu yedekten sonra kaydedilen 4 konaklama (2 yeni, 2 değiştirilmiş) geri yüklemeyle kaybolur."),
                 qPrintable(question));
        // Column 2 holds the time.
        QCOMPARE(w.dialog.copyList()->topLevelItem(0)->text(2), QString("04:40"));
    }

    // The register a restore put aside is listed in the same window, and restoring it undoes
    // the restore.
    void theKeptRegisterIsListedAndUndoesTheRestore()
    {
        RegisterWithCopies r;
        // Puts copy8 in place and keeps the register it replaced beside the copies, stamped with
        // kMoment.
        BackupRestore::putInPlace("qrt.db", r.copy8, kMoment);
        QCOMPARE(markOf("qrt.db"), QString("8 Aralık"));
        AnsweredBoxes boxes;
        RestoreWindow w;
        QTreeWidget *list = w.dialog.copyList();
        // Two day copies plus the kept register, which is listed last.
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(2)->text(0), QString("10.12.2026 Perşembe"));
        QCOMPARE(list->topLevelItem(2)->text(2), QString("14:05"));
        QCOMPARE(list->topLevelItem(2)->text(3), QString("Geri yükleme öncesi"));
        QCOMPARE(list->topLevelItem(0)->text(3), QString("Günlük yedek"));
        // Two downs from the first row reach the kept register.
        w.chooseWithArrowKeys(2);
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY(boxes.asked.first().text.startsWith("10.12.2026 Perşembe 14:05 tarihli yedek"));
        QCOMPARE(w.restarts, 1);
        // Restoring the kept register brings back the first mark.
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
    }

    // A day's copy that a killed start left half written is marked in the list, and choosing it
    // says why it cannot be used.
    void aCopyLeftHalfWrittenIsMarkedAndRefused()
    {
        RegisterWithCopies r;
        // A journal file beside copy9 makes it a half-written copy.
        writeFile(r.copy9 + "-journal", QByteArray(4096, 'j'));
        AnsweredBoxes boxes;
        RestoreWindow w;
        QVERIFY(w.dialog.copyList()->topLevelItem(0)->text(3).startsWith("Bozuk: yazılırken yarıda kalmış"));
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked.first().kind, MessageBoxes::Kind::Error);
        QVERIFY(boxes.asked.first().text.contains("yarıda kalmış"));
        // The release hook was never called and the register is unchanged.
        QCOMPARE(w.releases, 0);
        QCOMPARE(markOf("qrt.db"), QString("bugün"));
    }

    void aBackupFolderThatIsALinkIsNamedInTheWindow()
    {
        testsupport::ScopedWorkDir dir;
        QTemporaryDir elsewhere;
        writeRegister(elsewhere.filePath("qrt-20261209.db"), "başka yer");
        // "yedek" is a symbolic link to a directory holding a valid copy; the window lists nothing
        // and names the link in its note.
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath("yedek")));
        RestoreWindow w;
        QCOMPARE(w.dialog.copyList()->topLevelItemCount(), 0);
        QVERIFY(w.dialog.findChild<QLabel *>("emptyNote")->text().contains("bağlantı (symlink)"));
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
        // The size column uses the locale's formatting with one decimal and traditional 1024-based
        // units.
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
        // One Down moves to the second row, the older copy.
        w.chooseWithArrowKeys(1);
        w.pressRestore();
        QCOMPARE(boxes.asked.size(), 1);
        QCOMPARE(boxes.asked.first().kind, MessageBoxes::Kind::Warning);
        QVERIFY(boxes.asked.first().text.startsWith("08.12.2026 Salı tarihli yedek geri yüklensin mi?"));
        QCOMPARE(w.releases, 1);
        QCOMPARE(w.restarts, 1);
        QCOMPARE(markOf("qrt.db"), QString("8 Aralık"));
        // Names sort by name, so the register that was put aside, named with this prefix, comes
        // after the day copies.
        QVERIFY(r.folderNames().last().startsWith("qrt-geri-yukleme-oncesi-"));
        // After a successful restore the window is hidden.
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
        // Still only the two copies: nothing was put aside.
        QCOMPARE(r.folderNames().size(), 2);
    }

    void aBrokenCopyIsShownAndNothingChanges()
    {
        RegisterWithCopies r;
        // 2500 bytes of repeated text overwrite copy9, so opening it fails with the database
        // library's error, which the box passes on while the window stays open.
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
        // The copy is taken while the setting holds "/eski"; the running module then changes it to
        // "/yeni".
        module->dbMain()->execute("UPDATE AYAR SET AKBXMLDIZIN='/eski'");
        module.reset();
        QDir().mkpath(dir.filePath("yedek"));
        QVERIFY(QFile::copy("qrt.db", dir.filePath("yedek/qrt-20261201.db")));
        module = std::make_unique<Tdm1>();
        module->dbMain()->execute("UPDATE AYAR SET AKBXMLDIZIN='/yeni'");

        RestoreWindow w;
        // This hook replaces the counting one: it closes the module's queries and then its
        // database, so the file is free to be replaced.
        w.dialog.setReleaseRegister([&] {
            module->fdqry_uyruk()->close();
            module->fdqry_kimlikturu()->close();
            module->dbMain()->close();
        });
        // Zero downs keep the first row, the only copy.
        w.chooseWithArrowKeys(0);
        w.pressRestore();
        QCOMPARE(w.restarts, 1);
        // A new data module stands for the next start and must read the restored value.
        module = std::make_unique<Tdm1>(); // the program started again
        QCOMPARE(module->dbMain()->scalar("SELECT AKBXMLDIZIN FROM AYAR").toString(), QString("/eski"));
        // The whole restore raised no error.
        QVERIFY(errors.messages.isEmpty());
    }
};

QTEST_MAIN(TestBackupRestore)
#include "tst_backuprestore.moc"
