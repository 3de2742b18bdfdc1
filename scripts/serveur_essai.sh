#!/usr/bin/env bash
# Builds the test server (testing/serveur_essai/) and runs it with the
# arguments given, for trying the console from a shell. It prints
# "PRET socket=… [port=…]" once it listens and stops on Ctrl-C, when its
# standard input closes, or after ten minutes without traffic.
#   OV_JOBS  parallel jobs of the build (default: the processors)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/dependances.sh"

construction="$racine/build-serveur-essai"
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOV_TESTS=ON -DOV_BENCH=OFF -DOV_PROGRAMME=OFF >/dev/null
cmake --build "$construction" -j "${OV_JOBS:-$(nproc)}" --target serveur_essai
exec "$construction/testing/serveur_essai/serveur_essai" "$@"
