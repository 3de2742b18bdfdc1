#!/usr/bin/env bash
# Installs what is missing, prepares the machine, builds the console and runs it.
# Without a display, Qt's offscreen platform is used. An account that is not
# yet in the console's group (it joins at the next login) cannot write the
# machine's data: the console then keeps them in a folder of the account,
# which is printed.
#   OV_JOBS  parallel jobs of the build (default: the processors)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/dependances.sh"

construction="$racine/build"
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOV_TESTS=OFF -DOV_BENCH=OFF >/dev/null
cmake --build "$construction" -j "${OV_JOBS:-$(nproc)}" --target AdminServeur
programme="$construction/programme/AdminServeur"

# The elevation program's rule for the configuration mode (CONFIG_ADMIN_WINDOWS):
# it names this program and lets its window show. Installed where polkit
# reads its actions, as root or through sudo: without it pkexec would start
# the mode away from the user's display.
actions=/usr/share/polkit-1/actions
politique="$actions/fr.orvane.adminserveur.policy"
if [ -d "$actions" ] && [[ "$programme" != *[\&\<\>\|\"]* ]]; then
  contenu="$(sed "s|@PROGRAMME@|$programme|" "$racine/scripts/fr.orvane.adminserveur.policy.in")"
  if [ "$(cat "$politique" 2>/dev/null || true)" != "$contenu" ]; then
    if [ "$(id -u)" -eq 0 ]; then
      printf '%s\n' "$contenu" >"$politique"
    elif command -v sudo >/dev/null 2>&1; then
      printf '%s\n' "$contenu" | sudo tee "$politique" >/dev/null || true
    else
      echo "Règle d'élévation non installée ($politique) : ni root ni sudo." >&2
    fi
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi

groupe="${OV_GROUPE_CONSOLE:-orvane}"
if [ "$(id -u)" -ne 0 ] && ! id -nG | tr ' ' '\n' | grep -qx "$groupe"; then
  donnees="${XDG_DATA_HOME:-$HOME/.local/share}/Orvane/machine"
  # Without XDG_RUNTIME_DIR: a private folder named after the user id, as the program's.
  execution="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}/Orvane-$(id -u)}/Orvane/machine"
  (umask 077 && mkdir -p "$donnees" "$execution")
  echo "Votre session n'est pas encore dans le groupe $groupe (il faut vous reconnecter après l'y avoir ajouté) :"
  echo "les données de la machine sont gardées dans $donnees"
  export OV_DONNEES_MACHINE="$donnees"
  export OV_EXECUTION_MACHINE="$execution"
fi
exec "$programme" "$@"
