/*
 * Looks up a person's most recent earlier stay in MISAFIR, with the room and facility it was in,
 * and carries the person's own columns over for a new stay. find runs one query for each key the
 * PersonKey has: by TC number, and by serial with nationality. statement builds each query and
 * mostRecent reads its one row into a PreviousStay. When both keys find a stay, later picks which
 * one is returned, and notice turns the result into the operator's message.
 */
#include "returning/ReturningGuestLookup.h"

#include "db/Statement.h"
#include "privacy/StayErasure.h"

#include <QHash>

namespace {

// Each key has an index of its own (TCNO_index, KIMLIKSERINO_index), so each look-up reads
// only the stays of the one person.
const char *const kSelect =
    "SELECT MISAFIR.*, TESISLER.TESISADI AS ONCEKI_TESISADI, ODAEV.ODAEVNO AS ONCEKI_ODAEVNO FROM MISAFIR "
    "LEFT JOIN ODAEV ON ODAEV.IDODAEV=MISAFIR._IDODAEV "
    "LEFT JOIN TESISLER ON TESISLER.IDTESISLER=ODAEV._IDTESISLER WHERE ";
// The parameter names here must match the keys of the maps find passes to bindAll.
const char *const kByTcNo = "MISAFIR.TCNO=:tcno";
const char *const kBySerial = "MISAFIR.KIMLIKSERINO=:seri AND MISAFIR.UYRUGU=:uyruk";
// Stays with the same arrival date are ordered by the higher id, the same order later uses across
// the two look-ups; LIMIT 1 keeps only the top row.
const char *const kMostRecent = " ORDER BY MISAFIR.GELISTARIH DESC, MISAFIR.IDMISAFIR DESC LIMIT 1";

// A DOGUMTARIHI held as text becomes a QDate from its first 10 characters, e.g. "1980-05-17
// 00:00:00" gives 17 May 1980; text that does not parse gives an invalid QDate, and other columns
// or non-text values pass unchanged.
QVariant typed(const QString &column, const QVariant &stored)
{
    if (column == QLatin1String("DOGUMTARIHI") && stored.typeId() == QMetaType::QString)
        return QDate::fromString(stored.toString().left(10), Qt::ISODate);
    return stored;
}

// Returns nullopt when the query yields no row; otherwise it reads only the first row.
std::optional<ReturningGuestLookup::PreviousStay> mostRecent(Database &db, bool byTcNo, const QVariantMap &params)
{
    Statement statement(db, ReturningGuestLookup::statement(byTcNo));
    statement.bindAll(params);
    if (!statement.step())
        return std::nullopt;
    // Names are upper-cased so that the upper-case names below and in broughtColumns find them
    // however the engine spells the column.
    QHash<QString, QVariant> row;
    for (int column = 0; column < statement.columnCount(); ++column)
        row.insert(statement.columnName(column).toUpper(), statement.columnValue(column));
    ReturningGuestLookup::PreviousStay stay;
    stay.id = row.value(QStringLiteral("IDMISAFIR")).toLongLong();
    // Only the date part of the arrival is kept, e.g. "2025-08-12 14:30" gives 12.08.2025.
    stay.arrival = QDate::fromString(row.value(QStringLiteral("GELISTARIH")).toString().left(10), Qt::ISODate);
    stay.facility = row.value(QStringLiteral("ONCEKI_TESISADI")).toString();
    stay.room = row.value(QStringLiteral("ONCEKI_ODAEVNO")).toString();
    // Only the brought columns are copied, and NULLs are skipped, so the new stay keeps its own
    // value where the old one had none.
    for (const QString &column : ReturningGuestLookup::broughtColumns()) {
        const QVariant stored = row.value(column);
        if (!stored.isNull())
            stay.values.insert(column, typed(column, stored));
    }
    return stay;
}

// True when a is the later stay: the later arrival wins, and on the same date the higher id wins,
// e.g. ids 40 and 37 on 12.08.2025 give 40.
bool later(const ReturningGuestLookup::PreviousStay &a, const ReturningGuestLookup::PreviousStay &b)
{
    return a.arrival != b.arrival ? a.arrival > b.arrival : a.id > b.id;
}

} // namespace

// The list is built once, on the first call, and the same instance is returned afterwards.
const QStringList &ReturningGuestLookup::broughtColumns()
{
    static const QStringList columns{
        QStringLiteral("KIMLIKTURU"),     QStringLiteral("KIMLIKSERINO"),   QStringLiteral("UYRUGU"),
        QStringLiteral("TCNO"),           QStringLiteral("ADI"),            QStringLiteral("SOYADI"),
        QStringLiteral("BABAADI"),        QStringLiteral("ANAADI"),         QStringLiteral("CINSIYET"),
        QStringLiteral("MEDENIDURUM"),    QStringLiteral("DOGUMYERI"),      QStringLiteral("DOGUMTARIHI"),
        QStringLiteral("NUFUSKAYITIL"),   QStringLiteral("NUFUSKAYITILCE"), QStringLiteral("NUFUSKAYITMAH"),
        QStringLiteral("NUFUSCILT"),      QStringLiteral("NUFUSAILESIRANO"), QStringLiteral("NUFUSSIRANO"),
        QStringLiteral("IKAMETADRESI"),   QStringLiteral("MESLEGI"),        QStringLiteral("ARACPLAKANO"),
    };
    return columns;
}

// A key with neither part runs no query and returns nullopt.
std::optional<ReturningGuestLookup::PreviousStay> ReturningGuestLookup::find(Database &db, const PersonKey &key)
{
    std::optional<PreviousStay> found;
    if (key.hasTcNo())
        found = mostRecent(db, true, {{QStringLiteral("tcno"), qint64(key.tcNo)}});
    if (key.hasSerial()) {
        auto bySerial = mostRecent(db, false, {{QStringLiteral("seri"), key.serial},
                                                   {QStringLiteral("uyruk"), key.nationality}});
        // The serial match replaces the TC match only when there was none or the serial stay is
        // later, so a tie keeps the TC stay.
        if (bySerial && (!found || later(*bySerial, *found)))
            found = std::move(bySerial);
    }
    return found;
}

// The key's condition and the not-erased condition are joined with " AND " before the ordering and
// limit are appended.
QString ReturningGuestLookup::statement(bool byTcNo)
{
    // An erased stay keeps no identity worth bringing back.
    return QLatin1String(kSelect) + QLatin1String(byTcNo ? kByTcNo : kBySerial) + QStringLiteral(" AND ")
        + QLatin1String(StayErasure::kNotErasedCondition) + QLatin1String(kMostRecent);
}

// With an empty room only the facility follows the date, e.g. "son geliş 12.08.2025, Otel Güneş".
QString ReturningGuestLookup::notice(const PreviousStay &stay)
{
    QString where = stay.facility;
    if (!stay.room.isEmpty())
        where += QStringLiteral(" / ") + stay.room;
    return QStringLiteral("Bu kişi daha önce konakladı: son geliş %1, %2")
        .arg(stay.arrival.toString(QStringLiteral("dd.MM.yyyy")), where);
}
