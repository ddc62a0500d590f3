// A message too long for the screen (the export's summary of forty facilities) scrolls inside a
// box that fits the screen, with the buttons of the standard box.
#include "messages/MessageBoxes.h"
#include "messages/ScrollingMessageDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The summary of an export over forty facilities, two lines each.
QString fortyFacilitiesSummary()
{
    // The summary starts with a header line and then an empty string, which becomes a blank line.
    // Forty facilities at two lines each add 80 lines, 82 in all, which is meant to be taller than
    // any screen.
    QStringList lines{"Bildirim eksik kaldı: bazı tesislerin dosyası yazılmadı ya da misafirleri eksik.", QString()};
    for (int facility = 1; facility <= 40; ++facility) {
        lines << QString("Otel Güneş %1: 2026-12-10_%1.xml, 12 misafir.").arg(facility);
        lines << QString("    Misafir %1 (Oda %2): doğum tarihi yok, dosyaya yazılmadı.").arg(facility).arg(100 + facility);
    }
    return lines.join('\n');
}

// Acts on the box as soon as it is shown.
void whenShown(const std::function<void(QWidget *)> &act)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop of the
    // box being shown. The box is found after the call that shows it has begun to wait.
    QTimer::singleShot(0, [act] {
        QWidget *box = QApplication::activeModalWidget();
        // If no modal widget is active yet, the action is scheduled again. This repeats until a
        // box appears, so the action runs exactly once, on the box.
        if (!box) {
            whenShown(act);
            return;
        }
        act(box);
    });
}

} // namespace

class TestScrollingMessage : public QObject {
    Q_OBJECT
private slots:
    void onlyTextsTallerThanTheScreenScroll()
    {
        // Each check passes a null parent. A three-line text fits and gets no scrolling, while the
        // 82-line summary does.
        QVERIFY(!ScrollingMessageDialog::needsScrolling("İşlem Tamamlandı.\n\nÜç dosya yazıldı.", nullptr));
        QVERIFY(ScrollingMessageDialog::needsScrolling(fortyFacilitiesSummary(), nullptr));
    }

    // The whole box, buttons included, stays on the screen; the text is all there to scroll to.
    void longSummaryFitsTheScreen()
    {
        bool shown = false;
        bool scrolls = false;
        int boxHeight = 0;
        bool buttonInside = false;
        QString text;
        // Everything is captured by reference because the lambda runs inside showWarning's modal
        // loop, before that call returns. The locals are read only after it returns.
        whenShown([&](QWidget *box) {
            shown = true;
            scrolls = qobject_cast<ScrollingMessageDialog *>(box) != nullptr;
            boxHeight = box->frameGeometry().height();
            auto *ok = box->findChild<QPushButton *>();
            // The button's rectangle is mapped into the box's coordinates. It must lie wholly
            // inside the box's own rectangle, so a button pushed below the visible area fails.
            buttonInside = ok && box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()));
            // The label named "messageText" must hold the whole summary, so scrolling cuts nothing
            // from it.
            text = box->findChild<QLabel *>("messageText")->text();
            // Return closes the box, which lets showWarning return so the checks below can run.
            QTest::keyClick(box, Qt::Key_Return);
        });
        MessageBoxes::showWarning(nullptr, fortyFacilitiesSummary());
        QVERIFY(shown);
        QVERIFY(scrolls);
        QVERIFY(QApplication::primaryScreen());
        QVERIFY2(boxHeight <= QApplication::primaryScreen()->availableGeometry().height(),
                 qPrintable(QString::number(boxHeight)));
        QVERIFY(buttonInside);
        QCOMPARE(text, fortyFacilitiesSummary());
    }

    void answersLikeTheStandardBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // Both Enter and Escape must give Cancel, which is the request's default button.
        QTest::newRow("Enter: the default button") << int(Qt::Key_Return) << int(QMessageBox::Cancel);
        QTest::newRow("Escape: the default button") << int(Qt::Key_Escape) << int(QMessageBox::Cancel);
        QTest::newRow("the named button") << 0 << int(QMessageBox::Yes);
    }

    void answersLikeTheStandardBox()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        // The request is built from kind, parent, title, text, the buttons offered and the default
        // button.
        MessageBoxes::Request request{MessageBoxes::Kind::Warning, nullptr, "Selvane", fortyFacilitiesSummary(),
                                      QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel};
        // The caption replaces the text of the Yes button, and the test finds and clicks that
        // button by this caption.
        request.captions = {{QMessageBox::Yes, "Devam Et"}};
        QStringList captions;
        whenShown([&](QWidget *box) {
            for (QPushButton *button : box->findChildren<QPushButton *>())
                captions << button->text();
            // A key of 0 means no key is pressed, and the button captioned "Devam Et" is clicked
            // instead.
            if (key != 0) {
                QTest::keyClick(box, Qt::Key(key));
                return;
            }
            for (QPushButton *button : box->findChildren<QPushButton *>()) {
                if (button->text() == "Devam Et")
                    button->click();
            }
        });
        QCOMPARE(int(MessageBoxes::ask(request)), expected);
        QVERIFY2(captions.contains("Devam Et"), qPrintable(captions.join(',')));
        // Exactly two buttons are shown, one for each standard button in the request. The
        // scrolling box adds no buttons of its own.
        QCOMPARE(captions.size(), 2);
    }
};

QTEST_MAIN(TestScrollingMessage)
#include "tst_scrollingmessage.moc"
