# shellcheck shell=bash
# Sourced by lancer.sh and serveur_essai.sh, so that the console and the test
# server of one account see the same machine folders. An account not yet in
# the console's group (it joins at its next login) can write neither the
# machine's data nor its runtime folder: both are then kept in folders of
# the account, exported as OV_DONNEES_MACHINE and OV_EXECUTION_MACHINE, and
# said once on the standard error. Root and the group's members keep the
# machine's own folders.
racines_machine_du_compte() {
  local groupe="${OV_GROUPE_CONSOLE:-orvane}" donnees execution
  [ "$(id -u)" -eq 0 ] && return 0
  id -nG | tr ' ' '\n' | grep -qx "$groupe" && return 0
  donnees="${XDG_DATA_HOME:-$HOME/.local/share}/Orvane/machine"
  # Without XDG_RUNTIME_DIR: a private folder named after the user id, as the program's.
  execution="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}/Orvane-$(id -u)}/Orvane/machine"
  (umask 077 && mkdir -p "$donnees" "$execution")
  {
    echo "Votre session n'est pas encore dans le groupe $groupe (il faut vous reconnecter après l'y avoir ajouté) :"
    echo "les données de la machine sont gardées dans $donnees"
  } >&2
  export OV_DONNEES_MACHINE="$donnees"
  export OV_EXECUTION_MACHINE="$execution"
}

# Says on the standard error when the silent login's key (made by
# dependances.sh in the machine's system folder) cannot be read in the
# machine data root this account uses: the silent login then fails and the
# identification dialog is asked. Never creates it.
verifier_cle_login_silencieux() {
  local racine=/var/lib cle
  [ "$(id -u)" -ne 0 ] && racine="${OV_DONNEES_MACHINE:-/var/lib}"
  cle="$racine/Orvane-systeme/cle_login_silencieux"
  if [ ! -e "$cle" ]; then
    echo "Clé du login silencieux absente ($cle) : l'identification sera demandée." >&2
  elif [ ! -r "$cle" ]; then
    echo "Clé du login silencieux illisible pour ce compte ($cle) : l'identification sera demandée." >&2
  fi
}
