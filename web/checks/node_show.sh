# The web edition's compiled show, run under Node, plays the show as the
# native program does: with Esc pressed in the scenes by a key script, the
# same frame log line for line as `frostnight --headless`, and the same
# register writes (with their times) and samples at 49716 Hz fed to and
# given by the FM chip as the native build's. Bad parameters are refused
# with a message, before anything runs.
source "$(dirname "$0")/../../tests/support/prelude.sh"
reference=$2 web=$3
node=(node --no-experimental-fetch "$web/wasm/frostnight_node.js")
keys='esc@snowfall+2s,esc@scroller+5s,esc@sprite-bounce+5s,esc@checker-balls+5s,esc@equalizer+5s,esc@credits+5s'

"${node[@]}" "$work/web.log" level=4 seed=7 "keys=$keys" > "$work/web.digest" ||
    fail "the web edition's show did not end with 0"
printf '4\n' | "$program" --headless --seed 7 --keys "$keys" --frame-log "$work/native.log" \
    > /dev/null || fail "the native show did not end with 0"
printf '4\n' | "$reference" --headless --seed 7 --keys "$keys" 2> "$work/native.digest" \
    > /dev/null || fail "the native reference run did not end with 0"
[ "$(wc -l < "$work/native.log")" -gt 5000 ] || fail "the native run is too short to compare"
cmp "$work/web.log" "$work/native.log" || fail "the frame logs differ"
grep -q '^samples [0-9a-f]\{16\}/[1-9]' "$work/native.digest" || fail "no sample digest: $(cat "$work/native.digest")"
diff "$work/native.digest" "$work/web.digest" || fail "the chip's writes or samples differ"

# Each bad value is refused with its own message and exit code 2.
while IFS='|' read -r parameter message; do
    output=$("${node[@]}" "$work/bad.log" "$parameter" 2>&1)
    status=$?
    [ $status -eq 2 ] || fail "$parameter: exit code $status, expected 2"
    [[ $output == *"$message"* ]] || fail "$parameter: \"$output\" does not say \"$message\""
done <<'CASES'
level=6|level=6: the detail level is a number from 1 to 5
level=3x|level=3x: the detail level
level=|level=: the detail level
seed=-1|seed=-1: the seed is a whole number
seed=4294967296|seed=4294967296: the seed
fast=yes|fast=yes: fast is 0 or 1
keys=esc@nowhere+2s|"nowhere" is not a scene of the show
keys=esc@|keys=esc@: key script entry
CASES
echo "node show: $(wc -l < "$work/web.log") frames alike; $(tr '\n' ' ' < "$work/web.digest")"
