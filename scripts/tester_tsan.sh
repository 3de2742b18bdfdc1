#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer (OV_TSAN, in a build folder of its
# own) and runs them with the suppressions of testing/tsan.supp. Arguments go
# to ctest; without any, every test runs.
#   ./scripts/tester_tsan.sh                            every test
#   ./scripts/tester_tsan.sh -L foundation/systeme      one folder's tests
#   ./scripts/tester_tsan.sh -R 'Thread|Attente'        tests by name
#   OV_JOBS  parallel jobs of the build and the tests (default: the processors)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/dependances.sh"

jobs="${OV_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$racine/testing/tsan.supp halt_on_error=1 second_deadlock_stack=1"

construction="$racine/build-tsan"
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DOV_TSAN=ON -DOV_WERROR=ON -DOV_BENCH=OFF -DOV_PROGRAMME=OFF >/dev/null
cmake --build "$construction" -j "$jobs"
ctest --test-dir "$construction" -j "$jobs" --output-on-failure --timeout 600 "$@"
