// A show run with nobody watching ends by itself: it presses Esc in the
// scroller on the frame the last column of the message leaves the band,
// as watched on the scene itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "host/show_run.h"
#include "music/music.h"
#include "pc/machine.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace {

host::ShowSettings Keys(bool unattended, std::string script = "") {
    host::ShowSettings settings;
    settings.keys = std::move(script);
    settings.unattended = unattended;
    return settings;
}

// The frames from the scroller's marker to the first Esc the show run
// hands out, or nothing within `limit` frames.
std::optional<int64_t> EscAfterScroller(const host::ShowSettings& settings, int64_t limit) {
    host::ShowRun show(settings);
    show.onMarker(show.machine(), "scroller");
    for (int64_t frame = 1; frame <= limit; ++frame) {
        show.onRetrace(show.machine(), frame);
        if (show.machine().keyboard().available()) return frame;
    }
    return std::nullopt;
}

constexpr int BandTop = 155, BandRows = 18;

// The scroller scene on its own, announced to an unattended show run,
// watched frame by frame (counted from its start): when the run pressed Esc,
// when the band was first complete, and which rows of the band's right-hand
// column, where each new column of the message comes in, had ink.
class WatchedScroller : public pc::MachineObserver {
  public:
    explicit WatchedScroller(const host::ShowSettings& settings) : show_(settings) {}

    // Runs the scene on a cleared screen; the Esc that the show run hands
    // out ends it.
    void run() {
        pc::Machine& machine = show_.machine();
        pc::SetVideoMode(pc::GraphicsMode);
        LoadSongB();
        SetupInstruments();
        LoadProgram();
        machine.setObserver(this);
        show_.onMarker(machine, "scroller");
        start_ = machine.frame();
        ScrollerScene();
        machine.setObserver(nullptr);
    }
    void onRetrace(pc::Machine& machine, int64_t frame) override {
        bool waiting = machine.keyboard().available();
        show_.onRetrace(machine, frame);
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

    host::ShowRun show_;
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
    WatchedScroller scroller(Keys(true));
    scroller.run();
    ASSERT_TRUE(scroller.complete && scroller.esc);
    // The message's first column comes in on the frame the band is complete;
    // it comes in again one message later, and reaches the left edge 319
    // frames after that, when the message's last column has just left.
    size_t message = Period(scroller.rightInk, 300);
    ASSERT_GT(message, 225u * 6) << "no whole message came in before Esc";
    EXPECT_EQ(*scroller.esc, *scroller.complete + int64_t(message) + ScreenWidth - 1);
    EXPECT_EQ(*scroller.esc, ScrollerMessageFrames(assets::ScrollText));
}

TEST(HeadlessKeys, AKeyScriptOrTheWindowPressNothingByThemselves) {
    host::ShowRun show(Keys(true, "x@scroller+5f"));
    pc::Machine& machine = show.machine();
    show.onMarker(machine, "scroller");
    int escapes = 0;
    for (int64_t frame = 1; frame <= 10000; ++frame) {
        show.onRetrace(machine, frame);
        while (machine.keyboard().available()) escapes += machine.keyboard().read() == 27;
    }
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(EscAfterScroller(Keys(false), 10000), std::nullopt); // the window's
    EXPECT_EQ(EscAfterScroller(Keys(true), 100000), ScrollerMessageFrames(assets::ScrollText));
}

// The BIOS buffer holds 15 keys; scripted keys that find it full wait for
// the frames after, in their order, behind none of the keys due later.
TEST(HeadlessKeys, KeysThatFindTheBufferFullWaitForTheFramesAfter) {
    const std::string letters = "abcdefghijklmnopqrst";
    auto script = [&](size_t count, const std::string& after) {
        std::string keys;
        for (size_t i = 0; i < count; ++i) keys += std::string(1, letters[i]) + "@5,";
        return keys + after;
    };
    struct Case {
        std::string keys;
        int readsPerFrame; // from frame 5 on
        std::string expected;
    } cases[] = {
        {script(15, "esc@5"), 1, letters.substr(0, 15) + "\x1B"},
        {script(15, "esc@5,z@6"), 1, letters.substr(0, 15) + "\x1Bz"},
        {script(20, "esc@7"), 15, letters + "\x1B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        host::ShowRun show(Keys(false, c.keys));
        pc::Machine& machine = show.machine();
        std::string read;
        for (int64_t frame = 1; frame <= 40; ++frame) {
            show.onRetrace(machine, frame);
            for (int i = 0; frame >= 5 && i < c.readsPerFrame && machine.keyboard().available();
                 ++i)
                read += char(machine.keyboard().read());
        }
        EXPECT_EQ(read, c.expected);
    }
}

} // namespace
