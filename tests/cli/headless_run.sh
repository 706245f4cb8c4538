# The headless program answers the prompt from standard input, shows the
# text-screen effects around mode 13h, ends with 0 and repeats itself
# exactly; bad answers end with 106 before mode 13h.
source "$(dirname "$0")/../support/prelude.sh"

printf '3\n' | "$program" --headless --seed 1 --frame-log "$work/a.log" > "$work/out.txt"
[ $? -eq 0 ] || fail "exit code of a valid answer"
printf '\nSelect detail level:\n1 : 286, 386sx/16\n2 : 386sx/20/25\n3 : 386/20/25\n4 : 386/33/40, 486/25\n5 : 486/33/50/66\n' > "$work/prompt.txt"
head -c "$(stat -c %s "$work/prompt.txt")" "$work/out.txt" | cmp -s - "$work/prompt.txt" || fail "prompt lines on standard output"

# Register 9 in the text frames before mode 13h: the collapse 15 down to 1,
# one step a frame; after it the unfold 1 up to 15.
awk '$3=="text"{print $6}' "$work/a.log" | tr '\n' ' ' > "$work/reg9.txt"
first=$(awk '$3=="13h"{print NR; exit}' "$work/a.log")
[ -n "$first" ] || fail "no mode 13h frame"
before=$(head -n $((first - 1)) "$work/a.log" | awk '{print $6}' | uniq | tr '\n' ' ')
[ "$before" = "79 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 " ] || fail "collapse: $before"
after=$(awk -v f="$first" 'NR>f && $3=="text"{print $6}' "$work/a.log" | uniq | tr '\n' ' ')
[ "$after" = "79 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 " ] || fail "unfold: $after"
steps=$(head -n $((first - 1)) "$work/a.log" | awk '{print $6}' | uniq -c | awk '$2!=79 && $2!=1 && $1!=1' | wc -l)
[ "$steps" -eq 0 ] || fail "a collapse step lasted more than one frame"

printf '3\n' | "$program" --headless --seed 1 --frame-log "$work/b.log" > /dev/null
cmp -s "$work/a.log" "$work/b.log" || fail "two runs with the same input and seed differ"

for answer in abc 3x 99999999999; do
    printf '%s\n' "$answer" | "$program" --headless --frame-log "$work/bad.log" > /dev/null
    code=$?
    [ $code -eq 106 ] || fail "answer $answer: exit code $code"
    ! grep -q ' 13h ' "$work/bad.log" || fail "answer $answer: a mode 13h frame"
done
"$program" --headless < /dev/null > /dev/null
[ $? -eq 106 ] || fail "empty input"
# How runs end that give less than asked: each case is the exit code | a
# pattern standard error must show, or nothing for silence | the arguments
# after --headless --seed 1 | what standard output goes to.
mkdir "$work/png"
cases=(
    "141||--frame-log - --wav $work/c.wav|head -n 2"
    "0|^frostnight: warning: --png-frames 999999 chose no frame of the run, which ended at frame [0-9]+\$|--png $work/png --png-frames 999999|cat"
    "0||--png $work/png --png-frames 5,999999 --png-scale 3|cat"
)
for case in "${cases[@]}"; do
    IFS='|' read -r expected shows args reader <<< "$case"
    printf '3\n' | "$program" --headless --seed 1 $args 2> "$work/err" | $reader > /dev/null
    code=${PIPESTATUS[1]}
    [ "$code" -eq "$expected" ] || fail "$args | $reader: exit code $code: $(cat "$work/err")"
    if [ -z "$shows" ]; then
        ! grep -qv 'Select detail level\|^[0-9] : \|^$' "$work/err" || fail "$args | $reader: $(cat "$work/err")"
    else
        grep -qE -- "$shows" "$work/err" || fail "$args | $reader: $(cat "$work/err")"
    fi
done
# The run the reader ended still finishes its other outputs whole.
[ "$(head -c 4 "$work/c.wav")" = RIFF ] || fail "the WAV of the run that head ended is missing"
# Frame 5 (the text screen) exact and enlarged for sharing.
file "$work/png/frame-000005.png" | grep -q '640 x 400, 8-bit colormap' || fail "frame 5: $(file "$work/png/frame-000005.png")"
file "$work/png/frame-000005-960x720.png" | grep -q '960 x 720, 8-bit/color RGB' ||
    fail "frame 5's copy: $(ls "$work/png")"
echo "headless run: all checks passed"
