# The window and the headless front end record the same run identically:
# with the answer given on standard input, a window run broken off after a
# few seconds has written exactly the beginning of the headless run's frame
# log, WAV and VGM.
source "$(dirname "$0")/../support/prelude.sh"
ensure_display
export SDL_AUDIODRIVER=dummy
keys='esc@snowfall+1s,esc@scroller+1s'
printf '2\n' | "$program" --headless --seed 7 --keys "$keys" --frame-log "$work/h.log" \
    --wav "$work/h.wav" --vgm "$work/h.vgm" > /dev/null || fail "headless run"
printf '2\n' | "$program" --seed 7 --keys "$keys" --frame-log "$work/w.log" \
    --wav "$work/w.wav" --vgm "$work/w.vgm" > /dev/null 2>&1 &
pid=$!
sleep 6
kill -TERM $pid
wait $pid
[ $? -eq 130 ] || fail "the window run did not end as a user break"

frames=$(( $(wc -l < "$work/w.log") - 1 ))
[ "$frames" -gt 200 ] || fail "the window showed only $frames frames"
cmp -s <(head -n "$frames" "$work/w.log") <(head -n "$frames" "$work/h.log") ||
    fail "frame logs differ within the first $frames frames"

# WAV: the 44-byte header, then the samples. The break flushes the
# resampler, whose last 20 ms (its filter's delay) end the stream there
# instead of going on, so they are left out.
wav_bytes=$(( $(stat -c %s "$work/w.wav") - 44 - 2 * 960 ))
[ "$wav_bytes" -gt 96000 ] || fail "the window's WAV holds only $wav_bytes bytes"
cmp -s -n "$wav_bytes" <(tail -c +45 "$work/w.wav") <(tail -c +45 "$work/h.wav") ||
    fail "WAV samples differ"

# VGM: the commands from the data offset up to the window file's end
# command, less the break's own writes that silence every voice (44
# writes with their short waits, four bytes each, after a wait of three).
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
data=$(( 0x34 + $(u32 "$work/w.vgm" 52) ))
gd3=$(u32 "$work/w.vgm" 20)
commands=$(( 0x14 + gd3 - data - 1 - 3 - 4 * 44 ))
[ "$commands" -gt 1000 ] || fail "the window's VGM holds only $commands bytes of commands"
cmp -s -n "$commands" <(tail -c +$((data + 1)) "$work/w.vgm") <(tail -c +$((data + 1)) "$work/h.vgm") ||
    fail "VGM register streams differ"
echo "front-end determinism: $frames frames, $wav_bytes WAV bytes, $commands VGM bytes identical"
