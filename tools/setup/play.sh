#!/usr/bin/env bash
# Builds the game (and the art and sound it needs, nothing else: no tests,
# no benchmarks) and runs it in a window. Extra arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
setup_all
cd "$ROOT"
cmake --preset release -DGLIMMER_DEPS_DIR="$DEPS_DIR" >/dev/null
cmake --build --preset release -j "$(jobs_count)" --target glimmerfold
exec ./build/release/app/glimmerfold "$@"
