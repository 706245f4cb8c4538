# The card's options: every text of tests/support/card_cases.txt on the
# command line (and every greeting in a file too) ends with its exit code
# and message, a refused one before the prompt; the greeting file's own
# refusals, and the byte-order mark an editor may put at its start. The web
# edition's check takes the same table (web/checks/node_show.sh).
source "$(dirname "$0")/../support/prelude.sh"
cases=$(dirname "$0")/../support/card_cases.txt

# Runs the show headless with the arguments; the rest is the exit code and
# the message expected.
expect() {
    local code=$1 message=$2 what="${*:3}"
    shift 2
    printf '3\n' | "$program" --headless --seed 1 "$@" > "$work/out.txt" 2> "$work/err.txt"
    local status=$?
    [ $status -eq "$code" ] || fail "$what: exit code $status, expected $code ($(cat "$work/err.txt"))"
    if [ "$code" -eq 0 ]; then
        [ ! -s "$work/err.txt" ] || fail "$what: $(cat "$work/err.txt")"
        grep -q 'Select detail level' "$work/out.txt" || fail "$what: no prompt"
        return
    fi
    [ ! -s "$work/out.txt" ] || fail "$what: the run started"
    # shellcheck disable=SC2053 # the message is a pattern
    [[ $(cat "$work/err.txt") == "frostnight: "$message ]] ||
        fail "$what: \"$(cat "$work/err.txt")\", expected \"frostnight: $message\""
}

rows=0
while IFS='|' read -r option text code message; do
    [[ -z $option || $option == '#'* ]] && continue
    value=$(printf '%b' "$text" && printf x)
    value=${value%x}
    expect "$code" "$message" "--$option" "$value"
    if [ "$option" = greeting ]; then
        printf '%s' "$value" > "$work/greeting.txt"
        expect "$code" "$message" --greeting-file "$work/greeting.txt"
    fi
    rows=$((rows + 1))
done < "$cases"
[ $rows -gt 20 ] || fail "only $rows cases read"

printf 'Hi' > "$work/hi.txt"
printf '\xef\xbb\xbfGod jul\n' > "$work/bom.txt"
head -c 65537 /dev/zero | tr '\0' ' ' > "$work/large.txt"
while IFS='|' read -r code message arguments; do
    eval "set -- $arguments"
    expect "$code" "$message" "$@"
done <<CASES
0||--greeting-file $work/bom.txt
2|--greeting and --greeting-file both give the greeting: one of them is enough|--greeting Hi --greeting-file $work/hi.txt
2|--greeting-file /nonexistent/greeting.txt: cannot be read (No such file or directory)|--greeting-file /nonexistent/greeting.txt
2|--greeting-file $work: cannot be read (Is a directory)|--greeting-file $work
2|--greeting-file $work/large.txt: the file is over 64 KiB, and a greeting has at most 255 characters|--greeting-file $work/large.txt
2|--greeting-file needs a value, not an empty one|--greeting-file=
2|--to needs a value|--to
CASES
echo "card: $rows texts and the greeting file checked"
