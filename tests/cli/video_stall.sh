# A video export whose ffmpeg stops working: a stand-in ffmpeg first on PATH
# that stalls while the frames flow, that takes everything but never ends,
# or that hangs in the chapter pass. A break (SIGINT or SIGTERM) ends the
# program within 100 ms, ends the stand-in, reports the video as lost with
# exit code 1, leaves no temporary file, and the WAV file beside it whole.
# A run killed outright takes its ffmpeg with it, and the next run into the
# folder removes what it left.
source "$(dirname "$0")/../support/prelude.sh"
cleanup_more() {
    [ -n "${pid:-}" ] && kill -9 "$pid" 2> /dev/null
    [ -s "$work/stand-in.pid" ] && kill -9 "$(cat "$work/stand-in.pid")" 2> /dev/null
}
budget=${FROSTNIGHT_BREAK_BUDGET_MS:-100}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

# The stand-in: $STALL says where it hangs; it writes its process id when
# it has got there.
mkdir "$work/bin"
cat > "$work/bin/ffmpeg" << 'END'
#!/usr/bin/env bash
hang() { echo $$ > "$STAND_IN_PID"; exec sleep 600; }
output=${!#}
case " $* " in
*" pipe:3 "*)
    [ "$STALL" = frames ] && { head -c 5000000 <&3 > /dev/null; hang; }
    cat <&3 > /dev/null &
    cat <&4 > /dev/null
    wait
    [ "$STALL" = end ] && hang ;;
*) [ "$STALL" = chapters ] && hang ;;
esac
: > "${output#file:}"
END
chmod +x "$work/bin/ffmpeg"

# A short run: every scene cut short by Esc.
keys='esc@snowfall+0.5s,esc@logo-rise+0.5s,esc@moonrise+0.5s,esc@sleigh+0.5s,esc@scroller+0.5s'
keys+=',esc@sprite-bounce+0.5s,esc@checker-balls+0.5s,esc@equalizer+0.5s,esc@credits+0.5s'

# Each case: where the stand-in hangs, the signal sent, the container.
cases="frames INT mkv
end TERM mp4
chapters INT mkv"
while read -r stall signal extension; do
    name="$stall-$extension"
    rm -f "$work/stand-in.pid"
    printf '3\n' | STALL=$stall STAND_IN_PID=$work/stand-in.pid PATH="$work/bin:$PATH" \
        "$program" --headless --seed 1 --keys "$keys" --wav "$work/$name.wav" \
        --video "$work/$name.$extension" > /dev/null 2> "$work/err.txt" &
    pid=$!
    for _ in $(seq 1000); do [ -s "$work/stand-in.pid" ] && break; sleep 0.01; done
    [ -s "$work/stand-in.pid" ] || fail "$name: the stand-in never got to its stall"
    sleep 0.3
    # Ended for good within 5 s (a hang is killed by the clean-up).
    (sleep 5; kill -9 $pid 2> /dev/null) &
    watchdog=$!
    start=$(now_ms)
    kill -"$signal" $pid
    wait $pid
    code=$?
    took=$(($(now_ms) - start))
    kill $watchdog 2> /dev/null
    pid=
    [ $code -ne 137 ] || fail "$name: SIG$signal did not end the program"
    [ $took -le "$budget" ] || fail "$name: SIG$signal took $took ms to end the program"
    [ $code -eq 1 ] || fail "$name: exit code $code"
    grep -q ffmpeg "$work/err.txt" || fail "$name: the message does not name ffmpeg: $(cat "$work/err.txt")"
    kill -0 "$(cat "$work/stand-in.pid")" 2> /dev/null && fail "$name: the stand-in still runs"
    [ ! -e "$work/$name.$extension" ] || fail "$name: a video was put in place"
    [ -z "$(find "$work" -name '.*' -type f)" ] || fail "$name: temporary files left behind"
    size=$(stat -c %s "$work/$name.wav")
    [ "$(u32 "$work/$name.wav" 40)" -eq $((size - 44)) ] || fail "$name: the WAV file is not whole"
done <<< "$cases"

# A run killed outright: its ffmpeg dies with it, and the next run into the
# folder removes the temporary file it left.
rm -f "$work/stand-in.pid"
printf '3\n' | STALL=frames STAND_IN_PID=$work/stand-in.pid PATH="$work/bin:$PATH" \
    "$program" --headless --seed 1 --keys "$keys" --video "$work/killed.mkv" > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1000); do [ -s "$work/stand-in.pid" ] && break; sleep 0.01; done
[ -s "$work/stand-in.pid" ] || fail "killed: the stand-in never got to its stall"
kill -9 $pid
wait $pid
pid=
stand_in=$(cat "$work/stand-in.pid")
for _ in $(seq 500); do kill -0 "$stand_in" 2> /dev/null || break; sleep 0.01; done
kill -0 "$stand_in" 2> /dev/null && fail "killed: ffmpeg outlived the program"
[ -n "$(find "$work" -name '.killed.mkv.frostnight-*' -type f)" ] ||
    fail "killed: the killed run left no temporary file"
printf '3\n' | STALL=none PATH="$work/bin:$PATH" "$program" --headless --seed 1 --keys "$keys" \
    --video "$work/killed.mkv" > /dev/null 2> "$work/err.txt" ||
    fail "after the kill: the next run failed: $(cat "$work/err.txt")"
[ -z "$(find "$work" -name '.*' -type f)" ] || fail "after the kill: temporary files left behind"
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
[ -z "$(find "$work" -name '.*' -type f)" ] || fail "unstartable ffmpeg: temporary files left behind"
echo "video stall: all checks passed"
