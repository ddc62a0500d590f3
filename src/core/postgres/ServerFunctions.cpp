/*
 * Holds, as one SQL text, the collation and functions that make the embedded engine's date
 * handling, two-argument min/max and case folding work on the server. SELVANE_CALENDAR_DAY and
 * SELVANE_MOMENT parse the stored texts and give NULL on any malformed or failing input.
 * SELVANE_FIELDS splits a valid moment into day, hour, minute, second and milliseconds.
 * SELVANE_APPLY applies modifiers in order, and date, datetime, julianday and strftime are built
 * on these. Every object is created with CREATE OR REPLACE, or IF NOT EXISTS for the collation, so
 * running the text again only redefines them.
 */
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
CREATE OR REPLACE FUNCTION SELVANE_FIELDS(t text) RETURNS text[] LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  day text;
  clock text;
BEGIN
  IF SELVANE_MOMENT(t) IS NULL THEN
    RETURN NULL;
  END IF;
  IF t ~ '^[0-9]{2}:' THEN
    day := '2000-01-01';
    clock := t;
  ELSE
    day := substr(t, 1, 10);
    clock := substr(t, 12);
  END IF;
  RETURN ARRAY[day, coalesce(nullif(substr(clock, 1, 2), ''), '00'), coalesce(nullif(substr(clock, 4, 2), ''), '00'),
               coalesce(nullif(substr(clock, 7, 2), ''), '00'),
               lpad(round(coalesce(nullif('0' || substr(clock, 9), '0'), '0')::numeric * 1000)::text, 3, '0')];
END
$f$;
CREATE OR REPLACE FUNCTION SELVANE_DATE_TEXT(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT (SELVANE_FIELDS(t))[1] $f$;
CREATE OR REPLACE FUNCTION SELVANE_TIME_TEXT(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT f[2] || ':' || f[3] || ':' || f[4] FROM (SELECT SELVANE_FIELDS(t) AS f) x $f$;
CREATE OR REPLACE FUNCTION SELVANE_DATETIME_TEXT(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT f[1] || ' ' || f[2] || ':' || f[3] || ':' || f[4] FROM (SELECT SELVANE_FIELDS(t) AS f) x $f$;
CREATE OR REPLACE FUNCTION SELVANE_APPLY(t text, mods text[]) RETURNS timestamp LANGUAGE plpgsql STABLE AS $f$
DECLARE
  m timestamp;
  modifier text;
BEGIN
  IF lower(t) = 'now' THEN
    m := statement_timestamp() AT TIME ZONE 'UTC';
  ELSE
    m := SELVANE_MOMENT(t);
  END IF;
  IF m IS NULL THEN
    RETURN NULL;
  END IF;
  FOREACH modifier IN ARRAY coalesce(mods, '{}') LOOP
    modifier := lower(btrim(modifier));
    IF modifier = 'localtime' THEN
      m := (m AT TIME ZONE 'UTC')::timestamp;
    ELSIF modifier = 'utc' THEN
      m := (m::timestamptz) AT TIME ZONE 'UTC';
    ELSIF modifier = 'start of day' THEN
      m := date_trunc('day', m);
    ELSIF modifier = 'start of month' THEN
      m := date_trunc('month', m);
    ELSIF modifier = 'start of year' THEN
      m := date_trunc('year', m);
    ELSIF modifier ~ '^[+-]?[0-9]+(\.[0-9]+)? *(day|hour|minute|second|month|year)s?$' THEN
      m := m + modifier::interval;
    ELSE
      RETURN NULL;
    END IF;
  END LOOP;
  RETURN m;
EXCEPTION WHEN others THEN
  RETURN NULL;
END
$f$;
CREATE OR REPLACE FUNCTION date(t text, VARIADIC mods text[] DEFAULT '{}') RETURNS text LANGUAGE sql STABLE AS
  $f$ SELECT CASE WHEN cardinality(mods) = 0 AND lower(t) <> 'now' THEN SELVANE_DATE_TEXT(t)
                  ELSE to_char(SELVANE_APPLY(t, mods), 'YYYY-MM-DD') END $f$;
CREATE OR REPLACE FUNCTION datetime(t text, VARIADIC mods text[] DEFAULT '{}') RETURNS text LANGUAGE sql STABLE AS
  $f$ SELECT CASE WHEN cardinality(mods) = 0 AND lower(t) <> 'now' THEN SELVANE_DATETIME_TEXT(t)
                  ELSE to_char(SELVANE_APPLY(t, mods), 'YYYY-MM-DD HH24:MI:SS') END $f$;
CREATE OR REPLACE FUNCTION julianday(t text, VARIADIC mods text[] DEFAULT '{}') RETURNS float8 LANGUAGE sql STABLE AS
  $f$ SELECT extract(epoch FROM SELVANE_APPLY(t, mods))::float8 / 86400.0 + 2440587.5 $f$;
CREATE OR REPLACE FUNCTION strftime(format text, t text, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE plpgsql STABLE AS $f$
DECLARE
  m timestamp := SELVANE_APPLY(t, mods);
  f text[] := CASE WHEN cardinality(mods) = 0 AND lower(t) <> 'now' THEN SELVANE_FIELDS(t)
                   ELSE ARRAY[to_char(m, 'YYYY-MM-DD'), to_char(m, 'HH24'), to_char(m, 'MI'), to_char(m, 'SS'), to_char(m, 'MS')] END;
  result text := '';
  i int := 1;
  c text;
BEGIN
  IF m IS NULL OR format IS NULL THEN
    RETURN NULL;
  END IF;
  WHILE i <= length(format) LOOP
    c := substr(format, i, 1);
    IF c = '%' AND i < length(format) THEN
      i := i + 1;
      c := substr(format, i, 1);
      result := result || CASE c
        WHEN 'Y' THEN substr(f[1], 1, 4) WHEN 'm' THEN substr(f[1], 6, 2) WHEN 'd' THEN substr(f[1], 9, 2)
        WHEN 'H' THEN f[2] WHEN 'M' THEN f[3] WHEN 'S' THEN f[4]
        WHEN 'f' THEN f[4] || '.' || f[5] WHEN 's' THEN floor(extract(epoch FROM m))::bigint::text
        WHEN 'j' THEN to_char(m, 'DDD') WHEN '%' THEN '%' ELSE NULL END;
      IF result IS NULL THEN
        RETURN NULL;
      END IF;
    ELSE
      result := result || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN result;
END
$f$;
CREATE OR REPLACE FUNCTION min(a anyelement, b anyelement) RETURNS anyelement LANGUAGE sql IMMUTABLE AS
  $f$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL WHEN b < a THEN b ELSE a END $f$;
CREATE OR REPLACE FUNCTION max(a anyelement, b anyelement) RETURNS anyelement LANGUAGE sql IMMUTABLE AS
  $f$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL WHEN b > a THEN b ELSE a END $f$;
CREATE OR REPLACE FUNCTION min(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL WHEN b < a THEN b ELSE a END $f$;
CREATE OR REPLACE FUNCTION max(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL WHEN b > a THEN b ELSE a END $f$;
CREATE OR REPLACE FUNCTION SELVANE_FOLD_TR(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT lower(t COLLATE "tr-x-icu") $f$;
CREATE OR REPLACE FUNCTION SELVANE_FOLD_GENERAL(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT lower(t COLLATE "und-x-icu") $f$;
CREATE OR REPLACE FUNCTION KV_KATLA(t text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT upper(regexp_replace(btrim(t, E' \t\n\r\f\v'), '\s+', ' ', 'g') COLLATE "tr-x-icu") $f$;
)SQL";

} // namespace

// The day is built as the first of the month plus (day - 1) days, so "2023-02-30" gives 1 February
// + 29 days = 2 March. A bare "HH:MM" is placed on 2000-01-01, and hours above 24 give NULL, so
// "24:00" becomes the next day's midnight. Milliseconds come from the text after the seconds: ".5"
// becomes "0.5", then 500, then "500"; no fraction becomes "0", then "000". With no modifiers and
// a value other than 'now', date and datetime print the stored fields rather than a reformatted
// moment. A strftime specifier outside the handled set, Y m d H M S f s j and %, makes the whole
// result NULL.
QString ServerFunctions::creationText()
{
    // The constant holds only ASCII characters, so reading it as Latin-1 leaves every character as
    // written. julianday adds 2440587.5 to the epoch in days because that is the Julian day of
    // 1970-01-01 00:00 UTC. TURKCE is declared non-deterministic at level 2, so its comparisons
    // ignore case. KV_KATLA trims the blank characters from both ends, turns each run of
    // whitespace into one space, and upper-cases under the Turkish ICU collation.
    return QString::fromLatin1(kFunctions);
}
