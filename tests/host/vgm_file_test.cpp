// The VGM file: its header and GD3 tag, every register write as a 5Ah
// command at the 44100 Hz sample where it happens, no drift, and a clear
// failure where the header's 32-bit counts end.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/headless.h"
#include "host/session.h"
#include "host/vgm_file.h"
#include "sound_files.h"

namespace {

using sound_files::ReadVgm;
using sound_files::U32;
using sound_files::Vgm;
using sound_files::VgmWrite;

class VgmFileTest : public ::testing::Test {
  protected:
    // Per case: CTest runs the cases side by side.
    std::string path = ::testing::TempDir() + "/vgm_file_test_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".vgm";
    void TearDown() override { std::remove(path.c_str()); }

    // Writes (time, reg, value) triples and ends at `end`; returns the file.
    Vgm Write(const std::vector<std::tuple<pc::Time, uint8_t, uint8_t>>& writes, pc::Time end) {
        host::VgmFile file(path);
        for (auto [time, reg, value] : writes) file.write(time, reg, value);
        file.commit(end);
        return ReadVgm(path);
    }
};

constexpr int64_t Rate = host::VgmFile::SampleRate;

// A time inside sample n, a little after it begins.
pc::Time InSample(int64_t n) {
    return pc::TimeOfCycle(n, Rate) + pc::IoCycle;
}

TEST_F(VgmFileTest, HeaderFieldsAndTagDescribeTheFile) {
    pc::Time end = pc::TimeUnitsPerSecond * 3;
    Vgm vgm = Write({{InSample(10), 0x20, 0x01}, {InSample(5000), 0xB0, 0x32}}, end);
    const auto& b = vgm.bytes;
    ASSERT_GE(b.size(), 0x80u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "Vgm ");
    EXPECT_EQ(U32(b, 0x04), b.size() - 4);
    EXPECT_GE(U32(b, 0x08), 0x151u);
    EXPECT_EQ(U32(b, 0x50), 3579545u);
    EXPECT_EQ(0x34 + U32(b, 0x34), 0x80u) << "the data follows the 1.51 header";
    for (size_t clock : {0x0C, 0x10, 0x2C, 0x30, 0x54, 0x58, 0x5C})
        EXPECT_EQ(U32(b, clock), 0u) << "no other chip, at " << clock;
    EXPECT_EQ(U32(b, 0x1C), 0u) << "no loop";
    EXPECT_TRUE(vgm.ended);
    EXPECT_EQ(0x14 + U32(b, 0x14), vgm.endOfData) << "the GD3 tag follows the data";
    EXPECT_EQ(U32(b, 0x18), uint32_t(pc::CyclesAt(end, Rate)));
    EXPECT_EQ(vgm.waited, pc::CyclesAt(end, Rate));
    size_t tag = vgm.endOfData;
    EXPECT_EQ(U32(b, tag + 4), 0x100u);
    EXPECT_EQ(tag + 12 + U32(b, tag + 8), b.size());
    ASSERT_EQ(vgm.gd3.size(), 11u);
    EXPECT_EQ(vgm.gd3[0], sound_files::Utf16(host::VgmFile::TrackName));
    EXPECT_NE(vgm.gd3[0].find(u"Song A"), std::u16string::npos);
    EXPECT_NE(vgm.gd3[0].find(u"Song B"), std::u16string::npos);
    EXPECT_EQ(vgm.gd3[2], u"Frostnight");
}

// Gaps between writes of every size the wait commands distinguish: none,
// the short waits 1 to 16, the two frame waits, the 16-bit wait and longer
// gaps that need more than one wait.
TEST_F(VgmFileTest, EveryWriteIsACommandAtItsOwnSample) {
    std::vector<int64_t> gaps = {0,   1,   2,   15,   16,    17,    734,
                                 735, 736, 882, 1000, 65535, 65536, 200001};
    std::vector<std::tuple<pc::Time, uint8_t, uint8_t>> writes;
    std::vector<VgmWrite> expected;
    int64_t sample = 3;
    for (size_t i = 0; i < gaps.size(); ++i) {
        sample += gaps[i];
        uint8_t reg = uint8_t(0xA0 + i), value = uint8_t(17 * i);
        writes.emplace_back(InSample(sample), reg, value);
        expected.push_back({sample, reg, value});
    }
    pc::Time end = InSample(sample + 5);
    Vgm vgm = Write(writes, end);
    EXPECT_EQ(vgm.writes, expected);
    EXPECT_EQ(vgm.waited, sample + 5);
}

TEST_F(VgmFileTest, TenVirtualMinutesOfTicksKeepEveryWriteOnItsSample) {
    std::vector<std::tuple<pc::Time, uint8_t, uint8_t>> writes;
    std::vector<VgmWrite> expected;
    pc::Time end = 600 * pc::TimeUnitsPerSecond;
    for (pc::Time t = pc::TickPeriod; t < end; t += pc::TickPeriod) {
        // A step's writes come a few bus cycles after its tick.
        for (int k = 0; k < 3; ++k) {
            pc::Time time = t + (1 + 43 * k) * pc::IoCycle;
            writes.emplace_back(time, uint8_t(0xA0 + k), uint8_t(t / pc::TickPeriod));
            expected.push_back(
                {pc::CyclesAt(time, Rate), uint8_t(0xA0 + k), uint8_t(t / pc::TickPeriod)});
        }
    }
    Vgm vgm = Write(writes, end);
    EXPECT_EQ(vgm.writes, expected);
    EXPECT_EQ(vgm.waited, 600 * Rate);
    EXPECT_EQ(U32(vgm.bytes, 0x18), uint32_t(600 * Rate));
}

// The header's sample count has 32 bits: the stream fails with EFBIG at the
// first write or end past it, which no longer writes anything, and the file
// is not put in place; up to the last sample that fits it is whole.
TEST_F(VgmFileTest, ARunPast2To32SamplesFailsWithFileTooLarge) {
    constexpr int64_t Last = int64_t(UINT32_MAX);
    struct Case {
        int64_t write, end; // samples
        bool fits;
    } cases[] = {
        {Last - 1, Last, true},
        {Last, Last + 1, false},
        {Last + 1, Last + 2, false},
        {Last - 100, Last + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        std::remove(path.c_str());
        host::VgmFile file(path);
        EXPECT_TRUE(file.write(InSample(3), 0x20, 0x01));
        EXPECT_EQ(file.write(InSample(c.write), 0xB0, 0x32), c.write <= Last);
        if (c.fits) {
            file.commit(InSample(c.end));
            Vgm vgm = ReadVgm(path);
            EXPECT_EQ(U32(vgm.bytes, 0x18), uint32_t(c.end));
            EXPECT_EQ(vgm.writes.size(), 2u);
            EXPECT_EQ(U32(vgm.bytes, 0x04), vgm.bytes.size() - 4);
            continue;
        }
        try {
            file.commit(InSample(c.end));
            ADD_FAILURE() << "the file was put in place";
        } catch (const host::Error& e) {
            EXPECT_EQ(e.exitCode, 1);
            EXPECT_NE(std::string(e.what()).find(std::strerror(EFBIG)), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// In a show, the VGM that fails so is dropped and the run broken off; the
// other outputs are finished whole, and the run ends with exit code 1
// naming the VGM. The chip is given the write at that time straight away.
TEST_F(VgmFileTest, AVgmPast2To32SamplesLeavesTheOtherOutputsWhole) {
    std::string log = path + ".log";
    host::Options options;
    options.headless = true;
    options.vgm = path;
    options.frameLog = log;
    host::ShowRun show({});
    host::Session session(options);
    pc::Machine& machine = show.machine();
    host::HeadlessFrontEnd frontEnd(machine);
    session.attach(show, frontEnd);
    for (int64_t frame = 1; frame <= 3; ++frame) session.onFrame(show, frame);
    machine.opl().out(pc::OplIndexPort, 0x20, InSample(100));
    machine.opl().out(pc::OplDataPort, 0x01, InSample(100));
    EXPECT_FALSE(machine.breakRequested());
    machine.opl().out(pc::OplDataPort, 0x02, InSample(int64_t(UINT32_MAX) + 1));
    EXPECT_TRUE(machine.breakRequested()) << "the failed VGM breaks the run off";
    try {
        session.finish(machine);
        ADD_FAILURE() << "the run ended without a failure";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.exitCode, 1);
        std::string message = e.what();
        EXPECT_NE(message.find("VGM file " + path), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    std::ifstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_EQ(count, 3) << "the frame log is whole";
    std::remove(log.c_str());
}

TEST_F(VgmFileTest, AFileThatCannotBeWrittenIsRefusedAtOnce) {
    EXPECT_THROW(host::VgmFile("/nonexistent/folder/x.vgm"), host::Error);
}

} // namespace
