#!/bin/sh
# CI: builds the package, checks what it holds and what lintian, desktop-file-validate and
# appstreamcli say of it (any lintian error or warning fails), how the program was hardened,
# installs it, and runs the installed program unattended on a prepared register in a directory
# of its own. Needs root or sudo.
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
fail() { echo "package-check: $*" >&2; exit 1; }

checkers="lintian desktop-file-utils appstream"
missing=""
for p in $checkers; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -n "$missing" ] && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing >/dev/null

deb="$("$root/scripts/package.sh" | tail -n 1)"
[ -f "$deb" ] || fail "no package built"

# Debian's own checks: lintian (errors and warnings fail; as root it needs --allow-root), the
# menu entry and the AppStream metainfo.
allow_root=""
[ "$(id -u)" -eq 0 ] && allow_root="--allow-root"
lintian $allow_root --fail-on error,warning --display-info "$deb" || fail "lintian found errors or warnings"
desktop-file-validate "$root/packaging/selvane.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/packaging/doc/invalid.selvane.selvane.metainfo.xml" || fail "appstreamcli validate"

# Built with Debian's hardening flags: fortified functions, stack protector, relro and bindnow.
unpacked="$(mktemp -d)"
dpkg-deb -x "$deb" "$unpacked"
program="$unpacked/usr/bin/selvane"
readelf -d "$program" | grep -q 'BIND_NOW' || fail "not linked with -z now"
readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "not linked with -z relro"
readelf --dyn-syms -W "$program" | grep -q '__stack_chk_fail' || fail "no stack protector"
readelf --dyn-syms -W "$program" | grep -q '_chk@' || fail "no fortified functions"
rm -rf "$unpacked"

# What the package holds, and what it must not.
contents="$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')"
for path in /usr/bin/selvane /usr/share/applications/selvane.desktop \
            /usr/share/icons/hicolor/scalable/apps/selvane.svg /usr/share/icons/hicolor/48x48/apps/selvane.png \
            /usr/lib/systemd/user/selvane-otokaydet.service /usr/lib/systemd/user/selvane-otokaydet.timer \
            /usr/share/doc/selvane/copyright /usr/share/doc/selvane/changelog.Debian.gz \
            /usr/share/doc/selvane/README.md /usr/share/man/man1/selvane.1.gz \
            /usr/share/metainfo/invalid.selvane.selvane.metainfo.xml; do
  echo "$contents" | grep -qx "$path" || fail "$path missing from the package"
done
echo "$contents" | grep -Eq '/(tst_|selvane-bench|selvane-gen)' && fail "tests or benchmarks in the package"
depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in qt6-translations-l10n libqt6widgets6 libqt6charts6 libsqlite3-0; do
  echo "$depends" | grep -q "$dependency" || fail "Depends lacks $dependency: $depends"
done

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "$deb" >/dev/null
[ "$(command -v selvane)" = /usr/bin/selvane ] || fail "selvane is not /usr/bin/selvane on PATH"

# A register prepared in an arbitrary directory: the first run creates it and stops for the
# missing folders; then one police facility with one guest staying today.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir akbs
env -u DISPLAY -u WAYLAND_DISPLAY selvane -otokaydet 2>/dev/null && fail "a run without folders succeeded"
[ -f qrt.db ] || fail "the installed program created no qrt.db in the working directory"
today="$(date +%Y-%m-%d)"
sqlite3 qrt.db <<SQL
UPDATE AYAR SET AKBXMLDIZIN='$work/akbs' WHERE IDAYAR=1;
INSERT INTO TESISLER (TESISKODU,TESISBOLGE,TESISADI,TESISAKTIF) VALUES (4321,'P','Paket Oteli',1);
INSERT INTO ODAEV (_IDTESISLER,ODAEVNO) VALUES (1,'101');
INSERT INTO MISAFIR (_IDODAEV,KIMLIKTURU,KIMLIKSERINO,UYRUGU,ADI,SOYADI,CINSIYET,MEDENIDURUM,DOGUMYERI,
  DOGUMTARIHI,IKAMETADRESI,GELISTARIH,GELISSAAT)
  VALUES (1,'P','C01X00T47','DEU','Anna','Schmidt','K','E','Berlin','1985-03-15','Hauptstrasse 1 Berlin',
  '$today','14:30:00.000');
SQL
env -u DISPLAY -u WAYLAND_DISPLAY selvane -otokaydet || fail "the unattended run failed"
files="$(ls akbs)"
[ "$(echo "$files" | wc -l)" -eq 1 ] || fail "expected one notification file, found: $files"
case "$files" in *T4321P*.xml) ;; *) fail "unexpected file name $files" ;; esac
grep -q 'Kisi' "akbs/$files" || fail "the notification file has no guest"
[ -d yedek ] && fail "the unattended run made a backup"

# Asked for a log, the run keeps it itself: owner-only, every line dated, nothing on stderr.
env -u DISPLAY -u WAYLAND_DISPLAY selvane -otokaydet -log=otokaydet.log 2>stderr.txt || fail "the logged run failed"
[ -s stderr.txt ] && fail "the logged run wrote to standard error: $(cat stderr.txt)"
[ "$(stat -c %a otokaydet.log)" = 600 ] || fail "otokaydet.log is not owner-only"
grep -Evq '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} Selvane: ' otokaydet.log \
  && fail "an undated line in otokaydet.log: $(cat otokaydet.log)"
grep -q 'Özet: 1 etkin tesis, 1 dosya yazıldı' otokaydet.log || fail "no summary in otokaydet.log"
echo "package-check: $(basename "$deb") installed; the installed program wrote akbs/$files"
