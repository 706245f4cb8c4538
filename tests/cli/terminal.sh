# On a terminal (a pseudo-terminal made by script(1)): every headless run
# that writes an output shows its status line and ends with a summary of
# what was written; a run that writes nothing shows neither; the status
# says when the scroller waits for an Esc that only the key script gives;
# Ctrl+C during a video says the video is being finished; the prompt's
# error appears once, though standard output and standard error are the
# same terminal.
source "$(dirname "$0")/../support/prelude.sh"
every='esc@snowfall+1s,esc@logo-rise+0.5s,esc@moonrise+0.5s,esc@sleigh+0.5s,esc@scroller+1s'
every+=',esc@sprite-bounce+1s,esc@checker-balls+1s,esc@equalizer+1s,esc@credits+1s'
mkdir "$work/png"

# Each case: the answer typed | seconds before SIGINT (none: the run ends by
# itself) | a line the terminal must show, as a pattern | one it must not
# show, or nothing | the arguments ($work and $every filled in).
cases=(
    "3||^Wrote $work/a.wav: [0-9]+:[0-9]{2} of show in [0-9]+:[0-9]{2}, [0-9.]+x real time\$||--keys $every --wav $work/a.wav"
    "3||^credits  [0-9:]+ of ~[0-9:]+  [0-9.]+x real time  ~[0-9:]+ left\$||--keys $every --wav $work/a.wav"
    "3||^Wrote $work/a.log, 3 PNG frames in $work/png and $work/a.vgm: ||--keys $every --frame-log $work/a.log --vgm $work/a.vgm --png $work/png --png-frames 1-3"
    "3||^Wrote the frame log on standard output: ||--keys $every --frame-log -"
    "3||^Select detail level:\$|real time|--keys $every"
    "3|2|^scroller  [0-9:]+  [0-9.]+x real time  waits for Esc, no time left to estimate\$||--keys space@scroller+1s --wav $work/b.wav"
    "3|2|^Broken off: wrote $work/b.wav: ||--keys space@scroller+1s --wav $work/b.wav"
    "3|4|^finishing the video||--video $work/c.mp4"
)
for case in "${cases[@]}"; do
    IFS='|' read -r answer after shows hides args <<< "$case"
    run="printf '$answer\\n' | "
    [ -n "$after" ] && run+="timeout --preserve-status -s INT $after "
    # The terminal's lines, each rewrite of the status line one of them.
    script -qec "$run$program --headless --seed 1 $args" /dev/null < /dev/null |
        tr '\r' '\n' | sed 's/\x1b\[K//g' > "$work/terminal"
    grep -qaE -- "$shows" "$work/terminal" || fail "$args: no \"$shows\" in: $(tail -n 3 "$work/terminal")"
    [ -z "$hides" ] || ! grep -qaE -- "$hides" "$work/terminal" || fail "$args: \"$hides\" shown"
    echo "$args: $(grep -aE -- "$shows" "$work/terminal" | tail -n 1 | head -c 100)"
done

# The prompt's error once, though both streams are the terminal.
script -qec "printf 'x\\n' | $program --headless" /dev/null < /dev/null | tr -d '\r' > "$work/terminal"
[ "$(grep -c 'Error 106' "$work/terminal")" -eq 1 ] || fail "the error: $(cat "$work/terminal")"
echo "terminal: all checks passed"
