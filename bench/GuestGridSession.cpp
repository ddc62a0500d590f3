/*
 * Drives the guest list window through a scripted session and times each step, then times
 * comparable statements in the sqlite3 shell on the same register. run enters the register's
 * folder, runs the grid steps, then the shell statements. Each grid step times its work together
 * with a repaint, because the rows on the screen are read when painted. Each step prints wall
 * time, processor time, this process's peak resident memory, the rows loaded so far and the
 * current row.
 */
#include "GuestGridSession.h"

#include "PeakMemory.h"
#include "SqliteShell.h"
#include "WorkClock.h"

#include "controls/FilterGrid.h"
#include "datamodule/Tdm1.h"
#include "db/Query.h"
#include "db/QueryTableModel.h"
#include "forms/TFrameMisafirler.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>

#include <cstdio>

namespace {

// Lets the grid paint what it shows, which is when the rows on the screen are read.
void showScreen(FilterGrid *grid)
{
    // Processing events on both sides of the forced repaint lets queued updates apply before
    // painting and settle after it, so their cost falls inside the measured step.
    QApplication::processEvents();
    grid->viewport()->repaint();
    QApplication::processEvents();
}

template<typename Work>
void step(const char *what, FilterGrid *grid, Work work)
{
    // The clock spans both the work and the repaint, so a step's time includes reading the rows
    // the screen shows.
    const WorkClock clock;
    work();
    showScreen(grid);
    const Measurement taken = clock.stop();
    Query *query = grid->query();
    std::printf("%-38s %7.3f s  cpu %6.3f s  peak %6lld MB  rows known %7d  current %7d\n", what, taken.seconds,
                taken.cpuSeconds, PeakMemory::residentKb() / 1024, query->loadedCount(), query->row());
    std::fflush(stdout);
}

} // namespace

void GuestGridSession::run() const
{
    if (!QDir::setCurrent(m_folder))
        throw std::runtime_error("cannot enter the register's folder");
    std::printf("Guest list on %s/qrt.db\n", qPrintable(m_folder));
    runGrid();
    compareWithShell(); // the program holds the register exclusively while it is open
}

void GuestGridSession::runGrid() const
{
    // The module and the window are locals, so both are destroyed when runGrid returns, before
    // compareWithShell starts.
    Tdm1 dm;
    TFrameMisafirler frame(&dm);
    frame.resize(1280, 800);
    frame.show();
    QApplication::processEvents();
    std::printf("%-38s %7s    %6s      peak %6lld MB\n", "register open, window shown", "", "",
                PeakMemory::residentKb() / 1024);
    FilterGrid *grid = frame.smdbgrd_misafir();
    step("show (Konaklayanlar)", grid, [&] { frame.doshow(); });
    step("\"Tümü\" first screen", grid, [&] { frame.tumuButton()->click(); });
    // Header clicks aim 5 pixels inside this column's section and 4 pixels above the header's
    // bottom edge.
    const int surname = grid->model()->columnOfField(QStringLiteral("SOYADI"));
    QHeaderView *titles = grid->horizontalHeader();
    step("title click on SOYADI", grid, [&] {
        // Scrolling to row 0 of the SOYADI column brings its section into view, so the click
        // position computed from sectionViewportPosition lands on the header.
        grid->scrollTo(grid->model()->index(0, surname));
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(surname) + 5, titles->height() - 4));
    });
    step("Ctrl+End (last stay)", grid, [&] { QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); });
    step("Ctrl+Home", grid, [&] { QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); });
    step("a stay far down edited and saved", grid, [&] {
        Query *query = grid->query();
        // Moves to the middle of what is loaded, not of the whole result: with 40,000 rows loaded
        // it edits row 20,000.
        query->moveTo(query->loadedCount() / 2);
        query->edit();
        query->fieldByName(QStringLiteral("NOTLAR")).setValue(QStringLiteral("not"));
        query->post();
    });
    step("title click again (descending)", grid, [&] {
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(surname) + 5, titles->height() - 4));
    });
    frame.dohide();
}

void GuestGridSession::compareWithShell() const
{
    const QString from = QStringLiteral(
        "FROM MISAFIR LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV LEFT JOIN TESISLER ON "
        "TESISLER.IDTESISLER=ODAEV._IDTESISLER WHERE (1) AND (1) GROUP BY IDMISAFIR HAVING (1) ");
    // The list's own order puts stays with no room last, then the highest key first; the WHERE (1)
    // AND (1) and HAVING (1) stand for the list with no filter.
    const QString listOrder = QStringLiteral("ORDER BY (CASE WHEN _IDODAEV IS NULL THEN 1 ELSE 0 END),IDMISAFIR DESC");
    const struct {
        const char *what;
        QString sql;
    } works[] = {
        {"shell: list statement, first 50", QStringLiteral("SELECT * %1%2 LIMIT 50").arg(from, listOrder)},
        {"shell: by key, first 50", QStringLiteral("SELECT * %1ORDER BY IDMISAFIR DESC LIMIT 50").arg(from)},
        {"shell: every row of the list", QStringLiteral("SELECT * %1%2").arg(from, listOrder)},
        {"shell: SOYADI sorted, first 50",
         QStringLiteral("SELECT * %1ORDER BY SOYADI COLLATE NOCASE,IDMISAFIR DESC LIMIT 50").arg(from)},
        {"shell: SOYADI sorted keys, all",
         QStringLiteral("SELECT MISAFIR.IDMISAFIR %1ORDER BY SOYADI COLLATE NOCASE,IDMISAFIR DESC").arg(from)},
    };
    const SqliteShell shell;
    for (const auto &work : works) {
        // Peak memory here comes from the shell's measurement, while the grid steps above report
        // this process's resident size.
        const Measurement taken = shell.run(m_folder, SqliteShell::connectionSettings() + work.sql + QStringLiteral(";\n"));
        std::printf("%-38s %7.3f s  cpu %6.3f s  peak %6lld MB\n", work.what, taken.seconds, taken.cpuSeconds,
                    taken.peakKb / 1024);
    }
}
