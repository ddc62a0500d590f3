/*
 * Adds three settings editors to a grid and hands them back for the caller to bind: a check box
 * across both columns, then two rows that each hold a caption, a narrow digits-only line edit and
 * a greyed note. addTo fills `row`, `row + 1` and `row + 2`, and numberLine builds each of the two
 * number rows.
 */
#include "instant/InstantSettingsFields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit *numberLine(QGridLayout &grid, int row, QWidget *area, const char *caption, const char *name, int top,
                      const QString &note)
{
    auto *label = new QLabel(QString::fromUtf8(caption), area);
    auto *edit = new QLineEdit(area);
    edit->setObjectName(QLatin1String(name));
    // Accepts whole numbers from 0 to `top` only. The validator is parented to the edit, so it
    // goes when the edit does.
    edit->setValidator(new QIntValidator(0, top, edit));
    // The length limit is the digit count of `top`: 3600 and 1440 both allow 4 characters.
    edit->setMaxLength(QString::number(top).size());
    edit->setFixedWidth(60);
    // The caption's mnemonic moves the focus into the edit.
    label->setBuddy(edit);
    auto *hint = new QLabel(note, area);
    // Disabled only so that it is drawn greyed as a hint.
    hint->setEnabled(false);
    auto *line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(edit);
    // Stretch 1 lets the note take whatever width the caption and the fixed-width edit leave.
    line->addWidget(hint, 1);
    grid.addLayout(line, row, 0, 1, 2);
    return edit;
}

} // namespace

// Uses three grid rows from `row` on, so the caller must keep them free.
InstantSettingsFields::Editors InstantSettingsFields::addTo(QGridLayout &grid, int row, QWidget *area)
{
    Editors editors;
    editors.enabled = new QCheckBox(QString::fromUtf8(kSwitchCaption), area);
    editors.enabled->setObjectName(QStringLiteral("dbchkOTOBILDIR"));
    editors.enabled->setToolTip(QStringLiteral("Bir kayıt bugünkü bildirim dosyasını değiştirdiğinde tesisin dosyası "
                                               "bekleme süresinden sonra kendiliğinden yazılır."));
    grid.addWidget(editors.enabled, row, 0, 1, 2);
    editors.delaySeconds = numberLine(grid, row + 1, area, kDelayCaption, "dbedtOTOBILDIRGECIKME", 3600,
                                      QStringLiteral("Arka arkaya girilen bir aile tek dosyada gider."));
    editors.alarmMinutes = numberLine(grid, row + 2, area, kAlarmCaption, "dbedtBILDIRIMALARMDAKIKA", 1440,
                                      QStringLiteral("Bu süreyi aşan misafir uyarı çubuğunda adıyla gösterilir."));
    return editors;
}
