/*
 * Provides the status area that the move and fetch windows share: a step label with a progress bar
 * counted in thousandths, a coloured outcome text, and one table. The table shows either unfit
 * values or per-table figures. clear hides or empties every part and runs from the constructor, so
 * a new panel shows nothing. showProgress and showOutcome switch between the running look and the
 * finished look. Each table method rebuilds the columns from scratch and shows the table only when
 * its list has rows.
 */
#include "server/ServerJobPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The bar counts in thousandths: a million-stay register's row visits do not fit its int range.
constexpr int kBarSteps = 1000;

// Builds a read-only cell: the flags leave out editing, so the text can be selected but not
// changed.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

ServerJobPanel::ServerJobPanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_step = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kBarSteps);
    m_outcome = new QLabel(this);
    m_outcome->setWordWrap(true);
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_outcome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_table = new QTableWidget(this);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_step);
    layout->addWidget(m_bar);
    layout->addWidget(m_outcome);
    // The stretch of 100 gives a visible table nearly all the spare height, against the stretch of
    // 1 added below it.
    layout->addWidget(m_table, 100);
    // Takes the room while the table is hidden, so that the texts stay at the top together.
    layout->addStretch(1);
    clear();
}

void ServerJobPanel::clear()
{
    m_step->clear();
    m_bar->setValue(0);
    // The bar stays hidden until the first progress report.
    m_bar->setVisible(false);
    m_outcome->clear();
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
    m_table->setVisible(false);
}

void ServerJobPanel::showProgress(const QString &step, qint64 done, qint64 total)
{
    m_step->setText(step);
    m_bar->setVisible(true);
    // The step count is computed in 64-bit arithmetic before it is narrowed to int, with done
    // clamped to total; a total of zero or less shows an empty bar. For example, 1,500 of 3,000
    // gives 500, 3 of 2,000,000 gives 0, and 5 of 4 gives 1000.
    m_bar->setValue(total > 0 ? int(std::min(done, total) * kBarSteps / total) : 0);
}

void ServerJobPanel::showOutcome(const QString &text, bool good)
{
    m_step->clear();
    // An outcome hides the bar and clears the step text, so it never stands beside an old progress
    // line.
    m_bar->setVisible(false);
    m_outcome->setStyleSheet(good ? QStringLiteral("color: #1b5e20;") : QStringLiteral("color: #b71c1c;"));
    m_outcome->setText(text);
}

void ServerJobPanel::showUnfitValues(const QList<ServerRegisterMove::UnfitValue> &unfit)
{
    // The columns are rebuilt from nothing, because the same table may last have shown the three
    // columns of figures.
    m_table->clear();
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Tablo"), QStringLiteral("Anahtar"), QStringLiteral("Sütun"), QStringLiteral("Neden")});
    m_table->setRowCount(int(unfit.size()));
    for (int row = 0; row < unfit.size(); ++row) {
        const ServerRegisterMove::UnfitValue &value = unfit.at(row);
        m_table->setItem(row, 0, cell(value.table));
        m_table->setItem(row, 1, cell(QString::number(value.key), Qt::AlignRight | Qt::AlignVCenter));
        m_table->setItem(row, 2, cell(value.column));
        m_table->setItem(row, 3, cell(value.reason));
    }
    m_table->resizeColumnsToContents();
    // An empty list leaves the table hidden, so the outcome text stands alone at the top.
    m_table->setVisible(!unfit.isEmpty());
}

void ServerJobPanel::showFigures(const QList<ServerRegisterMove::TableFigures> &figures)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    m_table->clear();
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Tablo"), QStringLiteral("Kayıt"), QStringLiteral("Sağlama (MD5)")});
    m_table->setRowCount(int(figures.size()));
    for (int row = 0; row < figures.size(); ++row) {
        const ServerRegisterMove::TableFigures &table = figures.at(row);
        m_table->setItem(row, 0, cell(table.table));
        m_table->setItem(row, 1, cell(turkish.toString(table.rows), Qt::AlignRight | Qt::AlignVCenter));
        // The checksum bytes are shown as Latin-1 text, as they come.
        m_table->setItem(row, 2, cell(QString::fromLatin1(table.checksum)));
    }
    m_table->resizeColumnsToContents();
    m_table->setVisible(!figures.isEmpty());
}
