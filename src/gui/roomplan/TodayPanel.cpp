/*
 * Builds a bold title and four tool buttons, one per figure. button() finds a button by the enum's
 * numeric value, so the buttons must be created in the enum's order. setFigures writes the Turkish
 * date and the facility name into the title, and the size of each figure's list onto its button. A
 * click emits figureChosen with that button's figure.
 */
#include "roomplan/TodayPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

TodayPanel::TodayPanel(QWidget *parent) : QWidget(parent), m_title(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    // This order must match Figure, because m_buttons is indexed by int(figure).
    for (Figure figure : {Figure::Arrivals, Figure::Departures, Figure::InHouse, Figure::FreeRooms})
        layout->addWidget(addFigure(figure));
    layout->addStretch();
    // Auto-fill with the tinted Window colour paints a pale yellow band behind the whole panel.
    setAutoFillBackground(true);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, QColor(255, 246, 200));
    setPalette(tinted);
}

QToolButton *TodayPanel::addFigure(Figure figure)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    // Lets the buttons take focus by tab and by click, so a figure can be chosen from the
    // keyboard.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The figure is captured by value, so each button always reports its own figure.
    connect(button, &QToolButton::clicked, this, [this, figure] { emit figureChosen(figure); });
    m_buttons.append(button);
    return button;
}

QToolButton *TodayPanel::button(Figure figure) const
{
    return m_buttons.value(int(figure));
}

void TodayPanel::setFigures(const QDate &today, const TodayFigures::Facility &facility)
{
    // A fixed Turkish locale makes the month and weekday names Turkish whatever the system's
    // locale is.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    m_title->setText(QStringLiteral("Bugün, %1 – %2:").arg(turkish.toString(today, QStringLiteral("d MMMM yyyy dddd")),
                                                            facility.name));
    button(Figure::Arrivals)->setText(QStringLiteral("Gelen: %1").arg(facility.arrivals.size()));
    button(Figure::Departures)->setText(QStringLiteral("Ayrılacak: %1").arg(facility.departures.size()));
    button(Figure::InHouse)->setText(QStringLiteral("Konaklayan: %1").arg(facility.inHouse.size()));
    // Free rooms against all rooms: 3 free of 12 shows "Bu gece boş oda: 3 / 12".
    button(Figure::FreeRooms)->setText(QStringLiteral("Bu gece boş oda: %1 / %2").arg(facility.freeTonight.size()).arg(facility.rooms));
    // The tool tips never change, but they are set again on every call along with the texts.
    button(Figure::Arrivals)->setToolTip(QStringLiteral("Geliş tarihi bugün olan konaklamalar"));
    button(Figure::Departures)->setToolTip(QStringLiteral("Ayrılış tarihi bugün olan konaklamalar"));
    button(Figure::InHouse)->setToolTip(QStringLiteral("Bugün tesiste bulunan misafirler"));
    button(Figure::FreeRooms)->setToolTip(QStringLiteral("Bu gece kimsenin kalmadığı odalar"));
}
