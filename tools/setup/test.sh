#!/usr/bin/env bash
# Builds everything twice (optimised, and under AddressSanitizer with
# UndefinedBehaviorSanitizer) with warnings as errors, and runs every test in both;
# then builds the fuzz targets with clang and runs each briefly over its seeds
# (GLIMMER_FUZZ_SECONDS each, 25 by default).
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
# The sanitizer build uses the assets the optimised build made: the same
# files, without generating them a second time under the sanitizer.
build() {
  local extra=()
  [ "$1" = sanitize ] && extra=(-DGLIMMER_ASSETS_FROM="$ROOT/build/ci/assets")
  cmake --preset "$1" -DGLIMMER_DEPS_DIR="$DEPS_DIR" "${extra[@]}" >/dev/null &&
    cmake --build --preset "$1" -j "$(jobs_count)"
}
# Twice as many tests as cores run at once: the crash tests mostly wait on
# the disk's syncs, and the others fill the cores meanwhile.
for preset in ci sanitize; do
  stage "$preset build" build "$preset"
  stage "$preset tests" ctest --preset "$preset" -j "$(( $(jobs_count) * 2 ))"
done
fuzz_build() {
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$(jobs_count)"
}
# New inputs go to a scratch corpus; the seeds in the tree stay as they are.
# A crashing input is kept in build/fuzz for whoever reads the log.
fuzz_run() {
  local target="$1" work rc=0 seeds extra=()
  work="$(mktemp -d)" || return 1
  # The showcase replies' seeds are test fixtures too (app_tests runs them).
  seeds="$ROOT/fuzz/corpus/$target"
  [ -d "$seeds" ] || seeds="$ROOT/tests/fixtures/fuzz/$target"
  [ "$target" = showcase_reply ] && extra=(-dict="$ROOT/fuzz/ShowcaseReplyFuzz.dict")
  "$ROOT/build/fuzz/fuzz/fuzz_$target" -max_total_time="${GLIMMER_FUZZ_SECONDS:-25}" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$ROOT/build/fuzz/crash-$target-" "${extra[@]}" "$work" "$seeds" \
    >"$work.log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "$work.log"
  else
    grep -E '^Done [0-9]+ runs' "$work.log" | tail -n 1
  fi
  rm -rf "$work" "$work.log"
  return "$rc"
}
stage "fuzz build" fuzz_build
for target in localization catalogue stored_documents showcase_reply save_file; do
  stage "fuzz $target" fuzz_run "$target"
done
echo "== all built and passed in $((SECONDS - total)) s"
