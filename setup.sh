#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with (skipping what
# is already there), then configures and builds every configuration.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  qt6-declarative-dev libqt6sql6-ibase qt6-datavisualization-dev qt6-svg-dev libqcustomplot-dev
  firebird3.0-server-core firebird3.0-common firebird3.0-utils libfbclient2 firebird-dev
  firebird3.0-server libzip-dev zipcmp zipmerge ziptool zlib1g-dev libbz2-dev
  libjpeg62-turbo-dev libfreexl-dev libxlsxwriter-dev liborcus-dev libixion-dev libboost-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri
  clang libclang-rt-14-dev qt6-translations-l10n)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS=$(nproc)
# Tests run under AddressSanitizer and UBSan; benchmarks and the program build optimised.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVIDA_SANITIZE=ON
cmake --build build-asan -j "$JOBS"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$JOBS"
