# Answers at the prompt from standard input, however long or strange: each
# bad answer ends with 106, the message (on standard output, and on standard
# error after "frostnight: ") repeats only the start of the answer with its
# control bytes escaped, or says how many blank lines came before the input
# ended, and a line counts only its first 127 characters after its leading
# blanks.
# A flood of input (empty lines, an endless line of zero bytes) keeps the
# memory bounded and still ends with 130 within 100 ms of SIGINT.
source "$(dirname "$0")/../support/prelude.sh"
cleanup_more() { [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null; }
budget=${FROSTNIGHT_BREAK_BUDGET_MS:-100}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Waits for the background program to end, killing it after 5 s; the exit
# code is the program's (137 when it had to be killed). wait returns the
# moment it ends, so the time measured is the program's, not a polling step's.
wait_ended() {
    (sleep 5; kill -KILL "$pid" 2> /dev/null) &
    local watchdog=$!
    wait "$pid"
    local code=$?
    kill "$watchdog" 2> /dev/null
    return $code
}

# The inputs of the cases.
letters() { printf 'abc\n'; }
too_large() { printf '99999999999\n'; }
too_small() { printf -- '-2147483649\n'; }
control_bytes() { printf '\001\033[2J\n'; }
blank_lines_first() { printf '\n \n\t\nx7\n'; }
huge_line() { head -c 100000000 /dev/zero | tr '\0' 7; }
cut_at_127() { head -c 127 /dev/zero | tr '\0' 7; printf 'x\n'; } # the x is the 128th character
blanks_first() { head -c 100000000 /dev/zero | tr '\0' ' '; printf '\t x7\n'; }
only_blanks() { printf ' \n\t\n   '; }
out_of_range() { printf '9\n'; }
out_of_range_twice() { printf '0\n\n 77 words\n'; }
binary_line() { printf 'z'; head -c 100000 /dev/urandom | tr -d '\n\t\r '; echo; }

# Each case: the input and the text the message must hold (a fixed string).
cases=(
    'letters|("abc" is not a number).'
    'too_large|("99999999999" is too large).'
    'too_small|("-2147483649" is too large).'
    'control_bytes|("\x01\x1B[2J" is not a number).'
    'blank_lines_first|("x7" is not a number).'
    'huge_line|("77777777777777777777777777777777..." is too large).'
    'cut_at_127|("77777777777777777777777777777777..." is too large).'
    'blanks_first|("x7" is not a number).'
    'only_blanks|(the input ended after 3 blank lines).'
    'out_of_range|("9" is out of range, and the input ended before another answer).'
    'out_of_range_twice|("77" is out of range, and the input ended before another answer).'
    'binary_line|("z'
)
for case in "${cases[@]}"; do
    IFS='|' read -r name message <<< "$case"
    "$name" | "$program" --headless > "$work/out" 2> "$work/err"
    code=${PIPESTATUS[1]}
    [ "$code" -eq 106 ] || fail "$name: exit code $code"
    grep -qF -- "Error 106: invalid numeric input $message" "$work/out" ||
        fail "$name: standard output has: $(tail -n 1 "$work/out" | head -c 200)"
    grep -qF -- "frostnight: Error 106: invalid numeric input $message" "$work/err" ||
        fail "$name: standard error has: $(head -c 200 "$work/err")"
    # The prompt's seven lines and one line of error: nothing of a huge answer.
    [ "$(stat -c %s "$work/out")" -lt 1000 ] || fail "$name: $(stat -c %s "$work/out") bytes echoed"
    echo "$name: $(tail -n 1 "$work/out" | head -c 120)"
done

# The memory of a process (its peak resident size, in kB).
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# A quiet prompt for comparison: its input a pipe that stays open.
mkfifo "$work/quiet"
"$program" --headless < "$work/quiet" > /dev/null 2>&1 &
pid=$!
exec 3> "$work/quiet"
sleep 0.5
quiet=$(peak_kb $pid)
kill -INT $pid
wait_ended
pid=
exec 3>&-

for flood in "yes ''" "cat /dev/zero"; do
    bash -c "exec $flood" 2> /dev/null | "$program" --headless > /dev/null 2>&1 &
    pid=$!
    sleep 1
    peak=$(peak_kb $pid)
    start=$(now_ms)
    kill -INT $pid
    wait_ended
    code=$?
    elapsed=$(($(now_ms) - start))
    pid=
    [ $code -eq 130 ] || fail "$flood: exit code $code after SIGINT"
    echo "$flood: SIGINT ended the program in $elapsed ms, peak memory $peak kB (quiet $quiet kB)"
    [ "$elapsed" -le "$budget" ] || fail "$flood: SIGINT took $elapsed ms"
    [ "$peak" -le $((quiet + 32768)) ] || fail "$flood: the memory grew to $peak kB"
done
echo "prompt input: all checks passed"
