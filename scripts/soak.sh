#!/usr/bin/env bash
# scripts/soak.sh [RUNS] [JOBS]: RUNS headless runs of the whole show (100
# by default, JOBS at a time), seeds 1 to RUNS, detail levels 1 to 5 in
# turn. Each must exit 0 and show the eleven scenes in order. Between seeds
# only the snowfall's length may differ: every distance between scene
# markers after it is the same in every run, except the equalizer's, which
# ends after a number of song steps and so follows the phase of the tick
# that the snowfall's length leaves; runs with the same snowfall length
# must agree on it too.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
program=${FROSTNIGHT_PROGRAM:-$repo/build/host/frostnight}
runs=${1:-100}
jobs=${2:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scenes in order, as the program's help names them.
source "$repo/scripts/scene_names.sh"
scenes=$(scene_names "$program")

one_run() { # seed
    local seed=$1 level=$(($1 % 5 + 1))
    printf '%s\n' $level | "$program" --headless --seed "$seed" --frame-log "$work/$seed.log" > /dev/null
    local code=$?
    # The frame each scene began in, in the order they began.
    awk '$4 != "-" && $4 != last {printf "%s %s\n", $4, $1; last = $4}' "$work/$seed.log" > "$work/$seed.markers"
    rm -f "$work/$seed.log"
    echo "$seed $level $code" > "$work/$seed.result"
}
export -f one_run
export program work
seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'one_run {}'

failed=0
for seed in $(seq 1 "$runs"); do
    read -r _ level code < "$work/$seed.result"
    order=$(awk '{print $1}' "$work/$seed.markers" | tr '\n' ' ')
    if [ "$code" -ne 0 ] || [ "$order" != "$scenes " ]; then
        echo "seed $seed (level $level): exit $code, scenes: $order"
        failed=1
        continue
    fi
    # Distances from each scene's start to the next, the snowfall's left out.
    distances=$(awk 'NR > 1 {print $2 - previous} {previous = $2}' "$work/$seed.markers" | tail -n +2 | tr '\n' ' ')
    snow=$(awk 'NR == 2 {print $2 - first} {if (NR == 1) first = $2}' "$work/$seed.markers")
    echo "$distances" | awk '{$NF = ""; print}' >> "$work/distances"
    echo "$snow $(echo "$distances" | awk '{print $NF}')" >> "$work/equalizer"
    echo "$level $snow" >> "$work/snow"
done
for level in 1 2 3 4 5; do
    lengths=$(awk -v l=$level '$1 == l {print $2}' "$work/snow" | sort -n | uniq | tr '\n' ' ')
    echo "level $level: $(awk -v l=$level '$1 == l' "$work/snow" | wc -l) runs, snowfall lengths (frames): $lengths"
done
if [ "$(sort -u "$work/distances" | wc -l)" -ne 1 ]; then
    echo "the scenes from the nightfall to the equalizer differ between seeds:"
    sort "$work/distances" | uniq -c
    failed=1
fi
echo "from the nightfall on (frames to the next scene): $(sort -u "$work/distances" | head -n 1)"
echo "equalizer lengths: $(awk '{print $2}' "$work/equalizer" | sort -n | uniq -c | awk '{printf "%s (%s runs) ", $2, $1}')"
if [ "$(sort -u "$work/equalizer" | awk '{print $1}' | uniq -d | wc -l)" -ne 0 ]; then
    echo "runs with the same snowfall length have different equalizer lengths"
    failed=1
fi
[ $failed -eq 0 ] && echo "soak: all $runs runs exited 0 with the eleven scenes in order; only the snowfall's length differs"
exit $failed
