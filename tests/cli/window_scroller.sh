# The scroller's wait in the window: once the whole message has scrolled
# past, "Esc to go on" shows on the picture (in the notices' colour, which
# no 6-bit DAC level gives) and never in the PNG frames written by the same
# run; the Esc pressed then ends the scroller and takes the notice away,
# and Q ends the show with 0, as a player ends. The run keeps real time
# (Esc shortens the title scenes, the message takes a minute), but it
# measures no time, so it runs beside other tests.
source "$(dirname "$0")/../support/prelude.sh"
pid=
cleanup_more() { [ -n "$pid" ] && kill "$pid" 2> /dev/null; }
command -v xdotool > /dev/null || fail "xdotool is not installed"
ensure_display
export SDL_AUDIODRIVER=dummy

show=(--detail 1 --seed 1 --keys esc@snowfall+1f,esc@logo-rise+1f,esc@moonrise+1f,esc@sleigh+1f)
# Where the scroller begins (the window's frames are those of a headless
# run up to its Esc there).
scroller=$("$program" --headless "${show[@]}" --frame-log - 2> /dev/null | awk '$4 == "scroller" {print $1; exit}')
[ -n "$scroller" ] || fail "the headless run has no scroller"
# The message alone is over 4000 columns, a frame each.
passed=$((scroller + 4000))
mkdir "$work/png"
"$program" "${show[@]}" --no-sound --frame-log - --png "$work/png" \
    --png-frames "$passed-$((passed + 1500))" > "$work/show.log" 2> "$work/show.err" &
pid=$!
for _ in $(seq 300); do
    id=$(xdotool search --pid "$pid" --name '^Frostnight' 2> /dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || fail "no window appeared: $(cat "$work/show.err")"
latest_frame() { tail -n 1 "$work/show.log" | cut -d' ' -f1; }
# Pixels of the notices' text colour in the window's top left corner.
notice_pixels() {
    local at
    at=$(xdotool getwindowgeometry "$id" | awk '/Position/ {print $2}' | cut -d' ' -f1)
    ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size 480x64 -i "$DISPLAY+$at" \
        -frames:v 1 -f rawvideo -pix_fmt rgb24 - | od -An -v -tu1 -w3 |
        awk '$1==240 && $2==240 && $3==255 {n++} END {print n+0}'
}

# Watched from the snowfall on: no notice until the message has passed.
seen=
for _ in $(seq 400); do
    kill -0 $pid 2> /dev/null || fail "the show ended early: $(cat "$work/show.err")"
    frame=$(latest_frame)
    if [ "$(notice_pixels)" -gt 0 ]; then
        seen=$frame
        break
    fi
    sleep 0.3
done
[ -n "$seen" ] || fail "no notice within 2 minutes (frame $(latest_frame))"
[ "$seen" -ge "$passed" ] || fail "the notice showed at frame $seen, before the message had passed ($passed)"
echo "the notice shows at frame $seen (the scroller began at $scroller)"
for frame in $(seq "$seen" $((seen + 4))); do
    png=$(printf '%s/png/frame-%06d.png' "$work" "$frame")
    [ -f "$png" ] || fail "no PNG of frame $frame"
    text=$(ffmpeg -loglevel error -i "$png" -f rawvideo -pix_fmt rgb24 - | od -An -v -tu1 -w3 |
        awk '$1==240 && $2==240 && $3==255 {n++} END {print n+0}')
    [ "$text" -eq 0 ] || fail "the PNG of frame $frame has the notice in it"
done

# Esc ends the scroller and the notice goes with it.
xdotool windowfocus --sync "$id" 2> /dev/null
xdotool key Escape
for _ in $(seq 100); do grep -q ' sprite-bounce ' "$work/show.log" && break; sleep 0.1; done
grep -q ' sprite-bounce ' "$work/show.log" || fail "Esc did not end the scroller"
[ "$(notice_pixels)" -eq 0 ] || fail "the notice stays after Esc"

xdotool key q
for _ in $(seq 50); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
wait $pid
code=$?
pid=
[ $code -eq 0 ] || fail "Q: exit code $code"
echo "window scroller: all checks passed"
