// "Konaklama İstatistiği" on the register of SmallRegister.h: the figures it shows, the month
// changed by keys, its files (PDF, XLSX, CSV, PNG) and the charts' bars.
#include "../occupancy/SmallRegister.h"

#include "datamodule/Tdm1.h"

#include "messages/MessageBoxes.h"
#include "statistics/StatisticsCharts.h"
#include "statistics/StatisticsWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

// The windows work beside the data module of the window side, as in the program.
using SmallRegister = testsupport::SmallRegisterOf<Tdm1>;

namespace {

// The desk builds the window on the register's main database. The presenter records every message
// box and answers Ok, so saving never waits on a dialog. boxes and presenter are declared before
// window, so they exist for the window's whole life.
struct StatisticsDesk {
    SmallRegister reg;
    QList<MessageBoxes::Request> boxes;
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        boxes << request;
        return QMessageBox::Ok;
    }};
    StatisticsWindow window{reg.module.dbMain()};

    StatisticsDesk()
    {
        // Fixing today at 2026-12-13 fixes both the opening month, November, and the end date of
        // open stays.
        window.setToday(SmallRegister::day("2026-12-13"));
        window.show();
    }
    // Clears the save chooser, so that a chooser which captured a test's locals does not outlive
    // that test.
    ~StatisticsDesk() { StatisticsWindow::setSaveFileChooser({}); }

    // A missing item reads as an empty text.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = window.table()->item(row, column);
        return item ? item->text() : QString();
    }
    // The caption is matched exactly, with its & mnemonic, and nullptr is returned when no button
    // has it.
    QPushButton *button(const QString &caption) const
    {
        for (QPushButton *candidate : window.findChildren<QPushButton *>()) {
            if (candidate->text() == caption)
                return candidate;
        }
        return nullptr;
    }
};

} // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }
    void opensOnLastMonthWithTheFiguresByHand();
    void monthTypedAndFacilityChosen();
    void filesFromTheButtons();
    void tenLargestNationalitiesAndTheRest();
};

void TestStatisticsWindow::opensOnLastMonthWithTheFiguresByHand()
{
    StatisticsDesk desk;
    QCOMPARE(desk.window.monthEdit()->date(), SmallRegister::day("2026-11-01"));
    QCOMPARE(desk.window.facilityBox()->count(), 2); // all, and the one active facility
    QCOMPARE(desk.window.table()->rowCount(), 6);
    // The figures use the Turkish decimal comma: 10 nights over 4 guests gives 2,50, and the grand
    // total's 25 nights over 7 guests gives 3,57.
    QCOMPARE(QStringList({desk.cell(0, 0), desk.cell(0, 1), desk.cell(0, 2), desk.cell(0, 3), desk.cell(0, 4)}),
             QStringList({"TC", "Türkiye", "4", "10", "2,50"}));
    QCOMPARE(QStringList({desk.cell(1, 0), desk.cell(1, 1), desk.cell(1, 3)}), QStringList({"GBR", "Birleşik Krallık", "11"}));
    QCOMPARE(QStringList({desk.cell(5, 1), desk.cell(5, 2), desk.cell(5, 3), desk.cell(5, 4)}),
             QStringList({"Genel toplam", "7", "25", "3,57"}));
    QVERIFY2(desk.window.summaryLabel()->text().contains(QStringLiteral("%25,56")), qPrintable(desk.window.summaryLabel()->text()));
    QCOMPARE(desk.window.chartTabs()->count(), 3);
}

void TestStatisticsWindow::monthTypedAndFacilityChosen()
{
    StatisticsDesk desk;
    // The cursor stands on the month: Up moves to December.
    desk.window.monthEdit()->setFocus();
    QTest::keyClick(desk.window.monthEdit(), Qt::Key_Up);
    QCOMPARE(desk.window.figures().month, 12);
    // GBR's open stay counts to today, the 13th.
    QCOMPARE(desk.cell(0, 0), QStringLiteral("GBR"));
    QCOMPARE(desk.cell(0, 3), QStringLiteral("13"));
    desk.window.facilityBox()->setFocus();
    // Down moves the box from "all" to its single facility, which has id 1 and 3 rooms.
    QTest::keyClick(desk.window.facilityBox(), Qt::Key_Down);
    QCOMPARE(desk.window.figures().facilityId, 1);
    QCOMPARE(desk.window.figures().rooms, 3);
}

void TestStatisticsWindow::filesFromTheButtons()
{
    StatisticsDesk desk;
    QStringList asked;
    // Replaces the save dialog: the chooser records the suggested name and answers with a path of
    // the same file name inside the register's folder.
    StatisticsWindow::setSaveFileChooser([&](QWidget *, const QString &, const QString &suggested, const QString &) {
        asked << suggested;
        return desk.reg.dir.filePath(QFileInfo(suggested).fileName());
    });
    for (const char *caption : {"&PDF Kaydet", "&XLSX Kaydet", "&CSV Kaydet", "&Grafikleri PNG Kaydet"}) {
        QPushButton *button = desk.button(QString::fromUtf8(caption));
        QVERIFY2(button, caption);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(asked.size(), 4);
    // The suggested names carry the shown month as year-month, here 2026-11.
    QVERIFY(asked.first().endsWith(QStringLiteral("konaklama-istatistigi-2026-11.pdf")));
    QFile pdf(desk.reg.dir.filePath("konaklama-istatistigi-2026-11.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(4) == "%PDF");
    QVERIFY(QFileInfo(desk.reg.dir.filePath("konaklama-istatistigi-2026-11.xlsx")).size() > 0);
    QFile csv(desk.reg.dir.filePath("konaklama-istatistigi-2026-11.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The CSV separates fields with ';' and keeps the decimal comma.
    QVERIFY(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("TC;Türkiye;4;10;2,50")));
    for (StatisticsCharts::Kind kind : StatisticsCharts::kinds()) {
        const QImage image(desk.reg.dir.filePath(StatisticsCharts::fileName(kind)));
        QVERIFY2(!image.isNull(), qPrintable(StatisticsCharts::fileName(kind)));
        QCOMPARE(image.size(), QSize(1200, 600));
    }
    // Each save is confirmed with where it went.
    QCOMPARE(desk.boxes.size(), 4);
}

void TestStatisticsWindow::tenLargestNationalitiesAndTheRest()
{
    // Thirteen nationalities, C00 to C12, get 100 down to 88 nights. The assertions show the last
    // field is the nights. The ten largest stay as bars, so the tenth is C09 with 91 nights. The
    // other three are merged into "Diğer": 90 + 89 + 88 = 267.
    MonthFigures figures;
    for (int i = 0; i < 13; ++i)
        figures.nationalities.append({QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QString(), false, 1, 100 - i});
    const QList<StatisticsCharts::Bar> bars = StatisticsCharts::nationalityBars(figures);
    QCOMPARE(bars.size(), 11);
    QCOMPARE(bars.first().label, QStringLiteral("C00"));
    QCOMPARE(bars.at(9).nights, 91);
    QCOMPARE(bars.last().label, QStringLiteral("Diğer"));
    QCOMPARE(bars.last().nights, 90 + 89 + 88);
}

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
