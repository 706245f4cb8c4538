# The whole show exported headless to each container: wall time against the
# show's own length. The targets hold on two cores, so the run is pinned to
# two (FROSTNIGHT_BENCH_CORES, e.g. 0-3, chooses others).
set -eu
program=$1
cores=${FROSTNIGHT_BENCH_CORES:-0,1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in mp4:2 mkv:5; do
    extension=${target%:*}
    start=$(date +%s.%N)
    printf '3\n' | taskset -c "$cores" "$program" --headless --seed 1 --frame-log "$work/log" \
        --video "$work/show.$extension" > /dev/null
    end=$(date +%s.%N)
    frames=$(wc -l < "$work/log")
    size=$(stat -c %s "$work/show.$extension")
    awk -v e="$extension" -v s="$start" -v t="$end" -v n="$frames" -v b="$size" -v goal="${target#*:}" \
        -v c="$cores" 'BEGIN {
            show = n * 44900 / 3146875; wall = t - s
            printf "video .%s on cores %s: %d frames, show %.1f s, wall %.1f s, %.2f x real time (target %d x), %.0f MB\n",
                   e, c, n, show, wall, show / wall, goal, b / 1e6 }'
    rm -f "$work/show.$extension"
done
