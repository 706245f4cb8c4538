# The web edition in headless Chromium against the native program: see
# browser.mjs.
set -u
frostnight=$1 reference=$2 web=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

source "$here/page_tools.bash"

printf '3\n' | "$frostnight" --headless --seed 1 --frame-log "$work/native.log" > /dev/null ||
    fail "the native show did not end with 0"
printf '3\n' | "$reference" --headless --seed 1 2> "$work/native.digest" > /dev/null ||
    fail "the native reference run did not end with 0"
mkdir -p "$web/screenshots"
node "$here/browser.mjs" "$puppeteer" "$url" "$work/native.log" "$work/native.digest" "$web/screenshots"
