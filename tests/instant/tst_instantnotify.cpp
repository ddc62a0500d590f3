// The program writes a facility's file by itself after the saves that change it, driven as the
// operator drives it: guests typed into the entry window, a check-out ticked in its window, a
// name corrected, the program closed inside the delay and started again, the client folder taken
// away and given back; and the per-guest history, the settings and the inspection report.
#include "TestSupport.h"

#include "app/Tmainform.h"
#include "controls/DbLookupComboBox.h"
#include "controls/DbRadioGroup.h"
#include "controls/FilterGrid.h"
#include "controls/FilterHeader.h"
#include "controls/NullableDateEdit.h"
#include "printing/GridPrinter.h"
#include "printing/GridPrintPreviewDialog.h"
#include "datamodule/Tdm1.h"
#include "db/Database.h"
#include "db/ErrorSink.h"
#include "delivery/DeliveryWarningBar.h"
#include "delivery/NotificationHistoryWindow.h"
#include "controls/DbNavigator.h"
#include "messages/MessageBoxes.h"
#include "forms/TFormAyar.h"
#include "forms/TFormMisafirCikis.h"
#include "forms/TFormMisafirEdit.h"
#include "forms/TFrameMisafirEdit.h"
#include "forms/TFrameMisafirler.h"
#include "forms/TFrameTesisler.h"
#include "notice/TransientMessage.h"
#include "instant/GuestNotificationView.h"
#include "instant/AuditReportWindow.h"
#include "instant/InstantNotifier.h"
#include "pending/RegisterMoment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Turns today shifted by offset days into the register's day text; day(-3) is the arrival day of
// the seeded guests, and day(0) is the check-out date the check-out test expects.
QString day(int offset) { return RegisterMoment::day(QDate::currentDate().addDays(offset)); }

// The client folder of the police facility, inside the test's working directory.
const QString kFolder = u"akbs"_s;

// Lists only the .xml files directly inside the folder, sorted by name, so last() is the name-wise
// last file; a folder that does not exist yields an empty list rather than an error.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
}

// Reads the whole file; a path that cannot be opened gives an empty array, so a later contains()
// check simply fails.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The interactive program wired as start-up wires it, on the register of the working directory.
// A fresh register gets one police facility with three rooms and two guests staying since three
// days, Ayla and Burak, already notified; the grouping delay is the given number of seconds.
struct Program {
    // Collects every text sent to the hooked transient message, so a test can assert that no such
    // message appeared.
    QStringList flashes;
    ScopedMesajGosterHook flashHook{[this](const QString &text, const QString &) { flashes << text; }};
    // The button the presenter returns for any message box that offers it; boxes without it get
    // Ok. inModal and the destructor set it to Discard before closing windows.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Replaces every message box with this lambda, so no box ever blocks a test waiting for a
    // click.
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        return request.buttons.testFlag(answer) ? answer : QMessageBox::Ok;
    }};
    // Filled by the ErrorSink handler installed in the constructor; tests join it into their
    // failure text.
    QStringList errors;
    Tdm1 dm;
    // Members are built in declaration order, so these frames and the windows below are
    // constructed after the members declared above them; the three forms parented to main are
    // deleted by Qt along with main.
    TFrameMisafirler *guests = new TFrameMisafirler(&dm);
    TFrameTesisler *facilities = new TFrameTesisler(&dm);
    Tmainform main{&dm, guests, facilities};
    TFormMisafirEdit *entry = new TFormMisafirEdit(&dm, &main);
    TFormAyar *settings = new TFormAyar(dm.dbMain(), dm.il_db(), &main);
    TFormMisafirCikis *checkOut = new TFormMisafirCikis(dm.dbMain(), dm.FDT(), dm.il_db(), &main);

    // Installs the error handler before seeding, so errors raised while seeding are caught too.
    // Seeding runs only on an empty TESISLER table: a second Program on the same working directory
    // reuses the register, keeps whatever waits there and ignores both arguments.
    explicit Program(int delaySeconds = 1, bool folderThere = true)
    {
        ErrorSink::setHandler([this](const QString &message) { errors << message; });
        if (db().scalar(u"SELECT count(*) FROM TESISLER"_s).toInt() == 0)
            prepare(delaySeconds, folderThere);
        // The windows are wired before show(), so the menu actions and the double click reach them
        // from the first event on.
        main.setWindows(nullptr, settings, nullptr);
        guests->setWindows(entry, checkOut);
        main.show();
        // A window that is never exposed only produces a warning; the test continues and fails
        // later at the first interaction.
        if (!QTest::qWaitForWindowExposed(&main))
            qWarning("main window not shown");
    }
    // Closing main may ask about unsaved edits; Discard answers such a prompt without saving. The
    // handler is cleared last so later errors are not appended to a destroyed list.
    ~Program()
    {
        answer = QMessageBox::Discard;
        main.close();
        ErrorSink::setHandler({});
    }
    // The folder path is stored even when folderThere is false, so the notifier is pointed at a
    // folder that is not there yet, which is what the missing-folder test needs.
    void prepare(int delaySeconds, bool folderThere)
    {
        if (folderThere)
            QDir().mkpath(kFolder);
        db().execute(u"UPDATE AYAR SET AKBXMLDIZIN=:d,OTOBILDIRGECIKME=:g WHERE IDAYAR=1"_s,
                     {{u"d"_s, QDir::current().filePath(kFolder)}, {u"g"_s, delaySeconds}});
        // The first test checks that the file name holds the facility code together with this
        // region value, as in T1234P.
        db().executeScript(u"INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES (1234,'P','Otel Güneş');"
                           "INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES (1,'101'),(1,'102'),(1,'103');"_s);
        // Both guests go into the first room row, the one the late-guest bar shows as Oda 101; the
        // serial is built from the name, so each guest gets a different one.
        for (const char *name : {"Ayla", "Burak"})
            db().execute(u"INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                         "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,BABAADI) VALUES (1,'P','X-'||:ad,'DEU',"
                         ":ad,'Müller','E','B','Berlin','1980-01-01','Berlin',:gel,'10:00:00.000','Hans')"_s,
                         {{u"ad"_s, QString::fromUtf8(name)}, {u"gel"_s, day(-3)}});
        // Notified long ago: nothing waits when the program starts.
        db().execute(u"UPDATE BEKLEYENBILDIRIM SET _IDBILDIRIMLER=0"_s);
        // Marks both guests as notified at their record time, so neither counts as unnotified;
        // tests that need a late guest rewrite Burak's row afterwards.
        db().execute(u"UPDATE MISAFIRBILDIRIM SET _IDBILDIRIMLER=0,BILDIRIMTARIH=KAYITTARIH"_s);
    }

    Database &db() { return *dm.dbMain(); }
    InstantNotifier *notifier() const { return main.instantNotifier(); }
    static QString folder() { return QDir::current().filePath(kFolder); }
    // Static because it depends only on the working directory, so it still works after a Program
    // has been destroyed.
    static QStringList files() { return filesIn(folder()); }
    // Uses files().last(), so it needs at least one file; every caller waits for the count first.
    static QByteArray lastFile() { return contentOf(QDir(folder()).filePath(files().last())); }
    // Counts queued saves that no written file has yet claimed.
    int waiting() { return db().scalar(u"SELECT count(*) FROM BEKLEYENBILDIRIM WHERE _IDBILDIRIMLER IS NULL"_s).toInt(); }
    qint64 idOf(const QString &name)
    {
        // The seeded names are unique; a name that is not there gives a null result, which
        // toLongLong turns into 0.
        return db().scalar(u"SELECT IDMISAFIR FROM MISAFIR WHERE ADI=:ad"_s, {{u"ad"_s, name}}).toLongLong();
    }
    QVariant proof(const QString &name, const QString &column)
    {
        // The column name is spliced into the SQL text with arg(), so only fixed column names are
        // passed.
        return db().scalar(u"SELECT %1 FROM MISAFIRBILDIRIM WHERE _IDMISAFIR=:m"_s.arg(column), {{u"m"_s, idOf(name)}});
    }

    // --- the guest list ---
    FilterGrid *grid() const { return guests->smdbgrd_misafir(); }
    int rowOfName(const QString &name)
    {
        Query &list = *guests->fdqry_misafirler();
        // Fetches every row first, so loadedCount covers the whole result and not just the first
        // batch.
        list.fetchAll();
        // Returns the query row, which doubleClickGuest uses as the grid model row; -1 means the
        // name is not listed.
        for (int row = 0; row < list.loadedCount(); ++row) {
            if (list.rawValue(row, list.columnOf(u"ADI"_s)).toString() == name)
                return row;
        }
        return -1;
    }
    void doubleClickGuest(const QString &name)
    {
        const int column = grid()->model()->columnOfField(u"ADI"_s);
        const QRect cell = grid()->visualRect(grid()->model()->index(rowOfName(name), column));
        // The single click moves the grid's current cell to the guest before the double click
        // opens the entry window.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Runs the steps while the modal window that open() shows is up, then closes it.
    void inModal(QWidget *window, const std::function<void()> &steps, const std::function<void()> &open)
    {
        // open() blocks while the modal window runs its event loop, so this zero-delay timer fires
        // inside that loop. ran records whether the active modal widget was the expected window,
        // so a different dialog fails the check below.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = QApplication::activeModalWidget() == window;
            if (ran)
                steps();
            if (window->isVisible()) {
                // Discard answers any unsaved-changes prompt, so closing never saves unintended
                // edits and never blocks.
                answer = QMessageBox::Discard;
                window->close();
            }
        });
        open();
        // QVERIFY2 returns only from this helper; the calling test goes on with its own checks
        // after a failure is recorded.
        QVERIFY2(ran, "the window did not open");
    }

    // --- inside the entry window ---
    TFrameMisafirEdit *frame() const { return entry->FrameMisafirEdit1(); }
    QLineEdit *edit(const char *name) const { return entry->findChild<QLineEdit *>(QLatin1String(name)); }
    static void typeKeys(QWidget *target, const QString &text)
    {
        // Each character is sent as its own key text with Key_unknown, so letters such as ü and İ,
        // which have no key code, still reach the editor.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void type(const char *name, const QString &text)
    {
        QLineEdit *editor = edit(name);
        editor->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects the old content so the typed text replaces it; correcting Ayla leaves
        // only Aylin in the field.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeKeys(editor, text);
    }
    void typeDate(NullableDateEdit *editor, const QString &text)
    {
        editor->setFocus(Qt::TabFocusReason);
        // An editor that already holds a date starts at the day section, so typed digits fill day,
        // month and year in order; an empty one takes the text as typed. Return then commits the
        // date.
        if (!editor->isNull())
            editor->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void pick(DbLookupComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        // A missing entry fails the test here and pick returns early; the later steps then work on
        // the wrong value.
        QVERIFY2(index >= 0, qPrintable(text));
        box->setFocus(Qt::TabFocusReason);
        // Going through the popup and Return lets the combo's activation path run as it does for
        // the operator, instead of only setting an index.
        box->showPopup();
        QAbstractItemView *view = box->view();
        view->setCurrentIndex(view->model()->index(index, box->modelColumn()));
        QTest::keyClick(view, Qt::Key_Return);
    }
    void press(DbNavigator::Button button) { QTest::mouseClick(entry->dbnvgr1()->button(button), Qt::LeftButton); }
    void typeNewGuest(const QString &name, const QString &room)
    {
        pick(frame()->dblkcbbKIMLIKTURU(), u"Pasaport"_s);
        type("dbedtKIMLIKSERINO", u"P-"_s + name);
        pick(frame()->dblkcbbUYRUGU(), u"GERMANY (Deutschland)"_s);
        type("dbedtADI", name);
        type("dbedtSOYADI", u"Schmidt"_s);
        type("dbedtDOGUMYERI", u"Hamburg"_s);
        typeDate(frame()->jvdbdtdtDOGUMTARIHI(), u"02.04.1977"_s);
        type("dbedtBABAADI", u"Otto"_s);
        // Button 0 of the first group and button 1 of the second; this file gives no meaning to
        // either choice.
        QTest::mouseClick(frame()->dbrgrpCINSIYET()->button(0), Qt::LeftButton);
        QTest::mouseClick(frame()->dbrgrpMEDENIDURUM()->button(1), Qt::LeftButton);
        type("dbedtIKAMETADRESI", u"Alster 5"_s);
        pick(frame()->dblkcbbODAEV(), room);
    }
    // Ctrl+N, the guest typed and saved with the navigator.
    void enterNewGuest(const QString &name, const QString &room = u"103"_s)
    {
        // Ctrl+N on the main window opens the entry window modally; Post saves the typed guest,
        // after which inModal closes the window.
        inModal(
            entry,
            [&] {
                typeNewGuest(name, room);
                press(DbNavigator::Button::Post);
            },
            [&] { QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier); });
    }
    // A double click on the guest, a text typed into one editor, saved.
    void correct(const QString &guest, const char *editor, const QString &text)
    {
        // The double click opens the entry window on that guest, so only the named editor changes
        // before Post.
        inModal(
            entry,
            [&] {
                type(editor, text);
                press(DbNavigator::Button::Post);
            },
            [&] { doubleClickGuest(guest); });
    }
};

// Upper bound for the QTRY waits; they stop as soon as the condition holds, so delays of a few
// seconds finish early.
constexpr int kWaitMs = 15000;

} // namespace

class TestInstantNotify : public QObject {
    Q_OBJECT
private slots:
    // Pinned once before any test, because labels, bar texts and typed dates are compared against
    // fixed Turkish strings.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void aNewGuestReachesAFileAfterTheDelay()
    {
        testsupport::ScopedWorkDir dir;
        // The default delay is one second; the new guest's file must arrive well within kWaitMs.
        Program p;
        QVERIFY(p.files().isEmpty());
        p.enterNewGuest(u"Fikret"_s);
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join('|')));
        QVERIFY2(p.flashes.isEmpty(), qPrintable(p.flashes.join('|')));
        QTRY_COMPARE_WITH_TIMEOUT(p.files().size(), 1, kWaitMs);
        const QByteArray file = p.lastFile();
        // The file lists every guest staying, not only the new one, so the two seeded guests
        // appear in it too.
        for (const char *name : {"Fikret", "Ayla", "Burak"})
            QVERIFY2(file.contains(name), name);
        QVERIFY(p.files().first().contains(u"T1234P"_s));
        QCOMPARE(p.waiting(), 0);
        // With one file written, BILDIRIMLER holds a single row, so these scalar queries read that
        // row.
        QCOMPARE(p.db().scalar(u"SELECT KAYNAK FROM BILDIRIMLER"_s).toString(), u"K"_s);
        // Her proof: the file's ledger row, and when it was on disk.
        QCOMPARE(p.proof(u"Fikret"_s, u"_IDBILDIRIMLER"_s),
                 p.db().scalar(u"SELECT IDBILDIRIMLER FROM BILDIRIMLER"_s));
        QVERIFY(p.proof(u"Fikret"_s, u"BILDIRIMTARIH"_s).toString() >= p.proof(u"Fikret"_s, u"KAYITTARIH"_s).toString());
        // No window came up for it: the only one that was shown is closed.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Two guests typed within the delay travel in one file.
    void aFamilyTypedOneAfterAnotherTravelsInOneFile()
    {
        testsupport::ScopedWorkDir dir;
        // A 4-second delay: both guests are saved within it, so a single file carries both. The
        // extra 1.5 s wait after the first file shows that no second file follows.
        Program p(4);
        p.enterNewGuest(u"Fikret"_s);
        p.enterNewGuest(u"Gül"_s);
        QTRY_COMPARE_WITH_TIMEOUT(p.files().size(), 1, kWaitMs);
        QTest::qWait(1500);
        QCOMPARE(p.files().size(), 1);
        QVERIFY(p.lastFile().contains("Fikret"));
        QVERIFY(p.lastFile().contains("G\xfcl")); // ISO-8859-9
    }

    void aCheckOutLeadsToAFileWithoutHer()
    {
        testsupport::ScopedWorkDir dir;
        Program p;
        p.inModal(
            p.checkOut,
            [&] {
                // Looks up Ayla's row in the check-out window's own query, which can differ from
                // the guest list's order.
                const QList<int> rows = {};
                FilterGrid *grid = p.checkOut->smdbgrd_misafir();
                Query &rowsShown = *p.checkOut->fdqry_misafirler();
                rowsShown.fetchAll();
                int ayla = -1;
                for (int row = 0; row < rowsShown.loadedCount(); ++row) {
                    if (rowsShown.rawValue(row, rowsShown.columnOf(u"ADI"_s)).toString() == u"Ayla"_s)
                        ayla = row;
                }
                QVERIFY(ayla >= 0);
                QHeaderView *indicator = grid->verticalHeader();
                // Clicks the middle of Ayla's row indicator: half the header's width across, and
                // the section's top plus half its height down, which selects that row.
                QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                                  QPoint(indicator->width() / 2,
                                         indicator->sectionViewportPosition(ayla) + indicator->sectionSize(ayla) / 2));
                QTest::mouseClick(p.checkOut->findChild<QToolButton *>(u"btnmisafircikisiyap"_s), Qt::LeftButton);
            },
            [&] { p.main.actyenicikis()->trigger(); });
        // Checked after the window has closed, so the check-out is already saved before the file
        // is awaited.
        QCOMPARE(p.db().scalar(u"SELECT AYRILISTARIH FROM MISAFIR WHERE ADI='Ayla'"_s).toString(), day(0));
        QTRY_COMPARE_WITH_TIMEOUT(p.files().size(), 1, kWaitMs);
        QVERIFY(!p.lastFile().contains("Ayla"));
        QVERIFY(p.lastFile().contains("Burak"));
        // The check-out is tied to the ledger row of the file that no longer lists her.
        QCOMPARE(p.proof(u"Ayla"_s, u"CIKIS_IDBILDIRIMLER"_s), p.db().scalar(u"SELECT IDBILDIRIMLER FROM BILDIRIMLER"_s));
    }

    void aCorrectedNameLeadsToAFileWithTheNewName()
    {
        testsupport::ScopedWorkDir dir;
        Program p;
        p.correct(u"Ayla"_s, "dbedtADI", u"Aylin"_s);
        QVERIFY2(p.errors.isEmpty(), qPrintable(p.errors.join('|')));
        QTRY_COMPARE_WITH_TIMEOUT(p.files().size(), 1, kWaitMs);
        QVERIFY(p.lastFile().contains("Aylin"));
        // Checks for the quoted form because a bare Ayla would also match inside Aylin.
        QVERIFY(!p.lastFile().contains("\"Ayla\""));
    }

    // The notes are in no file: saving them writes nothing, and nothing waits.
    void aSaveOfAFieldNoFileHoldsWritesNothing()
    {
        testsupport::ScopedWorkDir dir;
        Program p;
        p.correct(u"Ayla"_s, "dbedtNOTLAR", u"sessiz oda"_s);
        QCOMPARE(p.db().scalar(u"SELECT NOTLAR FROM MISAFIR WHERE ADI='Ayla'"_s).toString(), u"sessiz oda"_s);
        QCOMPARE(p.waiting(), 0);
        QTest::qWait(2500);
        QVERIFY(p.files().isEmpty());
        // runCount stays 0: the notifier never ran, not just ran without writing.
        QCOMPARE(p.notifier()->runCount(), 0);
    }

    // Closed inside the delay: the save waits in the register and the next start writes it.
    void closingInsideTheDelayThenStartingWritesTheFile()
    {
        testsupport::ScopedWorkDir dir;
        {
            Program p(4);
            p.enterNewGuest(u"Fikret"_s);
            // Saved but still waiting: the 4-second delay has not elapsed when the scope ends and
            // the program closes.
            QCOMPARE(p.waiting(), 1);
        }
        QVERIFY(Program::files().isEmpty());
        // Waits longer than the delay to show that nothing writes the file while the program is
        // closed.
        QTest::qWait(4500);
        QVERIFY(Program::files().isEmpty());
        // Reuses the existing register, so the seed and the argument are skipped and the waiting
        // save is written after start.
        Program again(4);
        QTRY_COMPARE_WITH_TIMEOUT(again.files().size(), 1, kWaitMs);
        QVERIFY(again.lastFile().contains("Fikret"));
        QCOMPARE(again.waiting(), 0);
    }

    // Killed is as closed: the program started on the register writes what waits.
    void theProgramStartedOnARegisterWithAWaitingSaveWritesIt()
    {
        testsupport::ScopedWorkDir dir;
        {
            // The 600-second delay keeps the correction waiting; the delay is then set to 0 in the
            // register, so the separately started program writes without delay.
            Program p(600);
            p.correct(u"Ayla"_s, "dbedtADI", u"Aylin"_s);
            p.db().execute(u"UPDATE AYAR SET OTOBILDIRGECIKME=0"_s);
        }
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        // The program binary is taken from SELVANE_BINARY and started offscreen in the same
        // working directory, so it opens the same register and folder.
        program.start(qEnvironmentVariable("SELVANE_BINARY"), {});
        QVERIFY(program.waitForStarted());
        // 30 s allows for process start-up; the program is killed once the file is there.
        QTRY_COMPARE_WITH_TIMEOUT(Program::files().size(), 1, 30000);
        program.kill();
        program.waitForFinished();
        QVERIFY(Program::lastFile().contains("Aylin"));
    }

    // No folder: the bar says so while the program tries every minute (here every second); the
    // file follows when the folder is there.
    void aMissingFolderRaisesTheBarUntilItIsBack()
    {
        testsupport::ScopedWorkDir dir;
        // No delay and no folder, so the first write fails at once; retries come every second
        // instead of every minute.
        Program p(0, false);
        p.notifier()->setRetrySeconds(1);
        p.correct(u"Ayla"_s, "dbedtADI", u"Aylin"_s);
        QLabel *bar = p.main.deliveryBar()->message();
        QTRY_VERIFY_WITH_TIMEOUT(bar->text().contains(u"Otomatik bildirim yazılamadı"_s), kWaitMs);
        QVERIFY(bar->text().contains(u"POLİS DİZİNİ YOK VEYA EKSİK"_s));
        QVERIFY(p.main.deliveryBar()->isVisible());
        // The failure is shown only in the bar; no transient message appears.
        QVERIFY(p.flashes.isEmpty());
        QDir().mkpath(kFolder);
        QTRY_COMPARE_WITH_TIMEOUT(p.files().size(), 1, kWaitMs);
        QVERIFY(p.lastFile().contains("Aylin"));
        QTRY_VERIFY_WITH_TIMEOUT(!bar->text().contains(u"Otomatik bildirim yazılamadı"_s), kWaitMs);
    }

    // A guest in the house for longer than the threshold and in no file is named in the bar.
    void aLateGuestIsNamedInTheBar()
    {
        testsupport::ScopedWorkDir dir;
        Program p(600);
        // Makes Burak unnotified with a record time 45 minutes back; 45 is above the 30-minute
        // default alarm value the settings test reads, so he counts as late.
        p.db().execute(u"UPDATE MISAFIRBILDIRIM SET _IDBILDIRIMLER=NULL,BILDIRIMTARIH=NULL,KAYITTARIH=:k "
                       "WHERE _IDMISAFIR=(SELECT IDMISAFIR FROM MISAFIR WHERE ADI='Burak')"_s,
                       {{u"k"_s, RegisterMoment::text(QDateTime::currentDateTime().addSecs(-45 * 60))}});
        // Runs the minute check once directly instead of waiting a minute for it.
        p.notifier()->minuteTick();
        QLabel *bar = p.main.deliveryBar()->message();
        QVERIFY2(bar->text().contains(u"Oda 101 Burak Müller (Otel Güneş, 45 dakikadır)"_s), qPrintable(bar->text()));
    }

    void thePerGuestHistoryShowsTheProofAndTheLateOnes()
    {
        testsupport::ScopedWorkDir dir;
        Program p;
        p.enterNewGuest(u"Fikret"_s);
        QTRY_COMPARE_WITH_TIMEOUT(p.files().size(), 1, kWaitMs);
        // Burak's notification is moved to 50 minutes after his record, past the 30-minute
        // default, so he alone counts as late; Ayla keeps a zero delay.
        p.db().execute(u"UPDATE MISAFIRBILDIRIM SET BILDIRIMTARIH=datetime(KAYITTARIH,'+50 minutes') "
                       "WHERE _IDMISAFIR=(SELECT IDMISAFIR FROM MISAFIR WHERE ADI='Burak')"_s);
        NotificationHistoryWindow *history = p.main.historyWindow();
        QStringList allNames;
        QStringList lateNames;
        QString fikretDelay;
        p.inModal(
            history,
            [&] {
                QTabBar *tabs = history->pages()->tabBar();
                // Clicks the second tab, where the per-guest view lives.
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                GuestNotificationView *view = history->guestView();
                Query &stays = *view->stays();
                const auto names = [&] {
                    stays.fetchAll();
                    QStringList list;
                    for (int row = 0; row < stays.loadedCount(); ++row)
                        list << stays.rawValue(row, stays.columnOf(u"ADSOYAD"_s)).toString();
                    return list;
                };
                allNames = names();
                // Row 0 is Fikret, whose file was written within the one-second delay, so his
                // delay reads 0.
                fikretDelay = stays.rawValue(0, stays.columnOf(u"GECIKME"_s)).toString();
                // Clicks 4 pixels from the left edge, on the check indicator, halfway down.
                QTest::mouseClick(view->lateOnly(), Qt::LeftButton, {}, QPoint(4, view->lateOnly()->height() / 2));
                lateNames = names();
            },
            [&] { p.main.actbildirimgecmisi()->trigger(); });
        QCOMPARE(allNames, QStringList({u"Fikret Schmidt"_s, u"Burak Müller"_s, u"Ayla Müller"_s}));
        QCOMPARE(fikretDelay, u"0"_s);
        QCOMPARE(lateNames, QStringList({u"Burak Müller"_s}));
    }

    void theSettingsAreTypedAndSaved()
    {
        testsupport::ScopedWorkDir dir;
        Program p;
        p.inModal(
            p.settings,
            [&] {
                const InstantSettingsFields::Editors &editors = p.settings->instantEditors();
                // Reads the defaults before changing anything: switched on, and 30 alarm minutes.
                QVERIFY(editors.enabled->isChecked());
                QCOMPARE(editors.enabled->text(), u"Kayıttan sonra otomatik bildir"_s);
                QCOMPARE(editors.alarmMinutes->text(), u"30"_s);
                // One click turns automatic writing off; the result is checked in the register
                // below as the first 0.
                QTest::mouseClick(editors.enabled, Qt::LeftButton, {}, QPoint(4, editors.enabled->height() / 2));
                for (QLineEdit *edit : {editors.delaySeconds, editors.alarmMinutes}) {
                    edit->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                }
                // The delay gets 0 and the alarm gets 45; each field is selected first, so the old
                // value is replaced.
                editors.delaySeconds->setFocus(Qt::TabFocusReason);
                QTest::keyClick(editors.delaySeconds, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editors.delaySeconds, u"0"_s);
                editors.alarmMinutes->setFocus(Qt::TabFocusReason);
                QTest::keyClick(editors.alarmMinutes, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editors.alarmMinutes, u"45"_s);
                QTest::mouseClick(p.settings->findChild<QToolButton *>(u"dbnvgrPost"_s), Qt::LeftButton);
            },
            [&] { p.main.actayarlar()->trigger(); });
        // Expected order: switched off, delay 0, alarm 45.
        QCOMPARE(p.db().scalar(u"SELECT OTOBILDIR||','||OTOBILDIRGECIKME||','||BILDIRIMALARMDAKIKA FROM AYAR"_s).toString(),
                 u"0,0,45"_s);
        // Switched off, a save leaves its notification waiting for the next run that writes.
        p.correct(u"Ayla"_s, "dbedtADI", u"Aylin"_s);
        QCOMPARE(p.waiting(), 1);
        // Even with a zero delay no file follows while automatic writing is switched off.
        QTest::qWait(1500);
        QVERIFY(p.files().isEmpty());
    }

    void theAuditReportShowsAndPrints()
    {
        testsupport::ScopedWorkDir dir;
        Program p;
        p.enterNewGuest(u"Fikret"_s);
        QTRY_COMPARE_WITH_TIMEOUT(p.files().size(), 1, kWaitMs);
        QAction *action = p.main.actdenetimraporu();
        QCOMPARE(action->text(), u"Bildirim Denetim Raporu"_s);
        AuditReportWindow *report = p.main.inspectionWindow();
        int rows = 0;
        QString summary;
        QString printed;
        // Replaces the print preview with a lambda that records the caption the print path set, so
        // no preview dialog opens; it is reset after the window closes.
        GridPrinter::setPreviewRunner([&](GridPrintPreviewDialog &) { printed = p.dm.tablePrint().FTableViewCaption(); });
        p.inModal(
            report,
            [&] {
                report->fromDate()->setFocus(Qt::TabFocusReason);
                report->fromDate()->setSelectedSection(QDateTimeEdit::DaySection);
                // A week back takes in the stays that started three days ago, so all three guests
                // are rows: Ayla, Burak and Fikret.
                QTest::keyClicks(report->fromDate(), QDate::currentDate().addDays(-7).toString(u"dd.MM.yyyy"_s));
                QTest::mouseClick(report->showButton(), Qt::LeftButton);
                report->rows()->fetchAll();
                rows = report->rows()->loadedCount();
                summary = report->summary()->text();
                QTest::mouseClick(report->printButton(), Qt::LeftButton);
            },
            [&] { action->trigger(); });
        GridPrinter::setPreviewRunner({});
        QCOMPARE(rows, 3);
        // Three stays, all three notified, none late: the seeded two were marked at their record
        // time and Fikret's file came within the delay.
        QVERIFY2(summary.startsWith(u"3 konaklama, 3 bildirildi, 0 geç"_s), qPrintable(summary));
        QVERIFY2(printed.startsWith(u"Bildirim Denetim Raporu: Otel Güneş (1234)"_s), qPrintable(printed));
    }
};

// Creates the application and runs the private slots, with initTestCase first.
QTEST_MAIN(TestInstantNotify)
#include "tst_instantnotify.moc"
