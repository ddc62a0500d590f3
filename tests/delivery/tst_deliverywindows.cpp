// The delivery's windows: the bar that warns about a failed ledger and about facilities that
// need the operator, and the history window that checks a row's file.
#include "DeliveryFixture.h"
#include "TestSupport.h"

#include "app/Tmainform.h"
#include "controls/FilterGrid.h"
#include "datamodule/Tdm1.h"
#include "db/Database.h"
#include "delivery/DeliveryWarningBar.h"
#include "notify/ExportOutcome.h"
#include "delivery/NotificationHistoryWindow.h"
#include "messages/MessageBoxes.h"
#include "forms/TFrameMisafirler.h"
#include "forms/TFrameTesisler.h"
#include "ledger/NotificationLedger.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace deliverytest;

namespace {

// The register beside the window side's data module, with the boxes the windows show captured.
struct Register : RegisterOf<Tdm1> {
    QStringList boxes;
    MessageBoxes::ScopedPresenter presenter{[this](const MessageBoxes::Request &request) {
        boxes << request.text;
        return QMessageBox::Ok;
    }};
};

} // namespace

class TestDeliveryWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::pinTurkishLocale(); }

    // Files written but no ledger rows: the run is no complete delivery, and the window's box
    // says why; the bar keeps saying it until a later run's rows are written.
    void ledgerThatCannotBeWrittenIsNoCompleteDelivery()
    {
        ExportOutcome outcome;
        outcome.ran = true;
        outcome.facilities = {facility(u"A"_s, true, 3)};
        outcome.ledgerFailure = u"Bildirim geçmişi yazılamadı: disk I/O error"_s;
        QCOMPARE(outcome.exitStatus(), 2);
        QVERIFY(outcome.summaryText().contains(outcome.ledgerFailure));

        Register r;
        DeliveryWarningBar bar(&r.db());
        bar.refresh();
        QVERIFY(bar.isHidden());
        NotificationLedger::instance().reportFailure(outcome.ledgerFailure);
        QVERIFY(!bar.isHidden());
        QCOMPARE(bar.message()->text(), outcome.ledgerFailure);
        ExportOutcome next;
        next.ran = true;
        next.startedAt = QDateTime::currentDateTime();
        next.moment = next.startedAt;
        next.facilities = {facility(u"A"_s, true, 3)};
        NotificationLedger::instance().record(r.db(), next, QChar(u'P'));
        QVERIFY(bar.isHidden());
    }

    // The bar shows above the tabs while a facility needs the operator, names it, and its two
    // buttons lead to the export window and to the history; it goes once yesterday's file is
    // recorded.
    void mainWindowBarComesAndGoesWithTheLedger()
    {
        Register r;
        auto *guests = new TFrameMisafirler(&r.dm);
        auto *facilities = new TFrameTesisler(&r.dm);
        Tmainform main(&r.dm, guests, facilities);
        const qint64 facility = r.addFacility(u"Güneş Pansiyon"_s);
        r.addStay(facility, QDate::currentDate().addDays(-3));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        DeliveryWarningBar *bar = main.deliveryBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->y() + bar->height() <= main.pgc1()->mapTo(&main, QPoint()).y());
        QCOMPARE(bar->message()->text(), u"Bildirimi eksik tesisler: Güneş Pansiyon (dün için dosya yok)"_s);
        QCOMPARE(bar->exportButton()->text(), u"XML Kaydet"_s);
        QCOMPARE(bar->detailsButton()->text(), u"Ayrıntılar"_s);

        // "Ayrıntılar" opens the history window.
        bool historyShown = false;
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            historyShown = modal && modal == main.historyWindow();
            if (modal)
                modal->close();
        });
        QTest::mouseClick(bar->detailsButton(), Qt::LeftButton);
        QVERIFY(historyShown);

        // The menu offers the history under "Dosya".
        QStringList fileMenu;
        for (QAction *action : main.menuBar()->actions().first()->menu()->actions())
            fileMenu << action->text();
        QVERIFY2(fileMenu.contains(u"Bildirim Geçmişi"_s), qPrintable(fileMenu.join(u", "_s)));

        r.addLedgerRow(facility, QDate::currentDate().addDays(-1), true, 0);
        bar->refresh();
        QVERIFY(!bar->isVisible());
    }

    // The history lists the ledger newest first; "Dosyayı doğrula" checks the file of the row
    // the operator is on: the newest intact, and after an edit of it, changed.
    void historyVerifiesTheChosenRowsFile()
    {
        Register r;
        const qint64 facility = r.addFacility(u"Güneş Pansiyon"_s);
        const QByteArray document = "<Konaklama TesisKodu=\"5\"/>";
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(document, QCryptographicHash::Md5).toHex().toUpper());
        const QString path = r.dir.filePath(u"20261210_010000T5P20261210_010001.xml"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(notificationBytes(document));
        }
        r.addLedgerRow(facility, QDate::currentDate().addDays(-2), false, 0);
        r.addLedgerRow(facility, QDate::currentDate().addDays(-1), true, 0, path, hash);

        NotificationHistoryWindow window(&r.db());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Query &history = *window.history();
        QCOMPARE(history.fieldByName(u"DOSYA"_s).asString(), path); // the newest row is current
        QCOMPARE(history.fieldByName(u"YAZILDI"_s).asString(), u"Evet"_s);
        QCOMPARE(history.fieldByName(u"KAYNAKADI"_s).asString(), u"Zamanlanmış"_s);
        QTest::mouseClick(window.verifyButton(), Qt::LeftButton);
        QCOMPARE(r.boxes.size(), 1);
        QVERIFY2(r.boxes.last().startsWith(u"Dosya yerinde, karma satırı içerikle uyuşuyor."_s), qPrintable(r.boxes.last()));

        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(file.size() - 3);
            file.write("X");
        }
        QTest::mouseClick(window.verifyButton(), Qt::LeftButton);
        QVERIFY2(r.boxes.last().startsWith(u"Dosya yerinde, ancak içeriği değişmiş"_s), qPrintable(r.boxes.last()));

        // The older row, reached with the keys, had no file.
        window.grid()->setFocus();
        QTest::keyClick(window.grid(), Qt::Key_Down);
        QCOMPARE(history.fieldByName(u"YAZILDI"_s).asString(), u"Hayır"_s);
        QTest::mouseClick(window.verifyButton(), Qt::LeftButton);
        QCOMPARE(r.boxes.last(), u"Bu bildirimde dosya yazılmamıştı."_s);

        // The filter bar narrows the ledger: only the runs that wrote a file of that name.
        const int column = window.grid()->model()->columnOfField(u"DOSYA"_s);
        window.grid()->setFilterText(column, u"T5P"_s);
        history.fetchAll();
        QVERIFY2(history.loadedCount() == 1, qPrintable(history.expandedSql()));
    }
};

QTEST_MAIN(TestDeliveryWindows)
#include "tst_deliverywindows.moc"
