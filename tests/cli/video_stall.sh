# A video export whose ffmpeg does not do its work: a stand-in ffmpeg first
# on PATH that exits at once, sleeps or spins without reading (and without
# heeding SIGINT), or stops at SIGINT as ffmpeg does, at some point of its
# work, with the run left alone or broken off by a signal. Left alone, the
# run ends with exit code 1 within the stall limit (30 s without a byte
# taken, however busy the stand-in's processor is); broken off, it ends
# within 1 s (ffmpeg is asked to stop after 300 ms and ended after 700 ms):
# with 130 and the video in place (without chapters) when the stand-in has
# made it, else with 1, the video reported lost. No
# process of the stand-in's process group is left (each stand-in starts a
# child of its own), no temporary file either, nothing is written outside
# the output's folder (the chapter list goes through a pipe), and the WAV
# file beside the video is whole. A run killed outright takes its ffmpeg
# with it, and the next run into the folder removes what it left.
source "$(dirname "$0")/../support/prelude.sh"
cleanup_more() {
    [ -n "${pid:-}" ] && kill -9 "$pid" 2> /dev/null
    cat "$work"/*.pid 2> /dev/null | while read -r group; do kill -9 -- "-$group" 2> /dev/null; done
    return 0
}
budget=${FROSTNIGHT_BREAK_BUDGET_MS:-100}
# A break leaves ffmpeg 700 ms to end; the break's own budget comes on top.
video_budget=$((budget + 900))
now_ms() { echo $(($(date +%s%N) / 1000000)); }
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

# The stand-in: $HOW (exit, sleep, spin or stop; none for an ffmpeg that
# does its work) says what it does once it gets to $WHEN: at its start, after 5 MB of
# frames, when its inputs end, in the chapter pass. It adds its process id
# (its process group's) to $STAND_IN_PID at the start, and writes $WHEN to
# $STATE when it gets there.
mkdir "$work/bin" "$work/tmp"
cat > "$work/bin/ffmpeg" << 'END'
#!/usr/bin/env bash
sleep 600 &
echo $$ >> "$STAND_IN_PID"
printf '%s\n' "$@" >> "$ARGS"
output=${!#}
act() {
    echo "$WHEN" > "$STATE"
    case $HOW in
    exit) exit 1 ;;
    sleep) exec sleep 600 ;;
    spin) trap '' INT; while :; do :; done ;;
    stop) trap 'exit 255' INT; sleep 600 & wait $! ;;
    esac
}
case " $* " in
*" pipe:4 "*)
    [ "$WHEN" = start ] && act
    [ "$WHEN" = frames ] && { head -c 5000000 <&3 > /dev/null; act; }
    cat <&3 > /dev/null &
    frames=$!
    cat <&4 > /dev/null
    wait $frames
    [ "$WHEN" = end ] && act ;;
*)
    cat <&3 > /dev/null
    [ "$WHEN" = chapters ] && act ;;
esac
: > "${output#file:}"
exit 0
END
chmod +x "$work/bin/ffmpeg"

# A short run: every scene cut short by Esc.
keys='esc@snowfall+0.5s,esc@logo-rise+0.5s,esc@moonrise+0.5s,esc@sleigh+0.5s,esc@scroller+0.5s'
keys+=',esc@sprite-bounce+0.5s,esc@checker-balls+0.5s,esc@equalizer+0.5s,esc@credits+0.5s'

# One case: what the stand-in does and when, the signal sent once it gets
# there (- for none), the container, the exit code and whether a video is
# left. Its outcome is written to $work/NAME.result.
run_case() { # how when signal extension code video
    local how=$1 when=$2 signal=$3 extension=$4 expected=$5 video=$6
    local name=$how-$when-$signal
    local state=$work/$name.state stand_in=$work/$name.pid out=$work/$name
    mkdir "$out"
    printf '3\n' | HOW=$how WHEN=$when STATE=$state STAND_IN_PID=$stand_in ARGS=$work/$name.args \
        TMPDIR=$work/tmp PATH="$work/bin:$PATH" "$program" --headless --seed 1 --keys "$keys" \
        --wav "$out/show.wav" --video "$out/show.$extension" > /dev/null 2> "$work/$name.err" &
    local run=$! start bound code took
    if [ "$signal" = - ]; then
        bound=$( [ "$how" = exit ] && echo 10000 || echo 40000)
    else
        # The stand-in that does its work is broken off in the middle of it.
        local ready=$state
        [ "$when" = none ] && ready=$stand_in
        for _ in $(seq 1000); do [ -s "$ready" ] && break; sleep 0.01; done
        [ -s "$ready" ] || { echo "$name: the stand-in never got to $when" > "$work/$name.result"; return; }
        sleep 0.3
        bound=$video_budget
    fi
    # Ended for good after twice its bound (a hang is killed here); the
    # watchdog holds none of the test's output open.
    (sleep $((2 * bound / 1000 + 1)); kill -9 $run) > /dev/null 2>&1 &
    local watchdog=$!
    start=$(now_ms)
    [ "$signal" != - ] && kill -"$signal" $run
    wait $run
    code=$?
    took=$(($(now_ms) - start))
    kill $watchdog 2> /dev/null
    {
        [ $code -eq "$expected" ] || echo "$name: exit code $code: $(cat "$work/$name.err")"
        [ $took -le "$bound" ] || echo "$name: the run took $took ms to end"
        [ "$code" -ne 1 ] || grep -q ffmpeg "$work/$name.err" ||
            echo "$name: the message does not name ffmpeg: $(cat "$work/$name.err")"
        if [ "$video" = yes ]; then
            [ -e "$out/show.$extension" ] || echo "$name: no video was put in place"
        else
            [ ! -e "$out/show.$extension" ] || echo "$name: a video was put in place"
        fi
        local group
        for _ in $(seq 100); do
            group=$(ps -e -o pgid=,stat=,pid= | awk -v groups=" $(cat "$stand_in" | xargs) " \
                'index(groups, " " $1 " ") && $2 !~ /^Z/')
            [ -z "$group" ] && break
            sleep 0.01
        done
        [ -z "$group" ] || echo "$name: the stand-in's group still runs: $group"
        [ -z "$(find "$out" -name '.*' -type f)" ] || echo "$name: temporary files left behind"
        local size
        size=$(stat -c %s "$out/show.wav")
        [ "$(u32 "$out/show.wav" 40)" -eq $((size - 44)) ] || echo "$name: the WAV file is not whole"
        grep -E '^(file:)?/' "$work/$name.args" | grep -v "^file:$out/" |
            sed "s/^/$name: a path outside the output's folder: /"
        echo "$name: exit $code in $took ms"
    } > "$work/$name.result"
}

# The cases with a break, one after the other (each is timed), then those
# left to the stall limit, side by side.
run_case exit start - mkv 1 no
run_case none none INT mp4 130 yes
run_case sleep frames INT mkv 1 no
run_case spin frames INT mp4 1 no
run_case sleep end TERM mp4 1 no
run_case spin chapters HUP mkv 130 yes
run_case stop frames INT mp4 130 yes
run_case sleep frames - mkv 1 no &
run_case spin frames - mp4 1 no &
wait
failed=0
for result in "$work"/*.result; do
    grep -v ': exit [0-9]* in [0-9]* ms$' "$result" && failed=1
    grep ': exit [0-9]* in [0-9]* ms$' "$result"
done
[ $failed -eq 0 ] || fail "a stand-in case failed"
[ -z "$(ls -A "$work/tmp")" ] || fail "files were left in TMPDIR: $(ls -A "$work/tmp")"

# A run killed outright: its ffmpeg dies with it, and the next run into the
# folder removes the temporary file it left.
printf '3\n' | HOW=sleep WHEN=frames STATE=$work/killed.state STAND_IN_PID=$work/killed.pid \
    ARGS=/dev/null PATH="$work/bin:$PATH" "$program" --headless --seed 1 --keys "$keys" \
    --video "$work/killed.mkv" > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1000); do [ -s "$work/killed.state" ] && break; sleep 0.01; done
[ -s "$work/killed.state" ] || fail "killed: the stand-in never got to its stall"
kill -9 $pid
wait $pid
pid=
stand_in=$(head -n 1 "$work/killed.pid")
for _ in $(seq 500); do kill -0 "$stand_in" 2> /dev/null || break; sleep 0.01; done
kill -0 "$stand_in" 2> /dev/null && fail "killed: ffmpeg outlived the program"
[ -n "$(find "$work" -name '.killed.mkv.frostnight-*' -type f)" ] ||
    fail "killed: the killed run left no temporary file"
printf '3\n' | HOW=none WHEN=none STATE=/dev/null STAND_IN_PID=/dev/null ARGS=/dev/null \
    PATH="$work/bin:$PATH" "$program" --headless --seed 1 --keys "$keys" \
    --video "$work/killed.mkv" > /dev/null 2> "$work/err.txt" ||
    fail "after the kill: the next run failed: $(cat "$work/err.txt")"
[ -z "$(find "$work" -maxdepth 1 -name '.*' -type f)" ] || fail "after the kill: temporary files left behind"
# An ffmpeg that cannot be started at all (its interpreter is missing) is
# refused before the show with the system's reason.
mkdir "$work/broken"
printf '#!/nonexistent/sh\n' > "$work/broken/ffmpeg"
chmod +x "$work/broken/ffmpeg"
printf '3\n' | PATH="$work/broken:$PATH" "$program" --headless --seed 1 --keys "$keys" \
    --video "$work/broken.mkv" > /dev/null 2> "$work/err.txt"
code=$?
[ $code -eq 2 ] || fail "unstartable ffmpeg: exit code $code"
grep -q "cannot start .*No such file" "$work/err.txt" || fail "unstartable ffmpeg: $(cat "$work/err.txt")"
[ -z "$(find "$work" -maxdepth 1 -name '.*' -type f)" ] || fail "unstartable ffmpeg: temporary files left behind"
echo "video stall: all checks passed"
