#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors), runs every test, then
# runs each fuzz target for a few seconds.
#   OV_JOBS           parallel jobs of the build and the tests (default: the processors)
#   OV_FUZZ_SECONDES  seconds of each fuzz target (default: 5)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/dependances.sh"

jobs="${OV_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

construction="$racine/build-tests"
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DOV_SANITIZE=ON -DOV_WERROR=ON -DOV_BENCH=ON >/dev/null
cmake --build "$construction" -j "$jobs"
ctest --test-dir "$construction" -j "$jobs" --output-on-failure --timeout 300

fuzz="$racine/build-fuzz"
# The libraries are instrumented too, so that coverage guides the fuzzers
# through them and AddressSanitizer sees their memory accesses.
CXX=clang++ cmake -S "$racine" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DOV_WERROR=ON -DOV_TESTS=OFF -DOV_BENCH=OFF -DOV_PROGRAMME=OFF -DOV_FUZZ=ON >/dev/null
cmake --build "$fuzz" -j "$jobs"
secondes="${OV_FUZZ_SECONDES:-5}"
for cible in "$fuzz"/fuzz/fuzz_*; do
  [ -x "$cible" ] || continue
  echo "== $(basename "$cible") (${secondes} s)"
  nom="$(basename "$cible")"
  journal="$fuzz/$nom.log"
  # Seeds from fuzz/corpus/<target>, copied so the run never writes into the sources.
  corpus="$fuzz/corpus-$nom"
  rm -rf "$corpus" && mkdir -p "$corpus"
  if [ -d "$racine/fuzz/corpus/$nom" ]; then cp "$racine/fuzz/corpus/$nom"/* "$corpus"/; fi
  if ! "$cible" -max_total_time="$secondes" "$corpus" >"$journal" 2>&1; then
    cat "$journal"
    exit 1
  fi
done
echo "Tous les tests sont passés."
