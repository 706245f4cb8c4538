// How the equalizer's bars move in the show: over the frames of the scene's
// loop (detail level 3, seed 1), the song positions it shows, each bar's
// mean height, its jumps (frames where it rises) and how many of them come
// with a note struck in its range (at the step shown or the one before: a
// jump on a note, not a held note lifting the bar again), the frames it
// stands on the ground; then for every two bars the share of frames in
// which they stand at one height, and the share in which any two do.
#include <algorithm>
#include <cstdio>

#include "equalizer_watch.h"

using namespace testing_support;

namespace {

// The position song A played before `p`: the loop tail follows the jump
// point, and position 0 the last step of the tail.
int PlayedBefore(int p) {
    if (p == SongARules.jumpTo + 1) return SongARules.jumpFrom;
    if (p == 0) return SongARules.wrap - 1;
    return p - 1;
}

// Whether a track strikes a note in the bar's range at position p: a drum
// hit, or a melodic note that the step before did not hold.
bool StrikesIn(int bar, int p) {
    for (int t = 0; t < TrackCount; ++t) {
        int now = Tracks[t][p], before = Tracks[t][PlayedBefore(p)];
        int n = NoteOf(uint8_t(now));
        if (n < EqualizerBars[bar].lowNote || n > EqualizerBars[bar].highNote) continue;
        bool drum = t + 1 > MelodicTracks;
        if (drum || !(before == now || before + KeyOffFrom == now)) return true;
    }
    return false;
}

} // namespace

int main() {
    std::vector<EqualizerFrame> frames = WatchEqualizerLoop();
    if (frames.empty()) {
        std::printf("equalizer: no loop frames seen\n");
        return 1;
    }
    std::printf("equalizer: frames %lld to %lld, song positions %d to %d\n",
                static_cast<long long>(frames.front().frame),
                static_cast<long long>(frames.back().frame), frames.front().songPos,
                frames.back().songPos);
    for (int b = 0; b < BarCount; ++b) {
        double sum = 0;
        int rises = 0, onNote = 0, ground = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            int h = frames[i].heights[size_t(b)];
            sum += h;
            ground += h == 0;
            if (i > 0 && h > frames[i - 1].heights[size_t(b)] + 2) {
                ++rises;
                int p = frames[i].songPos;
                onNote += StrikesIn(b, p) || StrikesIn(b, PlayedBefore(p));
            }
        }
        std::printf("equalizer: bar %d (notes %d to %d): mean height %.1f, %d jumps (%d on a "
                    "note), on the ground in %.0f %% of the frames\n",
                    b + 1, EqualizerBars[b].lowNote, EqualizerBars[b].highNote,
                    sum / double(frames.size()), rises, onNote,
                    100.0 * ground / double(frames.size()));
    }
    std::printf("equalizer: share of frames in which two bars stand at one height\n      ");
    for (int b = 1; b < BarCount; ++b) std::printf("  bar %d", b + 1);
    std::printf("\n");
    for (int a = 0; a + 1 < BarCount; ++a) {
        std::printf("bar %d ", a + 1);
        for (int b = 1; b < BarCount; ++b)
            if (b <= a)
                std::printf("       ");
            else
                std::printf("  %4.0f%%", 100 * EqualShare(frames, a, b));
        std::printf("\n");
    }
    size_t anyTwo = 0;
    double worst = 0;
    for (const EqualizerFrame& f : frames) {
        std::array<int, BarCount> h = f.heights;
        std::sort(h.begin(), h.end());
        anyTwo += std::adjacent_find(h.begin(), h.end()) != h.end();
    }
    for (int a = 0; a < BarCount; ++a)
        for (int b = a + 1; b < BarCount; ++b) worst = std::max(worst, EqualShare(frames, a, b));
    std::printf("equalizer: %zu frames; two bars at one height in %.0f %% of them; the most "
                "alike two bars in %.0f %%\n",
                frames.size(), 100.0 * double(anyTwo) / double(frames.size()), 100 * worst);
    return 0;
}
