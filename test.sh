#!/usr/bin/env bash
# Set-up, build, and every test through ctest (GUI tests need an X server: xvfb-run).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
# A short run of each fuzz target on its seed corpus.
tests/fuzz/run_fuzz.sh
