/*
 * Adds the tables, the setting columns and the triggers that keep a queue of stays waiting to be
 * reported. ensure builds on an existing register: it creates the tables if absent and adds the
 * three AYAR columns if missing. It then drops and recreates every trigger in one transaction, so
 * it can run on each start. The triggers record in MISAFIRBILDIRIM when a stay and its departure
 * were saved. They also queue a row in BEKLEYENBILDIRIM for each insert, update or delete that
 * touches a stay present today, using PresentOnDay's condition against the local date.
 */
#include "pending/InstantSchema.h"

#include "db/ColumnCatalogue.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "presence/PresentOnDay.h"

#include <QStringList>

// A change in any of these columns makes an update of a present stay count as a correction. The
// null ends the list for the loop that reads it.
const char *const InstantSchema::kFileColumns[] = {
    "_IDODAEV",       "KIMLIKTURU",  "KIMLIKSERINO", "UYRUGU",          "TCNO",         "ADI",
    "SOYADI",         "BABAADI",     "ANAADI",       "CINSIYET",        "MEDENIDURUM",  "DOGUMYERI",
    "DOGUMTARIHI",    "NUFUSKAYITIL", "NUFUSKAYITILCE", "NUFUSKAYITMAH", "NUFUSCILT",   "NUFUSAILESIRANO",
    "NUFUSSIRANO",    "IKAMETADRESI", "MESLEGI",     "GELISTARIH",      "GELISSAAT",    "ARACPLAKANO",
    nullptr};

namespace {

// Every statement uses IF NOT EXISTS, so the script can run again on a register that already has
// them. The exit index covers only rows with no exit file yet.
const char *const kTables = R"SQL(
CREATE TABLE IF NOT EXISTS BEKLEYENBILDIRIM(
  IDBEKLEYENBILDIRIM INTEGER PRIMARY KEY AUTOINCREMENT,
  _IDTESISLER INT,
  _IDMISAFIR INT,
  NEDEN CHAR(1),
  KAYITTARIH DATETIME,
  DENEMETARIH DATETIME,
  HATA VARCHAR(255),
  _IDBILDIRIMLER INT
);
CREATE INDEX IF NOT EXISTS BEKLEYENBILDIRIM_ACIK_index ON BEKLEYENBILDIRIM (_IDBILDIRIMLER, _IDTESISLER);
CREATE INDEX IF NOT EXISTS BEKLEYENBILDIRIM_MISAFIR_index ON BEKLEYENBILDIRIM (_IDMISAFIR, KAYITTARIH);
CREATE TABLE IF NOT EXISTS MISAFIRBILDIRIM(
  _IDMISAFIR INTEGER PRIMARY KEY,
  KAYITTARIH DATETIME,
  _IDBILDIRIMLER INT,
  BILDIRIMTARIH DATETIME,
  CIKISKAYITTARIH DATETIME,
  CIKIS_IDBILDIRIMLER INT,
  CIKISBILDIRIMTARIH DATETIME
);
CREATE INDEX IF NOT EXISTS MISAFIRBILDIRIM_CIKIS_index ON MISAFIRBILDIRIM (CIKISKAYITTARIH) WHERE CIKIS_IDBILDIRIMLER IS NULL;
CREATE TABLE IF NOT EXISTS CALISMA(
  IDCALISMA INTEGER PRIMARY KEY AUTOINCREMENT,
  BASLANGIC DATETIME,
  SONSINYAL DATETIME
);
)SQL";

// The local clock as the register stores a moment.
const char *const kNow = "strftime('%Y-%m-%d %H:%M:%f','now','localtime')";

QString present(const char *row)
{
    return InstantSchema::presentTodaySql(QLatin1String(row));
}

// Joins one null-aware test per column, such as "old.ADI IS NOT new.ADI", so a change from or to
// NULL also counts.
QString anyFileColumnChanged()
{
    QStringList terms;
    for (const char *const *column = InstantSchema::kFileColumns; *column; ++column)
        terms << QStringLiteral("old.%1 IS NOT new.%1").arg(QLatin1String(*column));
    return terms.join(QStringLiteral(" OR "));
}

// The reason code is 'Y' for a stay that is saved or becomes present, 'C' for one that stops being
// present, 'D' for a correction while present, and 'S' for a deletion. A stay moved to a room of
// another facility yields a row for each facility, while DISTINCT merges a move within one
// facility into one row.
QString triggers()
{
    const QString now = QString::fromLatin1(kNow);
    QString sql;
    // Dropping first lets each run replace triggers of an earlier definition, since CREATE TRIGGER
    // fails on an existing name.
    sql += QStringLiteral("DROP TRIGGER IF EXISTS MISAFIR_KAYITZAMANI;"
                          "DROP TRIGGER IF EXISTS MISAFIR_CIKISZAMANI;"
                          "DROP TRIGGER IF EXISTS MISAFIR_BILDIRIM_EKLE;"
                          "DROP TRIGGER IF EXISTS MISAFIR_BILDIRIM_DUZELT;"
                          "DROP TRIGGER IF EXISTS MISAFIR_BILDIRIM_SIL;");
    // When a stay was saved, and when its departure was (a departure typed with the arrival too).
    sql += QStringLiteral("CREATE TRIGGER MISAFIR_KAYITZAMANI AFTER INSERT ON MISAFIR BEGIN "
                          "INSERT OR REPLACE INTO MISAFIRBILDIRIM (_IDMISAFIR,KAYITTARIH,CIKISKAYITTARIH) VALUES "
                          "(new.IDMISAFIR,%1,CASE WHEN new.AYRILISTARIH IS NOT NULL THEN %1 END); END;")
               .arg(now);
    // Fires only on a real change of the departure. It creates the row if none exists, and sets or
    // clears the save time along with the departure. It also resets the exit file fields, so the
    // new departure is not taken as already reported.
    sql += QStringLiteral("CREATE TRIGGER MISAFIR_CIKISZAMANI AFTER UPDATE OF AYRILISTARIH ON MISAFIR "
                          "WHEN old.AYRILISTARIH IS NOT new.AYRILISTARIH BEGIN "
                          "INSERT OR IGNORE INTO MISAFIRBILDIRIM (_IDMISAFIR) VALUES (new.IDMISAFIR); "
                          "UPDATE MISAFIRBILDIRIM SET CIKISKAYITTARIH=CASE WHEN new.AYRILISTARIH IS NOT NULL THEN %1 END,"
                          "CIKIS_IDBILDIRIMLER=NULL,CIKISBILDIRIMTARIH=NULL WHERE _IDMISAFIR=new.IDMISAFIR; END;")
               .arg(now);
    // A save waits for a file only when the stay is present today before or after it.
    sql += QStringLiteral("CREATE TRIGGER MISAFIR_BILDIRIM_EKLE AFTER INSERT ON MISAFIR WHEN %1 BEGIN "
                          "INSERT INTO BEKLEYENBILDIRIM (_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH) "
                          "SELECT _IDTESISLER,new.IDMISAFIR,'Y',%2 FROM ODAEV WHERE IDODAEV=new._IDODAEV; END;")
               .arg(present("new"), now);
    // A correction of a present stay, or a stay that comes or stops being present today (a
    // check-out, an arrival moved); the departure day itself is not in the file.
    sql += QStringLiteral("CREATE TRIGGER MISAFIR_BILDIRIM_DUZELT AFTER UPDATE ON MISAFIR WHEN "
                          "((%1) AND (%2 OR %3)) OR (%2 IS NOT %3) BEGIN "
                          "INSERT INTO BEKLEYENBILDIRIM (_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH) "
                          "SELECT DISTINCT _IDTESISLER,new.IDMISAFIR,"
                          "CASE WHEN NOT %3 THEN 'C' WHEN NOT %2 THEN 'Y' ELSE 'D' END,%4 FROM ODAEV "
                          "WHERE (IDODAEV=old._IDODAEV AND %2) OR (IDODAEV=new._IDODAEV AND %3); END;")
               .arg(anyFileColumnChanged(), present("old"), present("new"), now);
    // A deleted stay is queued only when it was present today, under the facility of its room.
    sql += QStringLiteral("CREATE TRIGGER MISAFIR_BILDIRIM_SIL AFTER DELETE ON MISAFIR WHEN %1 BEGIN "
                          "INSERT INTO BEKLEYENBILDIRIM (_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH) "
                          "SELECT _IDTESISLER,old.IDMISAFIR,'S',%2 FROM ODAEV WHERE IDODAEV=old._IDODAEV; END;")
               .arg(present("old"), now);
    return sql;
}

bool hasTable(Database &db, const char *table)
{
    return db.catalogue().hasTable(QLatin1String(table));
}

bool hasColumn(Database &db, const char *table, const char *column)
{
    return db.catalogue().column(QLatin1String(table), QLatin1String(column)).has_value();
}

void addColumn(Database &db, const char *column, const char *declaration)
{
    // SQLite has no ADD COLUMN IF NOT EXISTS; a second ALTER would fail with "duplicate column".
    if (!hasColumn(db, "AYAR", column))
        db.execute(QStringLiteral("ALTER TABLE AYAR ADD COLUMN %1 %2").arg(QLatin1String(column), QLatin1String(declaration)));
}

} // namespace

QString InstantSchema::tablesSql()
{
    return QString::fromLatin1(kTables);
}

QString InstantSchema::presentTodaySql(const QString &row)
{
    // The date is taken when SQLite evaluates the condition, so a trigger tests the day of each
    // save, not the day the schema was made.
    return PresentOnDay::condition(QStringLiteral("date('now','localtime')"), row);
}

void InstantSchema::ensure(Database &db)
{
    // A register whose script stopped early has no stays or settings to build on.
    if (!hasTable(db, "MISAFIR") || !hasTable(db, "ODAEV") || !hasTable(db, "AYAR"))
        return;
    db.executeScript(QString::fromLatin1(kTables));
    // Existing AYAR rows read these defaults once the columns are added.
    addColumn(db, kEnabledColumn, "BOOLEAN DEFAULT 1");
    addColumn(db, kDelayColumn, "INT DEFAULT 60");
    addColumn(db, kAlarmColumn, "INT DEFAULT 30");
    Transaction transaction(db);
    db.executeScript(triggers());
    transaction.commit();
}
