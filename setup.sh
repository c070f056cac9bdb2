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
  clang libclang-rt-14-dev qt6-translations-l10n locales)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
if ((${#missing[@]})); then
  echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The optimised suite runs in the users' locale, Czech with a decimal comma.
if ! locale -a 2>/dev/null | grep -ix 'cs_CZ\.utf-\?8' >/dev/null; then
  echo "setup: generating the locale cs_CZ.UTF-8"
  if grep -qE '^#[[:space:]]*cs_CZ\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i -E 's/^#[[:space:]]*(cs_CZ\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  elif ! grep -qE '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'cs_CZ.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi

JOBS=$(nproc)
# Tests run under AddressSanitizer and UBSan; benchmarks and the program build optimised.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVIDA_SANITIZE=ON
cmake --build build-asan -j "$JOBS"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$JOBS"
