# The served folder of the web edition: exactly index.html, one .js and one
# .wasm, nothing fetched from elsewhere, within its size budget (1.5 MB,
# 700 KB compressed); and the server gives those files with their types
# and nothing else (no other path, nothing above the folder). ./play --web
# refuses a bad port in its own words before building anything, and a port
# in use falls back to a free one, named, with the address given once.
source "$(dirname "$0")/../../tests/support/prelude.sh"
web=$3
site=$web/wasm/site
here=$(cd "$(dirname "$0")" && pwd)
server= second=
cleanup_more() { kill $server $second 2> /dev/null; }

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
# Each case: the arguments after ./play --web | what it says on standard error.
while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    bash "$here/../../play" --web $args > "$work/play.out" 2> "$work/play.err"
    code=$?
    [ $code -eq 2 ] || fail "./play --web $args: exit code $code ($(cat "$work/play.err"))"
    [ "$(cat "$work/play.err")" = "$message" ] || fail "./play --web $args said: $(cat "$work/play.err")"
done <<'CASES'
abc|./play --web abc: the port is a whole number from 0 to 65535 (0: any free one)
65536|./play --web 65536: the port is a whole number from 0 to 65535 (0: any free one)
-1|./play --web -1: the port is a whole number from 0 to 65535 (0: any free one)
8070 9000|./play --web: unexpected argument "9000" (it takes one port)
CASES
taken=${url#http://127.0.0.1:}
taken=${taken%/}
node "$here/../serve.mjs" "$site" "$taken" > "$work/second.out" 2>&1 &
second=$!
for _ in $(seq 50); do grep -qs http "$work/second.out" && break; sleep 0.1; done
other=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/second.out") || fail "no fallback: $(cat "$work/second.out")"
other=${other#http://127.0.0.1:}
other=${other%/}
[ "$(head -n 1 "$work/second.out")" = "Port $taken is in use; serving on port $other instead." ] ||
    fail "the fallback is not named: $(cat "$work/second.out")"
[ "$(grep -c 'is served at' "$work/second.out")" -eq 1 ] || fail "the address is given more than once: $(cat "$work/second.out")"

echo "site: $bytes bytes, $compressed compressed; served as it should be"
