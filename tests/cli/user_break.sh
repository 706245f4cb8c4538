# A user break of the running program: Ctrl+C typed on its terminal at the
# prompt; SIGINT, SIGTERM, SIGHUP and SIGQUIT at the prompt and in the
# middle of a headless show with every output; in the window (real time)
# SIGTERM and closing the window while song A plays from the tick. Each
# ends the program within 100 ms (1 s with a video), with 130 (0 for the
# window closed, the viewer's own end), leaves the terminal as it was, and
# leaves every output complete up to the break.
source "$(dirname "$0")/../support/prelude.sh"
close_window="${program%/host/frostnight}/tests/close_window"
cleanup_more() { [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null; }
# A break ends the program within 100 ms. A sanitized build runs several
# times slower and sets its own budget (it is there for findings, not speed).
budget=${FROSTNIGHT_BREAK_BUDGET_MS:-100}
# A break leaves ffmpeg 700 ms to end the video; the break's own budget
# comes on top.
video_budget=$((budget + 900))
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The files of a run broken off: whole lines, WAV sizes that match the
# file, a VGM whose length field matches and whose stream has its end.
check_files() {
    local name=$1
    [ -f "$work/$name.log" ] || fail "$name: no frame log"
    if [ -s "$work/$name.log" ]; then # empty at the prompt, where no frame has been shown
        [ "$(tail -c 1 "$work/$name.log" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "$name: a cut line"
    fi
    awk 'NF != 6 {exit 1}' "$work/$name.log" || fail "$name: a frame log line without its six fields"
    local size
    size=$(stat -c %s "$work/$name.wav")
    [ "$(u32 "$work/$name.wav" 4)" -eq $((size - 8)) ] || fail "$name: WAV RIFF size"
    [ "$(u32 "$work/$name.wav" 40)" -eq $((size - 44)) ] || fail "$name: WAV data size"
    size=$(stat -c %s "$work/$name.vgm")
    [ "$(u32 "$work/$name.vgm" 4)" -eq $((size - 4)) ] || fail "$name: VGM length field"
    local gd3=$((0x14 + $(u32 "$work/$name.vgm" 20)))
    [ "$(od -An -tx1 -j $((gd3 - 1)) -N1 "$work/$name.vgm" | tr -d ' ')" = 66 ] || fail "$name: VGM end"
}

# Ends the background program $pid with the command given and checks that
# it ended with 130 (or $expected) within the budget; `what` names the case.
expect_break() { # what command...
    local what=$1 start code elapsed expected=${expected:-130}
    shift
    start=$(now_ms)
    "$@" || fail "$what: could not send the break"
    wait $pid
    code=$?
    elapsed=$(($(now_ms) - start))
    pid=
    [ $code -eq "$expected" ] || fail "$what: exit code $code"
    echo "$what ended the program in $elapsed ms"
    [ "$elapsed" -le "$budget" ] || fail "$what took $elapsed ms"
}

wait_for() { # file text
    for _ in $(seq 300); do
        grep -q -- "$2" "$1" 2> /dev/null && return 0
        sleep 0.02
    done
    return 1
}

# Ctrl+C typed on the terminal at the prompt (the terminal is a pseudo-
# terminal made by script(1); its settings are compared before and after).
mkfifo "$work/keys"
script -qfec "stty -g > $work/before; $program --headless --frame-log $work/tty.log --wav $work/tty.wav --vgm $work/tty.vgm; echo \$? > $work/code; stty -g > $work/after" /dev/null < "$work/keys" > "$work/tty.out" 2>&1 &
exec 3> "$work/keys"
wait_for "$work/tty.out" "Select detail level" || fail "no prompt on the terminal"
sleep 0.2
start=$(now_ms)
printf '\003' >&3
for _ in $(seq 500); do [ -s "$work/code" ] && break; sleep 0.002; done
elapsed=$(($(now_ms) - start))
exec 3>&-
wait
[ "$(cat "$work/code")" = 130 ] || fail "Ctrl+C at the prompt: exit code $(cat "$work/code")"
cmp -s "$work/before" "$work/after" || fail "the terminal settings changed"
echo "Ctrl+C at the prompt ended the program in $elapsed ms"
[ "$elapsed" -le "$budget" ] || fail "Ctrl+C took $elapsed ms"
check_files tty

# The break table: each signal that breaks a run off, at the prompt (the
# input a pipe that stays open; frame log, WAV, VGM and the text frames as
# PNG) and in the middle of the show with every output, the video too
# (.mkv and .mp4 in turn), while PNG frames are still being encoded. Each
# ends the program with 130 within the budget (1 s with a video); every
# output is whole up to the break: each PNG frame up to it ends with its
# IEND chunk, as many as the frame log has lines, and the video plays with
# the frames up to the break (an .mp4 60 a second of their time; the last
# of them dropped where ffmpeg had not taken them a moment after it) and no
# chapters (adding them copies the whole file, which a break does not wait
# for).
mkfifo "$work/input"
for signal in INT TERM HUP QUIT; do
    for where in prompt show; do
        name=$where-$signal
        mkdir "$work/$name"
        options=(--frame-log "$work/$name.log" --wav "$work/$name.wav" --vgm "$work/$name.vgm"
            --png "$work/$name" --png-frames all)
        if [ $where = prompt ]; then
            "$program" --headless "${options[@]}" < "$work/input" > "$work/$name.out" 2>&1 &
            pid=$!
            exec 3> "$work/input"
            wait_for "$work/$name.out" "Select detail level" || fail "$name: no prompt"
            sleep 0.2
            expect_break "SIG$signal at the prompt" kill -$signal $pid
            exec 3>&-
        else
            video=$work/$name.$([ $signal = INT ] || [ $signal = HUP ] && echo mkv || echo mp4)
            printf '5\n' | "$program" --headless --seed 1 "${options[@]}" --video "$video" \
                > /dev/null 2>&1 &
            pid=$!
            for _ in $(seq 500); do [ -e "$work/$name/frame-000500.png" ] && break; sleep 0.01; done
            [ -e "$work/$name/frame-000500.png" ] || fail "$name: frame 500 never came"
            budget=$video_budget expect_break "SIG$signal in the show with a video" kill -$signal $pid
            frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
                stream=nb_read_frames -of csv=p=0 "$video")
            # The .mp4 has the 60 a second that began by the end of the
            # frames shown (of 25175000/359200 a second), the last of them
            # perhaps dropped.
            shown=$(wc -l < "$work/$name.log")
            [ "${video##*.}" = mkv ] && wanted=$shown ||
                wanted=$(((shown * 359200 * 60 + 25175000 - 1) / 25175000))
            [ "$frames" -ge 1 ] && [ "$frames" -le "$wanted" ] ||
                fail "$name: $frames video frames for $shown frames shown"
            [ -z "$(ffprobe -v error -show_chapters -of csv=p=0 "$video")" ] ||
                fail "$name: chapters after a break"
        fi
        check_files "$name"
        frames=$(wc -l < "$work/$name.log")
        [ "$(ls "$work/$name" | wc -l)" -eq "$frames" ] ||
            fail "$name: $(ls "$work/$name" | wc -l) PNG files for $frames frames"
        for ((frame = 1; frame <= frames; frame++)); do
            png=$(printf '%s/%s/frame-%06d.png' "$work" "$name" $frame)
            [ "$(tail -c 8 "$png" 2> /dev/null | head -c 4)" = IEND ] || fail "$name: $png is not whole"
        done
        [ -z "$(find "$work" -name '.*' -type f)" ] || fail "$name: temporary files left behind"
        echo "$name: $frames frames, every output whole"
    done
done

# In the window, paced to the wall clock: the snowfall with song A on the
# tick, ended by SIGTERM (a break: 130) and by closing the window (the
# viewer's own end, as a player ends: 0).
ensure_display
export SDL_AUDIODRIVER=dummy
for how in term close; do
    "$program" --seed 1 --keys '3@1,enter@2' --frame-log - --wav "$work/$how.wav" \
        --vgm "$work/$how.vgm" > "$work/$how.log" 2> /dev/null &
    pid=$!
    wait_for "$work/$how.log" " snowfall " || fail "$how: the snowfall never began"
    sleep 0.5
    if [ $how = term ]; then end=(kill -TERM $pid) code=130; else end=("$close_window" Frostnight) code=0; fi
    expected=$code expect_break "window $how in the snowfall" "${end[@]}"
    check_files $how
done
echo "user break: all checks passed"
