# The web edition in headless Chromium: the whole show with ?fast=1 on one
# core (virtual time over wall time), the time from the first request to
# the prompt on screen, and a real-time run with sound on two cores (the
# browser's share of one core, dropouts, picture-to-sound distance).
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${FROSTNIGHT_BUILD:-$repo/build}
web=$build/web
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT
"$repo/scripts/web_build.sh" > /dev/null 2> "$work/build.log" || { cat "$work/build.log"; exit 1; }
source "$repo/web/checks/page_tools.bash"
bench=$repo/web/checks/bench.mjs
taskset -c 0 node "$bench" "$puppeteer" "$url" fast
node "$bench" "$puppeteer" "$url" prompt
taskset -c 0,1 node "$bench" "$puppeteer" "$url" realtime 20
