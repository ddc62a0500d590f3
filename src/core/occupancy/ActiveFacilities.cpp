/*
 * Reads the active facilities with their room counts, ordered by name and then by id, so that
 * facilities with the same name keep a fixed order.
 */
#include "occupancy/ActiveFacilities.h"

#include "db/Database.h"
#include "db/Statement.h"

QList<ActiveFacilities::Entry> ActiveFacilities::read(Database &db)
{
    // The correlated subquery counts ODAEV rows per facility, so a facility without rooms is still
    // listed, with 0 rooms.
    Statement statement(db, QStringLiteral("SELECT T.IDTESISLER,T.TESISADI,"
                                           "(SELECT COUNT(*) FROM ODAEV O WHERE O._IDTESISLER=T.IDTESISLER) "
                                           "FROM TESISLER T WHERE %1 ORDER BY T.TESISADI,T.IDTESISLER")
                                .arg(QLatin1String(kActiveCondition)));
    QList<Entry> facilities;
    while (statement.step())
        facilities.append({statement.columnValue(0).toLongLong(), statement.columnValue(1).toString(),
                           statement.columnValue(2).toInt()});
    return facilities;
}
