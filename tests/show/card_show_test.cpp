// The whole show as a card (detail level 3, seed 1, the keys of a headless
// run): the scroller runs with the greeting for as long as it takes to
// scroll past once, the card's credits page shows the names as the font
// draws them, and the rest of the show is as without a card, up to what
// follows song A on the timer tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets.h"
#include "driver/scene_list.h"
#include "host/card.h"
#include "host/png_frames.h"
#include "host/show_run.h"
#include "indexed_png.h"
#include "scenes/scenes.h"

namespace {

struct LogLine {
    std::string number, time, mode, scene, picture, palette;
};

LogLine Split(const std::string& line) {
    std::istringstream in(line);
    LogLine l;
    in >> l.number >> l.time >> l.mode >> l.scene >> l.picture >> l.palette;
    return l;
}

// The CRC-32 of an all-black palette: whatever the screen holds, nothing
// shows.
constexpr const char* BlackPalette = "f5a0f415";

// What a typical run with a card shows: its frame log by scene, the message
// the scroller found, and the card's credits page at full glow as a PNG.
class CardRun : public host::ShowWatcher {
  public:
    explicit CardRun(const host::Card& card, std::string png = "") : png_(std::move(png)) {
        host::ShowSettings settings;
        settings.seed = 1;
        settings.answer = 3;
        settings.unattended = true;
        settings.card = card;
        host::ShowRun show(settings);
        show.watch(this);
        exitCode = show.run();
    }

    void onFrame(host::ShowRun& show, int64_t frame) override {
        LogLine line = Split(show.frameLogLine());
        lines.push_back(show.frameLogLine());
        scenes[line.scene].push_back(line);
        if (line.scene == "scroller" && message.empty())
            message.assign(ScrollText + 1, ScrollText + 1 + ScrollText[0]);
        if (line.scene != "credits") return;
        // The pages glow up one after the other; the card's is the 24th.
        if (GlowLevel == 62 && lastGlow_ != 62 && ++peaks_ == host::CardCreditsPage + 1 &&
            !png_.empty())
            host::WriteFramePng(png_, show.machine(), frame);
        lastGlow_ = GlowLevel;
    }

    int exitCode = -1;
    std::vector<std::string> lines;
    std::map<std::string, std::vector<LogLine>> scenes;
    std::string message;

  private:
    std::string png_;
    int peaks_ = 0;
    int16_t lastGlow_ = 0;
};

// The screen offsets that three centred lines of the credits' font cover,
// drawn from the font's cells and widths.
std::vector<bool> FontMask(const std::vector<std::string>& lines) {
    const uint8_t* font = assets::CreditsData;
    const uint8_t* widths = font + assets::CreditsWidthsOffset;
    auto glyphOf = [](char c) {
        for (int g = 0; g < CreditsGlyphCount; ++g)
            if (CreditsAlphabet[g] == uint8_t(c)) return g;
        ADD_FAILURE() << "no glyph for " << c;
        return 0;
    };
    std::vector<bool> mask(64000, false);
    for (size_t l = 0; l < lines.size(); ++l) {
        int width = 0;
        for (char c : lines[l]) width += c == ' ' ? 15 : widths[glyphOf(c)] + 1;
        int x = 160 - width / 2;
        for (char c : lines[l]) {
            if (c == ' ') {
                x += 15;
                continue;
            }
            int g = glyphOf(c);
            const uint8_t* cell = font + assets::CreditsGlyphsOffset + g * 300;
            for (int r = 0; r < 20; ++r)
                for (int col = 0; col < widths[g]; ++col)
                    if (cell[r * 15 + col])
                        mask[size_t((67 + 22 * int(l) + r) * 320 + x + col)] = true;
            x += widths[g] + 1;
        }
    }
    return mask;
}

int ScrollerFrames(const host::Card& card) {
    return ScrollerMessageFrames(host::CardScrollText(card).data());
}

TEST(CardShow, ChangesTheScrollerAndTheCreditsPageOnly) {
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("frostnight-card-" + std::to_string(getpid()));
    host::Card card;
    card.greeting = "Merry Christmas, Anna!";
    card.to = "Anna";
    card.from = "Bert";
    CardRun delivered(host::Card{}), ours(card, png.string());
    ASSERT_EQ(delivered.exitCode, 0);
    ASSERT_EQ(ours.exitCode, 0);

    // Up to the scroller the two runs are the same, frame by frame and
    // microsecond by microsecond.
    size_t before = 0;
    while (before < delivered.lines.size() && Split(delivered.lines[before]).scene != "scroller")
        ++before;
    ASSERT_GT(before, 4000u);
    EXPECT_TRUE(std::equal(delivered.lines.begin(), delivered.lines.begin() + long(before),
                           ours.lines.begin()));

    // The scroller found the greeting and ran as long as it takes to pass
    // once (to the frame the scene can end on, up to three frames on).
    EXPECT_EQ(ours.message, "MERRY CHRISTMAS, ANNA! ");
    int shorter = ScrollerFrames(host::Card{}) - ScrollerFrames(card);
    int fewer = int(delivered.scenes["scroller"].size() - ours.scenes["scroller"].size());
    EXPECT_GT(shorter, 3000);
    EXPECT_NEAR(fewer, shorter, 3);

    // The scenes after it show the same pictures: where the palette is
    // black the screen may hold another scroller band behind it. Those that
    // follow song A on the timer tick (the equalizer's bars, the credits'
    // end) meet its ticks at other points of their frames, since the
    // scroller's length moved the frames against the ticks.
    for (const char* scene : {"sprite-bounce", "checker-balls"}) {
        const std::vector<LogLine>& a = delivered.scenes[scene];
        const std::vector<LogLine>& b = ours.scenes[scene];
        ASSERT_EQ(a.size(), b.size()) << scene;
        int hidden = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            bool black = a[i].palette == BlackPalette && b[i].palette == BlackPalette;
            hidden += black && a[i].picture != b[i].picture;
            EXPECT_TRUE(a[i].palette == b[i].palette && (black || a[i].picture == b[i].picture))
                << scene << " frame " << i;
        }
        EXPECT_LE(hidden, 101) << scene; // the sprite scene's first frames, as song A fades in
    }
    // The text screen at the end unfolds as it does without a card.
    auto textTail = [](const CardRun& run) {
        std::vector<std::string> tail;
        for (const LogLine& l : run.scenes.at("credits"))
            if (l.mode == "text") tail.push_back(l.picture + " " + l.palette);
        return tail;
    };
    EXPECT_EQ(textTail(ours), textTail(delivered));
    EXPECT_GT(textTail(ours).size(), 15u);

    // The card's page at full glow: its ink is exactly the names drawn
    // with the font, in the glow's red.
    ASSERT_TRUE(std::filesystem::exists(png));
    art::IndexedImage page = art::ReadIndexedPng(png.string());
    std::filesystem::remove(png);
    ASSERT_EQ(page.width, 320);
    ASSERT_EQ(page.height, 200);
    std::vector<bool> ink(64000);
    for (size_t i = 0; i < ink.size(); ++i) ink[i] = page.pixels[i] >= 128;
    EXPECT_EQ(ink, FontMask({"FOR", "ANNA", "FROM BERT"}));
    EXPECT_GT(page.palette[128].r, page.palette[0].r + 40);
}

TEST(CardShow, TheLongestGreetingScrollsPastOnce) {
    host::Card card;
    card.greeting = std::string(255, 'X');
    card.greeting->replace(100, 1, "\u00d6");
    CardRun ours(card);
    ASSERT_EQ(ours.exitCode, 0);
    EXPECT_EQ(ours.message, std::string(100, 'X') + "\x99" + std::string(154, 'X'));
    // Without a card the scroller's frames are those of the typical run.
    const int64_t typical = SceneList[int(ShowScene::SpriteBounce)].typicalFirstFrame -
                            SceneList[int(ShowScene::Scroller)].typicalFirstFrame;
    int longer = ScrollerFrames(card) - ScrollerFrames(host::Card{});
    EXPECT_GT(longer, 500);
    EXPECT_NEAR(int64_t(ours.scenes["scroller"].size()) - typical, longer, 3);
}

} // namespace
