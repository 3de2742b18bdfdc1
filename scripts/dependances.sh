#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program
# need, then prepares the machine as an installation of the console would:
# the console's group (the account that runs this script through sudo joins
# it), the machine data folder, the machine's system folder with the silent
# login's key, and the runtime folder of the sockets, each with its owner,
# group and mode.
# Idempotent: only what is missing is done, as root directly or through
# sudo. Without either, missing packages stop the script; a machine not yet
# prepared is only reported (scripts/lancer.sh then keeps the machine data
# in a folder of the user).
set -euo pipefail

paquets=(
  # build (libclang-rt-dev: the sanitizer and fuzzer run-times of the release's clang;
  # lld: clang's linker, three times faster than ld on the sanitized programs)
  cmake ninja-build g++ clang libclang-rt-dev lld ccache pkg-config python3
  # the layout of the C++ files (.clang-format), checked by tester.sh
  clang-format
  # readelf: a test compares the libraries the programs link with the legal notices
  binutils
  # run-time library, and Qt's own French texts (the standard buttons)
  qt6-base-dev qt6-svg-dev qt6-translations-l10n
  # TIFF pictures of HTML texts ("data:image/tiff" sources); PNG, JPEG, GIF and BMP are Qt's own
  qt6-image-formats-plugins
  # the icon font's generator
  python3-fonttools
  # "Arial" of the skinned look, through a metric-compatible substitute
  fonts-liberation2
  # faces that tests measure text in, and the stand-in of "Tahoma" where fonts-wine is missing
  fonts-dejavu-core
  # a monospace face that desktops bring, which the HTML source memo's test places its list in
  fonts-noto-mono
  # "Tahoma" of the tab strips and the main screen's strip buttons: fonts-wine's metric-compatible faces
  fonts-wine
  # the spell checker's French dictionaries
  hunspell-fr
  # the elevation of the configuration mode (pkexec and its polkit rule)
  pkexec
  # xdg-open, which opens a document, a folder or an address in the desktop's application
  xdg-utils
  # libraries
  libssl-dev libcurl4-openssl-dev zlib1g-dev libhunspell-dev libsqlite3-dev libxml2-dev nlohmann-json3-dev libicu-dev
  # the JavaScript engine of the proxy auto-configuration helper
  duktape-dev
  # the IDNA form of mail domains
  libidn2-dev
  # the public suffix list, where WPAD's name walk stops
  libpsl-dev
  # the protection of generated PDF files (encryption and permissions)
  libqpdf-dev
  # the printers and the default one, read from the print server
  libcups2-dev
  # the QR code of an OAuth2 authorisation address
  libqrencode-dev
  # system data: service names (/etc/services)
  netbase
  # tests and benchmarks (openssl: a TLS server and certificates on the loopback;
  # util-linux: setpriv, which starts the program as another account;
  # tinyproxy: a forward proxy on the loopback for the HTTP client;
  # python3-aiosmtpd: an SMTP server on the loopback for the SMTP client;
  # poppler-utils: pdftotext reads printed PDF pages back;
  # qpdf: the encryption and the structure of generated PDF files checked;
  # cups-daemon, cups-client: a private print server and its queues;
  # zbar-tools: zbarimg reads a drawn QR code back)
  libgtest-dev libgmock-dev libbenchmark-dev tzdata openssl util-linux tinyproxy python3-aiosmtpd poppler-utils qpdf
  cups-daemon cups-client zbar-tools
)

# The console's group, and what an installation owns.
groupe=orvane
donnees=/var/lib/Orvane
# The stand-ins of system facilities (registry, services, HTTP, certificates):
# root's alone, beside the data tree; only the lock folder is the group's.
systeme=/var/lib/Orvane-systeme
verrous=/var/lib/Orvane-systeme/verrous
execution=/run/Orvane
tubes=/run/Orvane/tubes
# The silent login's key, shared by the console and the servers: 16 random
# bytes drawn once, in the system folder, which the group cannot write; an
# existing key is never replaced.
cle_login="$systeme/cle_login_silencieux"
# Its place in the data tree, which the group writes: an installation that
# still holds a key there keeps that key, moved once into the system folder.
ancienne_cle="$donnees/cle_login_silencieux"
# /run is emptied at each boot: systemd recreates the runtime folders from this.
regles_tmpfiles=/etc/tmpfiles.d/orvane.conf
contenu_tmpfiles="d $execution 0755 root $groupe -
d $tubes 3770 root $groupe -"

administrateur=()
peut_administrer=true
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    administrateur=(sudo)
  else
    peut_administrer=false
  fi
fi

# The account that asked for the installation: the one behind sudo, else the current one.
utilisateur="${SUDO_USER:-$(id -un)}"

# One query for every package: those installed, by name.
declare -A installes=()
while read -r etat_paquet nom; do
  [ "$etat_paquet" = ii ] && installes["$nom"]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${paquets[@]}" 2>/dev/null || true)
manquants=()
for p in "${paquets[@]}"; do
  [ -n "${installes[$p]:-}" ] || manquants+=("$p")
done

if [ ${#manquants[@]} -gt 0 ]; then
  if ! $peut_administrer; then
    echo "Paquets manquants : ${manquants[*]}" >&2
    echo "Ni root ni sudo : lancez ce script en root, ou installez ces paquets, puis recommencez." >&2
    exit 1
  fi
  echo "Installation de : ${manquants[*]}"
  "${administrateur[@]}" apt-get update -qq
  "${administrateur[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${manquants[@]}"
fi

# owner:group mode of a folder, "absent" when it does not exist.
etat() { stat -c '%U:%G %a' "$1" 2>/dev/null || echo absent; }

a_preparer=()
getent group "$groupe" >/dev/null || a_preparer+=("le groupe $groupe")
if [ "$utilisateur" != root ] && ! id -nG "$utilisateur" 2>/dev/null | tr ' ' '\n' | grep -qx "$groupe"; then
  a_preparer+=("$utilisateur dans le groupe $groupe")
fi
[ "$(etat "$donnees")" = "root:$groupe 3770" ] || a_preparer+=("$donnees")
[ "$(etat "$systeme")" = "root:$groupe 755" ] || a_preparer+=("$systeme")
[ "$(etat "$verrous")" = "root:$groupe 3770" ] || a_preparer+=("$verrous")
[ "$(etat "$cle_login")" = "root:$groupe 640" ] || a_preparer+=("$cle_login")
if [ -e "$ancienne_cle" ] || [ -L "$ancienne_cle" ]; then a_preparer+=("$ancienne_cle"); fi
[ "$(cat "$regles_tmpfiles" 2>/dev/null || true)" = "$contenu_tmpfiles" ] || a_preparer+=("$regles_tmpfiles")
[ "$(etat "$execution")" = "root:$groupe 755" ] || a_preparer+=("$execution")
[ "$(etat "$tubes")" = "root:$groupe 3770" ] || a_preparer+=("$tubes")

if [ ${#a_preparer[@]} -eq 0 ]; then
  exit 0
fi
if ! $peut_administrer; then
  echo "Machine non préparée (${a_preparer[*]}) : ni root ni sudo pour le faire." >&2
  exit 0
fi
echo "Préparation de la machine : ${a_preparer[*]}"
en_root() { "${administrateur[@]}" "$@"; }
getent group "$groupe" >/dev/null || en_root groupadd --system "$groupe"
if [ "$utilisateur" != root ]; then
  en_root usermod -a -G "$groupe" "$utilisateur"
fi
# The data folder: the group's members write there; new files take the group.
# Sticky: a member of the group cannot remove or rename another account's
# entries there (the folders below it hold the settings files that every
# account replaces, and are not sticky).
en_root install -d -o root -g "$groupe" -m 3770 "$donnees"
en_root chown root:"$groupe" "$donnees"
en_root chmod 3770 "$donnees"
en_root install -d -o root -g "$groupe" -m 0755 "$systeme"
en_root chown root:"$groupe" "$systeme"
en_root chmod 0755 "$systeme"
# The key, created without clobbering (set -C), readable by the group only:
# the data tree's key when it is a valid one (a regular file of root of 16
# bytes, which the sticky folder keeps members from swapping meanwhile), so
# that servers and consoles keep the same key, else 16 random bytes.
if ! en_root test -e "$cle_login" && ! en_root test -L "$cle_login"; then
  # shellcheck disable=SC2016 # $1 and $2 are expanded by the inner shell.
  en_root bash -c 'umask 0137 && set -C
    if [ ! -L "$1" ] && [ -f "$1" ] && [ "$(stat -c %u:%s -- "$1")" = 0:16 ]; then head -c 16 -- "$1" >"$2"; fi
    [ "$(stat -c %s -- "$2" 2>/dev/null)" = 16 ] || { rm -f -- "$2"; head -c 16 /dev/urandom >"$2"; }' \
    cle "$ancienne_cle" "$cle_login"
fi
en_root chown root:"$groupe" "$cle_login"
en_root chmod 0640 "$cle_login"
# Nothing named like the key stays in the data tree.
en_root rm -f -- "$ancienne_cle" 2>/dev/null || true
en_root install -d -o root -g "$groupe" -m 3770 "$verrous"
en_root chown root:"$groupe" "$verrous"
en_root chmod 3770 "$verrous"
printf '%s\n' "$contenu_tmpfiles" | en_root tee "$regles_tmpfiles" >/dev/null
if command -v systemd-tmpfiles >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
  en_root systemd-tmpfiles --create "$regles_tmpfiles"
else
  en_root install -d -o root -g "$groupe" -m 0755 "$execution"
  en_root install -d -o root -g "$groupe" -m 3770 "$tubes"
fi
en_root chown root:"$groupe" "$execution" "$tubes"
en_root chmod 0755 "$execution"
# Sticky: a member of the group cannot remove or replace another account's socket.
en_root chmod 3770 "$tubes"
