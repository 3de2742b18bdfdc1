#!/usr/bin/env bash
# Builds the test server (testing/serveur_essai/) and runs it with the
# arguments given, for trying the console from a shell. It prints
# "PRET socket=… [port=…]" once it listens and stops on Ctrl-C, when its
# standard input closes, or after ten minutes without traffic. An account
# not yet in the console's group gets the machine folders that lancer.sh
# gives the console (scripts/racines_machine.sh).
#   OV_JOBS                 parallel jobs of the build (default: the processors)
#   OV_CONSTRUCTION         build folder (default: build-serveur-essai); one
#                           already configured is built as it is configured
#   OV_CONFIGURER_SEULEMENT 1: configure the default folder's way and stop
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/dependances.sh"

construction="${OV_CONSTRUCTION:-$racine/build-serveur-essai}"
if [ ! -f "$construction/build.ninja" ] || [ "${OV_CONFIGURER_SEULEMENT:-0}" = 1 ]; then
  cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOV_TESTS=ON -DOV_BENCH=OFF -DOV_PROGRAMME=OFF >/dev/null
fi
[ "${OV_CONFIGURER_SEULEMENT:-0}" = 1 ] && exit 0
cmake --build "$construction" -j "${OV_JOBS:-$(nproc)}" --target serveur_essai
# The machine folders the console of this account uses (lancer.sh), so that
# the pipes and the stored list of --declarer are where it looks.
# shellcheck source=scripts/racines_machine.sh
. "$racine/scripts/racines_machine.sh"
racines_machine_du_compte
verifier_cle_login_silencieux
exec "$construction/testing/serveur_essai/serveur_essai" "$@"
