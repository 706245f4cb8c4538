# fuzz/run as a command, with stand-ins for cmake and the fuzz targets (the
# real targets need the clang build that CI makes): a target that fails is
# reported and the next still runs; Ctrl+C, the SIGINT a terminal sends to
# the run's whole process group, stops the whole run with exit code 130 as
# soon as the target that runs has ended itself, starts no further target,
# names no target as failed that did not fail, and leaves no scratch folder.
source "$(dirname "$0")/../support/prelude.sh"
run=$(cd "$(dirname "$0")/../.." && pwd)/fuzz/run
build=$work/build
cleanup_more() { [ -n "${pid:-}" ] && kill -- "-$pid" 2> /dev/null; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
mkdir -p "$work/bin" "$build/fuzz"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake" # configured and built already
chmod +x "$work/bin/cmake"
# A stand-in target notes that it started; $FAILING fails at once, $WAITING
# waits until it is interrupted, as libFuzzer ends itself at a SIGINT.
targets=$("$run" 2>&1 | sed -n 's/^usage: fuzz\/run SECONDS \[\(.*\)\]$/\1/p')
[ -n "$targets" ] || fail "fuzz/run names no targets in its usage"
for name in $targets; do
    cat > "$build/fuzz/fuzz_$name" << 'END'
#!/usr/bin/env bash
name=$(basename "$0")
name=${name#fuzz_}
echo "$name" >> "$STARTED"
trap 'echo "==1== libFuzzer: run interrupted; exiting"; kill $sleeper; exit 72' INT
[ "$name" = "$FAILING" ] && { echo "==1== ERROR: libFuzzer: deadly signal"; exit 1; }
if [ "$name" = "$WAITING" ]; then
    sleep 30 &
    sleeper=$!
    wait $sleeper
fi
echo "stat::number_of_executed_units: 7"
END
    chmod +x "$build/fuzz/fuzz_$name"
done
last=${targets##* }

# Each case: the target that fails, the one that waits for the Ctrl+C (-
# for none), the exit code, the targets that must have started, and what
# the output must hold.
cases="- - 0 $targets|all 6 targets ran
packer_png - 1 $targets|fuzz: failed: packer_png
- score_compiler 130 ${targets%% key_script*}|stopped during score_compiler; no target failed before
packer_png $last 130 $targets|stopped during $last; packer_png failed before"
while IFS='|' read -r setup message; do
    read -r failing waiting expected started <<< "$setup"
    rm -f "$work/started"
    # The run gets a process group of its own, and SIGINT as a terminal
    # leaves it (a command started with & from a script ignores it).
    STARTED=$work/started FAILING=$failing WAITING=$waiting FROSTNIGHT_FUZZ_BUILD=$build \
        PATH="$work/bin:$PATH" setsid env --default-signal=INT "$run" 5 > "$work/out" 2>&1 &
    pid=$!
    if [ "$waiting" != - ]; then
        for _ in $(seq 500); do grep -qx "$waiting" "$work/started" 2> /dev/null && break; sleep 0.01; done
        sleep 0.2
        start=$(now_ms)
        kill -INT -- "-$pid"
    fi
    wait $pid
    code=$?
    pid=
    name="fail $failing, wait $waiting"
    [ $code -eq "$expected" ] || fail "$name: exit code $code: $(cat "$work/out")"
    [ "$(xargs < "$work/started")" = "$started" ] || fail "$name: started $(xargs < "$work/started")"
    grep -qF -- "$message" "$work/out" || fail "$name: the output is: $(cat "$work/out")"
    [ -z "$(ls -A "$build/scratch" 2> /dev/null)" ] || fail "$name: scratch folders left"
    if [ "$waiting" != - ]; then
        took=$(($(now_ms) - start))
        [ $took -le 1000 ] || fail "$name: Ctrl+C took $took ms to stop the run"
        echo "$name: stopped $took ms after Ctrl+C"
    fi
    echo "$name: exit $code, $(tail -n 1 "$work/out")"
done <<< "$cases"
echo "fuzz run: all checks passed"
