#pragma once
#include <QDate>
#include <QString>

class Database;

// The data of "Bildirim Denetim Raporu" for one facility and period, put into the connection's
// temporary table DENETIMRAPORU (one row per line, in SIRA order) for the grid and its print:
// - every stay arriving in the period: room, guest, arrival as typed, when it was saved, when a
//   file first carried it, the delay in minutes, and whether it was late or never notified;
// - every run of the period that wrote no file for the facility, and why;
// - the stretches in which the program was not running (no notifying after saves then).
class AuditReport {
public:
    static constexpr const char *kTable = "DENETIMRAPORU";
    static constexpr const char *kStayPart = "Konaklama";
    static constexpr const char *kFailedRunPart = "Başarısız çalışma";
    static constexpr const char *kNotRunningPart = "Program kapalı";

    struct Summary {
        int stays = 0;
        int notified = 0;
        int late = 0;
        int neverNotified = 0;
        int failedRuns = 0;
        int notRunningStretches = 0;
        qint64 notRunningMinutes = 0;
        // One line for the window and the print's title.
        QString text() const;
    };

    // Fills the table afresh. Throws the engine's error.
    static Summary fill(Database &db, qint64 facilityId, const QDate &from, const QDate &to);
    // The rows of the table in their order, for the register's engine.
    static QString rowsSql(const Database &db);
};
