# Video export against ffmpeg alone: a run through every scene (each cut
# short by Esc) exported to each container, paired (A B A B) with ffmpeg
# encoding the very same frames and sound from files with the same
# arguments: the export's limit. The targets hold on two cores, so both are
# pinned to two (FROSTNIGHT_BENCH_CORES, e.g. 0-3, chooses others).
set -eu
program=$(realpath "$1")
source "$(dirname "$0")/paired.sh"
cores=${FROSTNIGHT_BENCH_CORES:-0,1}
rounds=${FROSTNIGHT_BENCH_ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys='esc@snowfall+3s,esc@logo-rise+2s,esc@moonrise+2s,esc@sleigh+2s,esc@scroller+3s'
keys+=',esc@sprite-bounce+3s,esc@checker-balls+3s,esc@equalizer+3s,esc@credits+3s'

# A stand-in for ffmpeg that keeps its arguments and both input streams
# (the encoding pass reads pipes 3 and 4; the chapters pass only pipe 3).
mkdir "$work/recorder"
cat > "$work/recorder/ffmpeg" << 'END'
#!/usr/bin/env bash
output=${!#}
case " $* " in
*" pipe:4 "*)
    printf '%s\n' "$@" > "$RECORD/args"
    cat <&3 > "$RECORD/video.raw" &
    cat <&4 > "$RECORD/sound.raw"
    wait ;;
*" pipe:3 "*) cat <&3 > /dev/null ;; # the chapters pass reads its list from a pipe
esac
: > "${output#file:}"
END
chmod +x "$work/recorder/ffmpeg"

export_run() {
    printf '3\n' | taskset -c "$cores" "$program" --headless --seed 1 --keys "$keys" \
        --video "$work/show.$extension" > /dev/null
}
alone() { taskset -c "$cores" ffmpeg "${alone_args[@]}"; }

for target in mp4:1.05 mkv:1.15; do
    extension=${target%:*}
    printf '3\n' | RECORD=$work PATH="$work/recorder:$PATH" "$program" --headless --seed 1 \
        --keys "$keys" --frame-log "$work/log" --video "$work/recorded.$extension" > /dev/null
    mapfile -t alone_args < "$work/args"
    for i in "${!alone_args[@]}"; do
        case ${alone_args[$i]} in
        pipe:3) alone_args[$i]=file:$work/video.raw ;;
        pipe:4) alone_args[$i]=file:$work/sound.raw ;;
        esac
    done
    alone_args[${#alone_args[@]}-1]=file:$work/alone.$extension
    paired "$rounds" export_run alone
    echo "video .$extension on cores $cores, $(wc -l < "$work/log") frames: export against ffmpeg alone: $(paired_text "$rounds") (target ${target#*:}; load $(cut -d" " -f1 /proc/loadavg))"
    rm -f "$work"/*.raw "$work"/show.* "$work"/alone.*
done
