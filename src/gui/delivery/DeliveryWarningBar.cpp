/*
 * Builds the warning strip from a warning icon, a plain-text message and two buttons whose clicks
 * are passed on as the bar's own signals. refresh collects lines in a fixed order: the writing
 * desk's standing note, the ledger's last failure, the gaps and late files for today, the notices
 * about late guests and failing files, and the catch-up failure. The bar is shown only when this
 * text is not empty. refresh runs when the ledger records or fails, every ten minutes from the
 * timer, and after setCatchUpFailure.
 */
#include "delivery/DeliveryWarningBar.h"

#include "db/AppError.h"
#include "db/Database.h"
#include "ledger/DeliveryGaps.h"
#include "ledger/NotificationLedger.h"
#include "instant/InstantNotice.h"
#include "server/NotificationWriterDesk.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTimer>

namespace {
// Often enough that the bar notices the new day soon after midnight.
constexpr int kRecheckMs = 10 * 60 * 1000;
} // namespace

DeliveryWarningBar::DeliveryWarningBar(Database *db, QWidget *parent)
    : QFrame(parent),
      m_db(db),
      m_message(new QLabel(this)),
      m_export(new QPushButton(QStringLiteral("XML Kaydet"), this)),
      m_details(new QPushButton(QStringLiteral("Ayrıntılar"), this)),
      m_dayWatch(new QTimer(this))
{
    setObjectName(QStringLiteral("pnl_bildirimuyari"));
    // Its own colours, so the program's theme cannot make the warning blend in.
    setStyleSheet(QStringLiteral("#pnl_bildirimuyari { background: #fff3cd; border: 1px solid #e0a800; }"
                                 "#pnl_bildirimuyari QLabel { color: #5c3c00; background: transparent; }"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    m_message->setObjectName(QStringLiteral("lbl_bildirimuyari"));
    m_message->setWordWrap(true);
    // Plain text, so error messages and file names are never read as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_export->setObjectName(QStringLiteral("btn_uyarixmlkaydet"));
    m_details->setObjectName(QStringLiteral("btn_uyariayrinti"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(icon);
    // The stretch gives the message all the spare width; the buttons keep their natural size.
    layout->addWidget(m_message, 1);
    layout->addWidget(m_export);
    layout->addWidget(m_details);

    connect(m_export, &QPushButton::clicked, this, &DeliveryWarningBar::exportRequested);
    connect(m_details, &QPushButton::clicked, this, &DeliveryWarningBar::detailsRequested);
    connect(&NotificationLedger::instance(), &NotificationLedger::recorded, this, &DeliveryWarningBar::refresh);
    connect(&NotificationLedger::instance(), &NotificationLedger::failed, this, &DeliveryWarningBar::refresh);
    connect(m_dayWatch, &QTimer::timeout, this, &DeliveryWarningBar::refresh);
    m_dayWatch->start(kRecheckMs);
    // The bar stays hidden until the first refresh; the constructor does not call it.
    hide();
}

void DeliveryWarningBar::refresh()
{
    // With no database, or a closed one, the bar hides and returns before reading anything.
    if (!m_db || !m_db->isOpen()) {
        hide();
        return;
    }
    QStringList lines;
    // A desk that writes no file says so first: the gaps below are the writing desk's to close.
    if (const QString note = NotificationWriterDesk::standingNote(); !note.isEmpty())
        lines << note;
    if (const QString failure = NotificationLedger::instance().lastFailure(); !failure.isEmpty())
        lines << failure;
    // Both ledger queries share this try, so a failure in finding gaps also skips the late files,
    // and one error line stands for both.
    try {
        const QDate today = QDate::currentDate();
        const QList<DeliveryGaps::Gap> gaps = DeliveryGaps::find(*m_db, today);
        if (!gaps.isEmpty())
            lines << DeliveryGaps::describe(gaps);
        const QList<DeliveryGaps::LateFiles> late = DeliveryGaps::findLate(*m_db, today);
        if (!late.isEmpty())
            lines << DeliveryGaps::describe(late);
    } catch (const AppError &error) {
        lines << QStringLiteral("Bildirim durumu okunamadı: %1").arg(error.message());
    }
    // Late guests and files failing after saves, below what the ledger says.
    try {
        const QString instant = InstantNotice::text(*m_db, QDateTime::currentDateTime());
        if (!instant.isEmpty())
            lines << instant;
    } catch (const AppError &error) {
        lines << QStringLiteral("Bekleyen bildirimler okunamadı: %1").arg(error.message());
    }
    if (!m_catchUpFailure.isEmpty())
        lines << QStringLiteral("Kaçırılan günlerin dosyaları yazılamadı: %1").arg(m_catchUpFailure);
    const QString text = lines.join(QLatin1Char('\n'));
    m_message->setText(text);
    // No lines give an empty text and hide the bar; a single line is enough to show it.
    setVisible(!text.isEmpty());
}

void DeliveryWarningBar::setCatchUpFailure(const QString &failure)
{
    m_catchUpFailure = failure;
    // Refreshes at once, so the failure appears, or disappears when it is empty, without waiting
    // for the timer.
    refresh();
}
