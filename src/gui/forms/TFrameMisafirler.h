#pragma once
#include "data/ListStatements.h"
#include "db/Query.h"
#include "windowbase/TFrameBase.h"
#include "fieldsets/Tmyfieldset.h"

#include <QDate>
#include <QPointer>

#include <functional>

class FilterGrid;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TFormMisafirCikis;
class TFormMisafirEdit;
class Tdm1;

// The guest list on the main window's first tab: the guests staying today or all stays, narrowed
// by the filter bar; from here a stay is opened, a new one started, guests checked out and the
// list printed. Every save of its query passes the guest validation.
class TFrameMisafirler : public TFrameBase {
    Q_OBJECT
public:
    // The embedded register's text; the frame runs its register's (ListStatements::presentToday).
    static constexpr const char *kKonaklayanlar = ListStatements::kPresentToday;
    // The list's statement as written; the frame runs the form the register allows (ListStatements).
    static constexpr const char *kGuestSql = ListStatements::kGuestList;

    explicit TFrameMisafirler(Tdm1 *dataModule, QWidget *parent = nullptr);

    // The entry and check-out windows are created after the main window; they come in here.
    void setWindows(TFormMisafirEdit *entry, TFormMisafirCikis *checkOut);

    void doshow() override;
    void dohide() override;
    bool resolvePendingEdit() override;
    void onfiltre();
    void misafireditac();
    void yenigiris();
    // From the room plan: the entry window on the stay with this key, or on a new stay with its
    // room and arrival day set. The list reads only that stay (or the stays saved meanwhile), so
    // the record is found by its key whatever the list showed; its own choice comes back after.
    // Every save passes the list's save check.
    void konaklamaac(qint64 stayKey);
    void yenigiris(qint64 roomId, const QDate &arrival);
    void yenicikis();
    void gridyazdir();

    Query *fdqry_misafirler() { return &m_misafirler; }
    FilterGrid *smdbgrd_misafir() const { return m_grid; }
    QRadioButton *konaklayanlarButton() const { return m_konaklayanlar; }
    QRadioButton *tumuButton() const { return m_tumu; }
    QPushButton *Button1() const { return m_print; }
    const Tmyfieldset &MainFieldset() const { return m_mainFieldset; }
    bool DoneFirst() const { return m_doneFirst; }

private:
    void fdqry_misafirlerBeforePost(Query &query);
    void fdqry_misafirlerAfterPost(Query &query);
    void smdbgrd_misafirFilterChanged();
    void chooseKonaklayanlar();
    void openEntryOnlyOn(const QString &staticFilter, const std::function<void()> &prepare);

    Tdm1 *m_dm;
    Query m_misafirler;
    QGroupBox *m_goster = nullptr;
    QButtonGroup *m_gosterGroup = nullptr;
    QRadioButton *m_konaklayanlar = nullptr;
    QRadioButton *m_tumu = nullptr;
    FilterGrid *m_grid = nullptr;
    QPushButton *m_print = nullptr;
    QPointer<TFormMisafirEdit> m_entry;
    QPointer<TFormMisafirCikis> m_checkOut;
    Tmyfieldset m_mainFieldset;
    bool m_doneFirst = false;
};
