# The served folder of the web edition: exactly index.html, one .js and one
# .wasm, nothing fetched from elsewhere, within its size budget (1.5 MB,
# 700 KB compressed); and the server gives those files with their types
# and nothing else (no other path, nothing above the folder).
source "$(dirname "$0")/../../tests/support/prelude.sh"
web=$3
site=$web/wasm/site
here=$(cd "$(dirname "$0")" && pwd)
server=
cleanup_more() { [ -z "$server" ] || kill "$server"; }

[ "$(cd "$site" && ls | tr '\n' ' ')" = "frostnight.js frostnight.wasm index.html " ] ||
    fail "the folder holds $(ls "$site" | tr '\n' ' ')"
grep -Eo '(src|href)="[^"]*"' "$site/index.html" | grep -v '^src="frostnight.js"$' |
    grep -v '^href="data:' && fail "index.html loads more than frostnight.js"
grep -Eq "fetch\(['\"]https?:|import\(['\"]https?:" "$site/frostnight.js" && fail "frostnight.js fetches from elsewhere"
bytes=$(cat "$site"/* | wc -c)
compressed=$(for f in "$site"/*; do gzip -9c "$f"; done | wc -c)
[ "$bytes" -le 1572864 ] || fail "the folder has $bytes bytes, more than 1.5 MB"
[ "$compressed" -le 716800 ] || fail "the folder compresses to $compressed bytes, more than 700 KB"

node "$here/../serve.mjs" "$site" 0 > "$work/server.out" 2>&1 &
server=$!
for _ in $(seq 50); do grep -qs http "$work/server.out" && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/server.out") || fail "the server did not start: $(cat "$work/server.out")"
while read -r path status type; do
    got=$(curl -s -o "$work/body" -w '%{http_code} %{content_type}' --path-as-is "$url${path#/}")
    [ "${got%% *}" = "$status" ] || fail "$path: status ${got%% *}, expected $status"
    [ "$status" != 200 ] || [ "${got#* }" = "$type" ] || fail "$path: type ${got#* }, expected $type"
    [ "$status" != 200 ] || [ "$path" = / ] || cmp -s "$work/body" "$site$path" || fail "$path: not the file"
done <<'CASES'
/ 200 text/html; charset=utf-8
/index.html 200 text/html; charset=utf-8
/frostnight.js 200 text/javascript; charset=utf-8
/frostnight.wasm 200 application/wasm
/../site/index.html 404 -
/%2e%2e/wasm/build.ninja 404 -
/favicon.ico 404 -
/site 404 -
CASES
echo "site: $bytes bytes, $compressed compressed; served as it should be"
