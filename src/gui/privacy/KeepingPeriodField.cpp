/*
 * Builds the keeping period line: a caption spanning two grid columns, and under it an edit for
 * one or two digits from 1 to 99 beside a greyed note that takes the spare width.
 */
#include "privacy/KeepingPeriodField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

QLineEdit *KeepingPeriodField::addTo(QGridLayout &grid, int row, QWidget *area)
{
    auto *label = new QLabel(QString::fromUtf8(kCaption), area);
    auto *edit = new QLineEdit(area);
    edit->setObjectName(QStringLiteral("dbedtSAKLAMASURESI"));
    // The validator lets an empty text stand as intermediate input, so the edit can be left empty.
    edit->setValidator(new QIntValidator(1, 99, edit));
    edit->setMaxLength(2);
    edit->setFixedWidth(60);
    edit->setToolTip(QStringLiteral("Ayrılıştan bu kadar yıl sonra konaklamanın kişisel verileri silinmek üzere sorulur."));
    label->setBuddy(edit);
    auto *note = new QLabel(QStringLiteral("Boş bırakılırsa kişisel veriler süresiz saklanır."), area);
    // Disabled only so the note is drawn greyed.
    note->setEnabled(false);
    auto *line = new QHBoxLayout;
    line->addWidget(edit);
    line->addWidget(note, 1);
    grid.addWidget(label, row, 0, 1, 2);
    grid.addLayout(line, row + 1, 0, 1, 2);
    return edit;
}
