# Installing: `cmake --install` into a scratch prefix puts every file where
# desktops and shells look for it, and the installed program plays the show
# as the built one does. The Debian package (CPack) is named as Debian names
# packages, depends on the package of every library the program links,
# passes lintian (with its overrides explained in dist/lintian-overrides),
# and its program, unpacked with dpkg -x into a scratch root, plays too.
# The copyright gives the licence and names each font that the lettering of
# a picture is rendered from, and only files that the source has.
# Both work after ./play alone, from the build its own target list makes.
source "$(dirname "$0")/../support/prelude.sh"
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${program%/host/frostnight}
version=$("$program" --version | cut -d' ' -f2)

# The show's frames as the built program plays them, for comparison.
show=(--headless --detail 2 --seed 9 --keys esc@snowfall+1s,esc@scroller+20f)
"$program" "${show[@]}" --frame-log "$work/built.log" > /dev/null || fail "the built program"
plays_as_built() {
    "$1" "${show[@]}" --frame-log "$work/installed.log" > /dev/null || fail "$1 did not play"
    cmp -s "$work/built.log" "$work/installed.log" || fail "$1 plays another show"
}

cmake --install "$build" --prefix "$work/prefix" > "$work/install.out" ||
    fail "cmake --install: $(cat "$work/install.out")"
prefix=$work/prefix
id=org.example.frostnight
files=(bin/frostnight share/man/man6/frostnight.6.gz share/bash-completion/completions/frostnight
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml
    share/doc/frostnight/copyright)
for size in 16 24 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x$size/apps/frostnight.png"); done
for file in "${files[@]}"; do [ -s "$prefix/$file" ] || fail "not installed: $file"; done
for size in 16 256; do
    file "$prefix/share/icons/hicolor/${size}x$size/apps/frostnight.png" |
        grep -q "$size x $size, 8-bit/color RGBA" || fail "the ${size}px icon is not a ${size}px RGBA PNG"
done
plays_as_built "$prefix/bin/frostnight"
[ "$("$prefix/bin/frostnight" --version)" = "frostnight $version" ] || fail "installed --version"
# lintian's overrides are the package's alone.
[ ! -e "$prefix/share/lintian" ] || fail "a plain install put share/lintian in place"

# The copyright names each font that the art generators render lettering
# from (by its Debian package), so that a new font cannot go uncredited.
source=$repo
copyright=$prefix/share/doc/frostnight/copyright
grep -q '^License: GPL-2.0-or-later$' "$copyright" || fail "the copyright names no GPL-2.0-or-later"
fonts=$(grep -rhoE '"fonts-[a-z0-9-]+"' "$source/tools/artgen" | tr -d '"' | sort -u)
[ -n "$fonts" ] || fail "no font package found in the art generators"
for package in $fonts; do
    grep -q "licensed OFL-1.1 (Debian's $package)" "$copyright" ||
        fail "the copyright does not name $package, which the art generators render lettering from"
done
while read -r file; do
    [ "$file" = '*' ] || [ -f "$source/$file" ] || fail "the copyright names $file, which is not in the source"
done < <(sed -n 's/^Files: //p' "$copyright" | tr ' ' '\n')

# The manual page names every option of --help and every exit code it
# names, and says the keys and the exit codes once: in sections of their
# own, not again as the help's paragraphs.
manual=$(zcat "$prefix/share/man/man6/frostnight.6.gz" | sed 's/\\-/-/g')
help=$("$program" --help)
options=$(grep -oE '^  (-h, )?--[a-z-]+' <<< "$help" | grep -oE -- '--[a-z-]+')
for option in $options; do grep -q -- "$option" <<< "$manual" || fail "the manual lacks $option"; done
codes=$(sed -n '/^Exit codes:/,$p' <<< "$help" | tr '\n' ' ' | grep -oE '(^|[ ;:])[0-9]+ (at|when|for)' | grep -oE '[0-9]+')
[ "$(wc -w <<< "$codes")" -ge 6 ] || fail "--help names the exit codes $codes"
[ "$(grep -oE '^\.B [0-9]+$' <<< "$manual" | cut -d' ' -f2 | tr '\n' ' ')" = "$(tr '\n' ' ' <<< "$codes")" ] ||
    fail "the manual's exit codes differ from --help's ($(echo $codes))"
repeated=$(grep -E '^\.SH|^(Keys in the window|Exit codes):' <<< "$manual" | sort | uniq -d)
[ -z "$repeated" ] && ! grep -qE '^(Keys in the window|Exit codes):' <<< "$manual" ||
    fail "the manual says twice: $repeated$(grep -E '^(Keys in the window|Exit codes):' <<< "$manual")"
man -l "$prefix/share/man/man6/frostnight.6.gz" > /dev/null 2> "$work/man.err" && [ ! -s "$work/man.err" ] ||
    fail "man: $(cat "$work/man.err")"

# The desktop entry and metainfo are valid, even to AppStream's pedantic
# hints (a reverse-DNS id in small letters), and name the desktop entry.
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" \
    > "$work/appstream.out" && ! grep -q '^[EWIP]:' "$work/appstream.out" ||
    fail "metainfo: $(cat "$work/appstream.out")"
grep -q "release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names another release"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
# A demo is filed with the games everywhere: the desktop's and AppStream's
# category, the manual's section 6.
grep -qx 'Categories=Game;' "$prefix/share/applications/$id.desktop" || fail "the desktop entry is no Game"
grep -q '<category>Game</category>' "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo is no Game"
zcat "$prefix/share/man/man6/frostnight.6.gz" | grep -q '^\.TH FROSTNIGHT "6"' || fail "the manual is not in section 6"
zcat "$prefix/share/man/man6/frostnight.6.gz" | grep -q '^A\\-Z Å Ä Ö' ||
    fail "the manual does not name the fonts' Å, Ä and Ö"

# Bash completion: the line typed so far, and the words it completes to.
completions=(
    "frostnight --det|--detail="
    "frostnight --detail |1 2 3 4 5"
    "frostnight --detail=|1 2 3 4 5"
    "frostnight --int|--integer-scale"
    "frostnight --v|--vgm= --video= --version"
    "frostnight --png $work/pre|$work/prefix"
    "frostnight --png-|--png-frames= --png-scale="
    "frostnight --png-scale |1 2 3 4 5 6 7 8"
    "frostnight --gr|--greeting= --greeting-file="
    "frostnight --greeting-file $work/pre|$work/prefix"
    "frostnight --greeting |"
)
for case in "${completions[@]}"; do
    line=${case%%|*}
    expected=${case#*|}
    got=$(bash -c 'source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_LINE=$2 COMP_POINT=${#2}
        read -ra COMP_WORDS <<< "$2"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        # bash splits --opt=value at the = for completion.
        if [[ ${COMP_WORDS[-1]} == *=* ]]; then
            last=${COMP_WORDS[-1]}
            COMP_WORDS=("${COMP_WORDS[@]:0:${#COMP_WORDS[@]}-1}" "${last%%=*}" = "${last#*=}")
        fi
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _frostnight frostnight "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
        echo "${COMPREPLY[*]}"' _ "$prefix/share/bash-completion/completions/frostnight" "$line")
    [ "$got" = "$expected" ] || fail "completing \"$line\": \"$got\", not \"$expected\""
done

# The Debian package. A sanitized build links the sanitizers' libraries and
# is not one to package: its pass checks the installed files only.
if grep -q '^FROSTNIGHT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "install: all checks passed (no package from a sanitized build)"
    exit 0
fi
(cd "$build" && cpack -G DEB -B "$work/package" > "$work/cpack.out" 2>&1) ||
    fail "cpack: $(cat "$work/cpack.out")"
deb=$work/package/frostnight_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"
# Every library the program needs comes from a package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends)
for library in $(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ {print $NF; exit}')
    # dpkg knows a file by the path its package put it at, with or without
    # /usr in front (merged /usr), and by its link or its real name.
    real=$(readlink -f "$path")
    owner=$(dpkg -S "$path" "$real" "${real#/usr}" 2> /dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no package holds $library"
    tr ',' '\n' <<< "$depends" | awk '{print $1}' | grep -qxF "$owner" || fail "$library ($owner) is not in Depends: $depends"
done
dpkg-deb -f "$deb" Recommends | grep -qw ffmpeg || fail "ffmpeg is not recommended"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is $(dpkg-deb -f "$deb" Section)"
lintian --fail-on error,warning,info,pedantic --pedantic -I "$deb" > "$work/lintian.out" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.out")"
dpkg -x "$deb" "$work/root" || fail "dpkg -x"
plays_as_built "$work/root/usr/games/frostnight"
[ -s "$work/root/usr/share/man/man6/frostnight.6.gz" ] || fail "the package has no manual page"
packaged() { dpkg-deb -c "$1" | awk '{print $6}' | sort; }

# After ./play alone: its build (a folder of its own, the targets ./play
# builds) installs the same files and packages the same .deb. Once built,
# ./play says nothing before the program's own words.
played=$work/played
for run in first again; do
    FROSTNIGHT_BUILD=$played "$repo/play" --version > "$work/play.out" 2> "$work/play.err" ||
        fail "./play ($run): $(tail -n 5 "$work/play.err")"
    [ "$(cat "$work/play.out")" = "frostnight $version" ] || fail "./play --version ($run): $(cat "$work/play.out")"
done
[ ! -s "$work/play.err" ] || fail "./play with nothing to build said: $(cat "$work/play.err")"
# ./play --help is the program's help and the web edition's port.
FROSTNIGHT_BUILD=$played "$repo/play" --help > "$work/play.out" 2> "$work/play.err" || fail "./play --help"
"$program" --help | cmp -s - <(head -n "$("$program" --help | wc -l)" "$work/play.out") ||
    fail "./play --help does not start with the program's help"
grep -qF './play --web [PORT] builds the web edition' "$work/play.out" || fail "./play --help does not name --web"
grep -qF 'PORT 8070 by default' "$work/play.out" || fail "./play --help does not name the port"
cmake --install "$played" --prefix "$work/played-prefix" > "$work/install.out" ||
    fail "cmake --install after ./play: $(cat "$work/install.out")"
diff <(cd "$prefix" && find . | sort) <(cd "$work/played-prefix" && find . | sort) > "$work/files.diff" ||
    fail "the install after ./play differs: $(cat "$work/files.diff")"
plays_as_built "$work/played-prefix/bin/frostnight"
(cd "$played" && cpack -G DEB -B "$work/played-package" > "$work/cpack.out" 2>&1) ||
    fail "cpack after ./play: $(cat "$work/cpack.out")"
diff <(packaged "$deb") <(packaged "$work/played-package/frostnight_${version}_amd64.deb") > "$work/files.diff" ||
    fail "the package after ./play differs: $(cat "$work/files.diff")"
echo "install: all checks passed"
