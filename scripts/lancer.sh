#!/usr/bin/env bash
# Installs what is missing, builds the console and runs it.
# Without a display, Qt's offscreen platform is used.
#   OV_JOBS  parallel jobs of the build (default: the processors)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/dependances.sh"

construction="$racine/build"
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOV_TESTS=OFF -DOV_BENCH=OFF >/dev/null
cmake --build "$construction" -j "${OV_JOBS:-$(nproc)}" --target AdminServeur

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec "$construction/console/AdminServeur" "$@"
