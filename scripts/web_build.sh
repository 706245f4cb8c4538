#!/usr/bin/env bash
# Builds the web edition into one static folder (index.html, frostnight.js,
# frostnight.wasm) after the native build, and prints the folder's path.
set -eu
build=${FROSTNIGHT_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build}
source "$(dirname "$0")/web_setup.sh" >&2
echo "$site"
