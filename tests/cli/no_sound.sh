# Without a sound device (SDL's dummy driver, or ALSA with no card) the
# window plays silently, with exactly one warning line on standard error.
source "$(dirname "$0")/../support/prelude.sh"
ensure_display
drivers="dummy"
[ -e /dev/snd ] || drivers="$drivers alsa"
for driver in $drivers; do
    SDL_AUDIODRIVER=$driver "$program" --keys '3@10,enter@11' > /dev/null 2> "$work/err.txt" &
    pid=$!
    sleep 2
    kill -TERM $pid
    wait $pid
    code=$?
    [ $code -eq 130 ] || fail "$driver: exit code $code"
    lines=$(wc -l < "$work/err.txt")
    [ "$lines" -eq 1 ] || { cat "$work/err.txt"; fail "$driver: $lines lines on standard error"; }
    grep -q "no sound device" "$work/err.txt" || fail "$driver: the warning is missing"
done
echo "no sound: all checks passed"
