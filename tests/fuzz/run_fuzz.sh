#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each for a short while on its
# seed corpus. New inputs go to a scratch folder; the committed corpus stays as it is. A failing
# target does not stop the later ones; the script fails when any target failed.
# FUZZ_TIME sets the seconds per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/../.."

FUZZ_TIME=${FUZZ_TIME:-20}
TARGETS=(fuzz_result_file fuzz_csv fuzz_xlsx_package)
if ! command -v clang++ >/dev/null; then
  echo "run_fuzz: clang++ is missing (setup.sh installs clang)" >&2
  exit 1
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORVIDA_FUZZ=ON -DZORVIDA_BUILD_GUI=OFF >/dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Every target runs, also after one has failed; the script fails when any did.
failed=()
for t in "${TARGETS[@]}"; do
  mkdir -p "$scratch/$t"
  echo "run_fuzz: $t for ${FUZZ_TIME} s"
  # Crash reproducers land in build-fuzz/ (artifact_prefix).
  if ! "build-fuzz/tests/fuzz/$t" -max_total_time="$FUZZ_TIME" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/$t-" "$scratch/$t" "tests/fuzz/corpus/$t" \
      >"$scratch/$t.log" 2>&1; then
    tail -n 60 "$scratch/$t.log" >&2
    echo "run_fuzz: $t failed" >&2
    failed+=("$t")
    continue
  fi
  tail -n 1 "$scratch/$t.log"
done
if ((${#failed[@]} > 0)); then
  echo "run_fuzz: failed targets: ${failed[*]}" >&2
  exit 1
fi
