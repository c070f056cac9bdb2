#!/usr/bin/env bash
# A local Firebird server for the integration test of the model database.
#   firebird_server.sh start STATE_DIR  sets a fresh SYSDBA password, starts the server as the
#                                       user firebird on 127.0.0.1:3050, and writes the process
#                                       ids to STATE_DIR/pid and the password to STATE_DIR/password
#   firebird_server.sh stop STATE_DIR   stops the server that "start" started, by its process ids
# Needs root. "start" exits with 0 only when the server listens; it never prints the password.
set -euo pipefail

PORT=3050

usage() {
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
}

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

server_binary() {
  local bin
  bin=$(dpkg -L firebird3.0-server 2>/dev/null | grep -E '/sbin/firebird$' | head -n 1 || true)
  echo "${bin:-/usr/sbin/firebird}"
}

security_database() {
  local db
  db=$(dpkg -L firebird3.0-common 2>/dev/null | grep -E '/security3\.fdb$' | head -n 1 || true)
  echo "${db:-/var/lib/firebird/3.0/system/security3.fdb}"
}

# Runs a command as the user firebird with the server's own lock folder and no client defaults.
as_firebird() { runuser -u firebird -- env -u FIREBIRD_LOCK -u ISC_USER -u ISC_PASSWORD "$@"; }

fail() {
  echo "firebird_server: $*" >&2
  exit 1
}

start() {
  local state=$1 bin secdb password pid server i
  [[ $(id -u) -eq 0 ]] || fail "must run as root"
  id firebird >/dev/null 2>&1 || fail "no user firebird (package firebird3.0-server missing?)"
  bin=$(server_binary)
  [[ -x $bin ]] || fail "no server binary $bin"
  secdb=$(security_database)
  [[ -f $secdb ]] || fail "no security database $secdb"
  port_open && fail "port $PORT is already in use; not starting a second server"

  mkdir -p "$state"
  chmod 0700 "$state"
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
    as_firebird isql-fb -q -user SYSDBA "$secdb" >"$state/isql.log" 2>&1 ||
    fail "could not set the SYSDBA password (see $state/isql.log)"

  runuser -u firebird -- env -u FIREBIRD_LOCK -u ISC_USER -u ISC_PASSWORD "$bin" \
    >"$state/server.log" 2>&1 &
  pid=$!
  echo "$pid" >"$state/pid"
  for ((i = 0; i < 100; i++)); do
    port_open && break
    kill -0 "$pid" 2>/dev/null || fail "the server ended at once (see $state/server.log)"
    sleep 0.1
  done
  port_open || { stop "$state"; fail "the server does not listen on port $PORT"; }
  # runuser waits for the server; record the server's own id too.
  server=$(pgrep -P "$pid" || true)
  [[ -n $server ]] && echo "$server" >>"$state/pid"
  (umask 077 && printf '%s' "$password" >"$state/password")
  echo "firebird_server: listening on 127.0.0.1:$PORT"
}

stop() {
  local state=$1 pid i
  [[ -f $state/pid ]] || return 0
  for pid in $(tac "$state/pid"); do
    kill "$pid" 2>/dev/null || continue
    for ((i = 0; i < 50; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -f "$state/pid" "$state/password"
}

[[ $# -eq 2 ]] || usage
case $1 in
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) usage ;;
esac
