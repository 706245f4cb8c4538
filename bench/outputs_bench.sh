# The headless outputs that cost more than the show itself, each timed as a
# whole run of the program against a plain run (paired, A B A B): the frame
# log, and every frame as PNG (also against the run with the WAV file, whose
# FM core sets the show's own limit).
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
    show --png "$work/png" --png-frames all
}
paired 7 frame_log plain
echo "outputs: headless run with --frame-log against without: $(paired_text 7) (target 3)"
paired 3 png plain
echo "outputs: --png-frames all against the plain run: $(paired_text 3)"
paired 3 png wav
echo "outputs: --png-frames all against the WAV run: $(paired_text 3) (target 1.0)"
