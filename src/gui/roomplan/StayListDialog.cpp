/*
 * Fills a read-only table from the given lines, one row per line. Each column shows the line's
 * text at that index, or an empty string where the line has fewer texts. Activating a row stores
 * that line's key and accepts the dialog. Close rejects it with chosenKey left at 0.
 */
#include "roomplan/StayListDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

StayListDialog::StayListDialog(const QString &title, const QStringList &headers, const QList<Line> &lines, QWidget *parent)
    : QDialog(parent), m_table(new QTableWidget(int(lines.size()), int(headers.size()), this)), m_lines(lines)
{
    setWindowTitle(title);
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < lines.size(); ++row) {
        for (int column = 0; column < headers.size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(lines.at(row).texts.value(column)));
    }
    m_table->resizeColumnsToContents();
    // Makes the first line current, so Enter chooses it without a click first.
    if (!lines.isEmpty())
        m_table->setCurrentCell(0, 0);
    // The activated row indexes m_lines directly, because the rows were created in the lines'
    // order.
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) { choose(index.row()); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Kapat"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(560, 360);
}

void StayListDialog::choose(int row)
{
    // Rejects rows outside the lines, such as the -1 of an invalid index.
    if (row < 0 || row >= m_lines.size())
        return;
    m_chosen = m_lines.at(row).key;
    accept();
}
