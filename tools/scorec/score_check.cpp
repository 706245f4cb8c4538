#include "score_check.h"

#include "song_layout.h"

#include <array>
#include <cstdlib>
#include <set>

namespace {

bool Sounding(int b) {
    return b >= 1 && b < KeyOffFrom;
}
bool IsNote(int b) {
    return b != 0 && b != KeyOffFrom;
}

// One track under check: its steps, and where to point for a position that
// lies beyond its data or off the order of play (there the track reads 0).
struct TrackView {
    const SongText& song;
    int track;
    std::vector<std::string>& errors;

    const std::vector<Step>& Steps() const { return song.tracks[track].steps; }
    int Value(int p) const {
        return p >= 0 && p < static_cast<int>(Steps().size()) ? Steps()[p].value : 0;
    }
    Step At(int p) const {
        if (p < static_cast<int>(Steps().size())) return Steps()[p];
        if (!Steps().empty()) return Steps().back();
        return {0, song.tracks[track].line, 0};
    }
    void Error(int p, const std::string& message) const {
        errors.push_back(Where(song.file, At(p)) + "track " + std::to_string(track) +
                         ", position " + std::to_string(p) + ": " + message);
    }
};

void CheckValues(const TrackView& v, NoteRange range) {
    const std::vector<Step>& steps = v.Steps();
    for (int p = 0; p < static_cast<int>(steps.size()); ++p) {
        int b = steps[p].value;
        if (!IsNote(b)) continue;
        if (IsDrumTrack(v.track) && !ReleasesKey(uint8_t(b))) {
            v.Error(p, "a drum step is 0, 127 or a hit (127 + note), not " + std::to_string(b));
            continue;
        }
        int n = NoteOf(uint8_t(b));
        if (n < range.low || n > range.high)
            v.Error(p, "note " + std::to_string(n) + " lies outside the track's range " +
                           std::to_string(range.low) + " to " + std::to_string(range.high));
    }
}

// A note holds its pitch until its key-off step; a note after a rest needs
// the 127 step that lets it start an attack.
void CheckMelodicPair(const TrackView& v, int prevPos, int pos) {
    int prev = v.Value(prevPos), cur = v.Value(pos);
    if (Sounding(prev)) {
        if (cur == prev || cur == prev + KeyOffFrom) return;
        if (!IsNote(cur))
            v.Error(prevPos, "note " + std::to_string(prev) + " is not closed by its key-off step");
        else
            v.Error(pos, "pitch changes from " + std::to_string(prev) + " to " +
                             std::to_string(NoteOf(cur)) + " without a key-off step");
    } else if (prev == 0 && IsNote(cur)) {
        std::string from = prevPos == pos - 1
                               ? ""
                               : " (the step played before is " + std::to_string(prevPos) + ")";
        v.Error(pos, "a note after a rest needs a 127 step before it" + from);
    }
}

// A hit strikes only when the step before it played no hit.
void CheckDrumPair(const TrackView& v, int prevPos, int pos) {
    int prev = v.Value(prevPos), cur = v.Value(pos);
    if (!IsNote(cur)) return;
    if (pos != 0 && prev != KeyOffFrom)
        v.Error(pos, "a drum hit needs a 127 step before it (the step played before is " +
                         std::to_string(prevPos) + ")");
    else if (pos == 0 && IsNote(prev))
        v.Error(pos, "the hit at the start follows a hit at position " + std::to_string(prevPos) +
                         " and would not strike");
}

void CheckPath(const TrackView& v, const std::vector<int>& path, bool loops) {
    bool drums = IsDrumTrack(v.track);
    for (size_t i = loops ? 0 : 1; i < path.size(); ++i) {
        int prev = path[i == 0 ? path.size() - 1 : i - 1];
        if (drums)
            CheckDrumPair(v, prev, path[i]);
        else
            CheckMelodicPair(v, prev, path[i]);
    }
}

void CheckRests(const TrackView& v, const std::vector<int>& positions, const std::string& why) {
    for (int p : positions)
        if (IsNote(v.Value(p))) v.Error(p, why);
}

void CheckTrack(const TrackView& v, const SongLayout& layout) {
    int t = v.track;
    int length = static_cast<int>(v.Steps().size());
    if (length != layout.lengths[t]) {
        int line = v.song.tracks[t].line ? v.song.tracks[t].line : v.song.songLine;
        v.errors.push_back(v.song.file + ":" + std::to_string(line) + ": track " +
                           std::to_string(t) + " has " + std::to_string(length) +
                           " steps, it must have " + std::to_string(layout.lengths[t]));
        return;
    }
    if (length == 0) return;
    CheckValues(v, layout.range[t]);
    bool drums = IsDrumTrack(t);
    CheckPath(v, drums ? layout.loopDrums : layout.loopMelodic, true);
    const std::vector<int>& ending = drums ? layout.endingDrums : layout.endingMelodic;
    CheckPath(v, ending, false);
    std::vector<int> silent;
    for (int p : ending)
        if (p >= layout.restFrom) silent.push_back(p);
    CheckRests(v, silent,
               "every track rests from position " + std::to_string(layout.restFrom) +
                   ", where the song ends");
    CheckRests(v, drums ? layout.neverPlayedDrums : layout.neverPlayedMelodic,
               "this position is never played; it must rest");
}

// A quarter note, the beat of both songs.
constexpr int BeatSteps = 8;

// The note a melodic track sounds at a step, 0 for none, and whether the
// step strikes it (the step before, in playing order, did not hold it).
struct Voice {
    int note = 0;
    bool struck = false;
};

// One order of play, with the step before and after each index (-1 where
// an ending order has none).
struct PlayOrder {
    const std::vector<int>& path;
    bool loops;
    int At(long i) const {
        long n = static_cast<long>(path.size());
        if (i >= 0 && i < n) return path[size_t(i)];
        if (loops) return path[size_t((i % n + n) % n)];
        return -1;
    }
};

int NoteAt(const TrackView& v, int pos) {
    return pos < 0 || !IsNote(v.Value(pos)) ? 0 : NoteOf(v.Value(pos));
}

Voice VoiceAt(const TrackView& v, const PlayOrder& order, long i) {
    int cur = v.Value(order.At(i));
    int prev = order.At(i - 1) < 0 ? 0 : v.Value(order.At(i - 1));
    if (!IsNote(cur)) return {};
    return {NoteOf(cur), !(Sounding(prev) && prev == NoteOf(cur))};
}

// A note struck at index i passes when the line reaches it by step from the
// note just before and leaves it by step in the same direction.
bool Passes(const TrackView& v, const PlayOrder& order, long i) {
    int note = NoteAt(v, order.At(i));
    long end = i;
    while (v.Value(order.At(end)) == note && end - i < 2000) ++end;
    int before = NoteAt(v, order.At(i - 1)), after = NoteAt(v, order.At(end + 1));
    if (before == 0 || after == 0) return false;
    int in = note - before, out = after - note;
    return in != 0 && out != 0 && (in > 0) == (out > 0) && std::abs(in) <= 2 && std::abs(out) <= 2;
}

// Notes a semitone apart, or a major seventh, or either of them with
// octaves between (1, 11, 13, 23, ... semitones) grate.
bool Grates(int apart) {
    return apart % 12 == 1 || apart % 12 == 11;
}

// 1 "a semitone", 13 "a minor ninth", 11 "a major seventh", 23 "a major
// seventh and an octave", 25 "a minor ninth and an octave" ...
std::string IntervalName(int apart) {
    static const char* const octaves[] = {"", " and an octave", " and two octaves",
                                          " and three octaves"};
    int r = apart % 12, k = apart / 12;
    if (r == 1 && k == 0) return "a semitone";
    std::string base = r == 1 ? "a minor ninth" : "a major seventh";
    if (r == 1) --k;
    return base + (k < 4 ? octaves[k] : " and " + std::to_string(k) + " octaves");
}

// Such a pair is refused when both notes are struck in the same step, or
// when one is struck on a beat against the other held; struck off the beat
// against a held note it is let by only as a passing tone, reached and
// left by step in one direction.
void CheckCollisions(const SongText& song, const PlayOrder& order,
                     std::vector<std::string>& errors) {
    for (long i = 0; i < static_cast<long>(order.path.size()); ++i) {
        std::array<Voice, 7> voices;
        for (int t = 1; t <= 6; ++t) voices[t] = VoiceAt({song, t, errors}, order, i);
        for (int a = 1; a <= 6; ++a)
            for (int b = a + 1; b <= 6; ++b) {
                const Voice &va = voices[a], &vb = voices[b];
                int apart = std::abs(va.note - vb.note);
                if (va.note == 0 || vb.note == 0 || !Grates(apart)) continue;
                if (!va.struck && !vb.struck) continue;
                int struck = va.struck ? a : b, other = struck == a ? b : a;
                TrackView v{song, struck, errors};
                bool together = va.struck && vb.struck, onBeat = i % BeatSteps == 0;
                if (!together && !onBeat && Passes(v, order, i)) continue;
                TrackView o{song, other, errors};
                v.Error(order.At(i), "note " + std::to_string(voices[struck].note) + " strikes " +
                                         IntervalName(apart) + " against note " +
                                         std::to_string(voices[other].note) + " of track " +
                                         std::to_string(other) + " (line " +
                                         std::to_string(o.At(order.At(i)).line) + ")" +
                                         (together ? ", struck together"
                                          : onBeat ? ", on a beat"
                                                   : ", held"));
            }
    }
}

} // namespace

std::vector<std::string> CheckSong(const SongText& song) {
    std::vector<std::string> errors;
    const SongLayout* layout = LayoutOf(song.letter);
    if (!layout) return errors;
    for (int t = 1; t <= TrackCount; ++t) CheckTrack({song, t, errors}, *layout);
    CheckCollisions(song, {layout->loopMelodic, true}, errors);
    CheckCollisions(song, {layout->endingMelodic, false}, errors);
    // A step lies on both the looping and the ending order; say it once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const std::string& e : errors)
        if (seen.insert(e).second) unique.push_back(e);
    return unique;
}

std::vector<uint8_t> PackSong(const SongText& song) {
    std::vector<uint8_t> packed;
    for (int t = 1; t <= TrackCount; ++t)
        for (const Step& s : song.tracks[t].steps) packed.push_back(s.value);
    return packed;
}
