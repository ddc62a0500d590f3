/*
 * Tests the transient message feature: how option strings turn into a kind, a delay and a beep;
 * the window's colours and fixed layout under a hostile application style sheet; the flash timer
 * that closes a window; the blocking mesajGoster call, which ends by its timer or when the user
 * closes it; the hook that replaces the window and nests; and the optional trace to standard
 * error. Because mesajGoster only returns once its window is gone, each test that shows a real
 * window arms single-shot timers first. These fire inside the modal window's event loop to inspect
 * it or close it, and closeAnyModalAfter bounds the wait. cleanup clears the style sheet and the
 * trace flag after each test function so neither leaks into the next.
 */
#include "messages/TFlashTimer.h"
#include "messages/TransientMessageWindow.h"
#include "notice/TransientMessage.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

// Registers the enum with the meta-type system so it can be a QTest data column and a QFETCH
// target.
Q_DECLARE_METATYPE(TransientMessageKind)

namespace {

// A theme that would paint every label black on blue in large type.
const QString kHostileStyleSheet =
    QStringLiteral("QLabel { color: black; background: blue; font-size: 20pt; }");

// Points standard error at a temporary file until finish() puts it back.
class StderrCapture {
public:
    // stderr is flushed before redirecting so earlier buffered output goes to the old target. dup
    // keeps a copy of the real descriptor, and dup2 points descriptor 2 at the temporary file.
    StderrCapture()
    {
        QVERIFY(m_file.open());
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // Restoring in the destructor puts stderr back even when a failed QVERIFY returns from the
    // test before finish() is called.
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Restores first, which flushes stderr, so everything written is in the file before it is
    // reopened. It returns an empty string if the file cannot be opened, and calling it again is
    // harmless because restore() is guarded.
    QString finish()
    {
        restore();
        QFile written(m_file.fileName());
        if (!written.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(written.readAll());
    }

private:
    // m_saved of -1 marks the capture as already restored. The flush before dup2 sends buffered
    // text into the file rather than the real stderr, and the saved copy is then closed.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    // QTemporaryFile removes its file when it is destroyed, since automatic removal is on by
    // default.
    QTemporaryFile m_file;
    int m_saved = -1;
};

// What the test saw of the message window while mesajGoster was running.
struct ShownWindow {
    // QPointer turns null when the dialog is deleted, which lets a test check afterwards that the
    // window did not outlive mesajGoster.
    QPointer<QDialog> dialog;
    QString caption;
    QRect frame;
    bool visible = false;
};

// Looks at the modal window shortly after it has come up.
void probeModalWindowAfter(int ms, ShownWindow &seen)
{
    // Fires from inside the modal event loop while mesajGoster blocks. seen is captured by
    // reference, so it must outlive the blocking call, which the tests' locals do.
    QTimer::singleShot(ms, [&seen] {
        seen.dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!seen.dialog)
            return;
        seen.caption = seen.dialog->windowTitle();
        seen.frame = seen.dialog->frameGeometry();
        seen.visible = seen.dialog->isVisible();
    });
}

// Closes the modal window as the user would; `closedByHand` tells whether it was still up.
void closeByHandAfter(int ms, bool &closedByHand)
{
    // Closes only if a modal window is still up, so closedByHand tells a close by this timer apart
    // from one the message's own timer already did.
    QTimer::singleShot(ms, [&closedByHand] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            closedByHand = true;
            modal->close();
        }
    });
}

// Keeps a broken timer from hanging the test run.
void closeAnyModalAfter(int ms)
{
    // A safety net: if the message never closes itself, this ends the modal loop after ms so the
    // test fails instead of hanging.
    QTimer::singleShot(ms, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// Scans every pixel for exact white; the colour tests use it to show that the label's text is
// painted white.
bool hasWhitePixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                return true;
    return false;
}

} // namespace

class TestTransientMessage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }
    // Runs after every test function, so a hostile style sheet or a trace flag set by one test
    // cannot change the next test's outcome.
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        setMesajGosterStderrTrace(false);
    }

    void options_data();
    void options();
    void colours_data();
    void colours();
    void windowLayout_data();
    void windowLayout();
    void flashTimerClosesOnceAndSurvivesAGoneWindow();

    void showsAndClosesByTimer();
    void delayZeroWaitsForTheUser();
    void closingEarlyEndsTheCallAtOnce();

    void hookReplacesTheWindowAndNests();
    void stderrTrace_data();
    void stderrTrace();
    void stderrTraceStillShowsTheWindow();
};

void TestTransientMessage::options_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<TransientMessageKind>("kind");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("beeps");

    using K = TransientMessageKind;
    // No options give the neutral kind and a 1000 ms delay; only the warn and error kinds beep
    // across these rows.
    QTest::newRow("empty") << QString() << K::Neutral << 1000 << false;
    QTest::newRow("export error") << "tip=error,delay=2000" << K::Error << 2000 << true;
    QTest::newRow("warn") << "tip=warn" << K::Warn << 1000 << true;
    QTest::newRow("success") << "tip=success" << K::Success << 1000 << false;
    QTest::newRow("info") << "tip=info" << K::Info << 1000 << false;
    // Option names match without regard to case, but values must match exactly, so "Error" is
    // unknown and falls back to neutral.
    QTest::newRow("value compared exactly") << "tip=Error" << K::Neutral << 1000 << false;
    QTest::newRow("unknown tip") << "tip=danger" << K::Neutral << 1000 << false;
    // Blanks separate items as well as commas do.
    QTest::newRow("names without case, blanks") << "TIP=warn  Delay=300" << K::Warn << 300 << true;
    // Any delay that is not a non-negative whole number keeps the 1000 ms default, while zero is
    // kept as given.
    QTest::newRow("delay not a number") << "delay=abc" << K::Neutral << 1000 << false;
    QTest::newRow("delay empty") << "tip=info,delay=" << K::Info << 1000 << false;
    QTest::newRow("delay fraction") << "delay=1.5" << K::Neutral << 1000 << false;
    QTest::newRow("delay negative") << "delay=-5" << K::Neutral << 1000 << false;
    QTest::newRow("delay zero") << "delay=0" << K::Neutral << 0 << false;
    QTest::newRow("quoted items") << "\"tip=success\", \"delay=250\"" << K::Success << 250 << false;
    // A quoted item is one item even with a comma and blank inside, so its "delay=5" is never read
    // as a delay.
    QTest::newRow("quoted item keeps comma and blank")
        << "\"not=a, delay=5\",tip=warn" << K::Warn << 1000 << true;
    // When a name repeats, the first value is kept.
    QTest::newRow("first of two wins") << "tip=warn,tip=error" << K::Warn << 1000 << true;
    QTest::newRow("unknown names ignored") << "renk=mavi,delay=700" << K::Neutral << 700 << false;
}

void TestTransientMessage::options()
{
    QFETCH(QString, options);
    QFETCH(TransientMessageKind, kind);
    QFETCH(int, delayMs);
    QFETCH(bool, beeps);

    const TransientMessageOptions parsed = parseTransientMessageOptions(options);
    QCOMPARE(parsed.kind, kind);
    QCOMPARE(parsed.delayMs, delayMs);
    QCOMPARE(transientMessageBeeps(parsed.kind), beeps);
}

void TestTransientMessage::colours_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("appStyleSheet");

    // The neutral kind is expected to use the palette's active highlight colour as it is at test
    // time.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const struct {
        const char *tip;
        QColor colour;
    } kinds[] = {{"warn", QColor(255, 140, 0)},  {"success", QColor(154, 205, 50)},
                 {"error", QColor(255, 0, 0)},   {"info", QColor(250, 240, 230)},
                 {"neutral", highlight}};
    // Each kind gets two rows, one without a style sheet and one under the hostile sheet.
    for (const auto &kind : kinds) {
        const QString options = QStringLiteral("tip=") + QLatin1String(kind.tip);
        QTest::addRow("%s", kind.tip) << options << kind.colour << QString();
        QTest::addRow("%s under a theme", kind.tip) << options << kind.colour << kHostileStyleSheet;
    }
}

// What the user sees: the kind's background, white text, 11 points, whatever the theme says.
void TestTransientMessage::colours()
{
    QFETCH(QString, options);
    QFETCH(QColor, background);
    QFETCH(QString, appStyleSheet);
    qApp->setStyleSheet(appStyleSheet);

    const auto window = createTransientMessageWindow(QStringLiteral("MMMM HHHH"),
                                                     parseTransientMessageOptions(options));
    window->show();
    auto *label = window->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->font().pointSize(), 11);

    // Grabbing renders the label as painted. The two corner samples are inset by one pixel so they
    // read background, not an edge.
    const QImage image = label->grab().toImage();
    QCOMPARE(image.pixelColor(1, 1), background);
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), background);
    QVERIFY2(hasWhitePixel(image), "the text is not painted white");
}

void TestTransientMessage::windowLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("Seçim yapınız");
    QTest::newRow("long, wraps")
        << QStringLiteral("Otel X: TESİS KODU EKSİK. İŞLENMEDİ. ").repeated(12);
    QTest::newRow("one unbreakable word") << QString(300, u'W');
    QTest::newRow("looks like markup") << QStringLiteral("<b>Kisi</b> & <Tarih>");
}

void TestTransientMessage::windowLayout()
{
    QFETCH(QString, text);
    qApp->setStyleSheet(kHostileStyleSheet);

    // Default-constructed options, so the window is neutral with a 1000 ms delay.
    const auto window = createTransientMessageWindow(text, TransientMessageOptions());
    QCOMPARE(window->parent(), nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Mesaj"));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The offscreen platform draws no frame, so the client area takes the whole outer size.
    QCOMPARE(window->frameGeometry().size(), QSize(360, 120));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // A tolerance of two pixels allows for rounding when an even size is centred.
    QVERIFY((window->frameGeometry().center() - screenCentre).manhattanLength() <= 2);

    auto *label = window->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // Plain text shows the markup-like row literally instead of as bold text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    // Text that does not fit is cut off: the label never grows past the client area.
    QCOMPARE(label->geometry(), window->rect());
}

void TestTransientMessage::flashTimerClosesOnceAndSurvivesAGoneWindow()
{
    // A zero delay is expected to leave the timer idle with interval 0, while 40 ms must close the
    // window and stop the timer after that single close.
    QWidget window;
    window.show();
    TFlashTimer timer;

    timer.closeAfter(&window, 0);
    QCOMPARE(timer.interval(), 0);
    QVERIFY2(!timer.isActive(), "a zero delay must never close the window");

    timer.closeAfter(&window, 40);
    QCOMPARE(timer.interval(), 40);
    QVERIFY(timer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 2000);
    QVERIFY(!timer.isActive());

    {
        // The widget is freed when this block ends while the timer still aims at it. The timer is
        // then expected to report no window, and formclose must do nothing.
        auto gone = std::make_unique<QWidget>();
        timer.closeAfter(gone.get(), 10);
    }
    QCOMPARE(timer.window(), nullptr);
    timer.formclose(); // nothing left to close; must not touch freed memory
    QVERIFY(!timer.isActive());
}

void TestTransientMessage::showsAndClosesByTimer()
{
    qApp->setStyleSheet(kHostileStyleSheet);
    ShownWindow seen;
    // The probe at 30 ms looks at the window during its 150 ms life. The elapsed bounds allow
    // timer slack below and catch a hang above.
    probeModalWindowAfter(30, seen);
    closeAnyModalAfter(5000);

    QElapsedTimer clock;
    clock.start();
    mesajGoster(QStringLiteral("Kayıt tamam"), QStringLiteral("tip=success,delay=150"));
    const qint64 elapsed = clock.elapsed();

    QVERIFY2(seen.visible, "no modal window was shown");
    QCOMPARE(seen.caption, QStringLiteral("Mesaj"));
    QCOMPARE(seen.frame.size(), QSize(360, 120));
    QVERIFY2(elapsed >= 140, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    QVERIFY2(seen.dialog.isNull(), "the window outlived the call");
}

void TestTransientMessage::delayZeroWaitsForTheUser()
{
    bool closedByHand = false;
    // With delay 0 only the hand-close at 200 ms ends the call, so at least about 190 ms must
    // pass.
    closeByHandAfter(200, closedByHand);
    closeAnyModalAfter(5000);

    QElapsedTimer clock;
    clock.start();
    mesajGoster(QStringLiteral("Bekliyor"), QStringLiteral("delay=0"));

    QVERIFY2(closedByHand, "the window closed before the user closed it");
    QVERIFY(clock.elapsed() >= 190);
}

void TestTransientMessage::closingEarlyEndsTheCallAtOnce()
{
    bool closedByHand = false;
    // Closing at 50 ms must end a call whose timer would run 5000 ms; returning well before 2000
    // ms shows the close ends it.
    closeByHandAfter(50, closedByHand);

    QElapsedTimer clock;
    clock.start();
    mesajGoster(QStringLiteral("Uzun mesaj"), QStringLiteral("tip=info,delay=5000"));

    QVERIFY(closedByHand);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void TestTransientMessage::hookReplacesTheWindowAndNests()
{
    QStringList outer;
    QStringList inner;
    {
        // The inner hook installed later takes precedence while its guard lives. When that guard
        // ends, the outer hook is back for the second call.
        ScopedMesajGosterHook outerHook(
            [&outer](const QString &text, const QString &options) { outer << text + u'|' + options; });
        {
            ScopedMesajGosterHook innerHook([&inner](const QString &text, const QString &options) {
                inner << text + u'|' + options;
            });
            QElapsedTimer clock;
            clock.start();
            mesajGoster(QStringLiteral("Seçim yapınız"), QStringLiteral("tip=warn,delay=5000"));
            QVERIFY2(clock.elapsed() < 1000, "a window was shown despite the hook");
            QVERIFY(QApplication::topLevelWidgets().isEmpty());
        }
        // Without options the hook gets an empty option string, hence the text followed by a bare
        // separator.
        mesajGoster(QStringLiteral("İkinci"));
    }
    QCOMPARE(inner, QStringList{QStringLiteral("Seçim yapınız|tip=warn,delay=5000")});
    QCOMPARE(outer, QStringList{QStringLiteral("İkinci|")});
    // Once both guards are gone, setting an empty hook must return a value that tests false, which
    // the message reads as no hook being left in place.
    QVERIFY2(!setMesajGosterHook({}), "the guards did not put back the empty hook");
}

void TestTransientMessage::stderrTrace_data()
{
    QTest::addColumn<bool>("traceOn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("written");

    QTest::newRow("off") << false << "Otel X" << "tip=error" << QString();
    // Both a lone newline and a CR-LF pair become a single blank. The line is the prefix, the kind
    // in brackets, the text and a newline.
    QTest::newRow("line breaks become blanks")
        << true << QStringLiteral("Otel X:\nTESİS KODU EKSİK.\r\nİŞLENMEDİ.") << "tip=error,delay=2000"
        << QStringLiteral("Selvane: [error] Otel X: TESİS KODU EKSİK. İŞLENMEDİ.\n");
    // An unknown value falls back to neutral, and the trace names that kind.
    QTest::newRow("neutral") << true << QStringLiteral("Seçim yapınız") << "tip=Error"
                             << QStringLiteral("Selvane: [neutral] Seçim yapınız\n");
}

void TestTransientMessage::stderrTrace()
{
    QFETCH(bool, traceOn);
    QFETCH(QString, text);
    QFETCH(QString, options);
    QFETCH(QString, written);

    // A hook that does nothing keeps a window from appearing, showing that the trace is written
    // even while a hook replaces the window.
    ScopedMesajGosterHook quiet([](const QString &, const QString &) {});
    setMesajGosterStderrTrace(traceOn);
    QCOMPARE(mesajGosterStderrTrace(), traceOn);
    StderrCapture capture;
    mesajGoster(text, options);
    QCOMPARE(capture.finish(), written);
}

void TestTransientMessage::stderrTraceStillShowsTheWindow()
{
    setMesajGosterStderrTrace(true);
    ShownWindow seen;
    probeModalWindowAfter(20, seen);
    closeAnyModalAfter(5000);

    StderrCapture capture;
    mesajGoster(QStringLiteral("Dosya yazılamadı"), QStringLiteral("tip=warn,delay=80"));
    // The platform may add lines of its own while the window is up.
    const QStringList lines = capture.finish().split(u'\n');

    QVERIFY2(seen.visible, "the trace replaced the window instead of adding to it");
    QCOMPARE(lines.count(QStringLiteral("Selvane: [warn] Dosya yazılamadı")), 1);
}

QTEST_MAIN(TestTransientMessage)
#include "tst_transientmessage.moc"
