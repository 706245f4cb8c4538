// A headless run without a key script ends by itself: it presses Esc in the
// scroller on the frame the last column of the message leaves the band,
// as watched on the scene itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "driver/driver.h"
#include "host/session.h"
#include "music/music.h"
#include "pc/machine.h"
#include "scenes/scenes.h"
#include "vga/video.h"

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

constexpr int BandTop = 155, BandRows = 18;

// The scroller scene on its own, announced to a headless session, watched
// frame by frame (counted from its start): when the session pressed Esc,
// when the band was first complete, and which rows of the band's right-hand
// column, where each new column of the message comes in, had ink.
class WatchedScroller : public pc::MachineObserver {
  public:
    explicit WatchedScroller(const host::Options& options) : session_(options) {}

    // Runs the scene on a cleared screen; the Esc that the session hands out
    // ends it.
    void run() {
        pc::SetVideoMode(pc::GraphicsMode);
        LoadSongB();
        SetupInstruments();
        LoadProgram();
        session_.attach(machine_, frontEnd_);
        machine_.setObserver(this);
        session_.onMarker(machine_, "scroller");
        start_ = machine_.frame();
        ScrollerScene();
        machine_.setObserver(nullptr);
    }
    void onRetrace(pc::Machine& machine, int64_t frame) override {
        bool waiting = machine.keyboard().available();
        session_.onRetrace(machine, frame);
        int64_t at = frame - start_;
        if (!esc && !waiting && machine.keyboard().available()) esc = at;
        if (!complete && BandComplete()) complete = at;
        if (complete) rightInk.push_back(RightColumnInk());
    }
    void onMarker(pc::Machine&, std::string_view) override {}

    std::optional<int64_t> esc;
    std::optional<int64_t> complete; // the wipe-in has reached every column
    std::vector<uint32_t> rightInk;  // from that frame on, a bit per row

  private:
    static uint8_t Band(int x, int y) { return Screen[(BandTop + y) * ScreenWidth + x]; }
    // The cleared screen's 0 is gone once the wipe-in has drawn all of it.
    static bool BandComplete() {
        for (int y = 0; y < BandRows; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                if (Band(x, y) == 0) return false;
        return true;
    }
    // Ink is what is not a stripe (entries 6 to 15).
    static uint32_t RightColumnInk() {
        uint32_t ink = 0;
        for (int y = 0; y < BandRows; ++y) {
            uint8_t v = Band(ScreenWidth - 1, y);
            if (v < 6 || v > 15) ink |= 1u << y;
        }
        return ink;
    }

    pc::Machine machine_;
    host::Session session_;
    NoFrontEnd frontEnd_;
    int64_t start_ = 0;
};

// The shortest period with which the columns coming in repeat, checked over
// at least `overlap` columns; 0 when there is none.
size_t Period(const std::vector<uint32_t>& columns, size_t overlap) {
    for (size_t p = 1; p + overlap <= columns.size(); ++p)
        if (std::equal(columns.begin() + p, columns.end(), columns.begin())) return p;
    return 0;
}

TEST(HeadlessKeys, EscComesOnTheFrameTheLastColumnOfTheMessageLeavesTheBand) {
    host::Options options;
    options.headless = true;
    WatchedScroller scroller(options);
    scroller.run();
    ASSERT_TRUE(scroller.complete && scroller.esc);
    // The message's first column comes in on the frame the band is complete;
    // it comes in again one message later, and reaches the left edge 319
    // frames after that, when the message's last column has just left.
    size_t message = Period(scroller.rightInk, 300);
    ASSERT_GT(message, 225u * 6) << "no whole message came in before Esc";
    EXPECT_EQ(*scroller.esc, *scroller.complete + int64_t(message) + ScreenWidth - 1);
    EXPECT_EQ(*scroller.esc, ScrollerMessageFrames());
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
