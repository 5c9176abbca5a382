#!/usr/bin/env bash
# Builds everything twice (optimised, and under AddressSanitizer with
# UndefinedBehaviorSanitizer) with warnings as errors, and runs every test in both.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
total=$SECONDS
setup_all
echo "== set-up took $((SECONDS - total)) s"
cd "$ROOT"
# The build runs generated tools too, so the suppressions cover it as well as the tests.
export LSAN_OPTIONS="suppressions=$ROOT/tools/setup/lsan.supp:print_suppressions=0"
# Each stage says how long it took, and a failing one says which it was, so
# a run on a small or busy machine shows where its time went.
stage() {
  local name="$1" start=$SECONDS rc=0
  shift
  echo "== $name"
  "$@" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "== $name FAILED (exit $rc) after $((SECONDS - start)) s"
    exit "$rc"
  fi
  echo "== $name took $((SECONDS - start)) s"
}
# Run as a stage's command, set -e is off inside: each step must chain.
build() {
  cmake --preset "$1" -DGLIMMER_DEPS_DIR="$DEPS_DIR" >/dev/null &&
    cmake --build --preset "$1" -j "$(jobs_count)"
}
for preset in ci sanitize; do
  stage "$preset build" build "$preset"
  stage "$preset tests" ctest --preset "$preset" -j "$(jobs_count)"
done
echo "== all built and passed in $((SECONDS - total)) s"
