# The window's size on a 1024 x 768 desktop, its icon, and the notices over
# the picture: pause (until resumed), volume, mute, screenshot and full
# screen (each for a moment). A notice's text is drawn in a colour that no
# 6-bit DAC level gives (240, 240, 255), so counting those pixels in a
# capture of the screen tells whether a notice shows. Q ends the show with
# 0. An answer that is no number leaves its error report on the text screen
# until a key is pressed, or for 10 s. (The scroller's notice: see
# window_scroller.sh.)
source "$(dirname "$0")/../support/prelude.sh"
# The screenshot goes to the folder the program starts in: $work.
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
pid=
cleanup_more() { [ -n "$pid" ] && kill "$pid" 2> /dev/null; }
command -v xdotool > /dev/null || fail "xdotool is not installed"
ensure_display
export SDL_AUDIODRIVER=dummy

# The window of the program started last ($pid): up to 30 s on a busy
# machine, given up at once when the program has ended.
wait_for_window() {
    for _ in $(seq 300); do
        id=$(xdotool search --pid "$pid" --name '^Frostnight' 2> /dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2> /dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Pixels of the notices' text colour in the window's top left corner, where
# the notices go.
notice_pixels() {
    local at
    at=$(xdotool getwindowgeometry "$id" | awk '/Position/ {print $2}' | cut -d' ' -f1)
    ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size 480x64 -i "$DISPLAY+$at" \
        -frames:v 1 -f rawvideo -pix_fmt rgb24 - | od -An -v -tu1 -w3 |
        awk '$1==240 && $2==240 && $3==255 {n++} END {print n+0}'
}
window_size() { xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'; }

# The window opens at the largest whole scale that fits (3 on 1024 x 768);
# a scale that does not fit is made smaller with a note.
sizes=("|960x720|" "--scale=2|640x480|" "--scale 16|960x720|does not fit the desktop")
for case in "${sizes[@]}"; do
    IFS='|' read -r args size note <<< "$case"
    # shellcheck disable=SC2086
    "$program" $args --detail 1 --no-sound --frame-log "$work/size.log" \
        > /dev/null 2> "$work/size.err" &
    pid=$!
    id=$(wait_for_window) || fail "$args: no window appeared: $(cat "$work/size.err")"
    sleep 0.3
    [ "$(window_size "$id")" = "$size" ] || fail "$args: window $(window_size "$id"), not $size"
    if [ -n "$note" ]; then
        grep -q "$note" "$work/size.err" || fail "$args: no note ($(cat "$work/size.err"))"
    else
        [ ! -s "$work/size.err" ] || fail "$args: said $(cat "$work/size.err")"
    fi
    kill $pid
    wait $pid 2> /dev/null
    pid=
done

# The window carries an icon.
cd "$work" || fail "no work folder"
"$program" --detail 1 --frame-log "$work/show.log" > "$work/show.out" 2> "$work/show.err" &
pid=$!
id=$(wait_for_window) || fail "no window appeared: $(cat "$work/show.err")"
for _ in $(seq 100); do grep -q ' snowfall ' "$work/show.log" && break; sleep 0.1; done
xprop -id "$id" _NET_WM_ICON 2> /dev/null | grep -q 'CARDINAL' || fail "the window has no icon"
xdotool windowfocus --sync "$id" 2> /dev/null
[ "$(notice_pixels)" -eq 0 ] || fail "a notice shows before any key"

# Each key shows its notice; the pause's goes when P is pressed again, the
# others' (one notice at a time, the newest) a moment after the last key.
xdotool key p
sleep 0.4
[ "$(notice_pixels)" -gt 0 ] || fail "p: no notice on the paused picture"
xdotool key p
sleep 0.4
[ "$(notice_pixels)" -eq 0 ] || fail "p: the pause's notice stays after resuming"
for key in KP_Add m ctrl+Down F12; do
    xdotool key "$key"
    sleep 0.4
    [ "$(notice_pixels)" -gt 0 ] || fail "$key: no notice on the picture"
done
sleep 1.6
[ "$(notice_pixels)" -eq 0 ] || fail "the notice stays"
# F12 writes the exact PNG and its copy for sharing, and prints both paths.
shot=$(ls "$work"/frostnight-*-frame-??????.png 2> /dev/null | head -n 1)
[ -n "$shot" ] || fail "F12 wrote no screenshot"
file "$shot" | grep -Eq '(320 x 200|640 x 400), 8-bit colormap' || fail "F12: $(file "$shot")"
file "${shot%.png}-1280x960.png" | grep -q '1280 x 960, 8-bit/color RGB' ||
    fail "F12 wrote no copy for sharing: $(ls "$work")"
grep -qx "$shot" "$work/show.out" && grep -qx "${shot%.png}-1280x960.png" "$work/show.out" ||
    fail "F12 printed: $(grep frostnight- "$work/show.out")"
# Full screen says how to leave it (Esc stays the scenes' key).
xdotool key F11
sleep 0.5
[ "$(notice_pixels)" -gt 0 ] || fail "F11: no notice on the picture"
xdotool key F11
sleep 3.2
[ "$(notice_pixels)" -eq 0 ] || fail "the full screen's notice stays"
# Q quits, and the program ends with 0.
xdotool key q
for _ in $(seq 50); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
wait $pid
code=$?
pid=
[ $code -eq 0 ] || fail "Q: exit code $code"

# The prompt's error stays on the text screen: until a key when typed in
# the window, 10 s when the answer came from a pipe.
"$program" --frame-log - > "$work/error.log" 2> "$work/error.err" &
pid=$!
id=$(wait_for_window) || fail "no window appeared: $(cat "$work/error.err")"
sleep 0.5
xdotool windowfocus --sync "$id" 2> /dev/null
xdotool type x
xdotool key Return
for _ in $(seq 50); do grep -q 'Error 106' "$work/error.err" && break; sleep 0.1; done
sleep 1
kill -0 $pid 2> /dev/null || fail "the window closed with the prompt's error"
[ "$(tail -n 1 "$work/error.log" | cut -d' ' -f3)" = text ] || fail "the text screen is not shown"
xdotool key space
for _ in $(seq 50); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
wait $pid
code=$?
pid=
[ $code -eq 106 ] || fail "the typed error: exit code $code"
[ "$(grep -c 'Error 106' "$work/error.err")" -eq 1 ] || fail "the error: $(cat "$work/error.err")"
start=$(date +%s%N)
printf 'abc\n' | "$program" > /dev/null 2> "$work/error.err" &
pid=$!
id=$(wait_for_window) || fail "no window appeared: $(cat "$work/error.err")"
wait $pid
code=$?
pid=
held=$((($(date +%s%N) - start) / 1000000))
[ $code -eq 106 ] || fail "the piped error: exit code $code"
[ $held -ge 9500 ] && [ $held -le 20000 ] || fail "the piped error stayed up $held ms, not 10 s"
echo "window features: all checks passed"
