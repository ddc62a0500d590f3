/*
 * Adds the automatic notification editors to a grid layout from a given row: the switch on that
 * row, and the delay-seconds and alarm-minutes edits on the two rows below, each spanning both
 * columns. The three editors are handed back; their values are neither read nor written here.
 */
#include "instant/InstantSettingsFields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include <algorithm>

namespace {

// A caption and a number edit on one line; returns both, so that the captions can be made as wide
// as each other.
std::pair<QLabel *, QLineEdit *> numberLine(QGridLayout &grid, int row, QWidget *area, const char *caption,
                                            const char *name, int top, const QString &hint)
{
    auto *label = new QLabel(QString::fromUtf8(caption), area);
    auto *edit = new QLineEdit(area);
    edit->setObjectName(QLatin1String(name));
    // Accepts whole numbers from 0 to top, with at most as many characters as top has digits: 3600
    // allows four.
    edit->setValidator(new QIntValidator(0, top, edit));
    edit->setMaxLength(QString::number(top).size());
    edit->setFixedWidth(60);
    edit->setToolTip(hint);
    label->setBuddy(edit);
    auto *line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(edit);
    // The stretch keeps the edit next to its caption instead of spreading it across the row.
    line->addStretch(1);
    grid.addLayout(line, row, 0, 1, 2);
    return {label, edit};
}

} // namespace

InstantSettingsFields::Editors InstantSettingsFields::addTo(QGridLayout &grid, int row, QWidget *area)
{
    Editors editors;
    editors.enabled = new QCheckBox(QString::fromUtf8(kSwitchCaption), area);
    editors.enabled->setObjectName(QStringLiteral("dbchkOTOBILDIR"));
    editors.enabled->setToolTip(QStringLiteral("Bir kayıt bugünkü bildirim dosyasını değiştirdiğinde tesisin dosyası "
                                               "bekleme süresinden sonra kendiliğinden yazılır."));
    grid.addWidget(editors.enabled, row, 0, 1, 2);
    // The delay may go up to 3600 seconds, an hour, and the alarm up to 1440 minutes, a day.
    const auto [delayLabel, delayEdit] = numberLine(grid, row + 1, area, kDelayCaption, "dbedtOTOBILDIRGECIKME", 3600,
                                      QStringLiteral("Son kayıttan bu kadar sonra yazılır; arka arkaya girilen bir aile "
                                                     "tek dosyada gider."));
    const auto [alarmLabel, alarmEdit] = numberLine(grid, row + 2, area, kAlarmCaption, "dbedtBILDIRIMALARMDAKIKA", 1440,
                                      QStringLiteral("Bu süreden uzun zamandır hiçbir dosyada olmayan misafir uyarı "
                                                     "çubuğunda adıyla gösterilir."));
    editors.delaySeconds = delayEdit;
    editors.alarmMinutes = alarmEdit;
    // The two edits line up under each other.
    const int width = std::max(delayLabel->sizeHint().width(), alarmLabel->sizeHint().width());
    delayLabel->setMinimumWidth(width);
    alarmLabel->setMinimumWidth(width);
    return editors;
}
