#!/bin/sh
# Kills the real window at moments of a restore and checks what the next start finds: either the
# register as it was, or the restored copy with every recorded erasure applied; never no register,
# never a restored copy with erased names back, never leftovers.
#
#   tests/backup/kill-restore-window.sh [path/to/selvane] [tries]
#
# Needs Xvfb, xdotool and sqlite3. Each try runs in a new folder under $TMPDIR with a register of
# 30,000 stays, a copy of 9 December 2026 taken before 3,000 of them were erased and 40 added. The
# window is driven with keys (Dosya → Yedekten Geri Yükle, the 9 December copy, the question
# confirmed) and killed with SIGKILL 0 to 4 s after the confirmation (KILL_RESTORE_MAX_SECONDS); a whole
# restore of this register takes about 2 s. KILL_RESTORE_DISPLAY picks the X display to start.
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "${1:-$root/build/src/selvane}")"
tries="${2:-8}"
most="${KILL_RESTORE_MAX_SECONDS:-4}" # the latest kill, in seconds after the confirmation
display="${KILL_RESTORE_DISPLAY:-:$(( 60 + $(id -u) % 30 ))}"
work="$(mktemp -d "${TMPDIR:-/tmp}/selvane-kill-restore.XXXXXX")"

Xvfb "$display" -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$display" QT_QPA_PLATFORM=xcb

# The processes of this program whose working folder is $1 (the window and a restarted one).
programs_in() {
    for pid in $(pgrep -x selvane || true); do
        [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$1" ] && echo "$pid"
    done
}

make_scenario() {
    dir="$1"
    (cd "$dir" && "$program" -otokaydet >/dev/null 2>&1 || true) # creates the register's tables
    sqlite3 "$dir/qrt.db" <<'SQL'
INSERT INTO TESISLER(TESISKODU,TESISBOLGE,TESISADI) VALUES(7,'P','Otel Çınar');
INSERT INTO ODAEV(_IDTESISLER,ODAEVNO) VALUES(1,'12');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<30000)
INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,
  IKAMETADRESI,GELISTARIH,GELISSAAT,AYRILISTARIH,AYRILISSAAT)
SELECT 1,'N','SR'||i,'TC','ADI'||i,'SOYADI'||i,'K','E','Sivas','1985-04-23','Ankara','2026-01-10','10:00:00.000','2026-01-12','11:00:00.000' FROM n;
SQL
    mkdir -m 700 "$dir/yedek"
    cp "$dir/qrt.db" "$dir/yedek/qrt-20261209.db"
    sqlite3 "$dir/qrt.db" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i+10 FROM n WHERE i<30000)
INSERT INTO SILINENLER(_IDMISAFIR,TARIH,NEDEN) SELECT i,'2026-12-10 10:00:00','K' FROM n;
UPDATE MISAFIR SET ADI='SİLİNDİ',SOYADI='SİLİNDİ',KIMLIKSERINO='SİLİNDİ' WHERE IDMISAFIR IN (SELECT _IDMISAFIR FROM SILINENLER);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40)
INSERT INTO MISAFIR(_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,DOGUMTARIHI,
  IKAMETADRESI,GELISTARIH,GELISSAAT,AYRILISTARIH,AYRILISSAAT)
SELECT 1,'N','YSR'||i,'TC','YADI'||i,'YSOYADI'||i,'K','E','Sivas','1985-04-23','Ankara','2026-12-10','10:00:00.000',NULL,NULL FROM n;
SQL
}

failures=0
try=1
while [ "$try" -le "$tries" ]; do
    dir="$work/$try"
    mkdir "$dir"
    make_scenario "$dir"
    (cd "$dir" && exec "$program" >"$dir/window.log" 2>&1) &
    window=$!
    main="$(xdotool search --sync --onlyvisible --pid "$window" --name '^Selvane$' | head -1)"
    sleep 1
    # No window manager runs on the display: the keys go where the focus is put.
    xdotool windowfocus --sync "$main"
    xdotool key --delay 150 alt+d Up Up Return
    restore="$(xdotool search --sync --onlyvisible --name 'Yedekten Geri' | head -1)"
    sleep 1
    xdotool windowfocus --sync "$restore"
    # Today's copy made at this start is first; the 9 December copy is the second.
    xdotool key --delay 150 Down Return
    sleep 0.7
    xdotool key --delay 100 shift+Tab space # from Cancel, the question's default, to OK
    delay="$(awk -v seed="$$$try" -v most="$most" 'BEGIN { srand(seed); printf "%.2f", rand() * most }')"
    sleep "$delay"
    for pid in $(programs_in "$dir"); do kill -KILL "$pid" 2>/dev/null || true; done
    wait "$window" 2>/dev/null || true

    # The next start (unattended, so no window) settles the restore and says which.
    said="$(cd "$dir" && "$program" -otokaydet 2>&1 >/dev/null | grep -i 'geri yükleme' || true)"
    stays="$(sqlite3 "$dir/qrt.db" 'SELECT count(*) FROM MISAFIR' 2>&1 || echo none)"
    named="$(sqlite3 "$dir/qrt.db" "SELECT count(*) FROM MISAFIR WHERE IDMISAFIR IN (SELECT _IDMISAFIR FROM SILINENLER) AND ADI<>'SİLİNDİ'" 2>&1 || echo none)"
    recorded="$(sqlite3 "$dir/qrt.db" 'SELECT count(*) FROM SILINENLER' 2>&1 || echo none)"
    check="$(sqlite3 "$dir/qrt.db" 'PRAGMA quick_check' 2>&1 || echo none)"
    left="$(ls -a "$dir" | grep -E 'geri-yukleniyor|geri-yukleme-suruyor|qrt\.db-journal' || true)"
    case "$stays" in
        30040) state="register as it was" ;;
        30000) state="restored copy" ;;
        *) state="WRONG ($stays stays)" ;;
    esac
    verdict=ok
    if [ "$state" = "WRONG ($stays stays)" ] || [ "$named" != 0 ] || [ "$recorded" != 3000 ] || [ "$check" != ok ] || [ -n "$left" ]; then
        verdict=FAIL
        failures=$((failures + 1))
    fi
    printf '%s  try %d, killed %ss after the confirmation: %s; erased stays still named: %s; %s\n' \
        "$verdict" "$try" "$delay" "$state" "$named" "${said:-(nothing to settle)}"
    try=$((try + 1))
done
echo "$failures of $tries tries failed; folders in $work"
[ "$failures" -eq 0 ]
