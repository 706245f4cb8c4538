# The whole show, headless, at the highest and the lowest detail level: it
# ends with 0 after the credits, back in the text mode with the text screen
# unfolded; the eleven scenes start once each and in order; a second run
# with the same answer and seed repeats every frame exactly.
source "$(dirname "$0")/../support/prelude.sh"

scenes="- $(scene_names "$program") "
[ "$scenes" != "-  " ] || fail "the help names no scenes"

check_level() {
    local level=$1 log=$work/level$1.log
    printf '%s\n' "$level" | "$program" --headless --seed 1 --frame-log "$log" > /dev/null
    local code=$?
    [ $code -eq 0 ] || fail "level $level: exit code $code"

    local order
    order=$(awk '{print $4}' "$log" | uniq | tr '\n' ' ')
    [ "$order" = "$scenes" ] || fail "level $level: scenes in the frame log: $order"

    # The credits are the last graphics frames: 25 pages of 504 frames at least.
    local last credits
    last=$(awk '$3=="13h"{n=NR} END{print n}' "$log")
    [ "$(sed -n "${last}p" "$log" | awk '{print $4}')" = credits ] || fail "level $level: last 13h frame"
    credits=$(awk '$3=="13h" && $4=="credits"' "$log" | wc -l)
    [ "$credits" -ge $((25 * 504)) ] || fail "level $level: only $credits credits frames"

    # After them only text frames: the start-up mode, then the unfold from
    # one scan line a row up to sixteen, a step a frame.
    local after steps
    after=$(awk -v f="$last" 'NR>f{print $3}' "$log" | sort -u | tr '\n' ' ')
    [ "$after" = "text " ] || fail "level $level: frames after the credits: $after"
    after=$(awk -v f="$last" 'NR>f{print $6}' "$log" | uniq | tr '\n' ' ')
    [ "$after" = "79 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 " ] || fail "level $level: unfold: $after"
    steps=$(awk -v f="$last" 'NR>f{print $6}' "$log" | uniq -c | awk '$2!=79 && $2!=15 && $1!=1' | wc -l)
    [ "$steps" -eq 0 ] || fail "level $level: an unfold step lasted more than one frame"

    printf '%s\n' "$level" | "$program" --headless --seed 1 --frame-log "$work/again.log" > /dev/null
    cmp -s "$log" "$work/again.log" || fail "level $level: a second run differs"
}

check_level 5
check_level 1
echo "whole show: all checks passed"
