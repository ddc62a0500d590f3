#!/bin/sh
# Prepares the PostgreSQL server that several Selvane desks share, on a Debian 12 machine, as root:
# installs PostgreSQL 15, creates the role and the database, lets the local network in with
# scram-sha-256 passwords (TLS optional) and prints what every desk must set. Safe to run again:
# what exists is kept, what this script wrote before is replaced, the role's password changes only
# when asked.
#
#   sudo scripts/setup-server.sh [--rol AD] [--veritabani AD] [--ag AĞ/ÖNEK] [--tls] [--yeni-parola]
#                                [--kume SÜRÜM/AD]
set -eu

role=selvane
database=selvane
network=""
tls=0
new_password=0
cluster=15/main

say() { printf '%s\n' "$*"; }
fail() { printf 'setup-server.sh: %s\n' "$*" >&2; exit 1; }

usage() {
	cat <<'EOF'
Kullanım: setup-server.sh [seçenekler]   (root olarak, Debian 12 üzerinde)

  --rol AD            masaların bağlandığı PostgreSQL rolü (varsayılan: selvane)
  --veritabani AD     kaydın veritabanı (varsayılan: selvane)
  --ag AĞ/ÖNEK        masaların bulunduğu yerel ağ, örneğin 192.168.1.0/24
                      (varsayılan: bu makinenin ilk yerel ağı)
  --tls               ağ bağlantılarını TLS ile şifreler (kendinden imzalı sertifika)
  --yeni-parola       rolün parolasını yeniler (masaların ~/.pgpass satırları da değişmeli)
  --kume SÜRÜM/AD     kullanılacak küme (varsayılan: 15/main)
  -h, --yardim        bu açıklama
EOF
}

while [ $# -gt 0 ]; do
	case "$1" in
	--rol) [ $# -ge 2 ] || fail "--rol bir ad ister"; role=$2; shift 2 ;;
	--veritabani) [ $# -ge 2 ] || fail "--veritabani bir ad ister"; database=$2; shift 2 ;;
	--ag) [ $# -ge 2 ] || fail "--ag bir ağ ister (örneğin 192.168.1.0/24)"; network=$2; shift 2 ;;
	--tls) tls=1; shift ;;
	--yeni-parola) new_password=1; shift ;;
	--kume) [ $# -ge 2 ] || fail "--kume SÜRÜM/AD ister (örneğin 15/main)"; cluster=$2; shift 2 ;;
	-h | --yardim) usage; exit 0 ;;
	*) usage >&2; fail "bilinmeyen seçenek: $1" ;;
	esac
done

# Names go into SQL and pg_hba.conf unquoted: plain lower-case identifiers only.
valid_name() { printf '%s' "$1" | grep -Eq '^[a-z_][a-z0-9_]{0,62}$'; }
valid_name "$role" || fail "rol adı yalnızca küçük İngilizce harf, rakam ve alt çizgi içermeli: $role"
valid_name "$database" || fail "veritabanı adı yalnızca küçük İngilizce harf, rakam ve alt çizgi içermeli: $database"
version=${cluster%%/*}
name=${cluster#*/}
printf '%s' "$version" | grep -Eq '^[0-9]+$' || fail "küme SÜRÜM/AD biçiminde olmalı: $cluster"
valid_name "$name" || fail "küme adı geçersiz: $name"
[ "$version" -ge 15 ] || fail "Selvane en az PostgreSQL 15 ister; küme $cluster"

[ "$(id -u)" -eq 0 ] || fail "root olarak çalıştırın (sudo $0 ...)"
if ! grep -q '^12' /etc/debian_version 2>/dev/null; then
	say "Uyarı: bu makine Debian 12 değil; betik Debian 12 için yazıldı."
fi

# --- Packages -----------------------------------------------------------------------------------
missing=""
for package in "postgresql-$version" openssl iproute2; do
	dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
	say "Kuruluyor:$missing"
	apt-get update -q
	# shellcheck disable=SC2086 # one word per package
	DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi

# --- The cluster ----------------------------------------------------------------------------------
if ! pg_lsclusters -h | awk -v v="$version" -v n="$name" '$1 == v && $2 == n { found = 1 } END { exit !found }'; then
	say "Küme $cluster oluşturuluyor."
	pg_createcluster "$version" "$name"
fi
port=$(pg_lsclusters -h | awk -v v="$version" -v n="$name" '$1 == v && $2 == n { print $3 }')
etc=/etc/postgresql/$version/$name

# The machine's first local network and its address on it, when none was given.
route=$(ip -o -4 route show scope link 2>/dev/null | awk '/ src / { print; exit }')
address=$(printf '%s\n' "$route" | awk '{ for (i = 1; i < NF; i++) if ($i == "src") print $(i + 1) }')
[ -n "$network" ] || network=$(printf '%s\n' "$route" | awk '{ print $1 }')
[ -n "$network" ] || fail "yerel ağ bulunamadı; --ag ile verin (örneğin --ag 192.168.1.0/24)"
printf '%s' "$network" | grep -Eq '^[0-9a-fA-F:.]+/[0-9]{1,3}$' || fail "ağ AĞ/ÖNEK biçiminde olmalı: $network"
[ -n "$address" ] || address=$(hostname -I 2>/dev/null | awk '{ print $1 }')
host=$(hostname -f 2>/dev/null || hostname)

# --- TLS: a self-signed certificate for this machine's name and address, made once -------------
tls_dir=$etc/selvane-tls
if [ "$tls" -eq 1 ] && [ ! -s "$tls_dir/server.crt" ]; then
	say "TLS sertifikası oluşturuluyor ($host, $address)."
	install -d -m 0700 -o postgres -g postgres "$tls_dir"
	san="DNS:$host"
	[ -n "$address" ] && san="$san,IP:$address"
	umask 077
	openssl req -x509 -newkey rsa:3072 -nodes -sha256 -days 3650 -subj "/CN=$host" \
		-addext "subjectAltName=$san" -keyout "$tls_dir/server.key" -out "$tls_dir/server.crt" 2>/dev/null
	umask 022
	chown postgres:postgres "$tls_dir/server.key" "$tls_dir/server.crt"
	chmod 0600 "$tls_dir/server.key"
	chmod 0644 "$tls_dir/server.crt"
fi

# --- Server settings: one file of ours in conf.d, written whole every time ----------------------
install -d -m 0755 -o postgres -g postgres "$etc/conf.d"
{
	say "# Written by Selvane's setup-server.sh; run the script again rather than editing this file."
	say "listen_addresses = '*'"
	say "password_encryption = 'scram-sha-256'"
	if [ "$tls" -eq 1 ]; then
		say "ssl = on"
		say "ssl_cert_file = '$tls_dir/server.crt'"
		say "ssl_key_file = '$tls_dir/server.key'"
		say "ssl_min_protocol_version = 'TLSv1.2'"
	fi
} >"$etc/conf.d/selvane.conf.new"
chown postgres:postgres "$etc/conf.d/selvane.conf.new"
chmod 0644 "$etc/conf.d/selvane.conf.new"
mv "$etc/conf.d/selvane.conf.new" "$etc/conf.d/selvane.conf"

# --- pg_hba.conf: our block, between its marks, replaced on every run ---------------------------
hba=$etc/pg_hba.conf
begin='# >>> selvane (setup-server.sh)'
end='# <<< selvane'
kind=host
[ "$tls" -eq 1 ] && kind=hostssl
awk -v b="$begin" -v e="$end" '$0 == b { skip = 1 } !skip { print } $0 == e { skip = 0 }' "$hba" >"$hba.new"
{
	say "$begin"
	say "$kind    $database    $role    $network    scram-sha-256"
	say "$end"
} >>"$hba.new"
chown postgres:postgres "$hba.new"
chmod 0640 "$hba.new"
mv "$hba.new" "$hba"

# --- Start (listen_addresses needs a restart) ----------------------------------------------------
if pg_lsclusters -h | awk -v v="$version" -v n="$name" '$1 == v && $2 == n && $4 ~ /online/ { found = 1 } END { exit !found }'; then
	pg_ctlcluster "$version" "$name" restart
else
	pg_ctlcluster "$version" "$name" start
fi

# The server account may not enter the caller's folder.
cd /
psql_admin() { runuser -u postgres -- psql -X -q -v ON_ERROR_STOP=1 -p "$port" -d postgres "$@"; }

# --- Role and database ----------------------------------------------------------------------------
password=""
if [ "$(psql_admin -tAc "SELECT 1 FROM pg_roles WHERE rolname = '$role'")" != 1 ]; then
	psql_admin -c "CREATE ROLE $role LOGIN"
	new_password=1
fi
if [ "$new_password" -eq 1 ]; then
	password=$(openssl rand -base64 24 | tr -d '/+=\n')
	# Given on standard input, never on a command line that others could read.
	printf "ALTER ROLE %s PASSWORD '%s';\n" "$role" "$password" | psql_admin
fi
if [ "$(psql_admin -tAc "SELECT 1 FROM pg_database WHERE datname = '$database'")" != 1 ]; then
	psql_admin -c "CREATE DATABASE $database OWNER $role ENCODING 'UTF8' TEMPLATE template0"
fi
psql_admin -c "REVOKE CONNECT ON DATABASE $database FROM PUBLIC" -c "GRANT CONNECT ON DATABASE $database TO $role"

# --- What the desks must set ----------------------------------------------------------------------
server=${address:-$host}
connection="host=$server port=$port dbname=$database user=$role"
[ "$tls" -eq 1 ] && connection="$connection sslmode=verify-full"
say ""
say "Sunucu hazır: PostgreSQL $cluster, port $port, veritabanı $database, rol $role, izin verilen ağ $network."
say ""
say "Her masada, Selvane'yi çalıştıran kullanıcı:"
say "1. ~/.pgpass dosyasına şu satırı yazar ve izinlerini 0600 yapar (chmod 600 ~/.pgpass):"
if [ -n "$password" ]; then
	say "     $server:$port:$database:$role:$password"
	say "   (Parola yalnızca şimdi gösterilir; güvenli bir yere not edin.)"
else
	say "     $server:$port:$database:$role:<parola>"
	say "   (Parola değişmedi; masalardaki satırlar geçerli. Yenilemek için: --yeni-parola)"
fi
if [ "$tls" -eq 1 ]; then
	say "2. Sunucunun sertifikasını $tls_dir/server.crt dosyasından"
	say "   ~/.postgresql/root.crt olarak kopyalar (libpq sunucuyu onunla doğrular)."
	if [ -n "$address" ] && [ "$server" = "$address" ]; then
		say "   (Sertifika $host adına ve $address adresine yazıldı.)"
	fi
	step=3
else
	step=2
fi
say "$step. Selvane'de Dosya > Sunucu Bağlantısı penceresine bağlantı olarak şunu yazar, \"Bağlantıyı Dene\" ile dener:"
say "     $connection"
say "   Bildirim klasörlerinin bulunduğu tek masada \"Bildirim dosyalarını bu masa yazar\" seçilir."
say ""
say "Güvenlik duvarı varsa $network ağından $port/tcp bağlantılarına izin verin."
