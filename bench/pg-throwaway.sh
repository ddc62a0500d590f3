#!/bin/sh
# A throwaway PostgreSQL 15 cluster for the server benchmarks, listening on the loopback only.
#
#   bench/pg-throwaway.sh start FOLDER [PORT]   creates and starts it, prints the connection string
#   bench/pg-throwaway.sh stop FOLDER           stops it (the folder stays until you remove it)
#
# FOLDER must not exist yet (it is created, mode 700). Local connections are trusted: this cluster
# holds generated sample data only; never point it at a real register. The server refuses to run
# as root, so under root the cluster belongs to the account `nobody`.
set -eu
action="${1:-}"
folder="${2:-}"
port="${3:-54329}"
[ -n "$action" ] && [ -n "$folder" ] || { echo "usage: $0 start|stop FOLDER [PORT]" >&2; exit 2; }
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/initdb" ] || { echo "PostgreSQL server programs not found: apt-get install postgresql-15" >&2; exit 1; }

as_server() {
    if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$action" in
start)
    mkdir -m 700 "$folder"
    [ "$(id -u)" = 0 ] && chown nobody: "$folder"
    as_server "$bin/initdb" -D "$folder/data" -U selvane_bench --auth=trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log"
    as_server "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $folder" start >/dev/null
    as_server "$bin/psql" -X -q -h 127.0.0.1 -p "$port" -U selvane_bench -d postgres \
        -c "CREATE DATABASE selvane TEMPLATE template0 ENCODING 'UTF8'"
    echo "host=127.0.0.1 port=$port user=selvane_bench dbname=selvane"
    ;;
stop)
    as_server "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
    ;;
*)
    echo "usage: $0 start|stop FOLDER [PORT]" >&2
    exit 2
    ;;
esac
