# The web edition in headless Chromium against the native program: see
# browser.mjs. Installs puppeteer-core from the npm registry into the build
# folder the first time.
set -u
frostnight=$1 reference=$2 web=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v chromium > /dev/null || command -v chromium-browser > /dev/null ||
    fail "no chromium; install Debian's chromium package (./check does as root)"
command -v npm > /dev/null || fail "no npm; install Debian's npm package (./check does as root)"
puppeteer=$web/npm/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js
if [ ! -f "$puppeteer" ]; then
    npm install --silent --no-save --no-package-lock --no-audit --no-fund --prefix "$web/npm" \
        puppeteer-core@24.43.1 || fail "puppeteer-core cannot be installed from the npm registry"
fi

node "$here/../serve.mjs" "$web/wasm/site" 0 > "$work/server.out" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q http "$work/server.out" && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/server.out") || fail "the server did not start: $(cat "$work/server.out")"

printf '3\n' | "$frostnight" --headless --seed 1 --frame-log "$work/native.log" > /dev/null ||
    fail "the native show did not end with 0"
printf '3\n' | "$reference" --headless --seed 1 2> "$work/native.digest" > /dev/null ||
    fail "the native reference run did not end with 0"
mkdir -p "$web/screenshots"
node "$here/browser.mjs" "$puppeteer" "$url" "$work/native.log" "$work/native.digest" "$web/screenshots"
