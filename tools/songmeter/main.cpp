// songmeter [--tune A=N,B=N] FILE.vgm
//
// How the show's songs sound voice by voice: the VGM of a run replayed
// through the FM core once per voice (channels 1 to 6, snare, hi-hat, each
// alone) and once whole, at the show's level. For each song, per bar, in
// the worst of its whole passes at full volume: the onsets, the A-weighted
// RMS of the mix and of every voice, and how far the tune (channel N, by
// default channel 3 in both songs) stands above the loudest other
// voice and above all the others together, and where in the run that pass
// starts; then the share of bars and beats where it stands 3 dB or more
// above every other voice, and the steps where the accompaniment drops
// for one step. Last, every switch between the songs: the level at the
// cut, the gap's RMS and the largest click (peak above 500 Hz); and how
// each song's ending stops. Exits 2 on a bad command line or a file it
// cannot read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "music/song_rules.h"
#include "vgm_steps.h"
#include "voice_levels.h"

using namespace songmeter;

namespace {

struct Options {
    std::string vgm;
    std::map<char, int> tune = {{'A', 3}, {'B', 3}};
};

bool ParseTune(const std::string& text, Options& o) {
    for (size_t at = 0; at < text.size();) {
        size_t comma = text.find(',', at);
        std::string item =
            text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (item.size() != 3 || (item[0] != 'A' && item[0] != 'B') || item[1] != '=' ||
            item[2] < '1' || item[2] > '6')
            return false;
        o.tune[item[0]] = item[2] - '0';
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return true;
}

// Where a step lies in its song as a listener counts it: bar and beat of
// the loop (song A's loop tail closes bar 48), or of the ending.
struct BarKey {
    char song;
    bool ending;
    int bar;
    bool operator<(const BarKey& o) const {
        return std::tie(song, ending, bar) < std::tie(o.song, o.ending, o.bar);
    }
};

int BarSteps(char song) {
    return song == 'A' ? 32 : 24;
}

// The step's index in the loop or the ending, -1 where the song has ended.
// Song A's loop plays its tail after the jump and its ending between the
// jump point and the target; song B the other way round.
int LoopIndex(const Step& s, bool& ending) {
    const SongRules& r = s.song == 'A' ? SongARules : SongBRules;
    bool jumpsToEnding = r.jumpWhen == 1;
    int loopLength = jumpsToEnding ? r.wrap : r.jumpFrom + 1 + (r.wrap - r.jumpTo - 1);
    int p = s.position, index = p;
    ending = false;
    if (p > r.jumpTo) {
        index = p - r.jumpTo + r.jumpFrom;
        ending = jumpsToEnding;
    } else if (p > r.jumpFrom) {
        ending = !jumpsToEnding;
    }
    return index < loopLength ? index : -1;
}

double Db(double energy, double samples) {
    return energy > 0 && samples > 0 ? 10 * std::log10(energy / samples) : -120;
}

bool IsNote(int b) {
    return b > 0 && b != KeyOffFrom;
}

// A note's key-off step writes its pitch and keys it off at once: the note
// does not sound in it.
bool Sounds(int b) {
    return b > 0 && b < KeyOffFrom;
}

struct Tally {
    std::array<double, VoiceCount> energy{};
    double samples = 0;
    double onsets = 0, steps = 0;
    bool tunePlays = false;
    double VoiceDb(int v) const { return Db(energy[size_t(v)], samples); }
};

struct Margin {
    double db;   // the tune above the loudest other voice
    int against; // that voice
    double sum;  // the tune above all the other voices together
};

Margin MarginOf(const Tally& t, int tune) {
    Margin m{0, -1, 0};
    double loudest = -1e9, others = 0;
    for (int v = 0; v < Mix; ++v) {
        if (v == tune) continue;
        others += t.energy[size_t(v)];
        if (t.VoiceDb(v) > loudest) loudest = t.VoiceDb(v), m.against = v;
    }
    m.db = t.VoiceDb(tune) - loudest;
    m.sum = t.VoiceDb(tune) - Db(others, t.samples);
    return m;
}

// Onsets of a step: notes struck (not held from the step before) and drum
// hits (a drum bit rising).
int Onsets(const Step& s, const Step* before) {
    int n = 0;
    for (int c = 1; c <= MelodicTracks; ++c) {
        int b = s.bytes[size_t(c)], prev = before ? before->bytes[size_t(c)] : 0;
        bool held = prev > 0 && prev < KeyOffFrom && NoteOf(uint8_t(b)) == prev;
        if (IsNote(b) && !held) ++n;
    }
    n += s.snare && !(before && before->snare);
    n += s.hiHat && !(before && before->hiHat);
    return n;
}

// One pass through a bar: its steps in a row, the bar whole and beat by
// beat. Only whole passes at full volume count.
struct Pass {
    BarKey key{};
    Tally bar;
    std::array<Tally, 4> beats;
    int lastIndex = -1;
    int64_t sample = -1; // where the pass starts, in samples of 44100 Hz
    bool full = true;
    bool Whole() const { return full && int(bar.steps) == BarSteps(key.song); }
};

void Add(Tally& t, const VoiceEnergy& e, size_t global, const Step& s, const Step* before,
         int tune) {
    for (int v = 0; v < VoiceCount; ++v) t.energy[size_t(v)] += e.energy[size_t(v)][global];
    t.samples += double(e.samples[global]);
    t.onsets += Onsets(s, before);
    t.steps += 1;
    t.tunePlays |= Sounds(s.bytes[size_t(tune)]);
}

using Passes = std::map<BarKey, std::vector<Pass>>; // per bar, its whole passes

std::map<char, Passes> PassesOf(const std::vector<Segment>& segments, const VoiceEnergy& e,
                                const Options& o) {
    std::map<char, Passes> songs;
    Pass pass;
    auto close = [&] {
        if (pass.lastIndex >= 0 && pass.Whole()) songs[pass.key.song][pass.key].push_back(pass);
        pass = Pass{};
    };
    size_t global = 0;
    for (const Segment& seg : segments) {
        close();
        for (size_t i = 0; i < seg.steps.size(); ++i, ++global) {
            const Step& s = seg.steps[i];
            bool ending = false;
            int index = s.song ? LoopIndex(s, ending) : -1;
            int bar = index / BarSteps(s.song) + 1;
            if (index < 0 || s.song != pass.key.song || bar != pass.key.bar ||
                index != pass.lastIndex + 1)
                close();
            if (index < 0) continue;
            pass.key.song = s.song, pass.key.bar = bar, pass.key.ending |= ending;
            pass.lastIndex = index;
            if (pass.sample < 0) pass.sample = s.sample;
            pass.full &= s.fullVolume;
            int tune = o.tune.at(s.song);
            const Step* before = i ? &seg.steps[i - 1] : nullptr;
            Add(pass.bar, e, global, s, before, tune);
            Add(pass.beats[size_t((index % BarSteps(s.song)) / 8)], e, global, s, before, tune);
        }
    }
    close();
    return songs;
}

std::string BarName(const BarKey& k) {
    return std::to_string(k.bar) + (k.ending ? " end" : "");
}

// The pass in which the tune stands lowest over the loudest other voice
// (the first pass where the tune does not play).
const Pass& WorstPass(const std::vector<Pass>& passes, int tune) {
    const Pass* worst = &passes.front();
    for (const Pass& p : passes)
        if (p.bar.tunePlays && MarginOf(p.bar, tune).db < MarginOf(worst->bar, tune).db) worst = &p;
    return *worst;
}

void PrintBars(char letter, const Passes& song, int tune) {
    std::printf("\nSong %c, tune on ch%d: A-weighted RMS per bar in dBFS, the worst of the "
                "whole passes at full volume\n",
                letter, tune);
    std::printf("%-7s %6s %8s %6s %6s", "bar", "passes", "at (s)", "onsets", "mix");
    for (int v = 0; v < Mix; ++v) std::printf(" %6s", VoiceNames[v]);
    std::printf("  %s\n", "tune over the loudest other, over the sum of the others");
    for (const auto& [key, passes] : song) {
        const Pass& worst = WorstPass(passes, tune - 1);
        const Tally& t = worst.bar;
        std::printf("%-7s %6zu %8.2f %6.0f %6.1f", BarName(key).c_str(), passes.size(),
                    double(worst.sample) / 44100, t.onsets, t.VoiceDb(Mix));
        for (int v = 0; v < Mix; ++v) std::printf(" %6.1f", t.VoiceDb(v));
        if (t.tunePlays) {
            Margin m = MarginOf(t, tune - 1);
            std::printf("  %+5.1f (%s)  %+5.1f%s", m.db, VoiceNames[m.against], m.sum,
                        m.db < 3 ? "  <3" : "");
        }
        std::printf("\n");
    }
}

void PrintSummary(char letter, const Passes& song, int tune) {
    int bars = 0, good = 0, beats = 0, goodBeats = 0;
    std::vector<double> sums;
    std::string low, lowBeats;
    for (const auto& [key, passes] : song) {
        const Tally& t = WorstPass(passes, tune - 1).bar;
        if (t.tunePlays) {
            Margin m = MarginOf(t, tune - 1);
            ++bars;
            sums.push_back(m.sum);
            if (m.db >= 3)
                ++good;
            else
                low += " " + BarName(key);
        }
        for (size_t b = 0; b < 4; ++b) {
            double worst = 1e9;
            for (const Pass& p : passes)
                if (p.beats[b].tunePlays)
                    worst = std::min(worst, MarginOf(p.beats[b], tune - 1).db);
            if (worst > 1e8) continue;
            ++beats;
            if (worst >= 3)
                ++goodBeats;
            else
                lowBeats += " " + BarName(key) + "." + std::to_string(b + 1);
        }
    }
    std::sort(sums.begin(), sums.end());
    double median = sums.empty() ? 0 : sums[sums.size() / 2];
    std::printf("Song %c: the tune 3 dB or more above every other voice in %d of %d bars (%.0f %%)"
                " and %d of %d beats (%.0f %%), worst passes; over the sum of the others by "
                "%+.1f dB in the median bar\n",
                letter, good, bars, bars ? 100.0 * good / bars : 0, goodBeats, beats,
                beats ? 100.0 * goodBeats / beats : 0, median);
    if (!low.empty()) std::printf("Song %c: bars under 3 dB:%s\n", letter, low.c_str());
    if (!lowBeats.empty()) std::printf("Song %c: beats under 3 dB:%s\n", letter, lowBeats.c_str());
}

// The steps where the pitched accompaniment (every melodic channel but the
// tune's) falls 7 dB or more below both steps around it, at full volume:
// the dark gaps that open when its voices all key off on one step. Each
// place of a song is counted once, however often it is played.
void PrintDarkSteps(const std::vector<Segment>& segments, const VoiceEnergy& e, const Options& o) {
    std::map<char, std::map<int, int>> dark; // song, position, bar
    size_t global = 0;
    for (const Segment& seg : segments) {
        auto level = [&](size_t g, int tune) {
            double sum = 0;
            for (int v = 0; v < MelodicTracks; ++v)
                if (v != tune) sum += e.energy[size_t(v)][g];
            return Db(sum, double(e.samples[g]));
        };
        for (size_t i = 0; i < seg.steps.size(); ++i, ++global) {
            const Step& s = seg.steps[i];
            if (!s.song) continue;
            std::map<int, int>& places = dark[s.song];
            if (!s.fullVolume || i == 0 || i + 1 >= seg.steps.size()) continue;
            int tune = o.tune.at(s.song) - 1;
            double before = level(global - 1, tune), now = level(global, tune),
                   after = level(global + 1, tune);
            bool ending = false;
            int index = LoopIndex(s, ending);
            if (index >= 0 && before > -60 && after > -60 && now < before - 7 && now < after - 7)
                places[s.position] = index / BarSteps(s.song) + 1;
        }
    }
    for (const auto& [letter, places] : dark) {
        std::map<int, int> perBar;
        for (const auto& [position, bar] : places) ++perBar[bar];
        std::printf("Song %c: the accompaniment drops 7 dB or more for one step at %zu places; "
                    "bars:",
                    letter, places.size());
        for (const auto& [bar, count] : perBar)
            std::printf(count > 1 ? " %d (%d)" : " %d", bar, count);
        std::printf("\n");
    }
}

double RmsDb(const std::vector<float>& x, int64_t from, int64_t to) {
    from = std::clamp<int64_t>(from, 0, int64_t(x.size()));
    to = std::clamp<int64_t>(to, from, int64_t(x.size()));
    double sum = 0;
    for (int64_t i = from; i < to; ++i) sum += double(x[size_t(i)]) * x[size_t(i)];
    return Db(sum, double(to - from));
}

// The largest peak above 500 Hz in [from, to), in dBFS; the filter runs in
// from 50 ms before so that it has settled.
double ClickDb(const std::vector<float>& x, int64_t from, int64_t to) {
    Biquad hp = HighPass(500, RenderRate);
    double peak = 0;
    for (int64_t i = std::max<int64_t>(0, from - RenderRate / 20);
         i < std::min<int64_t>(to, x.size()); ++i) {
        double y = hp(x[size_t(i)]);
        if (i >= from) peak = std::max(peak, std::abs(y));
    }
    return peak > 0 ? 20 * std::log10(peak) : -120;
}

std::string PlaceName(const Step& s) {
    return s.song ? std::string(1, s.song) + " " + std::to_string(s.position) : "?";
}

void PrintSwitches(const std::vector<Segment>& segments, const std::vector<float>& mix) {
    std::printf("\nSwitches (unweighted mix, dBFS): where each stretch of a song ends, the level "
                "in its last 100 ms and the largest click above 500 Hz from 10 ms before the "
                "cut to the next song; the gap's RMS from 20 ms after the cut\n");
    const int64_t ms = RenderRate / 1000;
    for (size_t k = 0; k < segments.size(); ++k) {
        const Segment& seg = segments[k];
        int64_t cut = seg.silenceAt >= 0 ? RenderSample(seg.silenceAt) : int64_t(mix.size());
        int64_t next = k + 1 < segments.size() ? RenderSample(segments[k + 1].steps[0].sample)
                                               : int64_t(mix.size());
        std::printf("%8.2f s  %-6s .. %-6s  %5zu steps  last 100 ms %6.1f  click %6.1f",
                    double(cut) / RenderRate, PlaceName(seg.steps.front()).c_str(),
                    PlaceName(seg.steps.back()).c_str(), seg.steps.size(),
                    RmsDb(mix, cut - 100 * ms, cut), ClickDb(mix, cut - 10 * ms, next));
        if (next - cut > 40 * ms)
            std::printf("  gap %5.2f s %6.1f", double(next - cut) / RenderRate,
                        RmsDb(mix, cut + 20 * ms, next));
        std::printf("\n");
    }
}

// How each ending stops: the last step of an ending that sounds a note,
// the largest peak above 500 Hz in the 300 ms from it, against the largest
// in the 300 ms before.
void PrintEndings(const std::vector<Segment>& segments, const std::vector<float>& mix) {
    const int64_t window = RenderRate * 3 / 10;
    for (const Segment& seg : segments) {
        const Step* last = nullptr;
        for (const Step& s : seg.steps) {
            bool ending = false;
            if (!s.song || LoopIndex(s, ending) < 0 || !ending) continue;
            for (int c = 1; c <= MelodicTracks; ++c)
                if (IsNote(s.bytes[size_t(c)])) last = &s;
        }
        if (!last) continue;
        int64_t at = RenderSample(last->sample);
        std::printf("ending of song %c: last note at position %d (%.2f s); peak above 500 Hz "
                    "%.1f dBFS in the 300 ms from it, %.1f in the 300 ms before\n",
                    last->song, last->position, double(at) / RenderRate,
                    ClickDb(mix, at, at + window), ClickDb(mix, at - window, at));
    }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--tune" && i + 1 < argc && ParseTune(argv[i + 1], o))
            ++i;
        else if (o.vgm.empty() && !arg.empty() && arg[0] != '-')
            o.vgm = arg;
        else {
            std::cerr << "usage: songmeter [--tune A=N,B=N] FILE.vgm\n";
            return 2;
        }
    }
    if (o.vgm.empty()) {
        std::cerr << "usage: songmeter [--tune A=N,B=N] FILE.vgm\n";
        return 2;
    }
    try {
        std::vector<Write> writes = ReadVgm(o.vgm);
        std::vector<Segment> segments = StepsOf(writes);
        for (Segment& s : segments) Place(s);
        VoiceEnergy energy = MeasureSteps(writes, segments);
        std::map<char, Passes> songs = PassesOf(segments, energy, o);
        for (const auto& [letter, song] : songs) PrintBars(letter, song, o.tune[letter]);
        std::printf("\n");
        for (const auto& [letter, song] : songs) PrintSummary(letter, song, o.tune[letter]);
        PrintDarkSteps(segments, energy, o);
        std::vector<float> mix = RenderMix(writes);
        PrintSwitches(segments, mix);
        PrintEndings(segments, mix);
    } catch (const std::exception& e) {
        std::cerr << "songmeter: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
