/*
 * Generates the server's PL/pgSQL functions and row triggers on MISAFIR that write the stay's save
 * and departure times into MISAFIRBILDIRIM and queue rows in BEKLEYENBILDIRIM. Each trigger has a
 * function of the same name made by triggerFunction() and is attached AFTER the event by
 * trigger(), with an optional WHEN condition. presentTodaySql() supplies the "present today" test,
 * which is used both in the WHEN conditions and inside the correction function. The times come
 * from statement_timestamp(), so every row a statement touches gets the same moment.
 */
#include "postgres/ServerInstantTriggers.h"

#include "pending/InstantSchema.h"

#include <QStringList>

namespace {

// A timestamptz is formatted in the session's time zone, with milliseconds, as the moment a save
// or departure was recorded.
const char *const kNow = "to_char(statement_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')";
// Today's date in the same form as the stored GELISTARIH texts, so BETWEEN compares texts of equal
// shape.
const char *const kToday = "to_char(statement_timestamp(), 'YYYY-MM-DD')";

// Joins one IS DISTINCT FROM test per file column with OR, so NULL to value and value to NULL also
// count as a change.
QString anyFileColumnChanged()
{
    QStringList terms;
    // kFileColumns ends with a null pointer, which stops the loop.
    for (const char *const *column = InstantSchema::kFileColumns; *column; ++column)
        terms << QStringLiteral("OLD.%1 IS DISTINCT FROM NEW.%1").arg(QLatin1String(*column));
    return terms.join(QStringLiteral(" OR "));
}

QString triggerFunction(const char *name, const QString &body)
{
    // The function always returns NULL, which an AFTER trigger's result does not use.
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$\nBEGIN\n%2\nRETURN NULL;\nEND\n$f$;\n")
        .arg(QLatin1String(name), body);
}

QString trigger(const char *name, const char *event, const QString &when)
{
    // %1 names both the trigger and its function. An empty condition leaves out the WHEN clause,
    // so the trigger fires on every such event.
    return QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER %2 ON MISAFIR FOR EACH ROW %3 EXECUTE FUNCTION %1();\n")
        .arg(QLatin1String(name), QLatin1String(event), when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when));
}

} // namespace

QString ServerInstantTriggers::presentTodaySql(const QString &row)
{
    // Today falls from arrival up to the day before departure, or equals the arrival. For arrival
    // D and departure D+2, days D and D+1 count but D+2 does not. A stay with no departure counts
    // from D on, and a same-day stay, where departure minus a day comes before arrival, counts on
    // D through the second test.
    return QStringLiteral("((%2 BETWEEN %1.GELISTARIH AND COALESCE(to_char(SELVANE_MOMENT(%1.AYRILISTARIH) - interval '1 day',"
                          "'YYYY-MM-DD'), %2)) OR %1.GELISTARIH = %2)")
        .arg(row, QLatin1String(kToday));
}

QString ServerInstantTriggers::creationText()
{
    // The same moment expression goes into every function, so the texts stay in step with one
    // another.
    const QString now = QLatin1String(kNow);
    QString sql;
    // When a stay was saved, and when its departure was (a departure typed with the arrival too).
    sql += triggerFunction("MISAFIR_KAYITZAMANI",
                           QStringLiteral("INSERT INTO MISAFIRBILDIRIM (_IDMISAFIR,KAYITTARIH,CIKISKAYITTARIH) VALUES "
                                          "(NEW.IDMISAFIR,%1,CASE WHEN NEW.AYRILISTARIH IS NOT NULL THEN %1 END) "
                                          "ON CONFLICT (_IDMISAFIR) DO UPDATE SET KAYITTARIH=EXCLUDED.KAYITTARIH,"
                                          "_IDBILDIRIMLER=NULL,BILDIRIMTARIH=NULL,CIKISKAYITTARIH=EXCLUDED.CIKISKAYITTARIH,"
                                          "CIKIS_IDBILDIRIMLER=NULL,CIKISBILDIRIMTARIH=NULL;")
                               .arg(now));
    // Fires on every insert. ON CONFLICT resets the notification columns, so a saved stay again
    // waits for its own notifications.
    sql += trigger("MISAFIR_KAYITZAMANI", "INSERT", {});
    // The insert with DO NOTHING makes sure the stay has a MISAFIRBILDIRIM row, which the update
    // then changes. Clearing the departure sets CIKISKAYITTARIH back to NULL.
    sql += triggerFunction("MISAFIR_CIKISZAMANI",
                           QStringLiteral("INSERT INTO MISAFIRBILDIRIM (_IDMISAFIR) VALUES (NEW.IDMISAFIR) ON CONFLICT DO NOTHING;\n"
                                          "UPDATE MISAFIRBILDIRIM SET CIKISKAYITTARIH=CASE WHEN NEW.AYRILISTARIH IS NOT NULL THEN %1 END,"
                                          "CIKIS_IDBILDIRIMLER=NULL,CIKISBILDIRIMTARIH=NULL WHERE _IDMISAFIR=NEW.IDMISAFIR;")
                               .arg(now));
    // UPDATE OF limits firing to statements that set AYRILISTARIH; WHEN then skips updates that
    // leave the value as it was.
    sql += trigger("MISAFIR_CIKISZAMANI", "UPDATE OF AYRILISTARIH", QStringLiteral("OLD.AYRILISTARIH IS DISTINCT FROM NEW.AYRILISTARIH"));
    // A save waits for a file only when the stay is present today before or after it.
    sql += triggerFunction("MISAFIR_BILDIRIM_EKLE",
                           QStringLiteral("INSERT INTO BEKLEYENBILDIRIM (_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH) "
                                          "SELECT _IDTESISLER,NEW.IDMISAFIR,'Y',%1 FROM ODAEV WHERE IDODAEV=NEW._IDODAEV;")
                               .arg(now));
    // A stay not present today queues nothing. Queuing takes the facility from the row's room, and
    // a stay whose room is missing in ODAEV queues no row.
    sql += trigger("MISAFIR_BILDIRIM_EKLE", "INSERT", presentTodaySql(QStringLiteral("NEW")));
    // A correction of a present stay, or a stay that comes or stops being present today.
    const QString before = presentTodaySql(QStringLiteral("OLD"));
    // Presence before and after the update decides the reason: no longer present gives 'C', newly
    // present gives 'Y', and present on both sides gives 'D'.
    const QString after = presentTodaySql(QStringLiteral("NEW"));
    // A stay moved between rooms of two facilities queues one row for each facility where it
    // counts as present. DISTINCT keeps a single row when both rooms belong to the same facility.
    sql += triggerFunction("MISAFIR_BILDIRIM_DUZELT",
                           QStringLiteral("INSERT INTO BEKLEYENBILDIRIM (_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH) "
                                          "SELECT DISTINCT _IDTESISLER,NEW.IDMISAFIR,"
                                          "CASE WHEN NOT %2 THEN 'C' WHEN NOT %1 THEN 'Y' ELSE 'D' END,%3 FROM ODAEV "
                                          "WHERE (IDODAEV=OLD._IDODAEV AND %1) OR (IDODAEV=NEW._IDODAEV AND %2);")
                               .arg(before, after, now));
    // Fires when a file column changed while the stay is present on either side, or when its
    // presence changed. An edit of a stay that is absent both before and after queues nothing.
    sql += trigger("MISAFIR_BILDIRIM_DUZELT", "UPDATE",
                   QStringLiteral("((%1) AND (%2 OR %3)) OR (%2 IS DISTINCT FROM %3)").arg(anyFileColumnChanged(), before, after));
    sql += triggerFunction("MISAFIR_BILDIRIM_SIL",
                           QStringLiteral("INSERT INTO BEKLEYENBILDIRIM (_IDTESISLER,_IDMISAFIR,NEDEN,KAYITTARIH) "
                                          "SELECT _IDTESISLER,OLD.IDMISAFIR,'S',%1 FROM ODAEV WHERE IDODAEV=OLD._IDODAEV;")
                               .arg(now));
    // A deleted stay queues an 'S' row only if it was present today.
    sql += trigger("MISAFIR_BILDIRIM_SIL", "DELETE", presentTodaySql(QStringLiteral("OLD")));
    return sql;
}
