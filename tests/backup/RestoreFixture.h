#pragma once
// A register with stays, a day's copy of it taken before some of those stays were erased and
// others added, so that a restore of the copy must erase those stays again.
#include "backup/BackupFolder.h"
#include "registermodule/RegisterModule.h"
#include "db/Database.h"
#include "privacy/StayErasure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <memory>

namespace restoretest {

inline void addStays(Database &db, qint64 room, int count, const QString &tag)
{
    db.beginTransaction();
    for (int i = 0; i < count; ++i)
        db.execute("INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,TCNO,ADI,SOYADI,CINSIYET,MEDENIDURUM,"
                   "DOGUMYERI,DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT,AYRILISTARIH,AYRILISSAAT) VALUES(:oda,'N',:seri,'TC',NULL,:adi,:soyadi,"
                   "'K','E','Sivas','1985-04-23','Ankara','2026-01-10','10:00:00.000','2026-01-12','11:00:00.000')",
                   {{"oda", room}, {"seri", QString("SR%1%2").arg(tag).arg(i)}, {"adi", QString("ADI%1%2").arg(tag).arg(i)},
                    {"soyadi", QString("SOYADI%1%2").arg(tag).arg(i)}});
    db.commit();
}

// Builds, in the working directory, qrt.db and yedek/qrt-20261209.db. The copy holds `stays`
// stays; the register then had `erased` of them erased and `added` stays added.
struct Scenario {
    int stays = 2000;
    int erased = 300;
    int added = 40;
    QList<qint64> erasedIds;
    QString copyPath;

    void build()
    {
        auto module = std::make_unique<RegisterModule>();
        Database &db = *module->dbMain();
        db.execute("INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES(7,'P','Otel Çınar')");
        db.execute("INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES(:t,'12')", {{"t", db.lastInsertRowId()}});
        const qint64 room = db.lastInsertRowId();
        addStays(db, room, stays, "A");
        module.reset();
        QDir().mkpath("yedek");
        copyPath = BackupFolder("qrt.db").copyPathFor(QDate(2026, 12, 9));
        QFile::copy("qrt.db", copyPath);
        module = std::make_unique<RegisterModule>();
        for (qint64 id = 1; id <= erased; ++id)
            erasedIds << id * (stays / erased);
        StayErasure::erase(*module->dbMain(), erasedIds, QChar(StayErasure::kOnRequest), QDate(2026, 12, 10));
        addStays(*module->dbMain(), room, added, "B");
        module.reset();
        // Only the copy of the scenario stays in the folder, not the one the start made today.
        for (const QString &name : QDir("yedek").entryList(QDir::Files)) {
            if (QDir("yedek").filePath(name) != QDir("yedek").filePath(QFileInfo(copyPath).fileName()))
                QFile::remove(QDir("yedek").filePath(name));
        }
    }
};

// What a register holds, as far as a restore is concerned.
struct RegisterState {
    qint64 stays = 0;
    qint64 erasedStillNamed = 0;  // stays recorded as erased that still carry a name
    qint64 erasedRecorded = 0;    // of the erased stays, those recorded in SILINENLER
    QString integrity;

    static RegisterState of(const QString &path, const QList<qint64> &erasedIds)
    {
        RegisterState state;
        Database db;
        db.open(path);
        state.integrity = db.scalar("PRAGMA quick_check").toString();
        state.stays = db.scalar("SELECT count(*) FROM MISAFIR").toLongLong();
        for (qint64 id : erasedIds) {
            if (db.scalar("SELECT count(*) FROM MISAFIR WHERE IDMISAFIR=:id AND ADI<>:erased",
                          {{"id", id}, {"erased", StayErasure::kErasedText}})
                    .toInt()
                > 0)
                ++state.erasedStillNamed;
            if (db.scalar("SELECT count(*) FROM SILINENLER WHERE _IDMISAFIR=:id", {{"id", id}}).toInt() > 0)
                ++state.erasedRecorded;
        }
        return state;
    }
};

} // namespace restoretest
