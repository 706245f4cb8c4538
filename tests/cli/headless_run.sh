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
echo "headless run: all checks passed"
