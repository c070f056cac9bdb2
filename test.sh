#!/usr/bin/env bash
# Set-up, both builds, every test through ctest in each (GUI tests need an X server:
# xvfb-run), and a short run of each fuzz target.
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
# Every test in the sanitizer build, then every test in the optimised build, where faults of
# optimised code show; a failure in the first still lets the second run. The optimised suite
# runs in the users' locale, Czech with a decimal comma: LANG alone decides it, no LC_*
# variable of the caller overrides it.
czech=(env)
for v in $(compgen -e | grep '^LC_' || true); do czech+=(-u "$v"); done
czech+=(LANG=cs_CZ.UTF-8)
failed=0
for build in build-asan build; do
  echo "test.sh: ctest in $build"
  run=()
  [[ $build == build ]] && run=("${czech[@]}")
  "${run[@]}" xvfb-run -a ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || failed=1
done
# A short run of each fuzz target on its seed corpus.
tests/fuzz/run_fuzz.sh || failed=1
exit "$failed"
