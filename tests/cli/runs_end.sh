# Every headless run ends: a key script that presses nothing in the
# scroller keeps the Esc that ends it, a script that presses keys there can
# still be broken off at any moment within 100 ms (the run waiting in the
# scroller, as long as a person leaves it), and no key can be timed beyond
# the longest run.
set -u
program=$1
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
budget=${FROSTNIGHT_BREAK_BUDGET_MS:-100}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Scripts that press nothing in the scroller: the show ends by itself, and
# the scroller ends at the same frame as without a script.
printf '3\n' | timeout 120 "$program" --headless --seed 1 --frame-log "$work/plain.log" > /dev/null
[ $? -eq 0 ] || fail "a run without a script did not end with 0"
scroller_frames() { awk '$4 == "scroller"' "$1" | wc -l; }
for script in 'esc@credits+5s' 'x@1,esc@sleigh+1s' 'enter@equalizer+2s'; do
    printf '3\n' | timeout 120 "$program" --headless --seed 1 --keys "$script" \
        --frame-log "$work/run.log" > /dev/null
    code=$?
    [ $code -eq 0 ] || fail "--keys $script: exit code $code (124: it never ended)"
    [ "$(scroller_frames "$work/run.log")" -eq "$(scroller_frames "$work/plain.log")" ] ||
        fail "--keys $script: the scroller did not end where it ends without a script"
    grep -q ' credits ' "$work/run.log" || fail "--keys $script: the credits never came"
done

# A script that presses a key in the scroller takes it over: the run waits
# there, and SIGINT ends it at whatever moment it comes.
for delay in 0.1 0.9 2.1; do
    printf '3
' | "$program" --headless --seed 1 --keys 'x@scroller+1s' --frame-log - \
        > "$work/wait.log" 2> /dev/null &
    pid=$!
    # The scroller comes about 0.2 s into the run on an idle machine; on a
    # busy one later, so the delay counts from the scroller's first frame.
    for _ in $(seq 600); do grep -q ' scroller ' "$work/wait.log" 2> /dev/null && break; sleep 0.1; done
    sleep "$delay"
    kill -0 $pid 2> /dev/null || fail "the run waiting in the scroller ended by itself"
    # wait returns the moment the program ends, so the time measured is the
    # program's, not a polling step's; a watchdog kills it after 5 s.
    (sleep 5; kill -KILL $pid 2> /dev/null) &
    watchdog=$!
    start=$(now_ms)
    kill -INT $pid
    wait $pid
    code=$?
    elapsed=$(($(now_ms) - start))
    kill $watchdog 2> /dev/null
    pid=
    [ $code -eq 130 ] || fail "SIGINT after $delay s: exit code $code"
    last=$(tail -n 1 "$work/wait.log")
    echo "SIGINT after $delay s in the scroller (frame ${last%% *}) ended the run in $elapsed ms"
    [ "$elapsed" -le "$budget" ] || fail "SIGINT after $delay s took $elapsed ms"
    [ "$(awk '{print $4}' <<< "$last")" = scroller ] || fail "the run was not in the scroller: $last"
done

# Keys timed beyond the longest run (where the clock would once have
# overflowed) are refused before anything runs.
for script in 'esc@scroller+620000s' 'esc@scroller+259201s' 'esc@99999999999'; do
    message=$(printf '3\n' | "$program" --headless --keys "$script" 2>&1 > /dev/null)
    code=$?
    [ $code -eq 2 ] || fail "--keys $script: exit code $code"
    grep -q 'too large: a run lasts at most 72 hours' <<< "$message" || fail "--keys $script: $message"
done
echo "runs end: all checks passed"
