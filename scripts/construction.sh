# shellcheck shell=bash
# Sourced by lancer.sh and serveur_essai.sh: the one build folder of the
# console and of the test server (build/), configured the same way by
# both, so that the libraries they share are built once; and its build,
# saying what it does and showing the build's progress.
#   OV_JOBS  parallel jobs of the build (default: the processors)

# Configures the folder (source root, folder) when it has never been, the
# console's way with the test server's targets besides; a folder configured
# without them (OV_TESTS=OFF) gets them, nothing it already builds changing.
# The compiler is clang, as in the tests' build (tester.sh), so that a unit
# the tests compile compiles here too; the headers most units include are
# precompiled, and ccache keeps what was compiled for the next build.
configurer_construction() {
  local racine="$1" construction="$2" cache="$2/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$cache"; then
    echo "Construction de $construction faite avec un autre compilateur : elle est refaite avec clang."
    rm -rf "$construction"
  fi
  if [ ! -f "$construction/build.ninja" ]; then
    echo "Configuration de la construction dans $construction (première fois)..."
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DOV_PCH=ON -DOV_TESTS=ON -DOV_BENCH=OFF --log-level=NOTICE
  elif grep -q '^OV_TESTS:BOOL=OFF$\|^OV_PCH:BOOL=OFF$' "$cache" 2>/dev/null; then
    echo "Ajout des cibles du serveur d'essai et des en-têtes précompilés à la construction de $construction..."
    cmake "$construction" -DOV_TESTS=ON -DOV_PCH=ON --log-level=NOTICE
  fi
}

# Builds the targets (folder, what is built, targets...), with the build's
# progress: each step counted against the total, with its percentage.
construire() {
  local construction="$1" quoi="$2" jobs="${OV_JOBS:-$(nproc)}"
  shift 2
  echo "Construction de $quoi dans $construction ($jobs tâches en parallèle)..."
  NINJA_STATUS="[%f/%t %p] " cmake --build "$construction" -j "$jobs" --target "$@"
}
