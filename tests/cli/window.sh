# The window front end under X: the prompt is answered by typing into the
# window, and closing the window ends the program at once, with 0 as a
# player ends.
source "$(dirname "$0")/../support/prelude.sh"
close_window="${program%/host/frostnight}/tests/close_window"
command -v xdotool > /dev/null || fail "xdotool is not installed"
ensure_display
export SDL_AUDIODRIVER=dummy

wait_for_window() {
    for _ in $(seq 100); do
        id=$(xdotool search --name '^Frostnight' 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Typing the answer into the window starts the show: the text screen
# collapses and mode 13h follows. Closing the window then ends it.
"$program" --frame-log - > "$work/typed.log" 2> /dev/null &
pid=$!
id=$(wait_for_window) || fail "no window appeared"
sleep 0.5
xdotool windowfocus --sync "$id" 2>/dev/null
xdotool type --delay 50 3
xdotool key Return
for _ in $(seq 100); do grep -q ' 13h ' "$work/typed.log" && break; sleep 0.1; done
grep -q ' 13h ' "$work/typed.log" || fail "no mode 13h frame after the typed answer"
"$close_window" Frostnight || fail "could not close the window"
wait $pid
code=$?
[ $code -eq 0 ] || fail "closing the window during the show: exit code $code"
# The typed digit appeared on the text screen before Enter, and the screen
# then collapsed.
crcs=$(awk '$3=="text" && $6==79 {print $5}' "$work/typed.log" | uniq | wc -l)
[ "$crcs" -ge 2 ] || fail "the typed answer did not change the text screen"
awk '$3=="text"{print $6}' "$work/typed.log" | grep -qx 1 || fail "the text screen did not collapse"

# Closing the window while the prompt waits ends it too.
"$program" > /dev/null 2>&1 &
pid=$!
id=$(wait_for_window) || fail "no window appeared"
sleep 0.5
start=$(date +%s%N)
"$close_window" Frostnight || fail "could not close the window"
wait $pid
code=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ $code -eq 0 ] || fail "closing the window: exit code $code"
echo "closing the window ended the program in $elapsed ms"
# 250 ms, or the wider budget a sanitized build sets for its breaks.
limit=250
[ "${FROSTNIGHT_BREAK_BUDGET_MS:-0}" -gt $limit ] && limit=$FROSTNIGHT_BREAK_BUDGET_MS
[ $elapsed -le $limit ] || fail "closing the window took $elapsed ms"
echo "window: all checks passed"
