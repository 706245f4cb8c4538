# Bad command lines and key scripts are refused with exit code 2 and a
# message, before anything runs.
source "$(dirname "$0")/../support/prelude.sh"
expect_refused() {
    local message
    message=$("$program" "$@" < /dev/null 2>&1 >/dev/null)
    local code=$?
    [ $code -eq 2 ] || fail "$* exited $code"
    [ -n "$message" ] || fail "$* gave no message"
}
expect_refused --bogus
expect_refused --headless --seed
expect_refused --headless --seed -4
expect_refused --headless --keys 'esc@'
expect_refused --headless --keys 'escape@10'
expect_refused --headless --keys 'esc@nowhere+3s'
expect_refused --headless --keys 'esc@10,'
expect_refused --headless --keys 'esc@scroller+3x'
expect_refused --headless --png /tmp
expect_refused --headless --png /nonexistent/folder --png-frames 1
expect_refused --headless --png /tmp --png-frames 5-2
expect_refused --headless --frame-log /nonexistent/folder/log
"$program" --help | grep -q -- '--keys' || fail "--help lists the options"
echo "command line: all checks passed"
