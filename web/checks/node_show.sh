# The web edition's compiled show, run under Node, plays the show as the
# native program does. With fast=1 it presses keys as a headless run does:
# for each key script below (none; Esc only in the snowfall, which leaves
# the scroller to the headless Esc; Esc in every scene; other keys in the
# scroller, which leave it to the script; a script that waits there ten
# minutes) its frame log equals `frostnight --headless` line for line, at
# the same level and seed. The run with Esc in every scene also feeds the
# FM chip the same register writes (with their times) as the native build
# and gets the same samples at 49716 Hz. Bad parameters are refused with a
# message, before anything runs; the card's texts get the program's answers.
source "$(dirname "$0")/../../tests/support/prelude.sh"
reference=$2 web=$3
cleanup_more() {
    for pid in "$work"/*.web.pid; do [ ! -f "$pid" ] || kill "$(cat "$pid")" 2> /dev/null; done
}
node=(node --no-experimental-fetch "$web/wasm/frostnight_node.js")
every='esc@snowfall+2s,esc@nightfall+1s,esc@logo-rise+1s,esc@moonrise+1s,esc@lettering+1f'
every+=',esc@sleigh+1s,esc@scroller+5s,esc@sprite-bounce+5s,esc@checker-balls+5s'
every+=',esc@equalizer+5s,esc@credits+5s'

# The shows run side by side: each is one thread, and the sound the web
# edition renders takes it some seconds. One that misses the scroller's Esc
# would run on for 72 hours of show: it is stopped long before.
cases=()
while IFS='|' read -r name level seed keys; do
    cases+=("$name")
    parameters=(level="$level" seed="$seed" fast=1)
    options=(--headless --seed "$seed")
    [ -z "$keys" ] || { parameters+=("keys=$keys"); options+=(--keys "$keys"); }
    timeout 600 "${node[@]}" "$work/$name.web.log" "${parameters[@]}" > "$work/$name.web.digest" &
    echo $! > "$work/$name.web.pid"
    printf '%s\n' "$level" | "$program" "${options[@]}" --frame-log "$work/$name.native.log" \
        > /dev/null || fail "$name: the native show did not end with 0"
done <<CASES
none|3|1|
snowfall|2|5|esc@snowfall+2s
every|4|7|$every
scroller-keys|5|3|space@scroller+1s,x@scroller+2s,esc@scroller+20s
scroller-waits|1|9|esc@scroller+600s
CASES
printf '4\n' | "$reference" --headless --seed 7 --keys "$every" 2> "$work/native.digest" \
    > /dev/null || fail "the native reference run did not end with 0"
for name in "${cases[@]}"; do
    wait "$(cat "$work/$name.web.pid")" || fail "$name: the web edition's show did not end with 0"
    rm "$work/$name.web.pid"
    [ "$(wc -l < "$work/$name.native.log")" -gt 3000 ] || fail "$name: the native run is too short"
    cmp "$work/$name.web.log" "$work/$name.native.log" || fail "$name: the frame logs differ"
    echo "$name: $(wc -l < "$work/$name.web.log") frames alike"
done
[ "$(grep -c scroller "$work/scroller-waits.native.log")" -gt $((600 * 70)) ] ||
    fail "the script that waits in the scroller did not wait there ten minutes"
grep -q '^samples [0-9a-f]\{16\}/[1-9]' "$work/native.digest" || fail "no sample digest: $(cat "$work/native.digest")"
diff "$work/native.digest" "$work/every.web.digest" || fail "the chip's writes or samples differ"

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
at=nowhere|at=nowhere: "nowhere" is not a scene of the show (the scenes: snowfall,
CASES
# The card's texts (tests/support/card_cases.txt) get the program's own
# answer from the page's check: the same exit code and the same words. A
# page's texts are Unicode already, so the rows of bytes that are not UTF-8
# cannot reach it.
cards=0
while IFS='|' read -r option text _; do
    [[ -z $option || $option == '#'* || $text == *'\x'* ]] && continue
    value=$(printf '%b' "$text" && printf x)
    value=${value%x}
    page=$("${node[@]}" --check "$option=$value" 2>&1)
    page_code=$?
    native=$(printf '3\n' | "$program" --headless --seed 1 "--$option" "$value" 2>&1 > /dev/null)
    native_code=$?
    [ $page_code -eq $native_code ] || fail "$option=$value: exit code $page_code, the program's $native_code"
    [ "${page#frostnight-node: }" = "${native#frostnight: }" ] ||
        fail "$option=$value: \"$page\", the program said \"$native\""
    cards=$((cards + 1))
done < "$(dirname "$0")/../../tests/support/card_cases.txt"
[ $cards -ge 20 ] || fail "only $cards card texts read"

echo "node show: the chip alike, $(tr '\n' ' ' < "$work/every.web.digest")"
