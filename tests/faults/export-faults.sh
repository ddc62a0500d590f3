#!/bin/sh
# The unattended export under injected I/O faults and under kills, run by hand (not part of ctest).
#
#   tests/faults/export-faults.sh faults [runs] [probability]   # libfiu: write, short write, fsync,
#                                                               # close, open, unlink, read
#   tests/faults/export-faults.sh kills  [runs]                 # kill -9 at a random moment
#
# SELVANE names the program (default build/src/selvane). Needs fiu-run (Debian fiu-utils) for
# "faults", and sqlite3 and md5sum for the checks. After every run it checks, and counts as a
# finding: a file the ledger reports written that is not there whole with its hash; a .xml file
# in a client folder that is not whole (the clients would send it); a run that ended with 0 while
# a facility has no written file; a register that fails its integrity check; an exit by a signal
# (other than our own kill). The last line says "N passed, M failed"; the status is 1 on findings.
set -u
mode=${1:-faults}
runs=${2:-40}
probability=${3:-0.05}
program=$(realpath "${SELVANE:-build/src/selvane}")
[ -x "$program" ] || { echo "no program at $program (set SELVANE)"; exit 2; }
for tool in sqlite3 md5sum; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install $tool)"; exit 2; }
done
if [ "$mode" = faults ] && ! command -v fiu-run >/dev/null; then
    echo "fiu-run is missing (apt-get install fiu-utils)"; exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
points="posix/io/rw/write posix/io/rw/write/reduce posix/io/sync/fsync posix/io/oc/close posix/io/oc/open posix/io/dir/unlink posix/io/rw/read"
passed=0
failed=0

# A register with three active facilities (two police, one gendarmerie), sixty guests each.
prepare() {
    dir=$1
    mkdir -p "$dir/akbs" "$dir/jkbs"
    (cd "$dir" && "$program" -otokaydet >/dev/null 2>&1)
    sqlite3 "$dir/qrt.db" <<SQL
UPDATE AYAR SET AKBXMLDIZIN='$dir/akbs', JKBXMLDIZIN='$dir/jkbs' WHERE IDAYAR=1;
INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI) VALUES (1234,'P','Otel Deniz'),(5678,'P','Pansiyon Kum'),(55,'J','Dağ Evi');
INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) SELECT IDTESISLER,'101' FROM TESISLER;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60)
INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,
  DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT)
SELECT IDODAEV,'N','A'||i,'TC','Ayşe'||i,'Öztürk'||i,'K','B','İzmir','1980-05-17','Kordon '||i,
  DATE('now','localtime'),'14:30:00.000' FROM ODAEV, n;
SQL
}

# Whether the file is whole: declaration, hash line, and a body whose MD5 is the hash line's (and
# the ledger's, when one is given).
whole() {
    file=$1
    expected=${2:-}
    [ -f "$file" ] && [ ! -L "$file" ] || return 1
    line=$(sed -n 2p "$file" | tr -d '\r')
    body=$(tail -n +3 "$file" | md5sum | cut -c1-32 | tr a-f A-F)
    [ "$line" = "<?hash $body?>" ] || return 1
    [ -z "$expected" ] || [ "$expected" = "$body" ]
}

check() {
    dir=$1
    status=$2
    finding=""
    if [ "$(sqlite3 "$dir/qrt.db" 'PRAGMA integrity_check' 2>&1)" != ok ]; then
        finding="register fails its integrity check"
    fi
    rows=$(sqlite3 -separator ' ' "$dir/qrt.db" "SELECT DOSYA, MD5 FROM BILDIRIMLER WHERE SONUC=1" 2>/dev/null)
    echo "$rows" | while read -r path md5; do
        [ -z "$path" ] || whole "$path" "$md5" || echo "ledger reports $path written, but it is not whole"
    done > "$dir/findings"
    for file in "$dir"/akbs/*.xml "$dir"/jkbs/*.xml; do
        [ -e "$file" ] || [ -L "$file" ] || continue
        whole "$file" || echo "$file in a client folder is not whole" >> "$dir/findings"
    done
    written=$(sqlite3 "$dir/qrt.db" "SELECT COUNT(*) FROM BILDIRIMLER WHERE SONUC=1" 2>/dev/null || echo 0)
    if [ "$status" = 0 ] && [ "$written" != 3 ]; then
        echo "status 0 with $written of 3 files in the ledger" >> "$dir/findings"
    fi
    if [ "$status" -gt 2 ] && [ "$status" != 137 ]; then
        echo "ended with status $status" >> "$dir/findings"
    fi
    [ -z "$finding" ] || echo "$finding" >> "$dir/findings"
    if [ -s "$dir/findings" ]; then
        failed=$((failed + 1))
        sed "s|^|run $3: |" "$dir/findings"
    else
        passed=$((passed + 1))
    fi
}

for run in $(seq 1 "$runs"); do
    dir="$work/run$run"
    prepare "$dir"
    if [ "$mode" = faults ]; then
        set -- $points
        shift $(( (run - 1) % $# ))
        point=$1
        (cd "$dir" && fiu-run -x -c "enable_random name=$point,probability=$probability" \
            "$program" -otokaydet >"$dir/trace" 2>&1)
        check "$dir" $? "$run ($point)"
    else
        (cd "$dir" && exec "$program" -otokaydet >"$dir/trace" 2>&1) &
        child=$!
        sleep "0.$(( $(od -An -N2 -tu2 /dev/urandom) % 900 + 50 ))"
        kill -9 "$child" 2>/dev/null
        wait "$child" 2>/dev/null
        check "$dir" $? "$run (killed)"
        # The next run clears what the killed one left and delivers in full.
        (cd "$dir" && "$program" -otokaydet >"$dir/trace2" 2>&1)
        again=$?
        if [ "$again" != 0 ] || ls "$dir"/akbs/*.tmp "$dir"/jkbs/*.tmp >/dev/null 2>&1; then
            echo "run $run: the run after the kill ended with $again or left temporary files"
            failed=$((failed + 1))
            passed=$((passed - 1))
        fi
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
