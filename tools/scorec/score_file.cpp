#include "score_file.h"

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace {

struct Token {
    std::string text;
    int line;
};

struct Pattern {
    std::vector<Token> body;
};

// Far more steps and token expansions than any song takes (the songs
// expand under 2,000 tokens); a score that needs more (a pattern that uses
// itself, counts nested many times) is refused instead of growing without
// end, within a fraction of a second.
constexpr size_t MostSteps = 65536;
constexpr long MostExpansions = 1 << 16;

// Parser state while one file is read.
struct Reader {
    std::string file;
    std::vector<std::string>& errors;
    SongText song;
    std::map<std::string, Pattern> patterns;
    int track = 0;                 // the track section being read, 0 outside one
    std::array<int, 12> hitNote{}; // per track: the note of a grid "x", 0 if unset
    std::string defining;          // the pattern whose body is being read
    long expansions = 0;           // tokens expanded so far
    bool overgrown = false;        // the score passed MostSteps or MostExpansions
    std::set<std::string> said;    // the errors given so far

    // A fault inside a pattern repeats with every use of it; it is said once.
    void Error(int line, const std::string& message) {
        std::string error = file + ":" + std::to_string(line) + ": " + message;
        if (said.insert(error).second) errors.push_back(error);
    }
    // Counts one token expansion; false once the score has grown too far.
    bool Expand(int line) {
        if (!overgrown && ++expansions > MostExpansions) Overgrown(line);
        return !overgrown;
    }
    void Overgrown(int line) {
        if (!overgrown)
            Error(line, "the score grows beyond " + std::to_string(MostSteps) +
                            " steps a track or " + std::to_string(MostExpansions) +
                            " tokens; does a pattern use itself?");
        overgrown = true;
    }
};

// A count, step number or shift of the notation; numbers too long for an
// int read as 10^9, which every limit refuses.
int Number(const std::string& digits) {
    return digits.size() > 9 ? 1000000000 : std::stoi(digits);
}

// Note names: C4 is 60 (middle C), sharps with '#', flats with 'b'.
std::optional<int> NoteNumber(const std::string& name) {
    static const std::regex form("([A-G])([#b]?)(-?[0-9])");
    std::smatch m;
    if (!std::regex_match(name, m, form)) return std::nullopt;
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int n = semitone[m[1].str()[0] - 'A'] + 12 * (std::stoi(m[3].str()) + 1);
    if (m[2] == "#") ++n;
    if (m[2] == "b") --n;
    return n;
}

struct Emit {
    Reader& r;
    int line;
    int patternLine;
    void operator()(int value, int count = 1) {
        if (r.song.tracks[r.track].steps.size() + size_t(count) > MostSteps) r.Overgrown(line);
        if (r.overgrown) return;
        for (int i = 0; i < count; ++i)
            r.song.tracks[r.track].steps.push_back(
                {static_cast<uint8_t>(value & 0xFF), line, patternLine});
    }
};

void ExpandToken(Reader& r, const Token& token, int useLine, int transpose, int depth);

// A note token: C5:k (a note of k steps closed by its key-off step), C5~k
// (k steps sounding, no key-off) or C5! (one step, keyed off at once).
bool ExpandNote(Reader& r, const std::string& text, Emit& emit, int transpose) {
    static const std::regex form("([A-G][#b]?-?[0-9])(?:([:~])([0-9]+)|(!))");
    std::smatch m;
    // The regular expressions are slow; a token that cannot match is
    // turned away by its first character.
    if (text.empty() || text[0] < 'A' || text[0] > 'G' || !std::regex_match(text, m, form))
        return false;
    int n = *NoteNumber(m[1].str()) + transpose;
    if (n < 1 || n >= KeyOffFrom) {
        r.Error(emit.line, "'" + text + "' transposed leaves the notes 1 to 126");
        return true;
    }
    if (m[4].matched) {
        emit(KeyOffFrom + n);
        return true;
    }
    int k = Number(m[3].str());
    if (m[2] == "~") {
        emit(n, k);
    } else if (k < 2) {
        r.Error(emit.line, "a note needs at least 2 steps: '" + text + "'");
    } else {
        emit(n, k - 1);
        emit(KeyOffFrom + n);
    }
    return true;
}

// r:k is a rest ready for the next note (k - 1 silent steps, then 127);
// z:k is k silent steps; "off" is one 127 step.
bool ExpandRest(const std::string& text, Emit& emit) {
    static const std::regex form("([rz]):([0-9]+)");
    std::smatch m;
    if (text == "off") {
        emit(KeyOffFrom);
        return true;
    }
    if (text.size() < 3 || (text[0] != 'r' && text[0] != 'z') || text[1] != ':' ||
        !std::regex_match(text, m, form))
        return false;
    int k = Number(m[2].str());
    if (m[1] == "z") {
        emit(0, k);
    } else if (k >= 1) {
        emit(0, k - 1);
        emit(KeyOffFrom);
    }
    return true;
}

// A drum grid |x..-x...|: one character a step, '.' silent, '-' 127, 'x' a
// hit of the track's "hit" note; further '|' only separate beats or bars.
bool ExpandGrid(Reader& r, const std::string& text, Emit& emit) {
    if (text.size() < 2 || text.front() != '|') return false;
    for (char c : text) {
        if (c == '|') continue;
        if (c == '.')
            emit(0);
        else if (c == '-')
            emit(KeyOffFrom);
        else if (c == 'x' && r.hitNote[r.track] != 0)
            emit(KeyOffFrom + r.hitNote[r.track]);
        else if (c == 'x')
            r.Error(emit.line, "a grid 'x' needs a \"hit NOTE\" line first");
        else
            r.Error(emit.line, std::string("unknown grid character '") + c + "'");
    }
    return true;
}

// @N states that the next step of the track is position N.
bool CheckPosition(Reader& r, const std::string& text, int line) {
    static const std::regex form("@([0-9]+)");
    std::smatch m;
    if (text.empty() || text[0] != '@' || !std::regex_match(text, m, form)) return false;
    int here = static_cast<int>(r.song.tracks[r.track].steps.size());
    if (here != Number(m[1].str()))
        r.Error(line, "position is " + std::to_string(here) + " here, not " + m[1].str());
    return true;
}

// NAME, NAME*count, NAME+semitones, NAME-semitones*count: a pattern's steps.
bool ExpandUse(Reader& r, const std::string& text, int line, int transpose, int depth) {
    static const std::regex form("([A-Za-z_][A-Za-z0-9_]*)([+-][0-9]+)?(?:\\*([0-9]+))?");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    auto found = r.patterns.find(m[1].str());
    if (found == r.patterns.end()) {
        r.Error(line, "unknown pattern or token '" + text + "'");
        return true;
    }
    if (depth > 16) {
        r.Error(line, "patterns nested too deeply at '" + text + "'");
        return true;
    }
    int shift = m[2].matched ? Number(m[2].str().substr(1)) : 0;
    if (shift > 127) {
        r.Error(line, "'" + text + "' shifts by more than 127 semitones");
        return true;
    }
    if (m[2].matched && m[2].str()[0] == '-') shift = -shift;
    shift += transpose;
    int count = m[3].matched ? Number(m[3].str()) : 1;
    for (int i = 0; i < count && r.Expand(line); ++i)
        for (const Token& t : found->second.body) ExpandToken(r, t, line, shift, depth + 1);
    return true;
}

// Expands one token into the current track. useLine is the line at the
// outermost use (the token's own line when it is not inside a pattern).
void ExpandToken(Reader& r, const Token& token, int useLine, int transpose, int depth) {
    if (!r.Expand(useLine)) return;
    Emit emit{r, useLine, depth > 0 ? token.line : 0};
    const std::string& text = token.text;
    if (ExpandNote(r, text, emit, transpose) || ExpandRest(text, emit) ||
        ExpandGrid(r, text, emit) || CheckPosition(r, text, useLine) ||
        ExpandUse(r, text, useLine, transpose, depth))
        return;
    r.Error(useLine, "unknown pattern or token '" + text + "'");
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w && w[0] != '#';) words.push_back(w);
    return words;
}

// song / track / hit / define / end; returns false when the line holds steps.
bool Directive(Reader& r, const std::vector<std::string>& w, int line) {
    const std::string& d = w[0];
    if (d != "song" && d != "track" && d != "hit" && d != "define" && d != "end") return false;
    if (d == "end") {
        if (r.defining.empty()) r.Error(line, "'end' without 'define'");
        r.defining.clear();
        return true;
    }
    if (w.size() != 2) {
        r.Error(line, "'" + d + "' takes one argument");
        return true;
    }
    if (!r.defining.empty()) {
        r.Error(line, "'" + d + "' inside pattern " + r.defining);
        return true;
    }
    if (d == "song") {
        if (w[1] != "A" && w[1] != "B") r.Error(line, "the song is A or B");
        r.song.letter = w[1][0];
        r.song.songLine = line;
    } else if (d == "track") {
        int t = std::atoi(w[1].c_str());
        if (t < 1 || t > TrackCount)
            r.Error(line, "tracks are numbered 1 to 11");
        else if (r.song.tracks[t].line != 0)
            r.Error(line, "track " + w[1] + " given twice");
        else {
            r.track = t;
            r.song.tracks[t].line = line;
        }
    } else if (d == "hit") {
        auto n = NoteNumber(w[1]);
        if (!n || r.track == 0)
            r.Error(line, "'hit' takes a note, inside a track");
        else
            r.hitNote[r.track] = *n;
    } else {
        r.defining = w[1];
        if (r.patterns.count(w[1]) || NoteNumber(w[1]) || w[1] == "off")
            r.Error(line, "pattern name '" + w[1] + "' is taken");
        r.patterns[w[1]] = {};
    }
    return true;
}

void ReadLine(Reader& r, const std::string& text, int line) {
    std::vector<std::string> w = Words(text);
    if (w.empty() || Directive(r, w, line)) return;
    for (const std::string& word : w) {
        if (!r.defining.empty())
            r.patterns[r.defining].body.push_back({word, line});
        else if (r.track == 0)
            r.Error(line, "steps outside a track: '" + word + "'");
        else
            ExpandToken(r, {word, line}, line, 0, 0);
    }
}

} // namespace

SongText ParseSongText(const std::string& path, const std::string& text,
                       std::vector<std::string>& errors) {
    Reader r{path, errors, {}, {}, 0, {}, {}, 0, false, {}};
    r.song.file = path;
    std::istringstream in(text);
    int line = 0;
    for (std::string s; std::getline(in, s);) ReadLine(r, s, ++line);
    if (!r.defining.empty()) r.Error(line, "pattern " + r.defining + " has no 'end'");
    if (r.song.letter == 0) r.Error(1, "no 'song A' or 'song B' line");
    return r.song;
}

SongText ReadSongFile(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ":1: cannot read the file");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseSongText(path, text.str(), errors);
}

std::string Where(const std::string& file, const Step& step) {
    std::string at = file + ":" + std::to_string(step.line) + ": ";
    if (step.patternLine != 0) at += "(pattern line " + std::to_string(step.patternLine) + ") ";
    return at;
}
