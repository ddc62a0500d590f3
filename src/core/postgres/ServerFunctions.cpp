#include "postgres/ServerFunctions.h"

namespace {

// A stored date "YYYY-MM-DD", optionally followed by a time: the forms the embedded engine's date
// functions read. A day past the month's end runs on into the next month, as there.
const char *const kFunctions = R"SQL(
CREATE COLLATION IF NOT EXISTS TURKCE (provider = icu, locale = 'tr-u-ks-level2', deterministic = false);
CREATE OR REPLACE FUNCTION SELVANE_CALENDAR_DAY(t text) RETURNS date LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF t IS NULL OR t !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}([ T][0-9]{2}:[0-5][0-9](:[0-5][0-9](\.[0-9]+)?)?)?$'
     OR substr(t, 9, 2)::int NOT BETWEEN 1 AND 31 THEN
    RETURN NULL;
  END IF;
  RETURN make_date(substr(t, 1, 4)::int, substr(t, 6, 2)::int, 1) + (substr(t, 9, 2)::int - 1);
EXCEPTION WHEN others THEN
  RETURN NULL;
END
$f$;
CREATE OR REPLACE FUNCTION SELVANE_MOMENT(t text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  day date;
  clock text;
BEGIN
  IF t ~ '^[0-9]{2}:[0-5][0-9](:[0-5][0-9](\.[0-9]+)?)?$' THEN
    day := DATE '2000-01-01';
    clock := t;
  ELSE
    day := SELVANE_CALENDAR_DAY(t);
    IF day IS NULL THEN
      RETURN NULL;
    END IF;
    clock := substr(t, 12);
  END IF;
  IF clock = '' THEN
    RETURN day::timestamp;
  END IF;
  IF substr(clock, 1, 2)::int > 24 THEN
    RETURN NULL;
  END IF;
  RETURN day + clock::interval;
EXCEPTION WHEN others THEN
  RETURN NULL;
END
$f$;
CREATE OR REPLACE FUNCTION SELVANE_DATE(t text) RETURNS date LANGUAGE sql IMMUTABLE AS
  $f$ SELECT SELVANE_MOMENT(t)::date $f$;
CREATE OR REPLACE FUNCTION SELVANE_DATE_TEXT(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT to_char(SELVANE_MOMENT(t), 'YYYY-MM-DD') $f$;
CREATE OR REPLACE FUNCTION SELVANE_TIME_TEXT(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT to_char(SELVANE_MOMENT(t), 'HH24:MI:SS') $f$;
CREATE OR REPLACE FUNCTION SELVANE_DATETIME_TEXT(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT to_char(SELVANE_MOMENT(t), 'YYYY-MM-DD HH24:MI:SS') $f$;
CREATE OR REPLACE FUNCTION SELVANE_FOLD_TR(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT lower(t COLLATE "tr-x-icu") $f$;
CREATE OR REPLACE FUNCTION SELVANE_FOLD_GENERAL(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT lower(t COLLATE "und-x-icu") $f$;
CREATE OR REPLACE FUNCTION KV_KATLA(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT upper(regexp_replace(btrim(t, E' \t\n\r\f\v'), '\s+', ' ', 'g') COLLATE "tr-x-icu") $f$;
)SQL";

} // namespace

QString ServerFunctions::creationText()
{
    return QString::fromLatin1(kFunctions);
}
