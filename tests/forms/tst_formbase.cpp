/*
 * Checks the keyboard and closing behaviour of windows derived from TMyformbase. Each key test
 * builds a KeyWindow around one control made by a factory, shows and focuses it through
 * showAndFocus, sends Enter or Esc, and checks where focus lands, whether the button fired and
 * whether the window is still visible. BoundEdit ties a line edit to a one-row settings table
 * through a live Query, so tests can check that typed values reach the query and, after a save,
 * the database. CountingWindow counts constructor runs and FormShow/FormClose calls to show that
 * closing hides the window and does not delete it.
 */
#include "db/Database.h"
#include "controls/EditorBinding.h"
#include "db/Query.h"
#include "messages/MessageBoxes.h"
#include "windowbase/TMyformbase.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

namespace {

using ControlFactory = std::function<QWidget *(QWidget *parent)>;

// A secondary window with one control under test, a following line edit and a push button that
// Enter must not press by accident.
class KeyWindow : public TMyformbase {
public:
    // The widgets are created in the order control, next, button, and that order gives Qt's
    // default tab order, which the Enter tests rely on when they expect focus to move from control
    // to next.
    explicit KeyWindow(const ControlFactory &makeControl)
    {
        auto *layout = new QVBoxLayout(this);
        control = makeControl(this);
        next = new QLineEdit(this);
        button = new QPushButton("Seç...", this);
        layout->addWidget(control);
        layout->addWidget(next);
        layout->addWidget(button);
        // Counts clicks so a test can assert that Enter never pressed the button unless the button
        // had focus.
        connect(button, &QPushButton::clicked, this, [this] { ++buttonClicks; });
    }
    QWidget *control;
    QLineEdit *next;
    QPushButton *button;
    int buttonClicks = 0;
};

// A window that counts its one-time set-up and its showings and closings.
class CountingWindow : public TMyformbase {
public:
    // setups is static, so it counts constructions across all instances; a test resets it before
    // building its window.
    CountingWindow() { ++setups; }
    static inline int setups = 0;
    int shows = 0;
    int closes = 0;

protected:
    // Counted on each showing; the last test expects exactly one call per show() or exec().
    void FormShow() override { ++shows; }
    void FormClose() override { ++closes; }
};

// A single-line edit bound to a settings column, the way the windows bind their editors.
struct BoundEdit {
    // Members are built in declaration order, so dir exists before db opens "qrt.db" by a relative
    // name, and it is torn down after db and query.
    testsupport::ScopedWorkDir dir;
    Database db;
    // query takes db's address, so it has to be declared after db.
    Query query{&db};
    EditorBinding binding;

    BoundEdit()
    {
        db.open("qrt.db");
        // One row with a known AKBXMLDIZIN value lets a test append text and compare the exact
        // combined string.
        db.executeScript("CREATE TABLE AYAR(IDAYAR INTEGER PRIMARY KEY, AKBXMLDIZIN VARCHAR(255));"
                         "INSERT INTO AYAR VALUES (1, '/srv/akbs');");
        query.setSql("SELECT * FROM AYAR");
        query.open();
        // The binding reads and writes fields through this open query; later bind() calls tie
        // widgets to its columns.
        binding.setQuery(&query);
    }
};

// The QVERIFY macros here return only from this helper, not from the calling test. QTest still
// records the failure. QTRY_VERIFY polls because focus arrives through the event loop after
// activation.
void showAndFocus(KeyWindow &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    window.control->setFocus();
    QTRY_VERIFY(window.control->hasFocus());
}

} // namespace

class TestFormBase : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot, so all tests share the same locale.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void enterInControl_data()
    {
        // movesOn tells whether Enter should move focus from the control to next or leave it where
        // it is.
        QTest::addColumn<ControlFactory>("makeControl");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("line edit") << ControlFactory([](QWidget *p) { return new QLineEdit(p); }) << true;
        QTest::newRow("combo box") << ControlFactory([](QWidget *p) {
            auto *combo = new QComboBox(p);
            combo->addItems({"TÜRKİYE", "ALMANYA"});
            return combo;
        }) << true;
        QTest::newRow("editable combo box") << ControlFactory([](QWidget *p) {
            auto *combo = new QComboBox(p);
            combo->setEditable(true);
            return combo;
        }) << true;
        QTest::newRow("date edit") << ControlFactory([](QWidget *p) { return new QDateEdit(QDate(2024, 3, 1), p); }) << false;
        QTest::newRow("check box") << ControlFactory([](QWidget *p) { return new QCheckBox("Aktif", p); }) << false;
        QTest::newRow("plain text edit") << ControlFactory([](QWidget *p) { return new QPlainTextEdit(p); }) << false;
        // keepEnterUsual opts this line edit out of the Enter-moves-on behaviour, so it is
        // expected to keep focus like the multi-line editors.
        QTest::newRow("line edit keeping Enter") << ControlFactory([](QWidget *p) {
            auto *edit = new QLineEdit(p);
            TMyformbase::keepEnterUsual(edit);
            return edit;
        }) << false;
    }
    // Enter moves on from single-line edits and combo boxes only, and never presses a button
    // that the window did not make default.
    void enterInControl()
    {
        QFETCH(ControlFactory, makeControl);
        QFETCH(bool, movesOn);
        KeyWindow window(makeControl);
        showAndFocus(window);
        // The key goes to whatever actually holds focus. For an editable combo box, that is its
        // internal line edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Leaves time for any focus change queued by Enter to be processed before the checks.
        QTest::qWait(50);
        QCOMPARE(window.next->hasFocus(), movesOn);
        QCOMPARE(window.control->hasFocus(), !movesOn);
        QCOMPARE(window.buttonClicks, 0);
        QVERIFY(window.isVisible());
        // Only for the plain text edit: Enter must have been taken as text, which leaves exactly
        // one newline.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(window.control))
            QCOMPARE(memo->toPlainText(), QString("\n"));
    }

    void enterInBoundEditMovesOnAndKeepsItsValue()
    {
        BoundEdit data;
        KeyWindow window([](QWidget *p) { return new QLineEdit(p); });
        auto *edit = static_cast<QLineEdit *>(window.control);
        data.binding.bind(edit, "AKBXMLDIZIN");
        showAndFocus(window);
        // end(false) moves the cursor to the end without selecting, so "/yeni" is appended to
        // "/srv/akbs" and gives "/srv/akbs/yeni".
        edit->end(false);
        QTest::keyClicks(edit, "/yeni");
        // The numeric keypad Enter, checked apart from the Return used elsewhere.
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(window.next->hasFocus());
        QCOMPARE(data.query.fieldByName("AKBXMLDIZIN").asString(), QString("/srv/akbs/yeni"));
    }

    // A cell editor of a grid takes Enter as its own: the value is committed in the cell.
    void enterInGridCellEditorCommits()
    {
        KeyWindow window([](QWidget *p) {
            auto *grid = new QTableWidget(1, 1, p);
            grid->setItem(0, 0, new QTableWidgetItem("101"));
            return grid;
        });
        auto *grid = static_cast<QTableWidget *>(window.control);
        showAndFocus(window);
        grid->setCurrentCell(0, 0);
        grid->editItem(grid->item(0, 0));
        // Focus reaches the cell editor through the event loop, so poll until a QLineEdit holds
        // it.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QLineEdit *cellEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The base class must not treat the cell editor as an Enter-to-Tab widget; Enter has to
        // reach the editor itself.
        QVERIFY(!TMyformbase::passesEnterAsTab(cellEditor));
        cellEditor->selectAll();
        QTest::keyClicks(cellEditor, "102");
        QTest::keyClick(cellEditor, Qt::Key_Return);
        // The item receives the value only after the editor commits, so poll.
        QTRY_COMPARE(grid->item(0, 0)->text(), QString("102"));
        QVERIFY(!window.next->hasFocus());
    }

    void enterOnFocusedButtonPressesIt()
    {
        KeyWindow window([](QWidget *p) { return new QLineEdit(p); });
        showAndFocus(window);
        window.button->setFocus();
        QTRY_VERIFY(window.button->hasFocus());
        QTest::keyClick(window.button, Qt::Key_Return);
        QTRY_COMPARE(window.buttonClicks, 1);
        QVERIFY(window.isVisible());
    }

    // Esc closes the window; in an open drop-down it only closes the drop-down.
    void escapeClosesTheWindow()
    {
        KeyWindow window([](QWidget *p) {
            auto *combo = new QComboBox(p);
            combo->addItems({"TÜRKİYE", "ALMANYA"});
            return combo;
        });
        showAndFocus(window);
        auto *combo = static_cast<QComboBox *>(window.control);
        // The popup's list view gets the first Esc, so only the drop-down should close.
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());
        QVERIFY(window.isVisible());
        QTest::keyClick(window.next, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
        // The window was closed by Esc, so its QDialog result is Rejected.
        QCOMPARE(window.result(), int(QDialog::Rejected));
    }

    // Where edits would be lost, Esc asks first: Vazgeç keeps the window and the edit, Kaydet
    // stores it and closes.
    void escapeAsksAboutPendingEdits()
    {
        BoundEdit bound;
        struct EditWindow : TMyformbase {
            Query *query = nullptr;
            QLineEdit *edit = new QLineEdit(this);
            // Tells the base class which queries to check for unsaved edits before Esc closes the
            // window.
            QList<Query *> pendingEditQueries() override { return {query}; }
        } window;
        window.query = &bound.query;
        bound.binding.bind(window.edit, "AKBXMLDIZIN");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.edit->setFocus();
        window.edit->selectAll();
        QTest::keyClicks(window.edit, "/srv/yeni");
        // Typing through the binding puts the query into a modified state, and that state is what
        // makes Esc ask.
        QVERIFY(bound.query.isModified());

        QStringList questions;
        QMessageBox::StandardButton answer = QMessageBox::Cancel;
        // For its lifetime, the presenter stands in for the message box. It records each
        // question's text and returns answer, which is captured by reference, so setting answer
        // later changes the reply.
        MessageBoxes::ScopedPresenter presenter([&](const MessageBoxes::Request &request) {
            questions << request.text;
            return answer;
        });
        QTest::keyClick(window.edit, Qt::Key_Escape);
        QCOMPARE(questions, QStringList{MessageBoxes::saveChangesQuestion()});
        QVERIFY(window.isVisible());
        // Cancel keeps the query in edit state, so the typed value is not lost.
        QVERIFY(bound.query.isEditing());

        answer = QMessageBox::Save;
        QTest::keyClick(window.edit, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
        // Read straight from the database, so Save must have posted the edit before the window
        // closed.
        QCOMPARE(bound.db.scalar("SELECT AKBXMLDIZIN FROM AYAR").toString(), QString("/srv/yeni"));
    }

    // Enter in a search field runs the search and stays in the field.
    void enterInSearchFieldRunsTheSearch()
    {
        int searches = 0;
        KeyWindow window([&searches](QWidget *p) {
            auto *edit = new QLineEdit(p);
            // searches is declared before window, so it outlives the callback that captures it by
            // reference.
            TMyformbase::runOnEnter(edit, [&searches] { ++searches; });
            return edit;
        });
        showAndFocus(window);
        QTest::keyClicks(window.control, "Yil");
        QTest::keyClick(window.control, Qt::Key_Return);
        QCOMPARE(searches, 1);
        QVERIFY(window.control->hasFocus());
        QCOMPARE(window.buttonClicks, 0);
    }

    // However a window is closed, it is hidden, not destroyed; its clean-up runs once per
    // closing and its one-time set-up never again.
    void closedWindowIsHiddenAndShownAgain()
    {
        CountingWindow::setups = 0;
        auto *window = new CountingWindow;
        // QPointer becomes null if the window is deleted, so each QVERIFY(guard) shows that
        // closing did not destroy it.
        QPointer<CountingWindow> guard(window);

        window->show();
        QVERIFY(window->close());
        QVERIFY(guard);
        QVERIFY(window->isHidden());
        QCOMPARE(window->closes, 1);

        // exec() runs its own event loop. The zero-delay timer fires inside it and ends it: first
        // by reject, then accept, then close.
        QTimer::singleShot(0, window, [window] { window->reject(); });
        window->exec();
        QVERIFY(guard);
        QTimer::singleShot(0, window, [window] { window->accept(); });
        QCOMPARE(window->exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, window, [window] { window->close(); });
        window->exec();

        QVERIFY(guard);
        QCOMPARE(CountingWindow::setups, 1);
        // Four showings: the show() plus three exec() calls, and each was followed by one
        // FormClose.
        QCOMPARE(window->shows, 4);
        QCOMPARE(window->closes, 4);
        // The window has no parent, so the test deletes it itself.
        delete window;
    }
};

// Generates main(), which creates the application object the widgets need and runs each private
// slot in turn.
QTEST_MAIN(TestFormBase)
#include "tst_formbase.moc"
