#!/usr/bin/env bash
# Builds everything twice (optimised, and under AddressSanitizer with
# UndefinedBehaviorSanitizer) with warnings as errors, and runs every test in both.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
setup_all
cd "$ROOT"
# The build runs generated tools too, so the suppressions cover it as well as the tests.
export LSAN_OPTIONS="suppressions=$ROOT/tools/setup/lsan.supp:print_suppressions=0"
for preset in ci sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" -DGLIMMER_DEPS_DIR="$DEPS_DIR" >/dev/null
  cmake --build --preset "$preset" -j "$(jobs_count)"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$(jobs_count)"
done
