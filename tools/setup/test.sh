#!/usr/bin/env bash
# Builds everything twice (optimised, and under AddressSanitizer with
# UndefinedBehaviorSanitizer) with warnings as errors, and runs every test in both;
# then builds the fuzz targets with clang and runs each briefly over its seeds
# (GLIMMER_FUZZ_SECONDS each, 25 by default).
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
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(jobs_count)"
for target in localization catalogue stored_documents; do
  echo "== fuzz $target"
  work="$(mktemp -d)"
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  # A crashing input is kept in build/fuzz for whoever reads the log.
  if ! "$ROOT/build/fuzz/fuzz/fuzz_$target" -max_total_time="${GLIMMER_FUZZ_SECONDS:-25}" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$ROOT/build/fuzz/crash-$target-" "$work" "$ROOT/fuzz/corpus/$target" \
      >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    rm -rf "$work" "$work.log"
    exit 1
  fi
  grep -E '^(#[0-9]+ *DONE|Done [0-9]+ runs)' "$work.log" | tail -n 1 || true
  rm -rf "$work" "$work.log"
done
