// The files the grid print exports: dates and times a spreadsheet can sort, texts no
// spreadsheet runs as formulas, files only their owner reads, and nothing left behind by a
// failed or stopped export.
#include "TestSupport.h"
#include "printing/GridReportLayout.h"
#include "report/GridReportTable.h"
#include "report/GridWorkProgress.h"
#include "report/TableExportCsv.h"
#include "report/TableExportFile.h"
#include "printing/TableExportPdf.h"
#include "report/TableExportXlsx.h"
#include "db/AppError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

namespace {

QString unzipped(const QString &archive, const QString &member)
{
    QProcess process;
    process.start("unzip", {"-p", archive, member});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

GridReportCell textCell(const QString &text)
{
    return GridReportCell{text, 0, false};
}

GridReportCell numberCell(double value, const QString &text)
{
    GridReportCell cell{text, value, true};
    cell.kind = GridReportCell::Kind::Number;
    return cell;
}

GridReportCell momentCell(GridReportCell::Kind kind, const QString &text, QDate date, QTime time)
{
    GridReportCell cell{text, 0, false};
    cell.kind = kind;
    cell.date = date;
    cell.time = time;
    return cell;
}

// One row of one cell per column, the columns named A..: the sheet's column B onwards (A holds
// the record numbers).
GridReportTable tableOf(const QList<GridReportCell> &cells)
{
    GridReportTable table(QStringLiteral("Liste"));
    for (int column = 0; column < cells.size(); ++column)
        table.addColumn(QStringLiteral("F%1").arg(column), QStringLiteral("SUTUN %1").arg(column));
    table.addRow(GridReportTable::Row(cells.begin(), cells.end()));
    return table;
}

// The XML of the sheet's cell (e.g. "C4"), from its opening tag to its end.
QString sheetCell(const QString &sheet, const QString &reference)
{
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*?(/>|>.*?</c>)").arg(reference));
    return cell.match(sheet).captured(0);
}

QString columnLetter(int sheetColumn)
{
    return QString(QChar('A' + sheetColumn));
}

// Stops the work at the given step, as "İptal" does.
class StoppingProgress : public GridWorkProgress {
public:
    explicit StoppingProgress(int stopAt) : m_stopAt(stopAt) {}
    void start(const QString &, int) override {}
    void advance(int done) override
    {
        if (done >= m_stopAt)
            throw SilentAbort();
    }

private:
    int m_stopAt;
};

// A table of the given number of rows, so that a stop can fall in its middle.
GridReportTable longTable(int rows)
{
    GridReportTable table(QStringLiteral("Uzun Liste"));
    table.addColumn("ADI", "ADI");
    for (int row = 0; row < rows; ++row)
        table.addRow({textCell(QStringLiteral("Misafir %1").arg(row + 1))});
    return table;
}

void writeExport(const QString &format, const GridReportTable &table, const QString &path,
                 GridWorkProgress &progress = GridWorkProgress::none())
{
    if (format == "pdf") {
        const GridReportLayout layout(table);
        TableExportPdf::write(layout, path, GridReportLayout::defaultPageLayout(), progress);
    } else if (format == "xlsx") {
        TableExportXlsx::write(table, path, progress);
    } else {
        TableExportCsv::write(table, path, progress);
    }
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode;
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A process-wide umask for one test.
struct ScopedUmask {
    mode_t previous;
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
};

} // namespace

class TestTableExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // Sorting a column of arrival days in a spreadsheet must sort by date, not by day of month.
    void xlsxWritesDatesAndTimesAsDateCells()
    {
        testsupport::ScopedWorkDir dir;
        const GridReportTable table = tableOf({
            momentCell(GridReportCell::Kind::Date, "03.03.2024", QDate(2024, 3, 3), QTime()),
            momentCell(GridReportCell::Kind::Time, "18:00:00", QDate(), QTime(18, 0)),
            momentCell(GridReportCell::Kind::DateTime, "01.01.2024 06:00:00", QDate(2024, 1, 1), QTime(6, 0)),
            // Before the spreadsheet's first day: stays the text it prints as.
            momentCell(GridReportCell::Kind::Date, "01.01.1890", QDate(1890, 1, 1), QTime()),
            numberCell(15, "15,00"),
        });
        const QString path = dir.filePath("liste.xlsx");
        TableExportXlsx::write(table, path);

        const QString sheet = unzipped(path, "xl/worksheets/sheet1.xml");
        const int row = TableExportXlsx::kHeaderRow + 2; // the first data row, counted from 1
        auto cellAt = [&](int column) { return sheetCell(sheet, columnLetter(column + 1) + QString::number(row)); };
        // 2024-03-03 is day 45354 of the spreadsheet's calendar, 18:00 three quarters of a day.
        QVERIFY2(cellAt(0).contains("<v>45354</v>") && !cellAt(0).contains("t=\""), qPrintable(cellAt(0)));
        QVERIFY2(cellAt(1).contains("<v>0.75</v>") && !cellAt(1).contains("t=\""), qPrintable(cellAt(1)));
        QVERIFY2(cellAt(2).contains("<v>45292.25</v>") && !cellAt(2).contains("t=\""), qPrintable(cellAt(2)));
        QVERIFY2(cellAt(3).contains("t=\"s\""), qPrintable(cellAt(3)));
        QVERIFY2(cellAt(4).contains("<v>15</v>"), qPrintable(cellAt(4)));

        // Each date cell's style shows its number as a date or a time.
        const QString styles = unzipped(path, "xl/styles.xml");
        QMap<QString, QString> formatCodes; // numFmtId -> code
        const QRegularExpression numFmt("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\"");
        for (auto match = numFmt.globalMatch(styles); match.hasNext();) {
            const auto found = match.next();
            formatCodes.insert(found.captured(1), found.captured(2));
        }
        const QString cellXfs = styles.section("<cellXfs", 1).section("</cellXfs>", 0, 0);
        QStringList xfFormats;
        const QRegularExpression xf("<xf numFmtId=\"(\\d+)\"");
        for (auto match = xf.globalMatch(cellXfs); match.hasNext();)
            xfFormats << match.next().captured(1);
        auto formatOf = [&](const QString &cell) {
            const int style = QRegularExpression("s=\"(\\d+)\"").match(cell).captured(1).toInt();
            return formatCodes.value(xfFormats.value(style));
        };
        QCOMPARE(formatOf(cellAt(0)), QString("dd.mm.yyyy"));
        QCOMPARE(formatOf(cellAt(1)), QString("hh:mm"));
        QCOMPARE(formatOf(cellAt(2)), QString("dd.mm.yyyy hh:mm"));
    }

    void formulaLikeTextsAreNeverRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("csvField");
        QTest::newRow("equals") << "=1+1" << "'=1+1";
        QTest::newRow("plus") << "+90 555 123" << "'+90 555 123";
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1:A3)" << "'@SUM(A1:A3)";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        QTest::newRow("carriage return, quoted too") << "\r=1" << "\"'\r=1\"";
        QTest::newRow("command with separator") << "=cmd|' /C calc'!A0;x" << "\"'=cmd|' /C calc'!A0;x\"";
        QTest::newRow("inside is harmless") << "Ali=Veli" << "Ali=Veli";
        QTest::newRow("apostrophe first stays") << "'O'Brien" << "'O'Brien";
        QTest::newRow("empty") << "" << "";
    }

    void formulaLikeTextsAreNeverRun()
    {
        QFETCH(QString, text);
        QFETCH(QString, csvField);
        QCOMPARE(TableExportCsv::cellField(textCell(text)), csvField);

        // In the spreadsheet the text is a string cell holding the text unchanged, never a formula.
        testsupport::ScopedWorkDir dir;
        if (text.isEmpty())
            return;
        const QString path = dir.filePath("liste.xlsx");
        TableExportXlsx::write(tableOf({textCell(text)}), path);
        const QString sheet = unzipped(path, "xl/worksheets/sheet1.xml");
        const QString cell = sheetCell(sheet, "B" + QString::number(TableExportXlsx::kHeaderRow + 2));
        QVERIFY2(cell.contains("t=\"s\"") && !cell.contains("<f>"), qPrintable(cell));
        const QString strings = unzipped(path, "xl/sharedStrings.xml");
        QString escaped = text.toHtmlEscaped();
        QVERIFY2(strings.contains(">" + escaped + "<") || strings.contains(escaped.replace("\r", "_x000D_")),
                 qPrintable(strings));
    }

    // A number keeps its minus sign: it is the export's own value, not a typed text.
    void csvNumbersKeepTheirSign()
    {
        QCOMPARE(TableExportCsv::cellField(numberCell(-3, "-3,00")), QString("-3,00"));
        const QByteArray csv = TableExportCsv::content(tableOf({numberCell(-3, "-3,00"), textCell("-3")}));
        QVERIFY2(csv.contains("\r\n1;-3,00;'-3\r\n"), csv.constData());
    }

    void exportsAreOwnerOnly_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("PDF") << "pdf";
        QTest::newRow("spreadsheet") << "xlsx";
        QTest::newRow("CSV") << "csv";
    }

    // The files hold identity data: owner-only whatever the umask, also when an older file of
    // wider mode is replaced; a link at the chosen name is replaced, its target left alone.
    void exportsAreOwnerOnly()
    {
        QFETCH(QString, format);
        testsupport::ScopedWorkDir dir;
        const ScopedUmask umask(0);
        const GridReportTable table = longTable(3);

        const QString fresh = dir.filePath("yeni." + format);
        writeExport(format, table, fresh);
        QCOMPARE(modeOf(fresh) & 07777, mode_t(0600));

        const QString older = dir.filePath("eski." + format);
        {
            QFile file(older);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("eski");
        }
        QVERIFY(QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther));
        writeExport(format, table, older);
        QCOMPARE(modeOf(older) & 07777, mode_t(0600));
        QVERIFY(QFileInfo(older).size() > 4);

        const QString someoneElses = dir.filePath("baskasinin.txt");
        {
            QFile file(someoneElses);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("dokunma");
        }
        const QString link = dir.filePath("bag." + format);
        QVERIFY(QFile::link(someoneElses, link));
        writeExport(format, table, link);
        QVERIFY(S_ISREG(modeOf(link)));
        QCOMPARE(modeOf(link) & 07777, mode_t(0600));
        QFile target(someoneElses);
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("dokunma"));

        // Nothing but the chosen files is left in the folder.
        QCOMPARE(folderEntries(dir.path()).size(), 4);
    }

    void stoppedExportLeavesTheOldFile_data() { exportsAreOwnerOnly_data(); }

    // "İptal" in the middle of an export: the file that was there stays as it was, no half
    // file and no temporary file is left.
    void stoppedExportLeavesTheOldFile()
    {
        QFETCH(QString, format);
        testsupport::ScopedWorkDir dir;
        const QString path = dir.filePath("liste." + format);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("önceki dosya");
        }
        StoppingProgress stop(5);
        QVERIFY_THROWS_EXCEPTION(SilentAbort, writeExport(format, longTable(200), path, stop));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QString("önceki dosya"));
        QCOMPARE(folderEntries(dir.path()), QStringList{"liste." + format});
    }

    void exportToAMissingFolderFailsWithTheSystemsText()
    {
        testsupport::ScopedWorkDir dir;
        const QString path = dir.filePath("yok/liste.csv");
        try {
            TableExportCsv::write(longTable(1), path);
            QFAIL("no error");
        } catch (const AppError &error) {
            const QString prefix = QString("'%1' dosyası yazılamadı: ").arg(path);
            QVERIFY2(error.message().startsWith(prefix) && error.message().size() > prefix.size(),
                     qPrintable(error.message()));
        }
    }
};

QTEST_MAIN(TestTableExports)
#include "tst_tableexports.moc"
