# Sourced by the window tests: makes sure an X display is there, starting
# a virtual one (Xvfb) where none is set, and stops it when the test ends.
# Call stop_display from the test's own exit trap.
display_pid=
ensure_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    export DISPLAY=:$((400 + RANDOM % 500))
    Xvfb "$DISPLAY" -screen 0 1024x768x24 > /dev/null 2>&1 &
    display_pid=$!
    sleep 1
}
stop_display() {
    [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null
    return 0
}
