#!/usr/bin/env bash
# Prints a deb-src entry for each deb entry of the apt source files given:
# one-line entries for one-line lists (sources.list, *.list), stanzas for
# deb822 files (*.sources), with the same archive, suites, components and
# options, so that source packages come from the archive already in use.
set -eu
for file in "$@"; do
    case $file in
    *.sources) awk -f "$(dirname "$0")/deb_src.awk" "$file" ;;
    *) sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" ;;
    esac
done
