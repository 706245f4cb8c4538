// The fuzz targets' scratch folder: made under TMPDIR (or /tmp) and removed
// with what is in it; where it cannot be made, the target stops saying why
// instead of leaving a crash input that explains nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"

namespace {

TEST(ScratchFolder, LiesUnderTmpdirAndGoesWithWhatIsInIt) {
    std::filesystem::path tmp =
        std::filesystem::path(testing::TempDir()) / ("scratch-folder-" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    for (const char* setting : {tmp.c_str(), ""}) {
        SCOPED_TRACE(setting);
        setenv("TMPDIR", setting, 1);
        std::filesystem::path made;
        {
            ScratchFolder folder("test");
            made = folder.path;
            std::ofstream(made / "input") << "x";
            EXPECT_EQ(made.parent_path(), *setting ? tmp : std::filesystem::path("/tmp"));
            EXPECT_TRUE(std::filesystem::exists(made / "input"));
        }
        EXPECT_FALSE(std::filesystem::exists(made));
    }
    std::filesystem::remove_all(tmp);
}

TEST(ScratchFolderDeathTest, AMissingTmpdirIsNamedBeforeTheTargetStops) {
    EXPECT_DEATH(
        {
            setenv("TMPDIR", "/nonexistent/scratch", 1);
            ScratchFolder folder("test");
        },
        "fuzz: cannot make the scratch folder /nonexistent/scratch/frostnight-fuzz-test-XXXXXX: "
        "No such file or directory \\(TMPDIR must name a folder that can be written\\)");
}

} // namespace
