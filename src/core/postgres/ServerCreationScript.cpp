/*
 * Assembles the server register's creation script and runs it. The embedded register's creation
 * text and the columns the rule schemas add are put together, translated for the server, and
 * followed by the server-only functions and triggers. ensure() sends the whole text as one script
 * behind a transaction-scoped advisory lock.
 */
#include "postgres/ServerCreationScript.h"

#include "data/CreationScript.h"
#include "pending/InstantSchema.h"
#include "ledger/DeliveryLedgerSchema.h"
#include "postgres/PgConnection.h"
#include "postgres/ServerChangeNotices.h"
#include "postgres/ServerFunctions.h"
#include "postgres/ServerInstantTriggers.h"
#include "postgres/ServerLinkGuards.h"
#include "postgres/ServerSchemaTranslation.h"
#include "privacy/PrivacySchema.h"

namespace {

// One plain ALTER TABLE ... ADD COLUMN statement, ended by a semicolon and a newline, so the
// results can be concatenated into one script.
QString addColumn(const char *table, const char *column, const char *declaration)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3;\n")
        .arg(QLatin1String(table), QLatin1String(column), QLatin1String(declaration));
}

// The columns the schema classes add to the embedded register at every start, with the same
// declarations they use there.
QString ruleAdditions()
{
    QString sql;
    sql += addColumn("AYAR", PrivacySchema::kKeepingYearsColumn, "INT");
    sql += addColumn("AYAR", PrivacySchema::kLastCheckColumn, "DATE");
    sql += addColumn("BILDIRIMLER", DeliveryLedgerSchema::kLateColumn, "INT DEFAULT 0");
    // The pending tables come between the AYAR additions, in this order: three AYAR columns and
    // one BILDIRIMLER column, then InstantSchema's tables, then InstantSchema's three AYAR
    // columns.
    sql += InstantSchema::tablesSql();
    sql += addColumn("AYAR", InstantSchema::kEnabledColumn, "BOOLEAN DEFAULT 1");
    sql += addColumn("AYAR", InstantSchema::kDelayColumn, "INT DEFAULT 60");
    sql += addColumn("AYAR", InstantSchema::kAlarmColumn, "INT DEFAULT 30");
    return sql;
}

} // namespace

QString ServerCreationScript::embeddedStatements()
{
    // The newline keeps the creation script's last statement apart from the first added statement.
    return creationScriptText() + u'\n' + ruleAdditions();
}

QString ServerCreationScript::serverText()
{
    // Only the embedded statements go through translation; the appended texts are already server
    // SQL. They come after the translated statements because the triggers and change notices need
    // every table to exist.
    return ServerSchemaTranslation::translate(embeddedStatements()) + ServerFunctions::creationText()
        + ServerInstantTriggers::creationText() + ServerLinkGuards::creationText() + ServerChangeNotices::creationText();
}

// pg_advisory_xact_lock is held until the script's implicit transaction ends, so a second desk
// waits on it and then runs its own script after the first desk's tables are committed.
void ServerCreationScript::ensure(const PgConnection &connection)
{
    // One round trip, one implicit transaction: the register gains all of it or nothing.
    connection.runScript(QStringLiteral("SELECT pg_advisory_xact_lock(%1);\n").arg(kSchemaLockKey) + serverText());
}
