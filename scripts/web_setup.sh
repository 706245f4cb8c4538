# Shared set-up of the web edition, after the native build in $build (its
# packer and score compiler made the asset sources): Debian's emscripten,
# the FM core's source from Debian's adplug source package, and the
# WebAssembly build itself. Source it; it leaves the served folder's path
# in $site. Set FROSTNIGHT_WEB_PACKAGES to add packages the caller needs.
set -eu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

web_fail() {
    echo "web edition: $*" >&2
    exit 1
}

[ -f "$build/assets/generated/assets.h" ] ||
    web_fail "no native build in $build; run ./check or ./play first"

# Debian's emscripten (and dpkg-dev, which unpacks source packages).
web_missing=()
for package in emscripten dpkg-dev ${FROSTNIGHT_WEB_PACKAGES:-}; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        web_missing+=("$package")
done
if [ ${#web_missing[@]} -gt 0 ]; then
    [ "$(id -u)" -eq 0 ] ||
        web_fail "these Debian packages are missing; install them with:
  sudo apt-get install -y ${web_missing[*]}"
    echo "Installing ${web_missing[*]}"
    apt-get update -qq || web_fail "the Debian archive cannot be reached (apt-get update failed)"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${web_missing[@]}" > /dev/null ||
        web_fail "installing ${web_missing[*]} failed; install them with:
  sudo apt-get install -y ${web_missing[*]}"
fi
command -v emcc > /dev/null || web_fail "emcc is not on PATH; install Debian's emscripten package"
# Debian's emscripten finds Debian's acorn (for its optimiser) here.
export NODE_PATH=/usr/share/nodejs

# Source packages of the archive already in use: a deb-src entry beside
# each deb entry, in the deb822 files and in the one-line lists alike.
web_enable_sources() {
    local lists=/etc/apt/sources.list.d ours=frostnight-deb-src
    local one_line=() deb822=()
    for file in /etc/apt/sources.list "$lists"/*.list "$lists"/*.sources; do
        [ -f "$file" ] && [[ $(basename "$file") != $ours.* ]] || continue
        [[ $file == *.sources ]] && deb822+=("$file") || one_line+=("$file")
    done
    rm -f "$lists/$ours.list" "$lists/$ours.sources"
    [ ${#one_line[@]} -eq 0 ] || "$repo/scripts/deb_src_entries.sh" "${one_line[@]}" > "$lists/$ours.list"
    [ ${#deb822[@]} -eq 0 ] || "$repo/scripts/deb_src_entries.sh" "${deb822[@]}" > "$lists/$ours.sources"
    for file in "$lists/$ours.list" "$lists/$ours.sources"; do
        [ ! -f "$file" ] || [ -s "$file" ] || rm "$file"
    done
    apt-get update -qq || web_fail "the Debian archive cannot be reached (apt-get update failed)"
}

# The FM core's source: Debian's adplug source package, unpacked once into
# the build folder.
web_build=$build/web
adplug=$web_build/adplug
if [ ! -f "$adplug/src/nukedopl.c" ]; then
    if ! apt-get source --print-uris adplug > /dev/null 2>&1; then
        [ "$(id -u)" -eq 0 ] ||
            web_fail "Debian's source packages are not enabled; add a deb-src entry beside the deb entry of /etc/apt/sources.list.d/*.sources (or /etc/apt/sources.list), run sudo apt-get update, then run this again"
        echo "Enabling Debian's source packages"
        web_enable_sources
    fi
    rm -rf "$web_build/adplug-source"
    mkdir -p "$web_build/adplug-source"
    (cd "$web_build/adplug-source" && apt-get source -qq adplug > download.log 2>&1) ||
        web_fail "Debian's adplug source package cannot be fetched (apt-get source adplug failed; see $web_build/adplug-source/download.log)"
    unpacked=$(find "$web_build/adplug-source" -mindepth 1 -maxdepth 1 -type d -name 'adplug-*' | head -n 1)
    [ -f "$unpacked/src/nukedopl.c" ] || web_fail "Debian's adplug source package has no src/nukedopl.c"
    rm -rf "$adplug"
    mv "$unpacked" "$adplug"
fi

emcmake cmake -S "$repo/web" -B "$web_build/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFROSTNIGHT_NATIVE_BUILD="$build" -DADPLUG_SOURCE="$adplug" \
    ${FROSTNIGHT_WERROR:+-DFROSTNIGHT_WERROR=$FROSTNIGHT_WERROR} > /dev/null
cmake --build "$web_build/wasm"
site=$web_build/wasm/site
