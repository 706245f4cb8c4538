# The headless outputs that cost more than the show itself, each timed as a
# whole run of the program against a run without it (paired, A B A B): the
# frame log against the plain run, and every frame as PNG against the WAV
# run, both with the WAV file (the FM core sets the show's own limit, so a
# run that renders the chip is held against one that does too). The
# machine's load is printed beside each figure.
set -eu
program=$1
source "$(dirname "$0")/paired.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
show() { printf '5\n' | "$program" --headless --seed 1 "$@" > /dev/null; }
plain() { show; }
frame_log() { show --frame-log "$work/log"; }
wav() { show --wav "$work/show.wav"; }
png() {
    rm -rf "$work/png" && mkdir "$work/png"
    show --wav "$work/show.wav" --png "$work/png" --png-frames all
}
load() { cut -d' ' -f1 /proc/loadavg; }
paired 7 frame_log plain
echo "outputs: headless run with --frame-log against without: $(paired_text 7) (target 3; load $(load))"
paired 5 png wav
echo "outputs: --png-frames all against the WAV run, both with --wav: $(paired_text 5) (target 1.1; load $(load))"
