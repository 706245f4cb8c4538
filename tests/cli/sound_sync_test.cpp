// Sound and picture in step in an exported video: the first note of song A
// is heard in the file where the VGM's key-on and the frame log put it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "run_program.h"
#include "sound_files.h"

namespace {

const std::string Program = FROSTNIGHT_BINARY_DIR "/host/frostnight";
constexpr double FrameSeconds = double(pc::FramePeriod) / double(pc::TimeUnitsPerSecond);
constexpr int VgmRate = 44100, SoundRate = 48000;
// Esc a moment into every scene that takes it: a show of 48 seconds.
const std::string Keys = "esc@snowfall+1s,esc@logo-rise+0.5s,esc@moonrise+0.5s,esc@sleigh+0.5s,"
                         "esc@scroller+1s,esc@sprite-bounce+1s,esc@checker-balls+1s,"
                         "esc@equalizer+1s,esc@credits+1s";
// A sample this loud is a note, not the silence around it.
constexpr int Audible = 100;

class SoundSync : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/frostnight-sync-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the show headless, every scene cut short, with a VGM, a frame log
    // and the video; returns the video's sound.
    std::vector<int16_t> exportRun(const std::string& video) {
        run_program::Outcome run = run_program::Run(
            {Program, "--headless", "--seed", "1", "--keys", Keys, "--vgm", dir_ + "/show.vgm",
             "--frame-log", dir_ + "/frames.log", "--video", dir_ + "/" + video},
            "3\n");
        EXPECT_EQ(run.status, 0) << run.messages;
        run_program::Outcome decode =
            run_program::Run({"ffmpeg", "-v", "error", "-i", dir_ + "/" + video, "-map", "0:a",
                              "-f", "s16le", "-ac", "1", "-y", dir_ + "/sound.raw"});
        EXPECT_EQ(decode.status, 0) << decode.messages;
        std::vector<uint8_t> bytes = sound_files::ReadBytes(dir_ + "/sound.raw");
        std::vector<int16_t> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(sound_files::U16(bytes, i * 2));
        return samples;
    }

    // Virtual seconds of the first key-on of a note (a write of B0h-B8h with
    // bit 5 and an F-number other than 0: a rest keys on at F-number 0,
    // which is silent).
    double firstKeyOn() {
        sound_files::Vgm vgm = sound_files::ReadVgm(dir_ + "/show.vgm");
        uint8_t low[9] = {};
        for (const sound_files::VgmWrite& write : vgm.writes) {
            if (write.reg >= 0xA0 && write.reg <= 0xA8) low[write.reg - 0xA0] = write.value;
            bool key = write.reg >= 0xB0 && write.reg <= 0xB8 && (write.value & 0x20);
            if (key && (low[write.reg - 0xB0] != 0 || (write.value & 3) != 0))
                return double(write.sample) / VgmRate;
        }
        ADD_FAILURE() << "no key-on in the VGM";
        return 0;
    }

    // The frame during which virtual time t falls, by the frame log.
    int64_t frameAt(double t) {
        std::ifstream log(dir_ + "/frames.log");
        std::string line;
        int64_t found = 0;
        while (std::getline(log, line)) {
            std::istringstream fields(line);
            int64_t frame = 0, micros = 0;
            fields >> frame >> micros;
            if (double(micros) / 1e6 <= t) found = frame;
        }
        return found;
    }

    std::string dir_;
};

TEST_F(SoundSync, FirstNoteIsHeardWhereTheVgmAndTheFrameLogPutIt) {
    for (const std::string video : {"show.mkv", "show.mp4"}) {
        SCOPED_TRACE(video);
        std::vector<int16_t> sound = exportRun(video);
        double keyOn = firstKeyOn();
        size_t first = 0;
        while (first < sound.size() && std::abs(sound[first]) < Audible) ++first;
        ASSERT_LT(first, sound.size()) << "the video is silent";
        // The video starts with frame 1, one frame period into the run.
        double heard = double(first) / SoundRate;
        EXPECT_NEAR(heard, keyOn - FrameSeconds, 0.010);
        // The frame the note is heard in is the frame the log puts it in.
        int64_t frame = frameAt(keyOn);
        ASSERT_GT(frame, 0);
        EXPECT_NEAR(heard, double(frame - 1) * FrameSeconds, FrameSeconds + 0.010);
    }
}

} // namespace
