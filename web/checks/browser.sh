# The web edition in headless Chromium against the native program: see
# browser.mjs.
source "$(dirname "$0")/../../tests/support/prelude.sh"
reference=$2 web=$3
here=$(cd "$(dirname "$0")" && pwd)
server=
cleanup_more() { [ -z "$server" ] || kill "$server"; }

source "$here/page_tools.bash"

printf '3\n' | "$program" --headless --seed 1 --frame-log "$work/native.log" > /dev/null ||
    fail "the native show did not end with 0"
printf '3\n' | "$reference" --headless --seed 1 2> "$work/native.digest" > /dev/null ||
    fail "the native reference run did not end with 0"
# A few seconds of the sharing video, which the browser must play.
printf '3\n' | timeout --preserve-status -s INT 8 "$program" --headless --seed 1 --video "$work/sharing.mp4" > /dev/null
[ $? -eq 130 ] && [ -s "$work/sharing.mp4" ] || fail "no sharing video was made"
mkdir -p "$web/screenshots"
node "$here/browser.mjs" "$puppeteer" "$url" "$work/native.log" "$work/native.digest" "$web/screenshots" \
    "$program" "$web/wasm/site" "$work/sharing.mp4"
