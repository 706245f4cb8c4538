# Video export: a short headless run (every scene, each cut short by Esc)
# to .mkv and .mp4, checked with ffprobe against the run's own frame log and
# PNG frames; refusals before any work; a user break that leaves a file.
source "$(dirname "$0")/../support/prelude.sh"
command -v ffprobe > /dev/null || fail "ffprobe is not installed"

# One frame lasts 44900/3146875 s; the .mkv's frame n (from 0) is the
# run's frame n + 1. The .mp4 has 60 frames a second: its frame k shows the
# run's frame shown k / 60 s after the first, frame k * 3146875 / 2694000 + 1
# (rounded down), and it has as many as began by the end of the last.
frame_seconds=0.0142681
mp4_frames() { echo $((($1 * 2694000 + 3146875 - 1) / 3146875)); }
shown_in_mp4() { echo $(($1 * 3146875 / 2694000 + 1)); }
keys='esc@snowfall+1s,esc@logo-rise+0.5s,esc@moonrise+0.5s,esc@sleigh+0.5s,esc@scroller+1s'
keys+=',esc@sprite-bounce+1s,esc@checker-balls+1s,esc@equalizer+1s,esc@credits+1s'

# Refused before the prompt: nothing on standard output, exit code 2, a
# message, no file left behind.
expect_refused() {
    local what=$1
    shift
    "$@" < /dev/null > "$work/out.txt" 2> "$work/err.txt"
    local code=$?
    [ $code -eq 2 ] || fail "$what: exit code $code"
    [ -s "$work/err.txt" ] || fail "$what: no message"
    [ ! -s "$work/out.txt" ] || fail "$what: the run started"
}
expect_refused "no ffmpeg on PATH" env PATH=/nonexistent "$program" --headless --video "$work/a.mp4"
grep -q ffmpeg "$work/err.txt" || fail "the message does not name ffmpeg"
[ ! -e "$work/a.mp4" ] || fail "a file was made without ffmpeg"
touch "$work/plain"
expect_refused "a folder that is a file" "$program" --headless --video "$work/plain/a.mkv"
expect_refused "a folder that does not exist" "$program" --headless --video /nonexistent/a.mp4
expect_refused "an unknown extension" "$program" --headless --video "$work/a.avi"
expect_refused "a folder as the file" "$program" --headless --video "$work/"
if [ "$(id -u)" -ne 0 ]; then
    mkdir "$work/locked" && chmod 555 "$work/locked"
    expect_refused "a folder without write permission" "$program" --headless --video "$work/locked/a.mkv"
fi
[ -z "$(find "$work" -name '.*' -type f)" ] || fail "temporary files left behind"

# Prints "width height sar rate frames" of the video stream.
video_stream() {
    ffprobe -v error -select_streams v:0 -count_frames -show_entries \
        stream=width,height,sample_aspect_ratio,r_frame_rate,nb_read_frames -of csv=p=0 "$1" |
        tr ',' ' '
}
# The sound's rate and its length in samples, decoded.
sound_rate() {
    ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 "$1"
}
# The sound's length in seconds: of an .mp4 as its edit list says (AAC
# decodes in whole blocks of 1024 samples), of an .mkv as FLAC decodes.
sound_seconds() {
    if [ "$2" -eq 1 ]; then
        ffprobe -v error -select_streams a:0 -show_entries stream=duration -of csv=p=0 "$1"
    else
        ffmpeg -v error -i "$1" -map 0:a -f s16le -ac 1 - | wc -c | awk '{print $1 / 2 / 48000}'
    fi
}

# The checks that both containers share, against the run's frame log; the
# third argument is 1 for an .mp4, the fourth "broken" for a run broken off
# (whose video has no chapters).
check_common() {
    local file=$1 log=$2 frames
    frames=$(wc -l < "$log")
    local width height sar rate decoded
    read -r width height sar rate decoded <<< "$(video_stream "$file")"
    local wanted=$frames
    [ "$3" -eq 1 ] && wanted=$(mp4_frames "$frames")
    echo "$width $height $sar $rate" > "$work/picture.txt"
    [ "$(sound_rate "$file")" = 48000 ] || fail "$file: the sound is not at 48 kHz"
    if [ "${4:-}" = broken ]; then
        [ "$decoded" -ge 1 ] && [ "$decoded" -le "$wanted" ] ||
            fail "$file: $decoded video frames for the log's $frames"
        [ -z "$(ffprobe -v error -show_chapters -of csv=p=0 "$file")" ] || fail "$file: chapters after a break"
        return
    fi
    [ "$decoded" -eq "$wanted" ] || fail "$file: $decoded video frames for the log's $frames"
    awk -v s="$(sound_seconds "$file" "$3")" -v n="$frames" -v f=$frame_seconds \
        'BEGIN { d = s - n * f; exit !(d <= f && d >= -f) }' ||
        fail "$file: the sound's length differs from the video's by more than a frame"
    # One chapter per scene marker, named by the scene, starting at the
    # scene's first frame.
    awk '$4 != "-" && $4 != prev { print $1, $4 } { prev = $4 }' "$log" > "$work/scenes.txt"
    ffprobe -v error -show_chapters -of csv=p=0 "$file" | awk -F, '{print $4, $7}' > "$work/chapters.txt"
    [ "$(wc -l < "$work/chapters.txt")" -eq "$(wc -l < "$work/scenes.txt")" ] ||
        fail "$file: $(wc -l < "$work/chapters.txt") chapters for $(wc -l < "$work/scenes.txt") scenes"
    # An .mp4's chapter track has no gaps: its first chapter starts at 0.
    paste -d' ' "$work/scenes.txt" "$work/chapters.txt" | awk -v f=$frame_seconds -v mp4=$3 '
        { d = $3 - ($1 - 1) * f; if (NR == 1 && mp4 && $3 == 0) d = 0 }
        $2 != $4 || d > f || d < -f { print; bad = 1 }
        END { exit bad }' || fail "$file: a chapter's name or start is wrong"
}

# The .mkv: 320 x 200, 5:6, lossless; its frames decode to the run's PNGs.
printf '3\n' | "$program" --headless --seed 1 --keys "$keys" --frame-log "$work/mkv.log" \
    --video "$work/show.mkv" > /dev/null 2> "$work/err.txt"
[ $? -eq 0 ] || fail "the .mkv run: $(cat "$work/err.txt")"
[ ! -s "$work/err.txt" ] || fail "the .mkv run wrote to standard error: $(cat "$work/err.txt")"
check_common "$work/show.mkv" "$work/mkv.log" 0
title() { ffprobe -v error -show_entries format_tags=title -of csv=p=0 "$1"; }
[ "$(title "$work/show.mkv")" = Frostnight ] || fail ".mkv title: $(title "$work/show.mkv")"
read -r width height sar rate < "$work/picture.txt"
[ "$width x $height $sar" = "320 x 200 5:6" ] || fail ".mkv picture: $width x $height, $sar"
# Matroska keeps time in milliseconds; its frame rate is the nearest it can say.
awk -v r="$rate" 'BEGIN { split(r, p, "/"); d = p[1] / p[2] - 3146875 / 44900; exit !(d < 1e-4 && d > -1e-4) }' ||
    fail ".mkv frame rate $rate"

# The first picture frame and a frame from each scene, compared pixel by
# pixel (their colours) with the PNGs of the same run.
chosen=$(awk '$3 == "13h" && !first { print $1; first = 1 }
              $3 == "13h" && $4 != "-" && $4 != prev { print $1 + 20 } { prev = $4 }' "$work/mkv.log" |
         sort -n -u | tr '\n' ',' | sed 's/,$//')
mkdir "$work/png"
printf '3\n' | "$program" --headless --seed 1 --keys "$keys" --png "$work/png" --png-frames "$chosen" > /dev/null
select=$(echo "$chosen" | tr ',' '\n' | awk '{printf "%seq(n\\,%d)", (NR > 1 ? "+" : ""), $1 - 1}')
ffmpeg -v error -i "$work/show.mkv" -vf "select=$select" -fps_mode passthrough -f rawvideo -pix_fmt rgb24 "$work/decoded.rgb"
for n in $(echo "$chosen" | tr ',' ' '); do
    ffmpeg -v error -i "$(printf '%s/png/frame-%06d.png' "$work" "$n")" -f rawvideo -pix_fmt rgb24 -
done > "$work/expected.rgb"
[ "$(stat -c %s "$work/expected.rgb")" -eq $(( $(echo "$chosen" | tr ',' '\n' | wc -l) * 192000 )) ] ||
    fail "the PNG frames $chosen were not all written"
cmp -s "$work/decoded.rgb" "$work/expected.rgb" || fail ".mkv frames $chosen differ from the PNGs"

# The .mp4 (made as a card): 1440 x 1080, square pixels, 60 frames a
# second, titled by the one the card is from.
printf '3\n' | "$program" --headless --seed 1 --keys "$keys" --frame-log "$work/mp4.log" \
    --greeting 'Merry Christmas!' --from $'Bert \n\xc3\x96berg' --video "$work/show.mp4" \
    > /dev/null 2> "$work/err.txt"
[ $? -eq 0 ] || fail "the .mp4 run: $(cat "$work/err.txt")"
check_common "$work/show.mp4" "$work/mp4.log" 1
[ "$(title "$work/show.mp4")" = $'A Christmas card from Bert \xc3\x96berg' ] ||
    fail ".mp4 title: $(title "$work/show.mp4")"
read -r width height sar rate < "$work/picture.txt"
[ "$width x $height $sar" = "1440 x 1080 1:1" ] || fail ".mp4 picture: $width x $height, $sar"
[ "$rate" = 60/1 ] || fail ".mp4 frame rate $rate"
codecs=$(ffprobe -v error -show_entries stream=codec_name,pix_fmt -of csv=p=0 "$work/show.mp4" | head -n 2 | tr '\n' ' ')
[ "$codecs" = "h264,yuv420p aac " ] || fail ".mp4 codecs: $codecs"
# The picture is made YUV by the BT.709 matrix and tagged so. Decoded by the
# tag's matrix, a frame of the snowfall (blue sky, warm landscape) comes out
# near the exact enlargement of its PNG (whole numbers 4 x 5 by nearest
# neighbour, the rest linear, as the video is made), and clearly nearer
# than by BT.601, the other matrix a player might guess.
tags=$(ffprobe -v error -select_streams v -show_entries \
    stream=color_space,color_primaries,color_transfer,color_range -of json "$work/show.mp4" |
    grep -o '"color_[a-z]*": "[a-z0-9]*"' | sort | tr '\n' ' ')
[ "$tags" = '"color_primaries": "bt709" "color_range": "tv" "color_space": "bt709" "color_transfer": "bt709" ' ] ||
    fail ".mp4 colour tags: $tags"
at=$(mp4_frames "$(awk '$4 == "snowfall" { print $1 + 20; exit }' "$work/mp4.log")")
snow=$(shown_in_mp4 "$at")
printf '3\n' | "$program" --headless --seed 1 --keys "$keys" --png "$work/png" --png-frames "$snow" > /dev/null
psnr() {
    ffmpeg -i "$work/show.mp4" -i "$(printf '%s/png/frame-%06d.png' "$work" "$snow")" -lavfi \
        "[0:v]trim=start_frame=$at:end_frame=$((at + 1)),setpts=PTS-STARTPTS,scale=in_color_matrix=$1:in_range=tv,format=rgb24[a];
         [1:v]format=rgb24,scale=640:400:flags=neighbor,scale=1280:1000:flags=neighbor,scale=1440:1080:flags=bilinear,format=rgb24[b];
         [a][b]psnr" -frames:v 1 -f null - 2>&1 |
        sed -n 's/.*average:\([0-9.]*\).*/\1/p'
}
tagged=$(psnr bt709)
guessed=$(psnr bt601)
echo ".mp4 frame $at (the run's $snow): PSNR $tagged dB by its tag's matrix, $guessed dB by BT.601"
awk -v t="$tagged" -v g="$guessed" 'BEGIN { exit !(t >= 36 && t >= g + 2) }' ||
    fail ".mp4 frame $at (the run's $snow): PSNR $tagged dB by its tag's matrix, $guessed dB by BT.601"

# A user break half-way ends the file cleanly, with the frames made so far
# and without chapters (adding them copies the whole file, which a break
# does not wait for).
printf '3\n' | "$program" --headless --seed 1 --frame-log - --video "$work/break.mp4" \
    > "$work/break.log" 2> /dev/null &
pid=$!
for _ in $(seq 300); do
    [ -f "$work/break.log" ] && [ "$(wc -l < "$work/break.log")" -gt 3000 ] && break
    sleep 0.1
done
kill -INT $pid
wait $pid
code=$?
[ $code -eq 130 ] || fail "the user break: exit code $code"
check_common "$work/break.mp4" "$work/break.log" 1 broken
[ -z "$(find "$work" -name '.*' -type f)" ] || fail "temporary files left behind"

# Headless, the run yields to ffmpeg: the encoding ffmpeg keeps the
# ordinary scheduling it was started with, while every thread of the run
# (the sound's too, looked at while the frames flow) is a batch thread.
mkdir "$work/bin"
cat > "$work/bin/ffmpeg" << 'END'
#!/usr/bin/env bash
case " $* " in
*" pipe:4 "*)
    head -c 1000000 <&3 > /dev/null
    awk '{ print "encoder", $41 }' /proc/$$/stat >> "$POLICIES"
    awk '{ print "run", $41 }' /proc/$PPID/task/*/stat >> "$POLICIES"
    cat <&3 > /dev/null &
    cat <&4 > /dev/null
    wait ;;
*) cat <&3 > /dev/null ;;
esac
output=${!#}
: > "${output#file:}"
END
chmod +x "$work/bin/ffmpeg"
printf '3\n' | POLICIES=$work/policies PATH="$work/bin:$PATH" "$program" --headless --seed 1 \
    --keys "$keys" --wav "$work/yield.wav" --video "$work/yield.mkv" > /dev/null 2>&1 ||
    fail "the run with a stand-in ffmpeg failed"
# Policies as the system numbers them: 0 ordinary, 3 batch.
[ "$(cat "$work/policies")" = "$(printf 'encoder 0\nrun 3\nrun 3\nrun 3')" ] ||
    fail "scheduling policies: $(tr '\n' ' ' < "$work/policies")"
echo "video export: all checks passed"
