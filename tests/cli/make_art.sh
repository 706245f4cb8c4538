# tools/make-art on a copy of the tree, with the closing scenes' generator
# from this build: the committed art is what the generator paints, a
# picture edited by hand is kept (the new painting put aside for comparing)
# until --force, and a generator name that does not exist is refused.
set -u
program=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
generators=$(cd "$(dirname "$program")/../tools/artgen" 2>/dev/null && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ -x "$generators/paint_closing" ] || fail "no paint_closing beside $program"
mkdir -p "$work/tree/tools"
cp "$source/tools/make-art" "$work/tree/tools/"
cp -a "$source/tools/artgen" "$work/tree/tools/"
cp -a "$source/assets" "$work/tree/"
tree=$work/tree
paint() { FROSTNIGHT_ART_GENERATORS=$generators "$tree/tools/make-art" "$@" > "$work/out" 2> "$work/err"; }

paint paint_closing || fail "make-art: exit code $? ($(cat "$work/err"))"
diff -r "$source/assets" "$tree/assets" > /dev/null ||
    fail "the committed closing art is not what paint_closing paints: $(diff -rq "$source/assets" "$tree/assets")"

# A hand edit since the last painting: kept, and said so.
figure=assets/closing/figure.png
printf 'x' >> "$tree/$figure"
cp "$tree/$figure" "$work/edited.png"
paint paint_closing || fail "make-art over an edited picture: exit code $?"
cmp -s "$tree/$figure" "$work/edited.png" || fail "make-art overwrote the hand-edited $figure"
grep -q "$figure" "$work/err" || fail "make-art did not name the kept $figure: $(cat "$work/err")"
cmp -s "$tree/build-art/painted/$figure" "$source/$figure" ||
    fail "the new painting of $figure was not put aside"
cmp -s "$tree/assets/painted.sha256" "$source/assets/painted.sha256" ||
    fail "the record changed for a file that was kept"

paint --force paint_closing || fail "make-art --force: exit code $?"
cmp -s "$tree/$figure" "$source/$figure" || fail "--force did not paint over $figure"

paint paint_nothing && fail "an unknown generator was accepted"
grep -q "paint_nothing" "$work/err" || fail "unknown generator: message $(cat "$work/err")"
echo "make-art keeps hand edits and paints over them with --force"
