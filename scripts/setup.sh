# Shared set-up of the README's commands: installs the Debian packages that
# are missing (as root), or prints the apt-get line to run (otherwise), then
# configures and builds. Source it with "play" (what building and playing
# needs) or "check" (that and what the tests need), and the targets to
# build in TARGETS (all when unset).
set -eu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# help2man writes the manual page that `cmake --install` puts in place,
# dpkg-dev finds the Debian package's dependencies (cpack -G DEB).
PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libadplug-dev libpng-dev zlib1g-dev libgtest-dev libfreetype-dev libsoxr-dev libx11-dev help2man dpkg-dev"
# The tests also need a virtual X display, key typing and window properties
# (xprop) for the window, the tools that check what is installed and
# packaged (help2man also writes the manual page), AdPlug's VGM player,
# ffmpeg and sox for the exported files, clang for the fuzz targets,
# emscripten and the source package tools for the web edition, chromium and
# curl for its browser test; CI checks the layout with clang-format. The
# browser test installs puppeteer-core with npm; a Node.js from elsewhere
# than Debian brings its own npm, which Debian's package would conflict with.
if [ "${1:-}" = check ]; then
    PACKAGES="$PACKAGES xvfb xdotool x11-utils file lintian desktop-file-utils appstream bash-completion man-db adplay ffmpeg sox clang libclang-rt-14-dev clang-format emscripten chromium curl"
    command -v npm > /dev/null || PACKAGES="$PACKAGES npm"
fi

missing=()
for package in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "These Debian packages are missing; install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
fi

build=${FROSTNIGHT_BUILD:-$repo/build}
# FROSTNIGHT_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${FROSTNIGHT_WERROR:+-DFROSTNIGHT_WERROR=$FROSTNIGHT_WERROR} > /dev/null
# A build with nothing to do says nothing: ninja's note that it checked the
# source folders and found no work is left out.
set -o pipefail
cmake --build "$build" -j "$(nproc)" ${TARGETS:+--target $TARGETS} |
    { grep --line-buffered -vx -e 'ninja: no work to do.' -e '\[0/[0-9]*\] Re-checking globbed directories\.\.\.' || true; }
