#!/usr/bin/env bash
# Builds the test server (testing/serveur_essai/) and runs it with the
# arguments given, for trying the console from a shell. It prints
# "PRET socket=… [port=…]" once it listens and stops on Ctrl-C, when its
# standard input closes, or after ten minutes without traffic. It is built in
# the console's build folder (build/, scripts/construction.sh), whose
# libraries it shares. An account not yet in the console's group gets the
# machine folders that lancer.sh gives the console (scripts/racines_machine.sh).
#   OV_JOBS                 parallel jobs of the build (default: the processors)
#   OV_CONSTRUCTION         build folder (default: the console's, build); one
#                           already configured is built as it is configured
#   OV_CONFIGURER_SEULEMENT 1: configure the folder the console's way and stop
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
echo "Paquets Debian et préparation de la machine (scripts/dependances.sh)..." >&2
"$racine/scripts/dependances.sh" >&2

# shellcheck source=scripts/construction.sh
. "$racine/scripts/construction.sh"
construction="${OV_CONSTRUCTION:-$racine/build}"
if [ -z "${OV_CONSTRUCTION:-}" ] || [ "${OV_CONFIGURER_SEULEMENT:-0}" = 1 ]; then
  configurer_construction "$racine" "$construction" >&2
fi
[ "${OV_CONFIGURER_SEULEMENT:-0}" = 1 ] && exit 0
construire "$construction" "du serveur d'essai" serveur_essai >&2
# The machine folders the console of this account uses (lancer.sh), so that
# the pipes and the stored list of --declarer are where it looks.
# shellcheck source=scripts/racines_machine.sh
. "$racine/scripts/racines_machine.sh"
racines_machine_du_compte
verifier_cle_login_silencieux
exec "$construction/testing/serveur_essai/serveur_essai" "$@"
