#!/usr/bin/env bash
# Installs what is missing, checks the layout of every C++ file against
# .clang-format and the names of their parameters against .clang-tidy,
# builds everything once with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors), runs
# every test program once (all its cases in one process), then each fuzz
# target for a few seconds, as many at once as jobs. The libraries
# carry the fuzzers' coverage too, so the tests and the fuzz targets link the
# same archives; the headers most units include are precompiled. Benchmarks
# are not built here (.ci/run builds them afterwards, on the same libraries).
#   OV_JOBS           parallel jobs of the build and the tests (default: the processors)
#   OV_FUZZ_SECONDES  seconds of each fuzz target (default: 3)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/dependances.sh"

jobs="${OV_JOBS:-$(nproc)}"

# The layout first: no C++ file that .clang-format would change. The tracked
# files of a clone; in a copy without .git (the CI's), every C++ file outside
# the build folders.
fichiers_cpp() {
  if git -C "$racine" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$racine" ls-files -z -- '*.h' '*.cpp'
  else
    (cd "$racine" && find . \( -name 'build' -o -name 'build-*' -o -name '.?*' \) -prune -o \
      -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  fi
}
if ! (cd "$racine" && fichiers_cpp | xargs -0 -r -n 100 -P "$jobs" clang-format --dry-run -Werror); then
  echo "Des fichiers ne suivent pas .clang-format : clang-format -i <fichier> les met en forme." >&2
  exit 1
fi
# The parameters' names, in lower camel case (.clang-tidy), read without compiling.
if ! python3 "$racine/tools/nommage/verifier_nommage.py" --racine "$racine" --jobs "$jobs"; then
  echo "Des paramètres ne sont pas en lowerCamel : tools/nommage/appliquer.py --racine . les renomme." >&2
  exit 1
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

construction="$racine/build-verification"
# -O1: the sanitized code under test runs about twice as fast as unoptimised;
# the test programs' own units, which the optimiser takes longest over for
# least gain, are compiled with -O0; line tables are enough for the
# sanitizers' reports.
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DOV_OPTIONS_TESTS=-O0 \
  -DOV_SANITIZE=ON -DOV_FUZZ=ON -DOV_PCH=ON -DOV_WERROR=ON -DOV_BENCH=OFF -DOV_TESTS_PAR_PROGRAMME=ON >/dev/null
cmake --build "$construction" -j "$jobs"
ctest --test-dir "$construction" -j "$jobs" --output-on-failure --timeout 300

secondes="${OV_FUZZ_SECONDES:-3}"
# One fuzz target; its log is shown when it fails.
fuzzer() {
  local cible="$1" nom journal corpus
  nom="$(basename "$cible")"
  journal="$construction/fuzz/$nom.log"
  # Seeds from fuzz/corpus/<target>, copied so the run never writes into the sources.
  corpus="$construction/fuzz/corpus-$nom"
  rm -rf "$corpus" && mkdir -p "$corpus"
  if [ -d "$racine/fuzz/corpus/$nom" ]; then cp "$racine/fuzz/corpus/$nom"/* "$corpus"/; fi
  if ! "$cible" -max_total_time="$secondes" "$corpus" >"$journal" 2>&1; then
    cat "$journal"
    echo "== $nom : échec"
    return 1
  fi
  echo "== $nom (${secondes} s)"
}
# As many targets at once as jobs; the first failure fails the run once the others end.
echoues=0
actifs=0
for cible in "$construction"/fuzz/fuzz_*; do
  [ -x "$cible" ] && [ -f "$cible" ] || continue
  if [ "$actifs" -ge "$jobs" ]; then
    wait -n || echoues=1
    actifs=$((actifs - 1))
  fi
  fuzzer "$cible" &
  actifs=$((actifs + 1))
done
while [ "$actifs" -gt 0 ]; do
  wait -n || echoues=1
  actifs=$((actifs - 1))
done
[ "$echoues" -eq 0 ] || exit 1
echo "Tous les tests sont passés."
