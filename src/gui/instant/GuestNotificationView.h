#pragma once
#include "db/Query.h"
#include "fieldsets/Tmyfieldset.h"

#include <QDateTime>
#include <QWidget>

class Database;
class FilterGrid;
class QCheckBox;

// "Bildirim Geçmişi"'s page per guest: every stay, newest first, with its facility, room, name,
// arrival as typed, when it was saved, when a file first carried it (and the ledger row), the
// delay in minutes, and for a departure when it was saved and first left out of a file. A
// switch keeps only the late ones: notified later than the alarm threshold, or owed a file for
// longer than that and still in none.
class GuestNotificationView : public QWidget {
    Q_OBJECT
public:
    explicit GuestNotificationView(Database *db, QWidget *parent = nullptr);

    Query *stays() { return &m_stays; }
    FilterGrid *grid() const { return m_grid; }
    QCheckBox *lateOnly() const { return m_lateOnly; }
    const Tmyfieldset &fieldSet() const { return m_fieldSet; }

    // The statement of the page; the late filter is the macro "gec".
    static QString sql();
    // The late filter's condition for a threshold at a moment.
    static QString lateCondition(int thresholdMinutes, const QDateTime &now);

public slots:
    // Reads the stays again (the filter bar's conditions and the switch stay).
    void reload();
    void release();

private:
    void prepareOnce();
    void applyLateFilter();

    Database *m_db;
    Query m_stays;
    Tmyfieldset m_fieldSet;
    bool m_prepared = false;
    QCheckBox *m_lateOnly;
    FilterGrid *m_grid;
};
