#!/usr/bin/env bash
# The sanitizer pass: builds Frostnight with AddressSanitizer and
# UndefinedBehaviorSanitizer (and LeakSanitizer with them) in
# build-sanitize, runs the whole test suite there, then one full headless
# run of the show. Any finding stops the program and fails the pass.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${FROSTNIGHT_SANITIZE_BUILD:-$repo/build-sanitize}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "sanitize: FAIL: $*"; exit 1; }

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFROSTNIGHT_SANITIZE=ON ${FROSTNIGHT_WERROR:+-DFROSTNIGHT_WERROR=$FROSTNIGHT_WERROR} \
    > /dev/null || fail "configure"
cmake --build "$build" -j "$(nproc)" || fail "build"

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1

# The web edition's tests (label "web") check the WebAssembly build against
# the native program; the plain suite runs them.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE 'window|web' ||
    fail "the test suite"
# The window's system libraries (D-Bus, the GL driver that SDL loads and
# unloads) keep allocations at exit that are not ours to free; the tests
# that open the window (label "window") run with every check but the leak
# check, one at a time, since they measure how fast a break ends the program.
ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 FROSTNIGHT_BREAK_BUDGET_MS=400 \
    ctest --test-dir "$build" --output-on-failure -L window || fail "the window tests"

# The whole show, as the README runs it.
printf '3\n' | "$build/host/frostnight" --headless --seed 1 --frame-log "$work/show.log" \
    > /dev/null
code=$?
[ $code -eq 0 ] || fail "the headless show exited $code"
markers=$(awk '$4 != "-" {print $4}' "$work/show.log" | uniq | tr '\n' ' ')
# The scenes in order, as the program's help names them.
source "$repo/scripts/scene_names.sh"
expected="$(scene_names "$build/host/frostnight") "
[ "$markers" = "$expected" ] || fail "the show's scenes were: $markers"
echo "sanitize: the test suite and the whole show ran without a finding"
