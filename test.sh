#!/usr/bin/env bash
# Set-up, build, and every test through ctest (GUI tests need an X server: xvfb-run).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The model database's server test needs a Firebird server on 127.0.0.1; without one it skips.
FB_STATE=$(mktemp -d)
trap 'tests/firebird_server.sh stop "$FB_STATE"; rm -rf "$FB_STATE"' EXIT
if tests/firebird_server.sh start "$FB_STATE"; then
  export ZORVIDA_FB_SERVER=127.0.0.1 ZORVIDA_FB_USER=SYSDBA
  ZORVIDA_FB_PASSWORD=$(cat "$FB_STATE/password")
  export ZORVIDA_FB_PASSWORD
else
  echo "test.sh: no Firebird server started; the server test will skip" >&2
fi
xvfb-run -a ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
