#pragma once
// A small register whose month figures are worked out by hand (November 2026, 30 nights):
//
//  stay  room (facility)  nationality  arrival     departure   arrivals  nights in November
//  1     101 (A)          TC           30.10.2026  03.11.2026  0         2  (1st, 2nd)
//  2     102 (A)          DEU          29.11.2026  04.12.2026  1         2  (29th, 30th)
//  3     103 (A)          TC           10.11.2026  10.11.2026  1         0  (same day)
//  4     103 (A)          GBR          20.11.2026  —           1         11 (20th–30th)
//  5     101 (A)          TC           05.11.2026  08.11.2026  1         3  checked out, no arrival time
//  6     102 (A)          TC           01.11.2026  04.11.2026  1         3  erased
//  7     201 (B, inactive) DEU         10.11.2026  12.11.2026  —         —  left out
//  8     102 (A)          TC           15.11.2026  17.11.2026  1         2  } one room,
//  9     102 (A)          DEU          15.11.2026  17.11.2026  1         2  } two guests
//
// TC: 4 arrivals, 10 nights; DEU: 2 arrivals, 4 nights; GBR: 1 arrival, 11 nights.
// Occupied room-nights: 101 → 5, 102 → 7, 103 → 11: 23 of 3 rooms × 30 nights.
#include "registermodule/RegisterModule.h"
#include "db/Database.h"
#include "privacy/StayErasure.h"

#include "TestSupport.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace testsupport {

// `Module` is the register module of the process: the core's, or the window side's data module
// for a test of windows.
template <class Module = RegisterModule>
struct SmallRegisterOf {
    ScopedWorkDir dir;
    Module module;
    qint64 stay[10] = {};

    static QDate day(const char *text) { return QDate::fromString(QLatin1String(text), Qt::ISODate); }

    SmallRegisterOf()
    {
        db().execute("INSERT INTO TESISLER (IDTESISLER,TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES "
                     "(1,11,'P','Otel A',1),(2,12,'J','Pansiyon B',0)");
        db().execute("INSERT INTO ODAEV (IDODAEV,_IDTESISLER,ODAEVNO) VALUES (1,1,'101'),(2,1,'102'),(3,1,'103'),(4,2,'201')");
        stay[1] = addStay(1, "TC", "2026-10-30", "2026-11-03");
        stay[2] = addStay(2, "DEU", "2026-11-29", "2026-12-04");
        stay[3] = addStay(3, "TC", "2026-11-10", "2026-11-10");
        stay[4] = addStay(3, "GBR", "2026-11-20", nullptr);
        stay[5] = addStay(1, "TC", "2026-11-05", "2026-11-08", {{"GELISSAAT", QVariant()}});
        stay[6] = addStay(2, "TC", "2026-11-01", "2026-11-04");
        stay[7] = addStay(4, "DEU", "2026-11-10", "2026-11-12");
        stay[8] = addStay(2, "TC", "2026-11-15", "2026-11-17");
        stay[9] = addStay(2, "DEU", "2026-11-15", "2026-11-17");
        StayErasure::erase(db(), {stay[6]}, QChar(StayErasure::kOnRequest), day("2026-12-13"));
    }

    Database &db() { return *module.dbMain(); }

    qint64 addStay(int room, const char *nationality, const char *arrival, const char *departure,
                   const QVariantMap &changes = {})
    {
        const bool citizen = QLatin1String(nationality) == QLatin1String("TC");
        QVariantMap columns{{"_IDODAEV", room},
                            {"KIMLIKTURU", citizen ? "N" : "P"},
                            {"KIMLIKSERINO", "A12B34567"},
                            {"UYRUGU", nationality},
                            {"ADI", "Ayşe"},
                            {"SOYADI", QStringLiteral("Misafir%1").arg(room)},
                            {"BABAADI", "Ali"},
                            {"CINSIYET", "K"},
                            {"MEDENIDURUM", "E"},
                            {"DOGUMYERI", "İzmir"},
                            {"DOGUMTARIHI", "1985-03-15"},
                            {"IKAMETADRESI", "Alsancak"},
                            {"GELISTARIH", arrival},
                            {"GELISSAAT", "14:00:00.000"}};
        if (citizen) {
            columns.insert("TCNO", 10000000146LL);
            columns.insert("ANAADI", "Fatma");
        }
        if (departure) {
            columns.insert("AYRILISTARIH", departure);
            columns.insert("AYRILISSAAT", "11:00:00.000");
        }
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            columns.insert(it.key(), it.value());
        const QStringList names = columns.keys();
        QStringList params;
        for (const QString &name : names)
            params << u':' + name;
        db().execute(QString("INSERT INTO MISAFIR (%1) VALUES (%2)").arg(names.join(','), params.join(',')), columns);
        return db().lastInsertRowId();
    }
};

using SmallRegister = SmallRegisterOf<>;

} // namespace testsupport
