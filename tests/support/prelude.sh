# The shared start of every test in tests/cli, sourced first: the program's
# path is the first argument, a scratch folder $work goes away at exit, and
# fail ends the test with a message. A test that leaves more behind (a
# process, a mount) undoes it in a function named cleanup_more.
# scene_names PROGRAM prints the show's scenes in order, as the program's
# help names them (scripts/scene_names.sh).
#
# Window tests call ensure_display: each gets an X display of its own, a
# virtual one (Xvfb) that picks a free display number, so that tests run
# side by side never see, type into or close each other's windows. It goes
# away at exit too. It keeps running between clients (-noreset): a server
# that resets when its last client leaves refuses the next one for a moment,
# which on a busy machine a test's next run of the program meets.
set -u
program=$1
work=$(mktemp -d)
display_pid=
fail() { echo "FAIL: $*"; exit 1; }
finish() {
    declare -F cleanup_more > /dev/null && cleanup_more
    [ -n "$display_pid" ] && kill "$display_pid" 2> /dev/null
    rm -rf "$work"
}
trap finish EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/scene_names.sh"
ensure_display() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 1 -noreset -screen 0 1024x768x24 > "$number_file" 2> /dev/null &
    display_pid=$!
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.05
    done
    export DISPLAY=:$(head -n 1 "$number_file")
    rm -f "$number_file"
    [ "$DISPLAY" != ":" ] || fail "Xvfb did not start"
}
