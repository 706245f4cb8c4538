// A headless run without a key script ends by itself: it presses Esc in the
// scroller once the whole message has scrolled past one time.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "assets.h"
#include "host/session.h"
#include "pc/machine.h"

namespace {

class NoFrontEnd : public host::FrontEnd {
  public:
    void present(pc::Machine&, int64_t) override {}
};

// The frames from the scroller's marker to the first Esc the session hands
// out, or nothing within `limit` frames.
std::optional<int64_t> EscAfterScroller(const host::Options& options, int64_t limit) {
    pc::Machine machine;
    host::Session session(options);
    NoFrontEnd frontEnd;
    session.attach(machine, frontEnd);
    session.onMarker(machine, "scroller");
    for (int64_t frame = 1; frame <= limit; ++frame) {
        session.onRetrace(machine, frame);
        if (machine.keyboard().available()) return frame;
    }
    return std::nullopt;
}

// The columns of the message: a glyph's width and a gap, or 19 for a
// character the font lacks (the space).
int MessageColumns() {
    const uint8_t alphabet[44] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                                  'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
                                  'W', 'X', 'Y', 'Z', 143, 142, 153, '!', ':', ',', '.',
                                  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '\''};
    int columns = 0;
    for (int i = 1; i <= assets::ScrollText[0]; ++i) {
        const uint8_t* g = std::find(alphabet, alphabet + 44, assets::ScrollText[i]);
        columns += g == alphabet + 44 ? 19 : assets::ScrollerFont[44 * 342 + (g - alphabet)] + 1;
    }
    return columns;
}

TEST(HeadlessKeys, EscComesWhenTheLastColumnOfTheMessageHasCrossedTheScreen) {
    host::Options options;
    options.headless = true;
    // The wipe-in, one frame per column, then 320 frames for the last column
    // drawn at the right edge to leave at the left.
    int64_t expected = 160 + MessageColumns() + 320;
    EXPECT_EQ(EscAfterScroller(options, 10000), expected);
    EXPECT_GT(MessageColumns(), 225 * 6); // the message is the real one, not empty
}

TEST(HeadlessKeys, AKeyScriptOrTheWindowPressNothingByThemselves) {
    host::Options scripted;
    scripted.headless = true;
    scripted.keys = "x@scroller+5f";
    pc::Machine machine;
    host::Session session(scripted);
    NoFrontEnd frontEnd;
    session.attach(machine, frontEnd);
    session.onMarker(machine, "scroller");
    int escapes = 0;
    for (int64_t frame = 1; frame <= 10000; ++frame) {
        session.onRetrace(machine, frame);
        while (machine.keyboard().available()) escapes += machine.keyboard().read() == 27;
    }
    EXPECT_EQ(escapes, 0);
    host::Options window; // no --headless
    EXPECT_EQ(EscAfterScroller(window, 10000), std::nullopt);
}

} // namespace
