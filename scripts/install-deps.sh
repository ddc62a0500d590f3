#!/bin/sh
# Installs what Selvane needs to build, run and test on Debian 12. Safe to run again.
set -e
# libpq-dev builds the server engine; postgresql-15 and postgresql-common give the tests a throwaway
# server cluster of their own (tests labelled "server"); postgresql-client-15 gives pg_dump and
# pg_restore, with which a desk copies and restores a server register.
PKGS="build-essential cmake ninja-build pkg-config \
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libsqlite3-dev sqlite3 \
  libxlsxwriter-dev libicu-dev libpq-dev fonts-liberation fonts-dejavu-core \
  xvfb xauth imagemagick poppler-utils time dpkg-dev locales \
  postgresql-15 postgresql-common postgresql-client-15"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ -n "$missing" ]; then
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# The matching and ordering tests run under an English, a bare and a Turkish session.
for loc in en_US.UTF-8 tr_TR.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qix "$(echo "$loc" | sed 's/UTF-8/utf8/')"; then
    grep -qx "$loc UTF-8" /etc/locale.gen 2>/dev/null || echo "$loc UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    generate=1
  fi
done
[ -n "${generate:-}" ] && $SUDO locale-gen
exit 0
