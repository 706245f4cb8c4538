#include "score_check.h"

#include "song_layout.h"

#include <set>

namespace {

bool Sounding(int b) {
    return b >= 1 && b <= 126;
}
bool IsNote(int b) {
    return b != 0 && b != 127;
}
int NoteOf(int b) {
    return b >= 127 ? b - 127 : b;
}

// One track under check: its steps, and where to point for a position that
// lies beyond its data (there the track reads 0).
struct TrackView {
    const SongText& song;
    int track;
    std::vector<std::string>& errors;

    const std::vector<Step>& Steps() const { return song.tracks[track].steps; }
    int Value(int p) const { return p < static_cast<int>(Steps().size()) ? Steps()[p].value : 0; }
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
        if (b == 0 || b == 127) continue;
        if (IsDrumTrack(v.track) && b < 127) {
            v.Error(p, "a drum step is 0, 127 or a hit (127 + note), not " + std::to_string(b));
            continue;
        }
        int n = NoteOf(b);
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
        if (cur == prev || cur == prev + 127) return;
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
    if (pos != 0 && prev != 127)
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

} // namespace

std::vector<std::string> CheckSong(const SongText& song) {
    std::vector<std::string> errors;
    const SongLayout* layout = LayoutOf(song.letter);
    if (!layout) return errors;
    for (int t = 1; t <= TrackCount; ++t) CheckTrack({song, t, errors}, *layout);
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
