#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need.
# Idempotent: only missing packages are installed.
set -euo pipefail

paquets=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config python3
  # run-time library
  qt6-base-dev
  # libraries
  libssl-dev zlib1g-dev libsqlite3-dev libxml2-dev nlohmann-json3-dev
  # system data: service names (/etc/services)
  netbase
  # tests and benchmarks (openssl: a TLS server and certificates on the loopback)
  libgtest-dev libgmock-dev libbenchmark-dev tzdata openssl
)

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    manquants+=("$p")
  fi
done

if [ ${#manquants[@]} -eq 0 ]; then
  exit 0
fi

sudo_si_besoin=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_si_besoin=(sudo)
fi
echo "Installation de : ${manquants[*]}"
"${sudo_si_besoin[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y --no-install-recommends "${manquants[@]}"
