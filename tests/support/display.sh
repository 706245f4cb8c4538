# Sourced by the window tests: each test gets an X display of its own, a
# virtual one (Xvfb) that picks a free display number, so that tests run
# side by side never see, type into or close each other's windows. Call
# stop_display from the test's own exit trap.
display_pid=
ensure_display() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 1 -screen 0 1024x768x24 > "$number_file" 2> /dev/null &
    display_pid=$!
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.05
    done
    export DISPLAY=:$(head -n 1 "$number_file")
    rm -f "$number_file"
    [ "$DISPLAY" != ":" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
}
stop_display() {
    [ -n "$display_pid" ] && kill "$display_pid" 2> /dev/null
    return 0
}
