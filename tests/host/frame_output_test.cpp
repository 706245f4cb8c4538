#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/frame_log.h"
#include "host/options.h"
#include "host/png_frames.h"
#include "indexed_png.h"
#include "vga/video.h"

TEST(FrameSelection, NumbersRangesAndAll) {
    host::FrameSelection some("3,10-12");
    for (int64_t f : {3, 10, 11, 12}) EXPECT_TRUE(some.contains(f)) << f;
    for (int64_t f : {1, 2, 4, 9, 13}) EXPECT_FALSE(some.contains(f)) << f;
    EXPECT_TRUE(host::FrameSelection("all").contains(123456));
    for (const char* bad : {"", "0", "a", "3,", "5-2", "1-", "-4"})
        EXPECT_THROW(host::FrameSelection{bad}, host::Error) << bad;
}

TEST(FramePng, ModeThirteenIsTheScreenBytesWithTheDacPalette) {
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    for (int i = 0; i < 64000; ++i) Screen[i] = uint8_t(i * 7);
    SetColor(7, 63, 1, 32);
    std::string path =
        (std::filesystem::temp_directory_path() / "frostnight-frame-test.png").string();
    host::WriteFramePng(path, machine, 1);
    art::IndexedImage image = art::ReadIndexedPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), Screen));
    EXPECT_EQ(image.palette[7], (art::Rgb6{63, 1, 32}));
}

// A run's frames through the writer: each chosen frame's file holds its
// own picture; a frame equal to the one before shares its file (linked or
// copied), replacing what an earlier run left under that name without
// changing that run's other names of the file; frames not chosen get no
// file.
TEST(PngFrameWriter, WritesEachChosenFrameAndEqualFramesOnce) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("frostnight-png-writer-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::ofstream(host::FramePngPath(dir.string(), 3)) << "left by an earlier run";
    // An earlier run's frames 1 and 9, one file linked under both names.
    std::ofstream(host::FramePngPath(dir.string(), 1)) << "linked by an earlier run";
    std::filesystem::create_hard_link(host::FramePngPath(dir.string(), 1),
                                      host::FramePngPath(dir.string(), 9));
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    // Frame by frame: the byte that fills the screen, and colour 7's red.
    struct Step {
        uint8_t fill, red;
    };
    const Step steps[] = {{1, 10}, {1, 10}, {1, 10}, {2, 10}, {2, 20}, {2, 20}, {3, 30}};
    {
        host::PngFrameWriter writer(dir.string(), host::FrameSelection("1-6"));
        for (size_t i = 0; i < std::size(steps); ++i) {
            std::fill(Screen, Screen + 64000, steps[i].fill);
            Screen[63999] = 9;
            SetColor(7, steps[i].red, 0, 0);
            writer.add(machine, int64_t(i + 1));
        }
        writer.finish();
    }
    auto inode = [&](int64_t frame) {
        struct stat info {};
        stat(host::FramePngPath(dir.string(), frame).c_str(), &info);
        return info.st_ino;
    };
    for (int64_t frame = 1; frame <= 6; ++frame) {
        art::IndexedImage image = art::ReadIndexedPng(host::FramePngPath(dir.string(), frame));
        const Step& step = steps[frame - 1];
        EXPECT_EQ(image.palette[7], (art::Rgb6{step.red, 0, 0})) << frame;
        EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), step.fill), 63999) << frame;
        EXPECT_EQ(image.pixels.back(), 9) << frame;
    }
    EXPECT_EQ(inode(2), inode(1));
    EXPECT_EQ(inode(3), inode(1)) << "the earlier run's file stayed";
    EXPECT_NE(inode(4), inode(3));
    EXPECT_NE(inode(5), inode(4)) << "the palette differs";
    EXPECT_EQ(inode(6), inode(5));
    EXPECT_FALSE(std::filesystem::exists(host::FramePngPath(dir.string(), 7)));
    std::ifstream unchosen(host::FramePngPath(dir.string(), 9));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(unchosen), {}), "linked by an earlier run")
        << "writing frame 1 changed frame 9, an earlier run's other name of its file";
    std::filesystem::remove_all(dir);
}

// The picture compared where it lies says what a picture taken afresh
// says: equal while nothing it shows has changed.
TEST(FramePng, APictureComparedInPlaceIsEqualExactlyWhenTakenAfreshItIs) {
    struct Step {
        const char* change;
        void (*apply)();
    };
    const Step steps[] = {
        {"nothing", [] {}},
        {"the first pixel", [] { Screen[0] ^= 1; }},
        {"the last pixel", [] { Screen[63999] ^= 0x80; }},
        {"one colour", [] { SetColor(255, 1, 2, 3); }},
        {"a colour set as it was", [] { SetColor(255, 1, 2, 3); }},
        {"to text", [] { pc::SetVideoMode(0x03); }},
        {"the text screen", [] { pc::ConsoleWriteLine("x"); }},
        {"back to mode 13h", [] { pc::SetVideoMode(0x13); }},
    };
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    host::FramePicture before;
    host::TakeFramePicture(machine, 1, before);
    for (const Step& step : steps) {
        step.apply();
        host::FramePicture now;
        host::TakeFramePicture(machine, 1, now);
        EXPECT_EQ(host::ShowsPicture(machine, 1, before), now == before) << step.change;
        EXPECT_TRUE(host::ShowsPicture(machine, 1, now)) << step.change;
        // The buffers of the picture before hold this one.
        host::TakeFramePicture(machine, 1, before);
        EXPECT_TRUE(before == now) << step.change;
    }
}

// A folder that cannot be written: the run learns it with the system's
// reason, no later than at the end.
TEST(PngFrameWriter, ReportsAFrameThatCannotBeWritten) {
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    host::PngFrameWriter writer("/nonexistent-frostnight-folder", host::FrameSelection("all"));
    try {
        for (int64_t frame = 1; frame <= 50; ++frame) {
            Screen[0] = uint8_t(frame);
            writer.add(machine, frame);
        }
        writer.finish();
        ADD_FAILURE() << "no failure reported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos)
            << e.what();
    }
}

// The run hears of a thread's failure at its next frames, not only when a
// new picture is queued: here the first picture fails and the second stays
// on the screen, as a still scene's does.
TEST(PngFrameWriter, ReportsAFailureWhileThePictureStaysTheSame) {
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    host::PngFrameWriter writer("/nonexistent-frostnight-folder", host::FrameSelection("all"));
    Screen[0] = 1;
    writer.add(machine, 1);
    Screen[0] = 2;
    writer.add(machine, 2);
    bool reported = false;
    for (int64_t frame = 3; frame < 10000 && !reported; ++frame) {
        try {
            writer.add(machine, frame);
        } catch (const host::Error& e) {
            reported = true;
            EXPECT_NE(std::string(e.what()).find("frame-000001.png"), std::string::npos)
                << e.what();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(reported) << "frames 3 to 9999 went on without the failure";
}

TEST(FrameLog, LinesNameModeSceneAndChecksums) {
    pc::Machine machine;
    host::FrameLogLines lines;
    std::string text = lines.line(machine, 1, "");
    EXPECT_EQ(text.substr(0, 9), "1 0 text ");
    EXPECT_EQ(text.substr(text.size() - 3), " 79") << text;
    pc::SetVideoMode(0x13);
    std::string before = lines.line(machine, 2, "snowfall");
    Screen[63999] = 1;
    std::string after = lines.line(machine, 2, "snowfall");
    EXPECT_NE(before, after);
    EXPECT_NE(before.find(" 13h snowfall "), std::string::npos) << before;
}

// Frame after frame, each line equals the one summed afresh: checksums kept
// from the frame before stay only while nothing they sum has changed.
TEST(FrameLog, ChecksumsKeptFromTheFrameBeforeAreThoseOfTheFrame) {
    struct Step {
        const char* change;
        void (*apply)();
    };
    const Step steps[] = {
        {"nothing", [] {}},
        {"the first pixel", [] { Screen[0] ^= 1; }},
        {"nothing again", [] {}},
        {"the last pixel", [] { Screen[63999] ^= 0x80; }},
        {"one colour", [] { SetColor(200, 1, 2, 3); }},
        {"a pixel and a colour", [] { Screen[32000] ^= 4, SetColor(3, 9, 9, 9); }},
        {"to text and back", [] { pc::SetVideoMode(0x03), pc::SetVideoMode(0x13); }},
        {"a pixel written back as it was", [] { Screen[5] ^= 1, Screen[5] ^= 1; }},
    };
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    host::FrameLogLines kept;
    for (int64_t frame = 1; const Step& step : steps) {
        step.apply();
        std::string line = kept.line(machine, frame, "scene");
        EXPECT_EQ(line, host::FrameLogLines().line(machine, frame, "scene")) << step.change;
        if (pc::Machine::Current().vga().graphics()) {
            std::string again = kept.line(machine, frame, "scene");
            EXPECT_EQ(again, line) << "unchanged after " << step.change;
        }
        ++frame;
    }
}

// With a scale each chosen frame gets its enlarged copy beside it, equal
// frames one copy under both names; a killed run's temporary copy is
// removed, while a temporary file of something else is not.
TEST(PngFrameWriter, WritesEnlargedCopiesAndClearsTheirStaleTemporaries) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("frostnight-png-copies-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::string stale = ".frame-000002-640x480.png.frostnight-999999999-new";
    const std::string other = ".notes.txt.frostnight-999999999-new";
    std::ofstream(dir / stale) << "left by a killed run";
    std::ofstream(dir / other) << "not a frame";
    pc::Machine machine;
    pc::SetVideoMode(0x13);
    {
        host::PngFrameWriter writer(dir.string(), host::FrameSelection("1-3"), 2);
        const uint8_t fills[] = {1, 1, 2};
        for (int64_t frame = 1; frame <= 3; ++frame) {
            std::fill(Screen, Screen + 64000, fills[frame - 1]);
            writer.add(machine, frame);
        }
        writer.finish();
    }
    auto copy = [&](int64_t frame) {
        return host::ScaledPngPath(host::FramePngPath(dir.string(), frame), 2);
    };
    // The PNG's width and height, from its header.
    auto size = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        unsigned char header[24] = {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        auto big = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        return std::pair{big(16), big(20)};
    };
    auto inode = [](const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_ino;
    };
    for (int64_t frame = 1; frame <= 3; ++frame)
        EXPECT_EQ(size(copy(frame)), (std::pair{640, 480})) << frame;
    EXPECT_EQ(inode(copy(2)), inode(copy(1)));
    EXPECT_NE(inode(copy(3)), inode(copy(2)));
    EXPECT_FALSE(std::filesystem::exists(dir / stale));
    EXPECT_TRUE(std::filesystem::exists(dir / other));
    std::filesystem::remove_all(dir);
}
