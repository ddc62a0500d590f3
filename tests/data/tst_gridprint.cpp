// The table print of a grid: which columns and rows it prints and how, how a wide and long list
// is cut into pages, the preview and the PDF, spreadsheet and CSV exports, on a real guest list.
#include "TestSupport.h"
#include "controls/DbGrid.h"
#include "printing/GridPrintPreviewDialog.h"
#include "report/GridPrintScope.h"
#include "printing/GridPrinter.h"
#include "report/GridReportCellFormat.h"
#include "printing/GridReportLayout.h"
#include "printing/GridReportTableBuilder.h"
#include "report/TableExportCsv.h"
#include "datamodule/Tdm1.h"
#include "db/AppError.h"
#include "db/ErrorSink.h"
#include "db/Query.h"
#include "messages/MessageBoxes.h"
#include "controls/FieldSetGrid.h"
#include "fieldsets/FieldSetRoutines.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

#include <optional>

namespace {

// The guest list's statement with neutral macros.
const char *const kGuestListSql =
    "SELECT * FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
    "TESISLER.IDTESISLER=ODAEV._IDTESISLER\n"
    "WHERE (&staticfilter) AND (&filter)\n"
    "GROUP BY IDMISAFIR\n"
    "HAVING (&having)\n"
    "ORDER BY (CASE WHEN _IDODAEV IS NULL THEN 1 ELSE 0 END),IDMISAFIR DESC";

// Three guests, inserted with ids 1 to 3. Şükrü is in room 101 with every registry number filled.
// Jürgen is in room 102 with NULL registry fields, a long address and a departure. Çağla is in
// room 101 as well. Şükrü's address, with ';' and double quotes, exercises CSV quoting, and the
// list's IDMISAFIR DESC order puts Çağla first.
const char *const kGuests =
    "INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES (1234,'P','Otel Çınar');"
    "INSERT INTO ODAEV(_IDTESISLER,ODAEVNO,ODAEVACIKLAMA) VALUES (1,'101','Deniz manzaralı'),(1,'102','Bahçe');"
    "INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,TCNO,ADI,SOYADI,BABAADI,ANAADI,CINSIYET,"
    "MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,NUFUSKAYITIL,NUFUSKAYITILCE,NUFUSKAYITMAH,NUFUSCILT,NUFUSAILESIRANO,"
    "NUFUSSIRANO,IKAMETADRESI,MESLEGI,GELISTARIH,GELISSAAT,AYRILISTARIH,AYRILISSAAT,ARACPLAKANO) VALUES"
    " (1,'N','A12','TC',12345678950,'Şükrü','Öztürk','Ömer','Gülşen','E','E','İzmir','1980-05-17','İzmir',"
    "  'Karşıyaka','Bostanlı',15,7,42,'Atatürk Cad. No:5; \"Kat 2\"','Öğretmen','2024-03-01','09:05:07.000',"
    "  NULL,NULL,'35 ABC 123'),"
    " (2,'P','P998877','DEU',NULL,'Jürgen','Müller',NULL,NULL,'E','B','Berlin','1975-11-02',NULL,NULL,NULL,"
    "  NULL,NULL,NULL,'Kurfürstendamm 123, Charlottenburg-Wilmersdorf, 10711 Berlin, Almanya; ikinci adres "
    "satırı da burada uzun uzun devam ediyor','Mühendis','2024-03-02','14:30:00.000','2024-03-05',"
    "  '11:00:00.000',NULL),"
    " (1,'N','B34','TC',98765432100,'Çağla','Işık','Cem','Ayşe','K','B','Ağrı','1990-01-31','Ağrı','Merkez',"
    "  'Yeni',3,1,2,'Gül Sok. 1','Doktor','2024-03-03','18:00:00.000',NULL,NULL,NULL);";

// 2,100 more guests, copies of the foreign guest under numbered names.
const char *const kManyGuests =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2100) "
    "INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,"
    "DOGUMTARIHI,IKAMETADRESI,MESLEGI,GELISTARIH,GELISSAAT) "
    "SELECT _IDODAEV,KIMLIKTURU,'P'||i,UYRUGU,'Misafir '||i,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,"
    "IKAMETADRESI,MESLEGI,GELISTARIH,GELISSAAT FROM MISAFIR, n WHERE IDMISAFIR=2 ORDER BY i;";

// Stops the work at the given step, as "İptal" does.
class StoppingProgress : public GridWorkProgress {
public:
    explicit StoppingProgress(int stopAt) : m_stopAt(stopAt) {}
    void start(const QString &, int) override {}
    // Throws SilentAbort once the reported count reaches the limit. With 2, the work stops when
    // the second row is reported, as the operator's stop would.
    void advance(int done) override
    {
        if (done >= m_stopAt)
            throw SilentAbort();
    }

private:
    int m_stopAt;
};

// A fresh qrt.db with three guests, shown as the guest list shows them: the "MISAFIR" field set
// on the grid, then the user hides the surname column and drags the name column to the front.
struct GuestList {
    // Members start in declaration order: the work directory exists before the module opens qrt.db
    // in it, and the query is bound to that module's connection.
    testsupport::ScopedWorkDir dir;
    Tdm1 module;
    Query query{module.dbMain()};
    DbGrid grid;

    GuestList()
    {
        module.dbMain()->executeScript(QString::fromUtf8(kGuests));
        query.setSql(QString::fromUtf8(kGuestListSql));
        // "1" for every macro makes the WHERE and HAVING clauses always true, so all guests are
        // listed.
        for (const char *macro : {"staticfilter", "filter", "having"})
            query.setMacro(QLatin1String(macro), QStringLiteral("1"));
        // The field set is applied before the query opens. Hiding SOYADI and moving ADI to visual
        // position 0 afterwards mimic the user's changes that the print must follow.
        applyFieldSetFirstShow(*module.FDT(), QStringLiteral("MISAFIR"), query, &grid);
        query.open();
        grid.setColumnHidden(grid.model()->columnOfField(QStringLiteral("SOYADI")), true);
        QHeaderView *header = grid.horizontalHeader();
        header->moveSection(header->visualIndex(grid.model()->columnOfField(QStringLiteral("ADI"))), 0);
        // Puts the query back on row 0, the position the first test expects before printing.
        query.first();
    }

    // The labels the print must show: the shown labels of the set, name first, no surname.
    static QStringList expectedLabels()
    {
        QStringList labels{"TESIS ADI", "ODA/EV NO", "ADI", "SOYADI", "UYRUGU", "GELIS TARIH", "GELIS SAAT",
                           "AYRILIS TARIH", "AYRILIS SAAT", "TC NO", "KIMLIK TURU", "KIMLIK SERINO", "BABAADI",
                           "ANAADI", "DOGUM YERI", "DOGUM TARIHI", "NUFUS IL", "NUFUS ILCE", "NUFUS MAH",
                           "NUFUS CILT", "AILE SIRANO", "NUFUS SIRANO", "CINSIYET", "MEDENI DURUM",
                           "IKAMET ADRESI", "MESLEGI", "ARAC PLAKANO"};
        // Mirrors the grid changes: surname dropped, name moved from third place to first.
        labels.removeOne("SOYADI");
        labels.removeOne("ADI");
        labels.prepend("ADI");
        return labels;
    }
};

// Collects what reaches the program's error box.
struct ErrorCapture {
    QStringList messages;
    // Same capture as elsewhere; the handler holds this, so the object must outlive the test's
    // reports and clears the handler when it goes.
    ErrorCapture() { ErrorSink::setHandler([this](const QString &message) { messages << message; }); }
    ~ErrorCapture() { ErrorSink::setHandler({}); }
};

// Puts a preview runner and a file chooser in place for one test.
struct PreviewSeams {
    // The runner receives the built preview dialog in place of the modal run, and the chooser
    // answers file dialogs. The destructor installs empty functions so that the next test gets the
    // normal preview and dialog.
    explicit PreviewSeams(GridPrinter::PreviewRunner runner, GridPrintPreviewDialog::SaveFileChooser chooser = {})
    {
        GridPrinter::setPreviewRunner(std::move(runner));
        GridPrintPreviewDialog::setSaveFileChooser(std::move(chooser));
    }
    ~PreviewSeams()
    {
        GridPrinter::setPreviewRunner({});
        GridPrintPreviewDialog::setSaveFileChooser({});
    }
};

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds. On a timeout or a nonzero exit it only warns with the tool's stderr
    // and still returns what stdout holds, so the later text checks fail instead.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &path, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return run("pdftotext", arguments << "-layout" << path << "-");
}

int pdfPageCount(const QString &path)
{
    const QString info = run("pdfinfo", {path});
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    // Reads the number after "Pages:" in pdfinfo's output. With no match the capture is empty and
    // toInt gives 0.
    return pages.match(info).captured(1).toInt();
}

int columnOf(const GridReportTable &table, const QString &label)
{
    // -1 when no column has that label.
    return int(table.labels().indexOf(label));
}

// Twelve columns of long values and 200 rows: too wide and too long for one page.
GridReportTable wideTable()
{
    GridReportTable table(QStringLiteral("Geniş Liste"));
    for (int column = 1; column <= 12; ++column)
        table.addColumn(QStringLiteral("F%1").arg(column), QStringLiteral("SUTUN %1").arg(column, 2, 10, QChar('0')));
    for (int row = 0; row < 200; ++row) {
        GridReportTable::Row cells;
        for (int column = 1; column <= 12; ++column)
            cells.push_back({QStringLiteral("değer %1 / %2 uzunca bir metin").arg(row + 1).arg(column), 0, false});
        table.addRow(std::move(cells));
    }
    return table;
}

} // namespace

class TestGridPrint : public QObject {
    Q_OBJECT
private slots:
    // A fixed Turkish locale makes numbers print with a decimal comma and dates as dd.MM.yyyy in
    // every test.
    void initTestCase() { testsupport::pinTurkishLocale(); }

    void printsVisibleColumnsInGridOrderAndRowsInQueryOrder()
    {
        GuestList list;
        ErrorCapture errors;
        std::optional<GridReportTable> printed;
        QVector<Qt::Alignment> cilt;
        // The runner replaces the modal preview: it keeps a copy of the table and the alignment of
        // each NUFUS CILT cell.
        PreviewSeams seams([&](GridPrintPreviewDialog &preview) {
            printed = preview.table();
            const int column = columnOf(preview.table(), "NUFUS CILT");
            for (int row = 0; row < preview.table().rowCount(); ++row)
                cilt << preview.reportLayout().alignment(row, column);
        });
        QCOMPARE(list.query.row(), 0);

        GridPrinter printer;
        printer.gridyazdir(&list.grid, QStringLiteral("Kişi Listesi"));

        QVERIFY(errors.messages.isEmpty());
        QVERIFY(printed);
        QCOMPARE(printed->title(), QString("Kişi Listesi"));
        QCOMPARE(printed->labels(), GuestList::expectedLabels());
        QCOMPARE(printed->rowCount(), 3);
        // The guest list shows the newest stay first.
        const int name = columnOf(*printed, "ADI");
        // IDMISAFIR DESC puts Çağla (id 3), then Jürgen (2), then Şükrü (1).
        QCOMPARE(printed->cell(0, name).text, QString("Çağla"));
        QCOMPARE(printed->cell(1, name).text, QString("Jürgen"));
        QCOMPARE(printed->cell(2, name).text, QString("Şükrü"));
        // Numbers right, the empty cell of a guest without volume number as any text.
        QCOMPARE(cilt, (QVector<Qt::Alignment>{Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                               Qt::AlignRight | Qt::AlignVCenter}));

        // The print state stays; the query and the grid stand on the last record.
        QCOMPARE(printer.FTableViewDataset(), &list.query);
        QCOMPARE(printer.FTableViewGrid(), &list.grid);
        QCOMPARE(printer.FTableViewCaption(), QString("Kişi Listesi"));
        // Reading the rows moved the query to its last row, and the grid's current row followed
        // it.
        QCOMPARE(list.query.row(), 2);
        QCOMPARE(list.grid.currentIndex().row(), 2);
    }

    void printsValuesAsTheirPlainText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        // Row 2 is Şükrü and row 1 is Jürgen, whose registry numbers are NULL. Integers print with
        // two decimals, while the 11-digit TC number is beyond 32 bits and prints as bare digits.
        // Times keep their seconds but lose the milliseconds.
        QTest::newRow("INT volume number") << 2 << "NUFUS CILT" << "15,00" << true;
        QTest::newRow("INT family number") << 2 << "AILE SIRANO" << "7,00" << true;
        QTest::newRow("NULL INT") << 1 << "NUFUS CILT" << "" << false;
        QTest::newRow("TC number, plain digits") << 2 << "TC NO" << "12345678950" << false;
        QTest::newRow("time with seconds, not hh:nn") << 2 << "GELIS SAAT" << "09:05:07" << false;
        QTest::newRow("date in the locale's form") << 2 << "GELIS TARIH" << "01.03.2024" << false;
        QTest::newRow("NULL date") << 2 << "AYRILIS TARIH" << "" << false;
        QTest::newRow("text unchanged") << 2 << "IKAMET ADRESI" << "Atatürk Cad. No:5; \"Kat 2\"" << false;
    }

    void printsValuesAsTheirPlainText()
    {
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        GuestList list;
        // printedFieldNames gives the grid's visible fields in visual order; build reads every row
        // of the query into cells.
        const GridReportTable table = GridReportTableBuilder::build(
            list.query, GridReportTableBuilder::printedFieldNames(&list.grid, list.query), "Kişi Listesi");
        const int column = columnOf(table, label);
        QVERIFY(column >= 0);
        QCOMPARE(table.cell(row, column).text, text);
        QCOMPARE(table.cell(row, column).numeric, numeric);
    }

    void numbersUseTheLocalesDecimalSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        QTest::newRow("Turkish") << turkish << 15.0 << "15,00";
        QTest::newRow("C") << QLocale::c() << 15.0 << "15.00";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << 15.0 << "15.00";
        QTest::newRow("negative") << turkish << -3.0 << "-3,00";
        // Turkish grouping would be dots; the print leaves them out.
        QTest::newRow("no thousands separator") << turkish << 1234567.0 << "1234567,00";
        // The double nearest 2.675 lies just below it, so two-decimal rounding gives 2,67.
        QTest::newRow("rounded to two decimals") << turkish << 2.675 << "2,67";
        QTest::newRow("zero") << turkish << 0.0 << "0,00";
    }

    void numbersUseTheLocalesDecimalSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(GridReportCellFormat::numberText(value, locale), text);
    }

    // Expression columns carry no declared type: 32-bit integers and doubles are numbers, a
    // larger integer is not. Without a grid, the query's visible fields print in field order.
    void expressionColumnsAreNumericByTheirValue()
    {
        testsupport::ScopedWorkDir dir;
        Tdm1 module;
        Query query(module.dbMain());
        query.setSql("SELECT 2.5 AS ORAN, 7 AS SAYI, 3000000000 AS BUYUK, 'metin' AS METIN, 1 AS GIZLI");
        // Fields exist before the query opens, which is what lets GIZLI be hidden ahead of time.
        query.prepareFields();
        query.fieldByName("GIZLI").setVisible(false);
        query.open();
        // With no grid, the query's visible fields are used in field order, so GIZLI is left out.
        const QStringList names = GridReportTableBuilder::printedFieldNames(nullptr, query);
        QCOMPARE(names, (QStringList{"ORAN", "SAYI", "BUYUK", "METIN"}));
        const GridReportTable table = GridReportTableBuilder::build(query, names, "Deneme");
        QCOMPARE(table.cell(0, 0).text, QString("2,50"));
        QVERIFY(table.cell(0, 0).numeric);
        QCOMPARE(table.cell(0, 1).text, QString("7,00"));
        QVERIFY(table.cell(0, 1).numeric);
        // 3000000000 is above 2147483647, so it counts as text and prints as bare digits.
        QCOMPARE(table.cell(0, 2).text, QString("3000000000"));
        QVERIFY(!table.cell(0, 2).numeric);
        QCOMPARE(table.cell(0, 3).text, QString("metin"));
    }

    void gridWithoutOpenQueryPrintsNothing_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::newRow("no grid") << "none";
        QTest::newRow("grid without query") << "unbound";
        QTest::newRow("closed query") << "closed";
    }

    void gridWithoutOpenQueryPrintsNothing()
    {
        QFETCH(QString, grid);
        GuestList list;
        ErrorCapture errors;
        DbGrid unbound;
        bool shown = false;
        PreviewSeams seams([&](GridPrintPreviewDialog &) { shown = true; });
        list.query.close();

        GridPrinter printer;
        // "none" passes no grid, "unbound" a grid with no query, and "closed" the guest grid whose
        // query was closed above. None of them may show a preview, report an error or set the
        // printer's dataset.
        DbGrid *target = grid == "none" ? nullptr : grid == "unbound" ? &unbound : &list.grid;
        printer.gridyazdir(target, QStringLiteral("Kişi Listesi"));

        QVERIFY(!shown);
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(!printer.FTableViewDataset());
        QVERIFY(!list.query.isOpen());
    }

    void emptyListPrintsTitleAndLabelsOnly()
    {
        GuestList list;
        // "0" makes the WHERE clause false; refresh runs the query again with no rows.
        list.query.setMacro("staticfilter", "0");
        list.query.refresh();
        const GridReportTable table = GridReportTableBuilder::build(
            list.query, GridReportTableBuilder::printedFieldNames(&list.grid, list.query), "Kişi Listesi");
        QCOMPARE(table.rowCount(), 0);
        const GridReportLayout layout(table);
        const QVector<GridReportLayout::Page> pages =
            layout.paginate(GridReportLayout::printableSize(GridReportLayout::defaultPageLayout()));
        for (const GridReportLayout::Page &page : pages)
            QCOMPARE(page.endRow, 0);
        // Page count equal to the last band plus one means a single strip: the empty list is cut
        // only across its columns.
        QCOMPARE(pages.size(), pages.last().band + 1);
    }

    // Pages run across first, then down; every page repeats the labels and record numbers of its
    // part, no row is cut, and only the first page carries the title.
    void wideLongListContinuesAcrossThenDown()
    {
        testsupport::ScopedWorkDir dir;
        const GridReportTable table = wideTable();
        const GridReportLayout layout(table);
        const QPageLayout pageLayout = GridReportLayout::defaultPageLayout();
        const QSizeF printable = GridReportLayout::printableSize(pageLayout);
        const QVector<GridReportLayout::Page> pages = layout.paginate(printable);

        // Bands are column parts across, strips are row parts down. Pages are numbered band first:
        // with 3 bands, index 4 is strip 1, band 1.
        const int bands = pages.last().band + 1;
        const int strips = pages.last().strip + 1;
        QVERIFY2(bands >= 2 && strips >= 2, qPrintable(QString("%1 x %2").arg(bands).arg(strips)));
        QCOMPARE(pages.size(), bands * strips);
        int nextRow = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const GridReportLayout::Page &page = pages[i];
            QCOMPARE(page.strip, i / bands);
            QCOMPARE(page.band, i % bands);
            QCOMPARE(page.showsTitle, i == 0);
            // The same rows across a strip, the same columns down a band.
            QCOMPARE(page.firstRow, pages[page.strip * bands].firstRow);
            QCOMPARE(page.firstColumn, pages[page.band].firstColumn);
            // Walking band 0 alone checks that consecutive strips join with no gap and no overlap.
            if (page.band == 0) {
                QCOMPARE(page.firstRow, nextRow);
                nextRow = page.endRow;
            }
            // Columns are packed as far as they fit: the row header plus the page's columns fit in
            // the printable width, and one more column would not.
            qreal width = layout.rowHeaderWidth();
            for (int column = page.firstColumn; column < page.endColumn; ++column)
                width += layout.columnWidth(column);
            QVERIFY(width <= printable.width());
            if (page.endColumn < table.columnCount())
                QVERIFY(width + layout.columnWidth(page.endColumn) > printable.width());
            // The title band's height is counted on every page of the first strip, although only
            // page 0 shows the title.
            qreal height = layout.headerHeight() + (page.strip == 0 ? layout.titleBandHeight() : 0);
            for (int row = page.firstRow; row < page.endRow; ++row)
                height += layout.rowHeight(row);
            QVERIFY(height <= printable.height());
        }
        QCOMPARE(nextRow, table.rowCount());

        // The PDF has these pages in this order.
        const QString path = dir.filePath("genis.pdf");
        {
            QPdfWriter writer(path);
            writer.setPageLayout(pageLayout);
            // render returns the number of pages it drew, which must match the pagination.
            QCOMPARE(layout.render(writer), int(pages.size()));
        }
        QCOMPARE(pdfPageCount(path), int(pages.size()));
        const auto label = [&](int column) { return table.column(column).label; };
        // The first page has the title and the first column's label, but not the label that begins
        // the next band.
        const QString first = pdfText(path, 1);
        QVERIFY(first.contains("Geniş Liste"));
        QVERIFY(first.contains(label(0)));
        QVERIFY(!first.contains(label(pages[1].firstColumn)));
        const QString secondAcross = pdfText(path, 2);
        QVERIFY(!secondAcross.contains("Geniş Liste"));
        QVERIFY(secondAcross.contains(label(pages[1].firstColumn)));
        // The trailing space keeps "değer 1 / 1 " from matching "değer 1 / 10"; the column number
        // is 1-based, hence the +1.
        QVERIFY(secondAcross.contains(QString("değer 1 / %1 ").arg(pages[1].firstColumn + 1)));
        // Page bands+1 is the first page of the second strip. Its first row appears there as
        // row+1, while the text numbered row, the last row of the first strip, must not.
        const QString secondDown = pdfText(path, bands + 1);
        QVERIFY(secondDown.contains(label(0)));
        const int row = pages[bands].firstRow;
        QVERIFY(secondDown.contains(QString("değer %1 / 1 ").arg(row + 1)));
        QVERIFY(!secondDown.contains(QString("değer %1 / 1 ").arg(row)));
    }

    void exportsFromThePreview()
    {
        GuestList list;
        ErrorCapture errors;
        QStringList asked;
        QString answer;
        PreviewSeams seams(
            [&](GridPrintPreviewDialog &preview) {
                // Cancelling the file dialog writes nothing.
                preview.exportCsvAction()->trigger();
                // An answer without an extension: the exports below write liste.pdf, liste.xlsx
                // and liste.csv.
                answer = list.dir.filePath("liste");
                preview.exportPdfAction()->trigger();
                preview.exportXlsxAction()->trigger();
                preview.exportCsvAction()->trigger();
            },
            [&](QWidget *, const QString &caption, const QString &suggested, const QString &) {
                asked << caption + " | " + QFileInfo(suggested).fileName();
                return answer;
            });

        GridPrinter().gridyazdir(&list.grid, QStringLiteral("Kişi Listesi"));

        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join('\n')));
        // Each export asks once, suggesting a file named after the print title. The cancelled
        // first CSV is asked too.
        QCOMPARE(asked, (QStringList{"CSV olarak kaydet | Kişi Listesi.csv", "PDF olarak kaydet | Kişi Listesi.pdf",
                                     "Excel dosyası olarak kaydet | Kişi Listesi.xlsx",
                                     "CSV olarak kaydet | Kişi Listesi.csv"}));

        const QString pdf = pdfText(list.dir.filePath("liste.pdf"));
        for (const char *shown : {"Kişi Listesi", "TESIS ADI", "ODA/EV NO", "ADI", "NUFUS CILT", "15,00", "Şükrü",
                                  "Otel Çınar", "12345678950", "09:05:07"})
            QVERIFY2(pdf.contains(QString::fromUtf8(shown)), shown);
        // ODAEV's description is not in the printed set and the surname was hidden, so neither the
        // label nor the values appear.
        for (const char *hidden : {"ODA/EV ACIKLAMA", "Deniz manzaralı", "SOYADI", "Öztürk"})
            QVERIFY2(!pdf.contains(QString::fromUtf8(hidden)), hidden);

        // An xlsx file is a zip archive; unzip -p prints one entry to stdout.
        const QString sharedStrings = run("unzip", {"-p", list.dir.filePath("liste.xlsx"), "xl/sharedStrings.xml"});
        for (const char *text : {"Kişi Listesi", "TESIS ADI", "Şükrü", "Çağla", "Otel Çınar", "Ağrı"})
            QVERIFY2(sharedStrings.contains(QString::fromUtf8(text)), text);
        const QString sheet = run("unzip", {"-p", list.dir.filePath("liste.xlsx"), "xl/worksheets/sheet1.xml"});
        // The volume number is stored as the value 15, not as the text "15,00".
        QVERIFY(sheet.contains("<v>15</v>"));
        const QString workbook = run("unzip", {"-p", list.dir.filePath("liste.xlsx"), "xl/workbook.xml"});
        QVERIFY(workbook.contains("name=\"Kişi Listesi\""));

        QFile csv(list.dir.filePath("liste.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The CSV starts with a UTF-8 byte order mark, and its lines end in CRLF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        QCOMPARE(lines.size(), 5); // labels, three rows, the end of the last line
        // The header starts with an empty field above the record-number column.
        QCOMPARE(lines[0], ";" + GuestList::expectedLabels().join(';'));
        // Record number 1 is Çağla. The two empty fields are her departure date and time.
        QVERIFY(lines[1].startsWith("1;Çağla;Otel Çınar;101;TC;03.03.2024;18:00:00;;;98765432100;"));
        QVERIFY(lines[3].startsWith("3;Şükrü;"));
        QVERIFY(lines[3].contains(";15,00;7,00;42,00;"));
        // The address contains the separator and quotes, so it is quoted and its own quotes are
        // doubled.
        QVERIFY(lines[3].contains(";\"Atatürk Cad. No:5; \"\"Kat 2\"\"\";Öğretmen;"));
        QCOMPARE(lines[4], QString());
    }

    void failedExportIsReported_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("PDF") << "pdf";
        QTest::newRow("spreadsheet") << "xlsx";
        QTest::newRow("CSV") << "csv";
    }

    void failedExportIsReported()
    {
        QFETCH(QString, format);
        GuestList list;
        ErrorCapture errors;
        // The "yok" directory does not exist, so every format fails to write; one report starts
        // with the quoted path, and no file is left behind.
        const QString path = list.dir.filePath("yok/liste." + format);
        PreviewSeams seams(
            [&](GridPrintPreviewDialog &preview) {
                QAction *action = format == "pdf" ? preview.exportPdfAction()
                    : format == "xlsx"            ? preview.exportXlsxAction()
                                                  : preview.exportCsvAction();
                action->trigger();
            },
            [&](QWidget *, const QString &, const QString &, const QString &) { return path; });

        GridPrinter().gridyazdir(&list.grid, QStringLiteral("Kişi Listesi"));

        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages[0].startsWith(QString("'%1' dosyası yazılamadı: ").arg(path)),
                 qPrintable(errors.messages[0]));
        QVERIFY(!QFile::exists(path));
    }

    // A spreadsheet export needs the value behind a printed date or time, not only its text.
    void datesAndTimesKeepTheirValue()
    {
        GuestList list;
        const GridReportTable table = GridReportTableBuilder::build(
            list.query, GridReportTableBuilder::printedFieldNames(&list.grid, list.query), "Liste");
        // Row 0 is Çağla, who arrived on 2024-03-03 at 18:00. Her NULL departure becomes an empty
        // Text cell, not a Date.
        const GridReportCell &arrival = table.cell(0, columnOf(table, "GELIS TARIH"));
        QCOMPARE(arrival.kind, GridReportCell::Kind::Date);
        QCOMPARE(arrival.date, QDate(2024, 3, 3));
        QCOMPARE(arrival.text, QString("03.03.2024"));
        const GridReportCell &time = table.cell(0, columnOf(table, "GELIS SAAT"));
        QCOMPARE(time.kind, GridReportCell::Kind::Time);
        QCOMPARE(time.time, QTime(18, 0));
        const GridReportCell &noDeparture = table.cell(0, columnOf(table, "AYRILIS TARIH"));
        QCOMPARE(noDeparture.kind, GridReportCell::Kind::Text);
        QVERIFY(noDeparture.text.isEmpty());
        QCOMPARE(table.cell(0, columnOf(table, "ADI")).kind, GridReportCell::Kind::Text);
        QCOMPARE(table.cell(2, columnOf(table, "NUFUS CILT")).kind, GridReportCell::Kind::Number);
    }

    // Reading stops at the limit, or where the operator stops it, and the list reads again.
    void readingStopsAtTheLimitOrWhenStopped()
    {
        GuestList list;
        const QStringList names = GridReportTableBuilder::printedFieldNames(&list.grid, list.query);
        const GridReportTable firstTwo =
            GridReportTableBuilder::build(list.query, names, "Liste", GridWorkProgress::none(), 2);
        QCOMPARE(firstTwo.rowCount(), 2);
        QCOMPARE(firstTwo.cell(1, columnOf(firstTwo, "ADI")).text, QString("Jürgen"));

        StoppingProgress stop(2);
        // Stopping throws SilentAbort out of build. The next full build reads all 3 rows, so the
        // stop leaves the query usable.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, GridReportTableBuilder::build(list.query, names, "Liste", stop));
        QCOMPARE(GridReportTableBuilder::build(list.query, names, "Liste").rowCount(), 3);
    }

    void longListAsksBeforeLayingOutEveryRow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shownRows");
        QTest::addColumn<bool>("noted");
        // Yes previews up to the limit, YesToAll all 2,103 rows (3 seeds plus 2,100 copies), and
        // Cancel shows no preview, leaving rows at -1.
        QTest::newRow("first rows") << int(QMessageBox::Yes) << GridPrintScope::kPreviewRowLimit << true;
        QTest::newRow("all") << int(QMessageBox::YesToAll) << 2103 << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << -1 << false;
    }

    // Thousands of pages are not made without asking; the first rows are the ready answer.
    void longListAsksBeforeLayingOutEveryRow()
    {
        QFETCH(int, answer);
        QFETCH(int, shownRows);
        QFETCH(bool, noted);
        GuestList list;
        list.module.dbMain()->executeScript(QString::fromUtf8(kManyGuests));
        list.query.close();
        // Reopening makes the query read the rows inserted after it first opened.
        list.query.open();
        ErrorCapture errors;
        QList<MessageBoxes::Request> asked;
        // Stands in for the message box and answers with the data row's button.
        const MessageBoxes::ScopedPresenter answers([&](const MessageBoxes::Request &request) {
            asked << request;
            return QMessageBox::StandardButton(answer);
        });
        int rows = -1;
        QString title;
        QString first;
        bool offersWholeList = false;
        const QString wholeList = list.dir.filePath("tum-liste.csv");
        PreviewSeams seams(
            [&](GridPrintPreviewDialog &preview) {
                rows = preview.table().rowCount();
                title = preview.windowTitle();
                first = preview.table().cell(0, columnOf(preview.table(), "ADI")).text;
                offersWholeList = preview.exportWholeCsvAction() != nullptr;
                if (offersWholeList)
                    preview.exportWholeCsvAction()->trigger();
            },
            [&](QWidget *, const QString &, const QString &, const QString &) { return wholeList; });

        GridPrinter().gridyazdir(&list.grid, QStringLiteral("Kişi Listesi"));

        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join('\n')));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].defaultButton, QMessageBox::Yes);
        // Counts are written with the Turkish thousands dot.
        QVERIFY2(asked[0].text.startsWith("Listede 2.103 kayıt var; tümünün önizlemesi yaklaşık "),
                 qPrintable(asked[0].text));
        QCOMPARE(asked[0].captions.value(QMessageBox::Yes), QString("İlk 1.000 Kayıt"));
        QCOMPARE(asked[0].captions.value(QMessageBox::YesToAll), QString("Tümü (2.103)"));
        QCOMPARE(rows, shownRows);
        if (shownRows > 0)
            QCOMPARE(first, QString("Misafir 2100")); // the list's own order: newest first
        QCOMPARE(title.contains("(ilk 1.000 kayıt / 2.103)"), noted);
        // A preview of the first rows still exports the whole list.
        QCOMPARE(offersWholeList, noted);
        if (noted) {
            QFile csv(wholeList);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = csv.readAll().split('\n');
            // Splitting on '\n' gives the label line, 2,103 rows and an empty piece after the
            // final line ending. Index 2103 is the last row, Şükrü, numbered 2103.
            QCOMPARE(lines.size(), 2103 + 2); // labels, every row, the end of the last line
            QVERIFY(lines[2103].startsWith("2103;Şükrü;"));
        }
    }

    void shortListIsNotAsked()
    {
        GuestList list;
        QList<MessageBoxes::Request> asked;
        const MessageBoxes::ScopedPresenter answers([&](const MessageBoxes::Request &request) {
            asked << request;
            return QMessageBox::Cancel;
        });
        int rows = -1;
        QString title;
        PreviewSeams seams([&](GridPrintPreviewDialog &preview) {
            rows = preview.table().rowCount();
            title = preview.windowTitle();
        });
        GridPrinter().gridyazdir(&list.grid, QStringLiteral("Kişi Listesi"));
        // Three rows stay under the limit, so no question is asked and the title has no "first
        // rows" note.
        QVERIFY(asked.isEmpty());
        QCOMPARE(rows, 3);
        QCOMPARE(title, QString("Baskı Önizleme - Kişi Listesi"));
    }

    void csvQuotesWhatNeedsQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Işık" << "Işık";
        QTest::newRow("empty") << "" << "";
        // A separator, quote, line feed or carriage return makes a field quoted, with inner quotes
        // doubled.
        QTest::newRow("separator") << "a;b" << "\"a;b\"";
        QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "two\nlines" << "\"two\nlines\"";
        QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
        // A decimal comma is not the separator, so it stays unquoted.
        QTest::newRow("comma stays bare") << "15,00" << "15,00";
    }

    void csvQuotesWhatNeedsQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(TableExportCsv::field(text), field);
    }

    // The real modal preview opens at 100 % with the table's pages and cuts them anew when the
    // page setup turns the page.
    void previewOpensAtActualSizeAndFollowsPageSetup()
    {
        GuestList list;
        ErrorCapture errors;
        int landscapePages = 0;
        int portraitPages = 0;
        qreal zoom = 0;
        // No runner is installed, so the real modal dialog runs and blocks gridyazdir. A 20 ms
        // timer polls the active modal widget from inside that loop.
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *preview = qobject_cast<GridPrintPreviewDialog *>(QApplication::activeModalWidget());
            // After 10 seconds the dialog is closed, whatever state it is in, so the test cannot
            // hang.
            if (preview && waited.elapsed() > 10000) {
                poll.stop();
                preview->reject(); // never got its pages: the comparisons below fail
                return;
            }
            // Waits until the dialog is shown and has laid out its pages.
            if (!preview || !preview->isVisible() || preview->previewWidget()->pageCount() == 0)
                return;
            poll.stop();
            landscapePages = preview->previewWidget()->pageCount();
            zoom = preview->previewWidget()->zoomFactor();
            // Turning the page to portrait and updating the preview makes it cut the pages anew;
            // the page count read afterwards must be larger.
            preview->printer()->setPageOrientation(QPageLayout::Portrait);
            preview->previewWidget()->updatePreview();
            portraitPages = preview->previewWidget()->pageCount();
            // Closing the dialog returns control to gridyazdir and then to the checks below.
            preview->reject();
        });
        poll.start(20);

        GridPrinter().gridyazdir(&list.grid, QStringLiteral("Kişi Listesi"));

        QVERIFY(errors.messages.isEmpty());
        QCOMPARE(zoom, 1.0);
        QVERIFY(landscapePages >= 2);
        QVERIFY2(portraitPages > landscapePages, qPrintable(QString("%1 %2").arg(landscapePages).arg(portraitPages)));
    }
};

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
