/*
 * Builds two BEFORE row triggers that refuse a stay whose room no longer exists and a room whose
 * facility no longer exists, raising the Turkish messages defined here. guard() writes both the
 * function and its trigger from one table pair and message. creationText() gives the MISAFIR to
 * ODAEV pair, then the ODAEV to TESISLER pair.
 */
#include "postgres/ServerLinkGuards.h"

const QString ServerLinkGuards::kRoomGone =
    QStringLiteral("Konaklamanın odası/evi başka bir masada silindi; kayıt yapılamadı.");
const QString ServerLinkGuards::kFacilityGone =
    QStringLiteral("Oda/evin tesisi başka bir masada silindi; kayıt yapılamadı.");

namespace {

QString guard(const QString &name, const QString &detailTable, const QString &detailColumn, const QString &masterTable,
              const QString &masterColumn, QString message)
{
    // The message goes inside a single-quoted SQL literal in RAISE EXCEPTION, so each apostrophe
    // is doubled.
    message.replace(QLatin1Char('\''), QStringLiteral("''"));
    // A NULL link is let through. An update checks only when the link column actually changes. FOR
    // SHARE holds the master row until the saving transaction ends, and RETURN NEW lets the row be
    // written once the master is found.
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$\n"
               "BEGIN\n"
               "IF NEW.%3 IS NOT NULL AND (TG_OP = 'INSERT' OR NEW.%3 IS DISTINCT FROM OLD.%3) THEN\n"
               "PERFORM 1 FROM %4 WHERE %5 = NEW.%3 FOR SHARE;\n"
               "IF NOT FOUND THEN RAISE EXCEPTION '%6'; END IF;\n"
               "END IF;\n"
               "RETURN NEW;\nEND\n$f$;\n"
               "CREATE OR REPLACE TRIGGER %1 BEFORE INSERT OR UPDATE OF %3 ON %2 FOR EACH ROW EXECUTE FUNCTION %1();\n")
        .arg(name, detailTable, detailColumn, masterTable, masterColumn, message);
}

} // namespace

// Each guard is named after the detail table it protects.
QString ServerLinkGuards::creationText()
{
    return guard(QStringLiteral("MISAFIR_ODA_KILIDI"), QStringLiteral("MISAFIR"), QStringLiteral("_IDODAEV"),
                 QStringLiteral("ODAEV"), QStringLiteral("IDODAEV"), kRoomGone)
        + guard(QStringLiteral("ODAEV_TESIS_KILIDI"), QStringLiteral("ODAEV"), QStringLiteral("_IDTESISLER"),
                QStringLiteral("TESISLER"), QStringLiteral("IDTESISLER"), kFacilityGone);
}
