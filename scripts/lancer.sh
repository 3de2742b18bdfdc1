#!/usr/bin/env bash
# Installs what is missing, prepares the machine, builds the console and runs it,
# saying each step. Without a display, the program chooses Qt's offscreen
# platform itself. An account that is not yet in the console's group (it
# joins at the next login) cannot write the machine's data: the console then
# keeps them in a folder of the account, which is printed.
# With --verifier as first argument, the console starts on Qt's offscreen
# platform, says once its main window is up and stops (exit code 0): the
# first command checked as a user meets it, without a display (.ci/run).
#   OV_JOBS          parallel jobs of the build (default: the processors)
#   OV_CONSTRUCTION  build folder (default: build); one already configured
#                    is built as it is configured (.ci/run names the tests' one)
#   OV_SERVEUR_ESSAI a scenario of the test server (a file, or a name of
#                    testing/serveur_essai/scenarios/ without .json): the test
#                    server is built too and runs declared with it while the
#                    console runs, its output in build/serveur_essai.log
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
verifier=false
if [ "${1:-}" = --verifier ]; then
  verifier=true
  shift
fi
echo "Paquets Debian et préparation de la machine (scripts/dependances.sh)..."
"$racine/scripts/dependances.sh"

# shellcheck source=scripts/construction.sh
. "$racine/scripts/construction.sh"
construction="${OV_CONSTRUCTION:-$racine/build}"
# Configured once; afterwards the build itself configures again when a CMake input changed.
[ -n "${OV_CONSTRUCTION:-}" ] || configurer_construction "$racine" "$construction"
scenario=
if [ -n "${OV_SERVEUR_ESSAI:-}" ]; then
  scenario="$OV_SERVEUR_ESSAI"
  [ -f "$scenario" ] || scenario="$racine/testing/serveur_essai/scenarios/$OV_SERVEUR_ESSAI.json"
  if [ ! -f "$scenario" ]; then
    echo "Scénario du serveur d'essai introuvable : $OV_SERVEUR_ESSAI" >&2
    exit 2
  fi
  construire "$construction" "la console et du serveur d'essai" AdminServeur serveur_essai
else
  construire "$construction" "la console" AdminServeur
fi
sortie="$construction/programme"
programme="$sortie/AdminServeur"

# What pkexec runs as root belongs to root: the configuration mode
# (CONFIG_ADMIN_WINDOWS) runs from a copy of the program and of the files it
# reads at start, in a folder that only root can write, refreshed when the
# build changes; the polkit rule names that copy and lets its window show.
# Both are installed as root or through sudo; without them the console says
# that the elevation is not available.
eleve=/usr/local/libexec/orvane
fichiers=(AdminServeur AdminServeur.distrib AdminServeur.lng AdminServeur_fr.module)
actions=/usr/share/polkit-1/actions
politique="$actions/fr.orvane.adminserveur.policy"
contenu="$(sed "s|@PROGRAMME@|$eleve/AdminServeur|" "$racine/scripts/fr.orvane.adminserveur.policy.in")"
a_jour=true
[ "$(stat -c '%U:%G %a' "$eleve" 2>/dev/null || true)" = "root:root 755" ] || a_jour=false
for f in "${fichiers[@]}"; do
  cmp -s "$sortie/$f" "$eleve/$f" || a_jour=false
done
if [ -d "$actions" ] && [ "$(cat "$politique" 2>/dev/null || true)" != "$contenu" ]; then a_jour=false; fi
installer_elevation() {
  local administrateur=() f mode
  [ "$(id -u)" -eq 0 ] || administrateur=(sudo)
  "${administrateur[@]}" install -d -o root -g root -m 0755 "$eleve" || return 1
  "${administrateur[@]}" chown root:root "$eleve" || return 1
  "${administrateur[@]}" chmod 0755 "$eleve" || return 1
  for f in "${fichiers[@]}"; do
    mode=0644
    [ "$f" = AdminServeur ] && mode=0755
    # Replaced whole: an elevation running meanwhile sees the old file or the new one.
    "${administrateur[@]}" install -o root -g root -m "$mode" "$sortie/$f" "$eleve/.$f.nouveau" || return 1
    "${administrateur[@]}" mv -f "$eleve/.$f.nouveau" "$eleve/$f" || return 1
  done
  if [ -d "$actions" ]; then
    printf '%s\n' "$contenu" | "${administrateur[@]}" tee "$politique" >/dev/null || return 1
  fi
}
if ! $a_jour; then
  echo "Installation de l'élévation en root ($eleve, $politique)..."
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "Élévation non installée ($eleve, $politique) : ni root ni sudo." >&2
  elif ! installer_elevation; then
    echo "Élévation non installée ($eleve, $politique)." >&2
  fi
fi

# shellcheck source=scripts/racines_machine.sh
. "$racine/scripts/racines_machine.sh"
racines_machine_du_compte
verifier_cle_login_silencieux

# The test server, declared before the console starts: its standard input
# is a pipe whose writing end the console keeps, so that it stops (and
# withdraws its declaration) when the console ends, however it ends.
if [ -n "$scenario" ]; then
  journal="$construction/serveur_essai.log"
  echo "Démarrage du serveur d'essai (scénario $scenario, sortie dans $journal)..."
  fifo="$(mktemp -d)"
  entree="$fifo/entree"
  mkfifo "$entree"
  : >"$journal"
  "$construction/testing/serveur_essai/serveur_essai" --declarer --scenario "$scenario" \
    >>"$journal" 2>&1 <"$entree" &
  serveur=$!
  exec 9>"$entree"
  rm -rf "$fifo"
  for _ in $(seq 600); do
    grep -q '^PRET ' "$journal" && break
    kill -0 "$serveur" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep '^PRET ' "$journal"; then
    cat "$journal" >&2
    echo "Le serveur d'essai n'a pas dit qu'il écoute." >&2
    exit 1
  fi
fi
if $verifier; then
  echo "Vérification du démarrage de la console (plateforme offscreen) : $programme"
  sortie_verification="$(mktemp)"
  code=0
  QT_QPA_PLATFORM=offscreen OV_ARRET_APRES_FENETRE=1 timeout 300 "$programme" "$@" >"$sortie_verification" 2>&1 ||
    code=$?
  if [ "$code" -ne 0 ] || ! grep -q '^Fenêtre principale affichée\.$' "$sortie_verification"; then
    cat "$sortie_verification" >&2
    rm -f "$sortie_verification"
    echo "La console n'a pas affiché sa fenêtre principale (code $code)." >&2
    exit 1
  fi
  rm -f "$sortie_verification"
  echo "La console a affiché sa fenêtre principale puis s'est arrêtée."
  exit 0
fi
echo "Lancement de la console : $programme"
exec "$programme" "$@"
