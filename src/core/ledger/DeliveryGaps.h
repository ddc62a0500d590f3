#pragma once
#include <QDate>
#include <QList>
#include <QString>

class Database;

// The active facilities whose notification needs the operator: no file written for yesterday
// (once the facility had begun by then), or the last run failed or left a guest out; and the
// files of past days written late since yesterday.
class DeliveryGaps {
public:
    struct Gap {
        qint64 facilityId = 0;
        QString facilityName;
        QString problem; // "dün için dosya yok"
    };
    struct LateFiles {
        qint64 facilityId = 0;
        QString facilityName;
        QList<QDate> days; // the days written late, oldest first
    };

    // Throws the engine's error.
    static QList<Gap> find(Database &db, const QDate &today);
    // The files written late yesterday or today, per facility by name. Throws the engine's error.
    static QList<LateFiles> findLate(Database &db, const QDate &today);
    // The bar's text: "Bildirimi eksik tesisler: Güneş Pansiyon (dün için dosya yok), ...", the
    // first five facilities by name and the others counted ("ve 195 tesis daha").
    static QString describe(const QList<Gap> &gaps);
    // "Geç yazılan bildirim dosyaları: Güneş Pansiyon (10.12.2026, 11.12.2026), ...", counted
    // like the gaps.
    static QString describe(const QList<LateFiles> &late);
};
