/*
 * Builds the SQL that gives every table of the current schema a statement trigger, which calls one
 * function that sends the table's name in upper case on the change channel.
 */
#include "postgres/ServerChangeNotices.h"

QString ServerChangeNotices::creationText()
{
    // %1 is the channel name. The DO block loops over the tables that exist when it runs, so a
    // table created after it runs has no trigger until the text runs again.
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION SELVANE_DEGISIKLIK_BILDIR() RETURNS trigger LANGUAGE plpgsql AS $f$\n"
               "BEGIN\nPERFORM pg_notify('%1', upper(TG_TABLE_NAME));\nRETURN NULL;\nEND\n$f$;\n"
               "DO $d$\nDECLARE t text;\nBEGIN\n"
               "FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = current_schema() LOOP\n"
               "EXECUTE format('CREATE OR REPLACE TRIGGER SELVANE_DEGISIKLIK AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
               "ON %I FOR EACH STATEMENT EXECUTE FUNCTION SELVANE_DEGISIKLIK_BILDIR()', t);\n"
               "END LOOP;\nEND\n$d$;\n")
        .arg(QLatin1String(kChannel));
}
