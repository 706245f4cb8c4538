# Paired whole-process timing, sourced by the benchmark scripts. `paired
# ROUNDS A B` runs the shell functions A and B in turn, A B A B ..., and
# sets PAIRED to "median-A median-B median-ratio min-ratio max-ratio" (wall
# seconds; the ratio is A/B pair by pair), so that a drift of the machine's
# speed weighs on both sides alike and the spread shows how far to trust it.
now() { date +%s.%N; }
paired() {
    local rounds=$1 a=$2 b=$3 times=() i t0 t1 t2
    for ((i = 0; i < rounds; i++)); do
        t0=$(now)
        "$a"
        t1=$(now)
        "$b"
        t2=$(now)
        times+=("$t0 $t1 $t2")
    done
    PAIRED=$(printf '%s\n' "${times[@]}" | awk '
        function median(v, n,   i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        {
            n++; a[n] = $2 - $1; b[n] = $3 - $2; r[n] = a[n] / b[n]
            if (n == 1 || r[n] < low) low = r[n]
            if (n == 1 || r[n] > high) high = r[n]
        }
        END { printf "%.3f %.3f %.3f %.3f %.3f", median(a, n), median(b, n), median(r, n), low, high }')
}
# "A s against B s: ratio R (range MIN to MAX, N pairs)" from PAIRED.
paired_text() {
    awk -v p="$PAIRED" -v n="$1" 'BEGIN {
        split(p, f, " ")
        printf "%.3f s against %.3f s: ratio %.2f (range %.2f to %.2f, %d pairs)", f[1], f[2], f[3], f[4], f[5], n }'
}
