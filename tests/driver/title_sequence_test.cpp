// The driver's title sequence: the pictures it puts up and the sky work
// around the logo scene, and the order and distances of the scene markers
// in a run of the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "assets.h"
#include "indexed_png.h"
#include "title_run.h"

using namespace title_testing;

namespace {

constexpr int W = 320;

art::IndexedImage TitleArt(const std::string& name) {
    return art::ReadIndexedPng(std::string(FROSTNIGHT_SOURCE_DIR) + "/assets/title/" + name);
}

std::array<uint8_t, 768> DacOf(const art::Palette& palette) {
    std::array<uint8_t, 768> dac{};
    for (size_t i = 0; i < 256; ++i) {
        dac[3 * i] = palette[i].r, dac[3 * i + 1] = palette[i].g, dac[3 * i + 2] = palette[i].b;
    }
    return dac;
}

bool StarOrSky(uint8_t v) {
    return v >= 79 && v <= 95;
}

// The palette that the nightfall leaves: the landscape entries at a
// quarter, the sky black, the rest as by day; the star entries black too
// once the driver has put up the night picture.
std::array<uint8_t, 768> NightfallEnd(const art::Palette& day, bool starsBlack) {
    std::array<uint8_t, 768> dac = DacOf(day);
    for (int e = 0; e < 256; ++e) {
        bool landscape = (e >= 16 && e <= 47) || (e >= 64 && e <= 71) || e >= 157;
        bool black = (e >= 128 && e <= 156) || (starsBlack && e >= 80 && e <= 95);
        for (size_t k = size_t(3 * e); k < size_t(3 * e + 3); ++k)
            dac[k] = black ? 0 : landscape ? dac[k] / 4 : dac[k];
    }
    return dac;
}

class TitleSequence : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        day = TitleArt("day.png");
        night = TitleArt("night.png");
        plain = RunTitleSequence(3);
        escaped = RunTitleSequence(3, [](pc::Machine& machine, std::string_view name) {
            if (name == "logo-rise") machine.keyboard().push(EscKey);
        });
        // Between the logo and the moon only the star colours may change.
        std::string scene;
        std::array<uint8_t, 768> first{};
        RunTitleSequence(
            3,
            [&](pc::Machine& m, std::string_view name) {
                scene = std::string(name);
                if (scene == "logo-rise") first = m.vga().dac();
            },
            [&](pc::Machine& m, int64_t) {
                if (scene != "logo-rise") return;
                for (size_t k = 0; k < 768; ++k)
                    if ((k < 3 * 80 || k >= 3 * 96) && m.vga().dac()[k] != first[k])
                        othersChanged = true;
            });
    }
    static inline art::IndexedImage day, night;
    static inline TitleRun plain, escaped;
    static inline bool othersChanged = false;
};

TEST_F(TitleSequence, TheDayPictureFadesInBeforeTheSnow) {
    const Snapshot& s = plain.at.at("snowfall");
    EXPECT_EQ(s.screen, day.pixels);
    EXPECT_EQ(s.dac, DacOf(day.palette));
    EXPECT_EQ(plain.at.at("nightfall").screen, day.pixels) << "the snow leaves the picture";
}

// Before the logo: the night picture under the nightfall palette with its
// star colours black, rows 0 to 124 kept in ScreenCopy, and the sky cleared
// in the upper 38199 bytes only.
TEST_F(TitleSequence, TheNightSkyIsKeptAndClearedForTheLogo) {
    const Snapshot& s = plain.at.at("logo-rise");
    EXPECT_EQ(std::memcmp(s.work.data(), night.pixels.data(), 40000), 0);
    for (int i = 0; i < 64000; ++i) {
        uint8_t v = night.pixels[size_t(i)];
        uint8_t expected = i <= 38198 && StarOrSky(v) ? 0 : v;
        ASSERT_EQ(s.screen[size_t(i)], expected) << "pixel " << i;
    }
    EXPECT_EQ(s.dac, NightfallEnd(day.palette, true));
}

// After the logo, with or without Esc: the stars are back around the logo
// and entries 80 to 95 have faded up to the night palette; the rest of the
// palette, colour 79 among it, is as the nightfall left it.
TEST_F(TitleSequence, TheRisenLogoIsTheSamePictureWithOrWithoutEscape) {
    const Snapshot& a = plain.at.at("moonrise");
    const Snapshot& b = escaped.at.at("moonrise");
    EXPECT_EQ(a.screen, b.screen);
    EXPECT_EQ(a.dac, b.dac);
    EXPECT_LE(b.frame - escaped.at.at("logo-rise").frame, 1 + 64 + 2)
        << "Esc ends the rise at once";

    for (int i = 0; i < 64000; ++i) {
        int x = i % W, y = i / W;
        uint8_t v = night.pixels[size_t(i)];
        bool clearedSky = v == 0 || (i <= 38198 && StarOrSky(v));
        uint8_t logo = (x >= 22 && x <= 283 && y >= 40 && y <= 108)
                           ? assets::LogoImage[(y - 40) * 262 + (x - 22)]
                           : 0;
        uint8_t expected = clearedSky && logo != 0 ? logo : v;
        ASSERT_EQ(a.screen[size_t(i)], expected) << x << "," << y;
    }
    std::array<uint8_t, 768> expected = NightfallEnd(day.palette, false);
    for (size_t k = 3 * 80; k < 3 * 96; ++k) expected[k] = DacOf(night.palette)[k];
    EXPECT_EQ(a.dac, expected);
    EXPECT_FALSE(othersChanged) << "the fade touched entries outside 80 to 95";
}

// The sky work on a fixture screen that holds every value from 76 to 96
// (and 0) at every place, so each colour meets both ends of the cleared
// bytes (0 to 38198) and of the restored rows (bytes 0 to 39999).
constexpr int LastClearedByte = 38198;
constexpr int RestoredBytes = 40000;

uint8_t FixturePixel(int i) {
    return uint8_t(i % 22 == 21 ? 0 : 76 + i % 22);
}

class SkyWork : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 64000; ++i) Screen[i] = FixturePixel(i);
        std::memset(WorkBuffer, 0xEE, 65536);
    }
    pc::Machine machine;
};

TEST_F(SkyWork, ClearsTheSkyColoursAboveByte38199AndTheLogoKeepsItsPixels) {
    ClearSky();
    for (int i = 0; i < RestoredBytes; ++i)
        ASSERT_EQ(ScreenCopy[i], FixturePixel(i)) << "copy " << i;
    for (int i = RestoredBytes; i < 65536; ++i) ASSERT_EQ(WorkBuffer[i], 0xEE) << "work byte " << i;
    for (int i = 0; i < 64000; ++i) {
        uint8_t v = FixturePixel(i);
        ASSERT_EQ(Screen[i], i <= LastClearedByte && StarOrSky(v) ? 0 : v)
            << "pixel " << i << " of colour " << int(v);
    }
    // The logo scene draws its non-zero pixels over cleared sky only.
    auto logo = [](int i) { return i / W >= 40 && i / W <= 108 && i % W >= 22 && i % W <= 283; };
    for (int i = 0; i < 64000; ++i)
        if (logo(i) && Screen[i] == 0) Screen[i] = 200;
    RestoreSky();
    for (int i = 0; i < 64000; ++i) {
        uint8_t v = FixturePixel(i);
        bool underLogo = logo(i) && (v == 0 || (i <= LastClearedByte && StarOrSky(v)));
        ASSERT_EQ(Screen[i], underLogo ? 200 : v) << "pixel " << i << " of colour " << int(v);
    }
}

TEST_F(SkyWork, RestoresEveryZeroOfRows0To124FromTheCopyAndNothingBelow) {
    ClearSky();
    std::memset(Screen, 0, 64000);
    RestoreSky();
    for (int i = 0; i < 64000; ++i)
        ASSERT_EQ(Screen[i], i < RestoredBytes ? FixturePixel(i) : 0) << "pixel " << i;
}

// The snowfall gets 30 flakes per detail level.
TEST(TitleSequenceRun, SnowfallGetsThirtyFlakesPerDetailLevel) {
    for (uint8_t level : {uint8_t(1), uint8_t(5)}) {
        std::string scene;
        int most = 0;
        std::vector<uint8_t> picture;
        RunTitleSequence(
            level,
            [&](pc::Machine&, std::string_view name) {
                scene = std::string(name);
                if (scene == "snowfall") picture.assign(Screen, Screen + 64000);
            },
            [&](pc::Machine&, int64_t) {
                if (scene != "snowfall") return;
                int flakes = 0;
                for (int i = 0; i < 64000; ++i) flakes += Screen[i] != picture[size_t(i)];
                most = std::max(most, flakes);
            });
        // Flakes may overlap or sway off the top, so not every frame shows
        // them all; some frame shows nearly all of them.
        EXPECT_LE(most, 30 * level) << "level " << int(level);
        EXPECT_GE(most, 30 * level - 3) << "level " << int(level);
    }
}

// The whole program from the prompt: the title markers come in order, and
// between two of them the scenes wait for exactly the retraces they count
// (a retrace wait returns when a read of the status port first sees the
// retrace bit set). The bit lasts longer than a step of song A in the timer
// tick, so a retrace that begins inside the tick is still seen: every frame
// between two markers is a retrace that the scenes waited for.
struct StopAtScroller {};

class MarkerRecorder : public testing_support::Recorder {
  public:
    int64_t waits = 0;
    std::map<std::string, int64_t> waitsAt;
    void onMarker(pc::Machine& machine, std::string_view name) override {
        Recorder::onMarker(machine, name);
        waitsAt[std::string(name)] = waits;
        if (name == "scroller") throw StopAtScroller{};
    }
    void onPort(const pc::PortAccess& a) {
        if (a.write || a.port != 0x3DA) return;
        bool retrace = a.value & 0x08;
        if (retrace && !inRetrace_) ++waits;
        inRetrace_ = retrace;
    }

  private:
    bool inRetrace_ = false;
};

TEST(TitleSequenceRun, MarkersFollowAtTheScenesDistances) {
    pc::Machine machine;
    machine.setRandomSeed(1);
    testing_support::ScriptedLines input({"3"});
    machine.console().setInput(&input);
    MarkerRecorder recorder;
    machine.setObserver(&recorder);
    machine.setPortTrace([&](const pc::PortAccess& a) { recorder.onPort(a); });
    LoadProgram();
    try {
        DemoMain();
    } catch (const StopAtScroller&) {
    } catch (const pc::ProgramEnded&) {
    }
    machine.setObserver(nullptr);
    machine.setPortTrace(nullptr);

    std::vector<std::string> names;
    std::map<std::string, int64_t> at;
    for (const auto& [name, frame] : recorder.markers) {
        names.push_back(name);
        at[name] = frame;
    }
    std::vector<std::string> title(names.begin(),
                                   names.begin() + std::min<size_t>(names.size(), 6));
    ASSERT_EQ(title, (std::vector<std::string>{"snowfall", "nightfall", "logo-rise", "moonrise",
                                               "lettering", "sleigh"}));
    struct Distance {
        const char *from, *to;
        int64_t frames;
    };
    for (Distance d :
         {Distance{"nightfall", "logo-rise", 1024}, Distance{"logo-rise", "moonrise", 116 + 64},
          Distance{"moonrise", "lettering", 266}, Distance{"lettering", "sleigh", 9}}) {
        int64_t waited = recorder.waitsAt[d.to] - recorder.waitsAt[d.from];
        int64_t frames = at[d.to] - at[d.from];
        SCOPED_TRACE(testing::Message() << d.from << " to " << d.to << ": " << frames << " frames, "
                                        << waited << " waited");
        EXPECT_EQ(waited, d.frames);
        EXPECT_EQ(frames, waited);
    }
}

} // namespace
