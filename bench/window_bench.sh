# The window's processor share: the show from its start for 30 s of real
# time in the window at its default scale, on a virtual X display (Xvfb)
# whose OpenGL is Mesa's software rasterizer (so the window takes SDL's
# software renderer; SDL_RENDER_DRIVER=opengl measures OpenGL on that
# rasterizer instead), with sound on SDL's disk driver (a device that takes
# its buffers at its own pace). Prints the program's processor time over
# the wall time, median and range over a few runs (target: under 35% of
# one core), and the X server's beside it.
set -eu
program=$1
runs=${FROSTNIGHT_BENCH_WINDOW_RUNS:-3}
seconds=30
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
command -v Xvfb > /dev/null || { echo "window: skipped (no Xvfb)"; exit 0; }
Xvfb -displayfd 1 -screen 0 1024x768x24 > "$work/display" 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
TIMEFORMAT='%U %S %R'
for ((i = 0; i < runs; i++)); do
    before=$(ticks "$xvfb")
    { time (printf '5\n' | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
        timeout -s TERM "$seconds" "$program" --seed 1 > /dev/null 2>&1 || true); } 2>> "$work/times"
    echo "$(($(ticks "$xvfb") - before))" >> "$work/server"
done
paste -d' ' "$work/times" "$work/server" | awk -v hz="$hz" '
    function median(v, n,   i, j, t) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    {
        n++; own[n] = 100 * ($1 + $2) / $3; server[n] = 100 * $4 / hz / $3
        if (n == 1 || own[n] < low) low = own[n]
        if (n == 1 || own[n] > high) high = own[n]
    }
    END {
        printf "window: %d runs of the show'"'"'s first %d s at the default scale: the program %.1f%% of one core (range %.1f to %.1f; target under 35), the X server %.1f%%\n",
            n, '"$seconds"', median(own, n), low, high, median(server, n)
    }'
