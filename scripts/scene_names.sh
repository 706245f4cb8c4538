# scene_names PROGRAM: the show's scenes in their order, as the frostnight
# program PROGRAM names them in its --help, on one line separated by
# blanks. Sourced by the shell scripts that check the whole show (the
# tests' prelude, the sanitizer pass, the soak), so that no script keeps
# a list of its own.
scene_names() {
    "$1" --help | sed -n '/^Scenes:/,/\.$/p' | sed 's/^Scenes://' | tr ',.\n' '   ' | xargs
}
