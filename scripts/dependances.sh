#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need.
# Idempotent: only missing packages are installed, as root directly or
# through sudo; without either, says which packages are missing and stops.
set -euo pipefail

paquets=(
  # build (libclang-rt-dev: the sanitizer and fuzzer run-times of the release's clang)
  cmake ninja-build g++ clang libclang-rt-dev ccache pkg-config python3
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

if [ "$(id -u)" -eq 0 ]; then
  administrateur=()
elif command -v sudo >/dev/null 2>&1; then
  administrateur=(sudo)
else
  echo "Paquets manquants : ${manquants[*]}" >&2
  echo "Ni root ni sudo : lancez ce script en root, ou installez ces paquets, puis recommencez." >&2
  exit 1
fi
echo "Installation de : ${manquants[*]}"
"${administrateur[@]}" apt-get update -qq
"${administrateur[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${manquants[@]}"
