/*
 * Tests the settings window TFormAyar on a fresh database. The window edits the single AYAR row
 * (IDAYAR 1), which holds the AKBXMLDIZIN and JKBXMLDIZIN folder paths. Typing changes only the
 * query in memory until Post. Cancel, closing the window or Esc with a Discard answer drop the
 * edit, and Esc asks the save question only when something is unsaved. Other tests cover the
 * chooser's start-folder rule, a chosen folder filling the edit without storing it, and the daily
 * schedule box reading the system state kept by FakeScheduler. SettingsWindow builds the data
 * module, icon list and form, and swaps the folder dialog for a recorder.
 */
#include "controls/IconList.h"
#include "controls/TVrnHeaderPanel.h"
#include "datamodule/Tdm1.h"
#include "db/ErrorSink.h"
#include "messages/MessageBoxes.h"
#include "forms/TFormAyar.h"

#include "FakeScheduler.h"
#include "TestSupport.h"
#include "schedule/ScheduleBox.h"

#include <QCheckBox>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include "CapturedErrors.h"

namespace {

using testsupport::CapturedErrors;

// The settings window on a fresh database.
struct SettingsWindow {
    testsupport::ScopedWorkDir dir;
    CapturedErrors errors;
    Tdm1 module;
    IconList icons;
    // Declared after module and icons, so both exist when the form is built from the main database
    // and the icon list.
    TFormAyar form{module.dbMain(), &icons};

    struct ChooserCall {
        QString title;
        QString startFolder;
    };
    QList<ChooserCall> chooserCalls;
    // Returned by the fake chooser. An empty answer acts as a cancelled dialog, as the JKB chooser
    // test shows.
    QString chooserAnswer;

    SettingsWindow()
    {
        // Replaces the folder dialog. The parent is ignored; each title and start folder are
        // recorded and chooserAnswer is returned.
        form.setFolderChooser([this](QWidget *, const QString &title, const QString &start) {
            chooserCalls << ChooserCall{title, start};
            return chooserAnswer;
        });
    }

    // Writes straight to the database behind the form. The column name is put into the SQL text,
    // so only fixed column names from the tests are passed.
    void storeDirectly(const QString &column, const QVariant &value)
    {
        module.dbMain()->execute(QString("UPDATE AYAR SET %1=:v WHERE IDAYAR=1").arg(column), {{"v", value}});
    }
    // Reads the stored value directly. A column never set on the fresh row comes back as a null
    // QVariant.
    QVariant stored(const QString &column)
    {
        return module.dbMain()->scalar(QString("SELECT %1 FROM AYAR WHERE IDAYAR=1").arg(column));
    }
    // Finds navigator buttons by object name, such as "dbnvgrPost"; the result is null if there is
    // no such button.
    QToolButton *button(const char *name) { return form.findChild<QToolButton *>(name); }
    // Selecting all before typing replaces the text the way a user would, which puts the settings
    // query into editing.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

} // namespace

class TestFormAyar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void windowShowsTheStoredFolders()
    {
        SettingsWindow w;
        w.storeDirectly("AKBXMLDIZIN", "/srv/akbs");
        w.storeDirectly("JKBXMLDIZIN", "/srv/jkbs");
        w.form.show();
        QCOMPARE(w.form.windowTitle(), QString("Ayarlar"));
        QVERIFY(w.form.fdqry_ayar()->isOpen());
        QCOMPARE(w.form.dbedtAKBXMLDIZIN()->text(), QString("/srv/akbs"));
        QCOMPARE(w.form.dbedtJKBXMLDIZIN()->text(), QString("/srv/jkbs"));
        QCOMPARE(w.form.dbedtAKBXMLDIZIN()->maxLength(), 255);
        auto *header = w.form.findChild<TVrnHeaderPanel *>();
        QVERIFY(header);
        QCOMPARE(header->LabelCap()->text(), QString("AYARLAR"));
        QCOMPARE(header->ImageIndex(), 121);
        QVERIFY(!w.button("dbnvgrPost")->isEnabled());
        QVERIFY(w.errors.messages.isEmpty());
    }

    // Typing edits the row in memory only; the save button stores it.
    void nothingIsStoredUntilSave()
    {
        SettingsWindow w;
        w.form.show();
        w.type(w.form.dbedtAKBXMLDIZIN(), "/srv/polis");
        QVERIFY(w.form.fdqry_ayar()->isEditing());
        QVERIFY(w.button("dbnvgrPost")->isEnabled());
        // Still null: the typed folder is only in memory.
        QVERIFY(w.stored("AKBXMLDIZIN").isNull());

        QTest::mouseClick(w.button("dbnvgrPost"), Qt::LeftButton);
        QCOMPARE(w.stored("AKBXMLDIZIN").toString(), QString("/srv/polis"));
        QVERIFY(!w.form.fdqry_ayar()->isEditing());
        QVERIFY(!w.button("dbnvgrPost")->isEnabled());
        QVERIFY(w.errors.messages.isEmpty());
    }

    void cancelDiscardsTheEdit()
    {
        SettingsWindow w;
        w.storeDirectly("JKBXMLDIZIN", "/srv/jkbs");
        w.form.show();
        w.type(w.form.dbedtJKBXMLDIZIN(), "/baska");
        // Cancel puts "/srv/jkbs" back in the edit and leaves the stored value unchanged.
        QTest::mouseClick(w.button("dbnvgrCancel"), Qt::LeftButton);
        QCOMPARE(w.form.dbedtJKBXMLDIZIN()->text(), QString("/srv/jkbs"));
        QCOMPARE(w.stored("JKBXMLDIZIN").toString(), QString("/srv/jkbs"));
        QVERIFY(!w.form.fdqry_ayar()->isEditing());
    }

    // Esc closes the window; with a folder typed and not saved it asks first.
    void escapeClosesAfterAskingAboutAnUnsavedFolder()
    {
        SettingsWindow w;
        w.storeDirectly("AKBXMLDIZIN", "/srv/akbs");
        w.form.show();
        QStringList questions;
        MessageBoxes::ScopedPresenter presenter([&](const MessageBoxes::Request &request) {
            questions << request.text;
            return QMessageBox::Discard;
        });
        // The first Esc has nothing unsaved, so the window closes with no question.
        QTest::keyClick(w.form.dbedtAKBXMLDIZIN(), Qt::Key_Escape);
        QTRY_VERIFY(!w.form.isVisible());
        QVERIFY(questions.isEmpty()); // nothing typed, nothing asked

        w.form.show();
        w.type(w.form.dbedtAKBXMLDIZIN(), "/kaydedilmedi");
        // The second Esc asks the save question. The presenter answers Discard, so "/srv/akbs"
        // stays stored.
        QTest::keyClick(w.form.dbedtAKBXMLDIZIN(), Qt::Key_Escape);
        QTRY_VERIFY(!w.form.isVisible());
        QCOMPARE(questions, QStringList{MessageBoxes::saveChangesQuestion()});
        QCOMPARE(w.stored("AKBXMLDIZIN").toString(), QString("/srv/akbs"));
    }

    void closingWithoutSaveDiscardsAndReopensWithStoredValue()
    {
        SettingsWindow w;
        w.storeDirectly("AKBXMLDIZIN", "/srv/akbs");
        w.form.show();
        w.type(w.form.dbedtAKBXMLDIZIN(), "/kaydedilmedi");
        // Closing drops the typed text and closes the query, and showing the window again reopens
        // it with the stored value.
        w.form.close();
        QVERIFY(!w.form.fdqry_ayar()->isOpen());
        QCOMPARE(w.stored("AKBXMLDIZIN").toString(), QString("/srv/akbs"));
        w.form.show();
        QCOMPARE(w.form.dbedtAKBXMLDIZIN()->text(), QString("/srv/akbs"));
        QVERIFY(!w.form.fdqry_ayar()->isEditing());
    }

    // The window checks nothing: an empty folder and one that does not exist are both stored.
    void anyFolderTextIsSaved()
    {
        SettingsWindow w;
        w.storeDirectly("AKBXMLDIZIN", "/srv/akbs");
        w.form.show();
        w.type(w.form.dbedtAKBXMLDIZIN(), "Yok Olan Dizin");
        w.form.dbedtJKBXMLDIZIN()->setFocus();
        // Typing "x" and then Backspace leaves the JKB edit empty. The check uses
        // toString().isEmpty(), which accepts either a null or an empty string.
        w.type(w.form.dbedtJKBXMLDIZIN(), "x");
        QTest::keyClick(w.form.dbedtJKBXMLDIZIN(), Qt::Key_Backspace);
        QTest::mouseClick(w.button("dbnvgrPost"), Qt::LeftButton);
        QCOMPARE(w.stored("AKBXMLDIZIN").toString(), QString("Yok Olan Dizin"));
        QVERIFY(w.stored("JKBXMLDIZIN").toString().isEmpty());
        QVERIFY(w.errors.messages.isEmpty());
    }

    // Rule under test: an existing folder in the edit is used; if there is none, the default is
    // used when it exists; otherwise the chooser starts at "/".
    void chooserStartFolder_data()
    {
        QTest::addColumn<QString>("editText");
        QTest::addColumn<QString>("defaultFolder");
        QTest::addColumn<QString>("expected");
        const QString existing = QDir::tempPath();
        const QString other = QDir::homePath();
        QTest::newRow("existing folder in the edit wins") << existing << other << existing;
        QTest::newRow("missing folder in the edit: the default") << "/yok/boyle/bir/dizin" << other << other;
        QTest::newRow("empty edit: the default") << "" << other << other;
        // Expects kAkbsDefaultFolder to be absent on the test machine, so an empty edit falls
        // through to "/".
        QTest::newRow("nothing exists: the root") << "" << QString(TFormAyar::kAkbsDefaultFolder) << "/";
        // The test binary's own path exists but is a file, and "/yok" is missing, so the result is
        // "/".
        QTest::newRow("a file is not a folder") << QCoreApplication::applicationFilePath() << "/yok" << "/";
    }
    void chooserStartFolder()
    {
        QFETCH(QString, editText);
        QFETCH(QString, defaultFolder);
        QFETCH(QString, expected);
        QCOMPARE(TFormAyar::baslangicDizini(editText, defaultFolder), expected);
    }

    // Both client folders are absent here, so an empty police edit starts the chooser at "/".
    void chosenFolderIsEditedNotStored()
    {
        SettingsWindow w;
        w.form.show();
        // The chosen text is kept exactly as given, backslashes included, first in the edit and
        // after Post in the database.
        w.chooserAnswer = "C:\\Program Files\\JGNK\\KBS\\";
        QTest::mouseClick(w.form.findChild<QToolButton *>("btnakbssec"), Qt::LeftButton);
        QCOMPARE(w.chooserCalls.size(), 1);
        QCOMPARE(w.chooserCalls[0].title, QString("Dizin seçin"));
        QCOMPARE(w.chooserCalls[0].startFolder, QString("/"));
        QVERIFY(w.form.fdqry_ayar()->isEditing());
        QCOMPARE(w.form.dbedtAKBXMLDIZIN()->text(), QString("C:\\Program Files\\JGNK\\KBS\\"));
        QVERIFY(w.stored("AKBXMLDIZIN").isNull());
        QTest::mouseClick(w.button("dbnvgrPost"), Qt::LeftButton);
        QCOMPARE(w.stored("AKBXMLDIZIN").toString(), QString("C:\\Program Files\\JGNK\\KBS\\"));
    }

    void chooserStartsAtTheEditsFolderAndCancelChangesNothing()
    {
        SettingsWindow w;
        // The work folder exists, so the chooser starts there. The empty answer then leaves the
        // edit unchanged and the query not editing.
        w.storeDirectly("JKBXMLDIZIN", w.dir.path());
        w.form.show();
        w.chooserAnswer.clear();
        QTest::mouseClick(w.form.findChild<QToolButton *>("btnjkbssec"), Qt::LeftButton);
        QCOMPARE(w.chooserCalls.size(), 1);
        QCOMPARE(w.chooserCalls[0].startFolder, w.dir.path());
        QVERIFY(!w.form.fdqry_ayar()->isEditing());
        QCOMPARE(w.form.dbedtJKBXMLDIZIN()->text(), w.dir.path());
    }

    // Each showing reads the schedule from the system: a timer removed outside the program shows
    // as off the next time.
    void theDailyScheduleShownIsTheOneTheSystemHolds()
    {
        // The fake scheduler is created before the window, so it is already in place when the
        // window is built and shown.
        testsupport::FakeScheduler fake;
        SettingsWindow w;
        w.form.show();
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QCheckBox *daily = w.form.scheduleBox()->enabledBox();
        QVERIFY(!daily->isChecked());
        daily->setFocus(Qt::TabFocusReason);
        // Space on the focused check box turns it on, which should leave one enabled timer marker
        // in the state folder and two files in the unit folder.
        QTest::keyClick(daily, Qt::Key_Space);
        QVERIFY(daily->isChecked());
        const QStringList enabled = QDir(fake.stateFolder()).entryList({"enabled-selvane-otokaydet-*.timer"});
        QCOMPARE(enabled.size(), 1);
        QVERIFY(QDir(fake.unitFolder()).entryList(QDir::Files).size() == 2);
        w.form.close();

        // Deleting the marker directly acts as a change made outside the program; showing the
        // window again must read it back as off.
        QFile::remove(QDir(fake.stateFolder()).filePath(enabled.first()));
        w.form.show();
        QVERIFY(!daily->isChecked());
        QVERIFY(w.errors.messages.isEmpty());
    }
};

// QTEST_MAIN supplies main() and runs every private slot of TestFormAyar as a test.
QTEST_MAIN(TestFormAyar)
#include "tst_formayar.moc"
