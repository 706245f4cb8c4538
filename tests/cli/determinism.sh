# The same answer, seed and key script give bit-identical frame logs, WAV
# and VGM files, run after run; another seed gives another show.
source "$(dirname "$0")/../support/prelude.sh"
keys='esc@snowfall+2s,esc@scroller+5s,esc@sprite-bounce+5s,esc@checker-balls+5s,esc@equalizer+5s,esc@credits+5s'
run() { # name seed
    printf '4\n' | "$program" --headless --seed "$2" --keys "$keys" --frame-log "$work/$1.log" \
        --wav "$work/$1.wav" --vgm "$work/$1.vgm" > /dev/null
    [ $? -eq 0 ] || fail "run $1 did not end with 0"
}
run a 7
run b 7
for file in log wav vgm; do
    cmp -s "$work/a.$file" "$work/b.$file" || fail "the two runs' .$file files differ"
done
run c 8
cmp -s "$work/a.log" "$work/c.log" && fail "seeds 7 and 8 gave the same frames"
echo "determinism: $(wc -l < "$work/a.log") frames, $(stat -c %s "$work/a.wav") WAV bytes and $(stat -c %s "$work/a.vgm") VGM bytes alike in both runs"
