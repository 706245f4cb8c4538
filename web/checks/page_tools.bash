# Shared by the browser test and the web benchmark: puppeteer-core from the
# npm registry (installed into the build folder the first time) and the
# served folder on 127.0.0.1. Source it with $web (the web build folder) and
# $work (a scratch folder) set; it sets $puppeteer and $url, and $server,
# which the caller stops.
page_fail() { echo "FAIL: $*"; exit 1; }
command -v chromium > /dev/null || command -v chromium-browser > /dev/null ||
    page_fail "no chromium; install Debian's chromium package (./check does as root)"
command -v npm > /dev/null || page_fail "no npm; install Debian's npm package (./check does as root)"
puppeteer=$web/npm/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js
if [ ! -f "$puppeteer" ]; then
    npm install --silent --no-save --no-package-lock --no-audit --no-fund --prefix "$web/npm" \
        --cache "$web/npm/cache" \
        puppeteer-core@24.43.1 || page_fail "puppeteer-core cannot be installed from the npm registry"
fi
node "$(dirname "${BASH_SOURCE[0]}")/../serve.mjs" "$web/wasm/site" 0 > "$work/server.out" 2>&1 &
server=$!
for _ in $(seq 50); do grep -qs http "$work/server.out" && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/server.out") ||
    page_fail "the server did not start: $(cat "$work/server.out")"
