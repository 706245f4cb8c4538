# Failures while the show runs, case by case: ffmpeg that dies or is
# killed under --video, PNG frames onto a disk that fills up (a small tmpfs,
# as root) or past a file size limit, the X server going away under a
# window run. Each ends the run
# as a break does: exit 1 with the system's reason, and every other output
# (frame log, WAV, VGM) finished whole; the failed output leaves nothing
# half written behind, and no temporary file is left.
source "$(dirname "$0")/../support/prelude.sh"
disk=$work/disk
cleanup_more() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2> /dev/null
    mountpoint -q "$disk" 2> /dev/null && umount "$disk"
}
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The other outputs of a run that failed: whole lines, WAV sizes that match
# the file, a VGM whose length field matches and whose stream has its end.
check_whole() {
    local name=$1 out=$work/out size
    [ -s "$out/show.log" ] || fail "$name: no frame log"
    [ "$(tail -c 1 "$out/show.log" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "$name: a cut line"
    awk 'NF != 6 || $1 != NR {exit 1}' "$out/show.log" || fail "$name: a broken frame log"
    size=$(stat -c %s "$out/show.wav")
    [ "$(u32 "$out/show.wav" 4)" -eq $((size - 8)) ] || fail "$name: WAV RIFF size"
    [ "$(u32 "$out/show.wav" 40)" -eq $((size - 44)) ] || fail "$name: WAV data size"
    [ "$size" -gt 44 ] || fail "$name: an empty WAV"
    size=$(stat -c %s "$out/show.vgm")
    [ "$(u32 "$out/show.vgm" 4)" -eq $((size - 4)) ] || fail "$name: VGM length field"
    local gd3=$((0x14 + $(u32 "$out/show.vgm" 20)))
    [ "$(od -An -tx1 -j $((gd3 - 1)) -N1 "$out/show.vgm" | tr -d ' ')" = 66 ] || fail "$name: VGM end"
    [ -z "$(find "$work" -name '.*' -type f)" ] || fail "$name: left $(find "$work" -name '.*' -type f)"
}

# Stand-ins for ffmpeg, first on PATH: one that takes 5 MB of frames and
# dies, one that reads on until it is killed (it notes its process id).
mkdir -p "$work/dies" "$work/killed"
cat > "$work/dies/ffmpeg" << 'EOF'
#!/bin/sh
cat <&4 > /dev/null 3<&- &
head -c 5000000 <&3 > /dev/null
echo "ffmpeg: something went wrong" >&2
exit 1
EOF
cat > "$work/killed/ffmpeg" << EOF
#!/bin/sh
cat <&4 > /dev/null 3<&- &
echo \$\$ > "$work/ffmpeg.pid"
exec cat <&3 > /dev/null
EOF
chmod +x "$work/dies/ffmpeg" "$work/killed/ffmpeg"

# Each case: a name, how it fails (a function run while the program runs
# in the background as $pid), what the message must hold, and the options.
ffmpeg_dies() { :; }
ffmpeg_killed() {
    for _ in $(seq 500); do [ -s "$work/ffmpeg.pid" ] && break; sleep 0.01; done
    sleep 0.3
    kill -KILL "$(cat "$work/ffmpeg.pid")"
}
png_disk_full() { :; }
x_server_ends() {
    sleep 2
    kill "$display_pid"
}
run_case() { # name message environment... -- options...
    local name=$1 message=$2
    shift 2
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    rm -rf "$work/out" "$work/ffmpeg.pid"
    mkdir "$work/out"
    printf '3\n' | env "${environment[@]}" "$program" --seed 1 --frame-log "$work/out/show.log" \
        --wav "$work/out/show.wav" --vgm "$work/out/show.vgm" "$@" > /dev/null 2> "$work/err" &
    pid=$!
    "${name//-/_}"
    for _ in $(seq 3000); do kill -0 "$pid" 2> /dev/null || break; sleep 0.01; done
    kill -0 "$pid" 2> /dev/null && fail "$name: the program did not end within 30 s"
    wait "$pid"
    local code=$?
    pid=
    [ $code -eq 1 ] || fail "$name: exit code $code ($(cat "$work/err"))"
    grep -qF -- "$message" "$work/err" || fail "$name: the message is: $(cat "$work/err")"
    check_whole "$name"
    echo "$name: exit $code, $(grep -v 'no sound device' "$work/err" | head -n 1 | head -c 160)"
}

run_case ffmpeg-dies "ffmpeg" PATH="$work/dies:$PATH" -- --headless --video "$work/out/show.mkv"
[ ! -e "$work/out/show.mkv" ] || fail "ffmpeg-dies: a video was left"
run_case ffmpeg-killed "ffmpeg" PATH="$work/killed:$PATH" -- --headless --video "$work/out/show.mkv"
[ ! -e "$work/out/show.mkv" ] || fail "ffmpeg-killed: a video was left"

mkdir -p "$disk"
if mount -t tmpfs -o size=256k frostnight-run-failures "$disk" 2> /dev/null; then
    run_case png-disk-full "failed: No space left on device" -- --headless --png "$disk" --png-frames all
    # Every PNG left is whole: it ends with its IEND chunk.
    for png in "$disk"/*.png; do
        [ "$(tail -c 8 "$png" | head -c 4)" = IEND ] || fail "png-disk-full: $png is cut short"
    done
    echo "png-disk-full: $(ls "$disk" | wc -l) whole PNGs on the full disk"
    umount "$disk"
else
    echo "no tmpfs could be mounted (not root?): the full-disk case is left out"
fi

# A PNG frame that cannot be written (a file size limit of 6 KiB, which
# only the text frames before mode 13h pass) keeps the file that was under
# its name: a frame is written under a temporary name and renamed into
# place. Every earlier file of the names is either a whole new PNG or as it
# was; none is lost, none is left half written, no temporary file is left.
mkdir "$work/limited"
for frame in $(seq 40); do echo old > "$(printf '%s/limited/frame-%06d.png' "$work" $frame)"; done
message=$(trap '' XFSZ; ulimit -f 6; printf '3\n' | "$program" --headless --seed 1 \
    --png "$work/limited" --png-frames all 2>&1 > /dev/null)
code=$?
[ $code -eq 1 ] || fail "png-too-large: exit code $code ($message)"
failed=$(sed -n 's/.*frame-0*\([0-9]*\)\.png failed: File too large.*/\1/p' <<< "$message")
[ -n "$failed" ] && [ "$failed" -le 40 ] || fail "png-too-large: the failure is: $message"
[ "$(head -c 3 "$(printf '%s/limited/frame-%06d.png' "$work" "$failed")")" = old ] ||
    fail "png-too-large: frame $failed lost the file that was there"
for frame in $(seq 40); do
    png=$(printf '%s/limited/frame-%06d.png' "$work" $frame)
    [ "$(head -c 3 "$png")" = old ] || [ "$(tail -c 8 "$png" | head -c 4)" = IEND ] ||
        fail "png-too-large: $png is neither the old file nor a whole PNG"
done
[ -z "$(find "$work/limited" -name '.*' -type f)" ] || fail "png-too-large: temporary files left"
echo "png-too-large: frame $failed failed and kept its old file"

# The window, two seconds into the show, loses its display.
ensure_display
run_case x-server-ends "display" SDL_AUDIODRIVER=dummy -- --keys '3@1,enter@2'
echo "run failures: all checks passed"
