# The command line's conventions: --version, --opt=value beside --opt value,
# --detail answering the prompt, and a help text that fits 80 columns and
# names every option and exit code. A refused command line leaves the files
# it names as they were.
source "$(dirname "$0")/../support/prelude.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# Refused command lines: the arguments, then a piece of the message.
refused=(
    "--headless=yes|--headless takes no value"
    "--help=1|--help takes no value"
    "--seed=|--seed needs a whole number"
    "--seed=x|not \"x\""
    "--detail|--detail needs a value"
    "--detail 0|--detail needs a whole number from 1 to 5, not \"0\""
    "--detail=6|from 1 to 5, not \"6\""
    "--detail 3x|not \"3x\""
    "--scale=0|--scale needs a whole number from 1 to"
    "--scale 99|not \"99\""
    "--bogus=3|unknown option \"--bogus\""
    "-x|unknown option \"-x\""
)
echo "existing" > "$work/log"
for case in "${refused[@]}"; do
    args=${case%%|*}
    expected=${case#*|}
    # shellcheck disable=SC2086
    message=$("$program" --headless --frame-log "$work/log" $args < /dev/null 2>&1 > /dev/null)
    code=$?
    [ $code -eq 2 ] || fail "$args exited $code"
    [[ $message == *"$expected"* ]] || fail "$args said \"$message\", not \"$expected\""
    [ "$(cat "$work/log")" = existing ] || fail "$args changed the frame log"
done

# --version prints the version the build was made as.
version=$(sed -n 's/^project(Frostnight VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
[ "$("$program" --version)" = "frostnight $version" ] || fail "--version: $("$program" --version)"

# ./play builds the player in the same build folder and prints nothing of
# the build on standard output: only the program's own.
build=${program%/host/frostnight}
played=$(FROSTNIGHT_BUILD=$build "$source_dir/play" --version 2> "$work/play.err") ||
    fail "./play --version: $(cat "$work/play.err")"
[ "$played" = "frostnight $version" ] || fail "./play --version printed \"$played\""

# -h is --help; its lines fit 80 columns; it names every option the program
# takes and every exit code.
help=$("$program" --help)
[ "$("$program" -h)" = "$help" ] || fail "-h differs from --help"
long=$(awk 'length($0) > 80' <<< "$help")
[ -z "$long" ] || fail "--help lines wider than 80 columns: $long"
for word in -h, --version --detail --headless --seed --keys --frame-log --png --png-frames --png-scale \
    --wav --vgm --video --greeting --greeting-file --to --from --scale --integer-scale \
    --fullscreen --no-sound; do
    grep -q -- "^  .*$word " <<< "$help" || fail "--help does not list $word"
done
for code in 0 1 2 106 130 141; do
    grep -Eq "(^|[ ;:])$code (at|when|for)" <<< "$help" || fail "--help does not explain exit code $code"
done

# The README's option table lists the options --help lists, and its exit
# codes are the help's.
readme=$source_dir/README.md
table=$(sed -n '/^## Options/,/^## /p' "$readme" | grep '^| `-' | cut -d'|' -f2 | grep -oE -- '--?[a-z][a-z-]*' | sort -u)
listed=$(grep -oE '^  (-h, )?--[a-z-]+' <<< "$help" | grep -oE -- '--?[a-z][a-z-]*' | sort -u)
[ "$table" = "$listed" ] || fail "README options differ from --help: $(diff <(echo "$table") <(echo "$listed") | grep '^[<>]' | tr '\n' ' ')"
codes() { grep -oE '(^|[ ;:])[0-9]+ (at|when|for)' | grep -oE '[0-9]+' | sort -n | tr '\n' ' '; }
readme_codes=$(sed -n '/^Exit codes:/,/^$/p' "$readme" | tr '\n' ' ' | codes)
help_codes=$(sed -n '/^Exit codes:/,$p' <<< "$help" | tr '\n' ' ' | codes)
[ -n "$help_codes" ] && [ "$readme_codes" = "$help_codes" ] ||
    fail "README exit codes \"$readme_codes\", --help's \"$help_codes\""

# The same run given as --opt value, as --opt=value and with the answer on
# the command line: the same frames.
keys=esc@snowfall+1s,esc@scroller+20f
printf '2\n' | "$program" --headless --seed 5 --keys "$keys" --frame-log "$work/spaced.log" > /dev/null ||
    fail "spaced run"
"$program" --headless --seed=5 --keys="$keys" --frame-log="$work/joined.log" --detail=2 \
    < /dev/null > /dev/null || fail "run with --opt=value and --detail"
cmp -s "$work/spaced.log" "$work/joined.log" || fail "--opt=value and --detail changed the run"
# The answer is shown at the prompt as if typed: level 2 (30 more flakes
# than level 1) is a different show from level 1.
"$program" --headless --seed 5 --keys "$keys" --frame-log "$work/level1.log" --detail 1 \
    > /dev/null || fail "--detail 1 run"
cmp -s "$work/spaced.log" "$work/level1.log" && fail "--detail 1 and 2 gave the same show"
echo "options: all checks passed"
