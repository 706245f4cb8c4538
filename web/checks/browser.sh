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
mkdir -p "$web/screenshots"
node "$here/browser.mjs" "$puppeteer" "$url" "$work/native.log" "$work/native.digest" "$web/screenshots" \
    "$program"
