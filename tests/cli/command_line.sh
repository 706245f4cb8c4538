# The command line, case by case: each bad one is refused with its exit
# code and a message that names the problem, before anything runs, and the
# output files that were there before are byte for byte as they were.
source "$(dirname "$0")/../support/prelude.sh"
cleanup_more() { chmod -R u+w "$work"; }

old=$work/old    # output files from an earlier run, which must survive
mkdir "$old" "$work/folder" "$work/readonly"
mkfifo "$work/fifo"
head -c 5000 /dev/urandom > "$old/show.log"
head -c 7000 /dev/urandom > "$old/show.wav"
head -c 3000 /dev/urandom > "$old/show.vgm"
cp -a "$old" "$work/expected"
chmod a-w "$work/readonly"
outputs="--frame-log $old/show.log --wav $old/show.wav --vgm $old/show.vgm"

# Each case: exit code | the answer typed at the prompt | what the message
# must hold (a fixed string) | the arguments ($old, $work and $outputs are
# filled in). The answer is 3 where the run would otherwise start.
cases=(
    "2|3|unknown option \"--bogus\"|--headless --bogus $outputs"
    "2|3|unexpected argument \"show.mp4\" (frostnight takes only options; see --help)|--headless show.mp4 $outputs"
    "2|3|unexpected argument \"-\"|--headless - $outputs"
    "2|3|--seed needs a value|--headless $outputs --seed"
    "2|3|--seed needs a whole number|--headless $outputs --seed -4"
    "2|3|--wav needs a value, not an empty one|--headless --wav '' --vgm $old/show.vgm"
    "2|3|--frame-log needs a value, not an empty one|--headless $outputs --frame-log ''"
    "2|3|--wav and --vgm name the same file|--headless --frame-log $old/show.log --wav $old/show.wav --vgm $old/show.wav"
    "2|3|--frame-log and --wav name the same file|--headless --frame-log $work/new.x --wav $work/./new.x"
    "2|3|--wav and --video name the same file|--headless $outputs --video $old/show.wav"
    "2|3|--wav cannot go to standard output|--headless --frame-log $old/show.log --wav - --vgm $old/show.vgm"
    "2|3|--vgm cannot go to standard output|--headless --frame-log $old/show.log --wav $old/show.wav --vgm -"
    "2|3|--wav $work/fifo is not a file that can be written back to|--headless --frame-log $old/show.log --vgm $old/show.vgm --wav $work/fifo"
    "2|3|--vgm $work/folder is a folder|--headless --frame-log $old/show.log --wav $old/show.wav --vgm $work/folder"
    "2|3|--frame-log /nonexistent/folder/log: the folder /nonexistent/folder does not exist|--headless --wav $old/show.wav --vgm $old/show.vgm --frame-log /nonexistent/folder/log"
    "2|3|--video /nonexistent/folder/show.mp4: the folder /nonexistent/folder does not exist|--headless $outputs --video /nonexistent/folder/show.mp4"
    "2|3|--png $old/show.wav is a file, not a folder|--headless $outputs --png $old/show.wav --png-frames 1"
    "2|3|--png /nonexistent/folder: the folder cannot be used (No such file or directory)|--headless $outputs --png /nonexistent/folder --png-frames 1"
    "2|3|--png and --png-frames go together|--headless $outputs --png $work/folder"
    "2|3|--png-scale enlarges the frames of --png, which is missing|--headless $outputs --png-scale 3"
    "2|3|--png-scale needs a whole number from 1 to 8, not \"9\"|--headless $outputs --png $work/folder --png-frames 1 --png-scale 9"
    "2|3|the range \"5-2\" runs backwards|--headless $outputs --png $work/folder --png-frames 5-2"
    "2|3|--frame-log $work/folder/frame-000003.png is a PNG frame that --png $work/folder writes|--headless --wav $old/show.wav --vgm $old/show.vgm --png $work/folder --png-frames 1-5 --frame-log $work/folder/frame-000003.png"
    "2|3|--wav $work/folder/frame-000002-640x480.png is a PNG frame that --png $work/folder writes|--headless --frame-log $old/show.log --vgm $old/show.vgm --png $work/folder --png-frames 1-5 --png-scale 2 --wav $work/folder/frame-000002-640x480.png"
    "2|3|--vgm $work/folder/./frame-1234567.png is a PNG frame that --png $work/folder/ writes|--headless --frame-log $old/show.log --wav $old/show.wav --png $work/folder/ --png-frames all --vgm $work/folder/./frame-1234567.png"
    "2|3|expected KEY@WHEN|--headless $outputs --keys esc"
    "2|3|the time must be a frame number|--headless $outputs --keys esc@"
    "2|3|the key must be esc, enter, space|--headless $outputs --keys escape@10"
    "2|3|key script has no spaces|--headless $outputs --keys 'esc@10, x@20'"
    "2|3|small letters: esc, not ESC|--headless $outputs --keys ESC@10"
    "2|3|(the scenes: snowfall, nightfall,|--headless $outputs --keys esc@nowhere+3s"
    "2|3|the script ends with a comma|--headless $outputs --keys esc@10,"
    "2|3|must end in s (seconds) or f (frames)|--headless $outputs --keys esc@scroller+3x"
    "2|3|the time is too large|--headless $outputs --keys esc@scroller+620000s"
    "2|3|the name must end in .mp4|--headless $outputs --video $work/show.avi"
    "106|abc|(\"abc\" is not a number)|--headless $outputs"
    "106||(the input ended after 1 blank line)|--headless $outputs"
    "106|99999999999|is too large|--headless $outputs --keys esc@credits+1s"
)
# A folder that cannot be written stops nobody who runs as root.
if [ "$(id -u)" -ne 0 ]; then
    cases+=("2|3|cannot be written (Permission denied)|--headless $outputs --png $work/readonly --png-frames 1"
            "2|3|--frame-log $work/readonly/log: the folder $work/readonly cannot be written (Permission denied)|--headless --wav $old/show.wav --vgm $old/show.vgm --frame-log $work/readonly/log")
fi
for case in "${cases[@]}"; do
    IFS='|' read -r expected answer message args <<< "$case"
    eval "set -- $args"
    printf '%s\n' "$answer" | "$program" "$@" > "$work/out" 2> "$work/err"
    code=$?
    [ $code -eq "$expected" ] || fail "$args: exit code $code, not $expected ($(cat "$work/err"))"
    grep -qF -- "$message" "$work/err" || fail "$args: the message is: $(cat "$work/err")"
    diff -r "$work/expected" "$old" > /dev/null || fail "$args: the old output files changed"
    [ -z "$(ls -A "$work/folder")" ] || fail "$args: left $(ls -A "$work/folder")"
    [ ! -e "$work/new.x" ] || fail "$args: made $work/new.x"
    # Only the old files themselves: no temporary file is left beside them.
    [ "$(ls -A "$old" | tr '\n' ' ')" = "show.log show.vgm show.wav " ] ||
        fail "$args: left $(ls -A "$old")"
    echo "exit $code: $(head -n 1 "$work/err" | head -c 150)"
done

# No display for the window: refused (exit 2) before the old files are touched.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" $outputs < /dev/null > /dev/null 2> "$work/err"
code=$?
[ $code -eq 2 ] || fail "no display: exit code $code"
grep -q -- '--headless' "$work/err" || fail "no display: $(cat "$work/err")"
diff -r "$work/expected" "$old" > /dev/null || fail "no display: the old output files changed"

# Runs that are accepted: a frame log on standard output carries only the
# log (the prompt goes to standard error); the old files are replaced whole.
printf '3\n' | "$program" --headless --seed 1 --keys esc@nightfall+1s --frame-log - > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--frame-log -: exit code"
awk 'NF != 6 || $1 != NR {exit 1}' "$work/out" || fail "--frame-log -: standard output is not just the log"
grep -q 'Select detail level' "$work/err" || fail "--frame-log -: the prompt is not on standard error"
# Temporary files of a run that was killed (its process is gone) are
# removed by the next run into the folder; those of a live run are kept.
touch "$old/.show.log.frostnight-999999999-AbCdEf" "$old/.show.log.frostnight-$$-AbCdEf"
printf '3\n' | "$program" --headless --seed 1 --keys esc@nightfall+1s --frame-log "$old/show.log" \
    --vgm "$old/show.vgm" > /dev/null
[ $? -eq 0 ] || fail "a run over the old files: exit code"
[ "$(head -c 4 "$old/show.vgm")" = "Vgm " ] || fail "the VGM file was not replaced"
cmp -s "$work/out" "$old/show.log" || fail "the frame log on standard output differs from the file"
[ "$(LC_ALL=C ls -A "$old" | tr "\n" " ")" = ".show.log.frostnight-$$-AbCdEf show.log show.vgm show.wav " ] ||
    fail "stale or live temporary files: $(ls -A "$old")"
# A device takes any number of outputs.
printf '3\n' | "$program" --headless --seed 1 --keys esc@nightfall+1s --frame-log /dev/null \
    --wav /dev/null --vgm /dev/null > /dev/null || fail "outputs to /dev/null were refused"
"$program" --help | grep -q -- '--keys' || fail "--help lists the options"
echo "command line: all checks passed"
