#pragma once
#include "controls/IconList.h"
#include "registermodule/RegisterModule.h"
#include "printing/GridPrinter.h"

#include <memory>

// The data module: the register of the process (its connection, lookups, table links and field
// sets) with what the windows share beside it: the grid print and the pictures. The single
// instance is dm1; while the engine works, the mouse shows the wait cursor.
class Tdm1 : public RegisterModule {
    Q_OBJECT
public:
    explicit Tdm1(QObject *parent = nullptr);
    ~Tdm1() override;

    // Prints the grid's visible columns and rows under the title Caption, in a modal preview.
    void gridyazdir(DbGrid *grid, const QString &Caption) { m_printer.gridyazdir(grid, Caption); }
    GridPrinter &tablePrint() { return m_printer; }
    // The pictures of buttons, actions and header panels, referred to by index.
    IconList *il_db() { return &m_ilDb; }

private:
    IconList m_ilDb;
    GridPrinter m_printer;
};

// The single data module of the process (null before start-up and after it ends).
extern Tdm1 *dm1;
