# The --wav and --vgm files of headless runs: refused before the run when
# they cannot be written, a write failure ends with an error and leaves the
# WAV header empty, two runs give the same files, and AdPlug's VGM player
# (adplay) accepts and plays the VGM.
source "$(dirname "$0")/../support/prelude.sh"
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

for option in --wav --vgm; do
    message=$(printf '3\n' | "$program" --headless $option /nonexistent/folder/file 2>&1 > "$work/out.txt")
    code=$?
    [ $code -eq 2 ] || fail "$option to a missing folder: exit code $code"
    [[ "$message" == *"/nonexistent/folder/file"* ]] || fail "$option: message \"$message\""
    [ ! -s "$work/out.txt" ] || fail "$option to a missing folder: the run started"
done

# A disk that fills up: the run reports it and fails.
message=$(printf '3\n' | "$program" --headless --seed 1 --wav /dev/full 2>&1 > /dev/null)
code=$?
[ $code -ne 0 ] || fail "--wav /dev/full: exit code 0"
[[ "$message" == *"WAV"* ]] || fail "--wav /dev/full: message \"$message\""
# A file size limit cuts the file short: the run ends with the reason,
# and nothing of the cut file is left.
message=$(trap '' XFSZ; ulimit -f 64; printf '3\n' | "$program" --headless --seed 1 --wav "$work/cut.wav" 2>&1 > /dev/null)
code=$?
[ $code -eq 1 ] || fail "a WAV file cut short: exit code $code"
[[ "$message" == *"cut.wav failed: File too large"* ]] || fail "a WAV file cut short: \"$message\""
[ -z "$(ls -A "$work" | grep cut.wav)" ] || fail "a WAV file cut short was left: $(ls -A "$work")"

printf '3\n' | "$program" --headless --seed 1 --wav "$work/a.wav" --vgm "$work/a.vgm" > /dev/null
[ $? -eq 0 ] || fail "a run with --wav and --vgm"
printf '3\n' | "$program" --headless --seed 1 --wav "$work/b.wav" --vgm "$work/b.vgm" > /dev/null
cmp -s "$work/a.wav" "$work/b.wav" || fail "two runs gave different WAV files"
cmp -s "$work/a.vgm" "$work/b.vgm" || fail "two runs gave different VGM files"

# The WAV: 48 kHz mono 16-bit, as long as the VGM (whose samples are of
# 44100 Hz), to within a sample of either.
wav_bytes=$(u32 "$work/a.wav" 40)
[ $((wav_bytes + 44)) -eq "$(stat -c %s "$work/a.wav")" ] || fail "WAV data size"
vgm_samples=$(u32 "$work/a.vgm" 24)
wav_samples=$((wav_bytes / 2))
difference=$((wav_samples * 44100 - vgm_samples * 48000))
[ ${difference#-} -le 96000 ] || fail "WAV of $wav_samples samples, VGM of $vgm_samples"

# adplay renders the VGM through its own copy of the FM core: it plays the
# whole file and makes sound. (Its player steps in whole refresh periods and
# comes out about 1 % short of the file's length.)
adplay -O disk -d "$work/adplay.wav" --16bit --mono -f 48000 -o -q "$work/a.vgm" > /dev/null 2>&1 ||
    fail "adplay refused the VGM file"
played=$(sox "$work/adplay.wav" -n stat 2>&1 | awk '/^Length/ {print $3}')
wanted=$(awk -v n="$vgm_samples" 'BEGIN {print n / 44100}')
awk -v a="$played" -v b="$wanted" 'BEGIN {exit !(a > b * 0.98 && a < b + 1)}' ||
    fail "adplay played $played s of a $wanted s file"
rms=$(sox "$work/adplay.wav" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN {exit !(r > 0.001)}' || fail "adplay's rendering is silent (RMS $rms)"
ours=$(sox "$work/a.wav" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
awk -v r="$ours" 'BEGIN {exit !(r > 0.01)}' || fail "the WAV file is silent (RMS $ours)"
echo "sound files: all checks passed"
