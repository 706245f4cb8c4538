# Faults from outside the program: no display for the window, the standard
# input closed or ended at the prompt, outputs that cannot be written, a
# device that is always full, and (where a small tmpfs can be mounted) a
# disk that fills up during the run. Each gives a clear message and a
# non-zero exit, and no file is left half written.
source "$(dirname "$0")/../support/prelude.sh"
disk=$work/disk
cleanup_more() { mountpoint -q "$disk" 2>/dev/null && umount "$disk"; }

# No display in window mode: neither X nor Wayland, no SDL driver chosen
# (SDL_VIDEODRIVER unset, or set to nothing, which chooses none either).
for setting in "-u SDL_VIDEODRIVER" "SDL_VIDEODRIVER="; do
    # shellcheck disable=SC2086 # the setting is one or two words of env's
    message=$(env -u DISPLAY -u WAYLAND_DISPLAY $setting timeout 10 "$program" < /dev/null 2>&1 > /dev/null)
    code=$?
    [ $code -eq 2 ] || fail "no display, $setting: exit code $code"
    grep -q -- '--headless' <<< "$message" ||
        fail "no display, $setting: the message does not name --headless: $message"
done

# The standard input ended or closed at the prompt: the input error.
"$program" --headless < /dev/null > "$work/out.txt" 2>&1
code=$?
[ $code -eq 106 ] || fail "input ended: exit code $code"
grep -q '^Error 106: invalid numeric input' "$work/out.txt" || fail "input ended: no input error"
# With descriptor 0 closed the frame log may be opened as descriptor 0.
"$program" --headless --frame-log "$work/closed.log" <&- > "$work/out.txt" 2>&1
code=$?
[ $code -eq 106 ] || fail "input closed: exit code $code"
grep -q '^Error 106: invalid numeric input' "$work/out.txt" || fail "input closed: no input error"

# Outputs that cannot be opened: refused before the show starts.
for option in --frame-log --wav --vgm; do
    message=$(printf '3\n' | "$program" --headless --seed 1 $option /nonexistent/out 2>&1 > /dev/null)
    code=$?
    [ $code -eq 2 ] || fail "$option in a missing folder: exit code $code"
    grep -q /nonexistent/out <<< "$message" || fail "$option: the message does not name the file"
done

# A device that takes no byte: the run ends with an error that names it.
for option in --frame-log --wav --vgm; do
    message=$(printf '3\n' | "$program" --headless --seed 1 $option /dev/full 2>&1 > /dev/null)
    code=$?
    [ $code -ne 0 ] || fail "$option /dev/full: exit code 0"
    grep -q '/dev/full failed' <<< "$message" || fail "$option /dev/full: $message"
done

# A disk that fills up while the files are written (needs root to mount).
mkdir -p "$disk"
if mount -t tmpfs -o size=256k frostnight-faults "$disk" 2> /dev/null; then
    for file in show.wav show.vgm show.log; do
        case $file in *.wav) option=--wav ;; *.vgm) option=--vgm ;; *) option=--frame-log ;; esac
        rm -f "$disk"/*
        message=$(printf '3\n' | "$program" --headless --seed 1 $option "$disk/$file" 2>&1 > /dev/null)
        code=$?
        [ $code -ne 0 ] || fail "$file on a full disk: exit code 0"
        grep -q "$disk/$file failed: No space left on device\|$disk/$file failed" <<< "$message" ||
            fail "$file on a full disk: $message"
    done
    # A file that did not fit is not left behind, neither under its name
    # nor as a hidden temporary file, and a file of that name from before
    # is kept as it was.
    for option in --wav --vgm --frame-log; do
        rm -rf "$disk"/* "$disk"/.[!.]*
        echo before > "$disk/out"
        printf '3\n' | "$program" --headless --seed 1 $option "$disk/out" > /dev/null 2>&1
        [ "$(cat "$disk/out")" = before ] || fail "$option on a full disk replaced the file"
        [ "$(ls -A "$disk")" = out ] || fail "$option on a full disk left $(ls -A "$disk")"
    done
    umount "$disk"
else
    echo "no tmpfs could be mounted (not root?): the full-disk cases are left out"
fi
echo "faults: all checks passed"
