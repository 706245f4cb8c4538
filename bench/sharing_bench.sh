# The .mp4 for sharing of the whole show (level 3, seed 1): its size
# against the 100 MB that messengers take, its frame rate and size, and the
# PSNR of every 1000th frame against the exact enlargement (the run's own
# PNG of the emulated frame shown at that frame's time, enlarged as the
# .mp4 enlarges it, uncompressed), decoded by the BT.709 matrix the stream
# is tagged with. A whole show's encode: some minutes.
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The emulated frame that .mp4 frame k (from 0) shows.
shown_in_mp4() { echo $(($1 * 3146875 / 2694000 + 1)); }
# The show lasts about 29300 .mp4 frames at level 3.
samples=$(seq 0 1000 29000)
chosen=$(for k in $samples; do shown_in_mp4 "$k"; done | paste -sd,)
mkdir "$work/png"
start=$(date +%s)
printf '3\n' | "$program" --headless --seed 1 --video "$work/show.mp4" --png "$work/png" \
    --png-frames "$chosen" > /dev/null
seconds=$(($(date +%s) - start))
bytes=$(stat -c %s "$work/show.mp4")
probe() {
    ffprobe -v error -select_streams v:0 -count_packets -show_entries "stream=$1" \
        -of default=nw=1:nk=1 "$work/show.mp4"
}
rate=$(probe r_frame_rate) size="$(probe width)x$(probe height)" frames=$(probe nb_read_packets)
echo "sharing: whole show as .mp4: $((bytes / 1000000)) MB (target under 100), $size at $rate" \
    "frames a second, $frames frames, made in $seconds s (load $(cut -d' ' -f1 /proc/loadavg))"

# The sampled frames decoded in one pass, and each against its exact
# enlargement.
select=$(for k in $samples; do printf 'eq(n\\,%d)+' "$k"; done)
ffmpeg -v error -i "$work/show.mp4" -vf \
    "select='${select%+}',scale=in_color_matrix=bt709:in_range=tv,format=rgb24" \
    -fps_mode passthrough "$work/decoded-%03d.png"
i=0
for k in $samples; do
    i=$((i + 1))
    exact=$(printf '%s/png/frame-%06d.png' "$work" "$(shown_in_mp4 "$k")")
    decoded=$(printf '%s/decoded-%03d.png' "$work" "$i")
    [ -f "$exact" ] && [ -f "$decoded" ] || continue
    ffmpeg -i "$decoded" -i "$exact" -lavfi \
        "[0:v]format=rgb24[a];
         [1:v]format=rgb24,scale=640:400:flags=neighbor,scale=1280:1000:flags=neighbor,scale=1440:1080:flags=bilinear,format=rgb24[b];
         [a][b]psnr" -f null - 2>&1 | sed -n 's/.*average:\([0-9.inf]*\).*/\1/p'
done | sort -g > "$work/psnr"
count=$(wc -l < "$work/psnr")
at() { printf "%.1f" "$(sed -n "$(($1 * (count - 1) / 100 + 1))p" "$work/psnr")"; }
echo "sharing: PSNR of $count frames against the exact enlargement: min $(at 0)," \
    "10% $(at 10), median $(at 50), max $(at 100) dB"
[ "$bytes" -lt 100000000 ] && [ "$rate" = 60/1 ] && [ "$size" = 1440x1080 ] ||
    echo "sharing: OFF TARGET"
