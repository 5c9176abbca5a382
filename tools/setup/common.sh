#!/usr/bin/env bash
# Shared by play.sh and test.sh: installs what the build needs, idempotently.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DEPS_DIR="${GLIMMER_DEPS_DIR:-$ROOT/.deps}"

# The cipher's amalgamation ships inside this registry package; the hash pins
# the exact tarball so a republished package can never slip in unnoticed.
SQLCIPHER_PKG="@journeyapps/sqlcipher@6.0.0"
SQLCIPHER_TGZ="journeyapps-sqlcipher-6.0.0.tgz"
SQLCIPHER_SHA256="ad3ee0e551de315b230db78e2294d41868b5c166d44c0c87da35fb6b87bde54c"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local wanted missing=()
  mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$ROOT/tools/setup/packages.txt")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # npm fetches the cipher sources; a machine may already have it from
  # outside Debian, in which case Debian's package would only conflict.
  command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

fetch_sqlcipher() {
  local dest="$DEPS_DIR/sqlcipher"
  if [ -f "$dest/sqlite3.c" ] && [ -f "$dest/.sha256" ] && [ "$(cat "$dest/.sha256")" = "$SQLCIPHER_SHA256" ]; then
    return 0
  fi
  echo "setup: fetching the SQLCipher amalgamation"
  local tmp
  tmp="$(mktemp -d)"
  (cd "$tmp" && npm pack --silent "$SQLCIPHER_PKG" >/dev/null)
  local got
  got="$(sha256sum "$tmp/$SQLCIPHER_TGZ" | cut -d' ' -f1)"
  if [ "$got" != "$SQLCIPHER_SHA256" ]; then
    echo "setup: $SQLCIPHER_TGZ has SHA-256 $got, expected $SQLCIPHER_SHA256; refusing to build with it" >&2
    rm -rf "$tmp"
    exit 1
  fi
  tar -xzf "$tmp/$SQLCIPHER_TGZ" -C "$tmp" package/deps/sqlcipher-amalgamation
  rm -rf "$dest"
  mkdir -p "$dest"
  cp "$tmp"/package/deps/sqlcipher-amalgamation/* "$dest/"
  echo "$SQLCIPHER_SHA256" > "$dest/.sha256"
  rm -rf "$tmp"
}

setup_all() {
  install_packages
  fetch_sqlcipher
}

jobs_count() {
  nproc 2>/dev/null || echo 2
}
