// The text-mode font of the machine's video BIOS, as its source file
// defines it: every printable character, 16 rows of 8 pixels, the last
// column blank to space the characters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(TextFont, DefinesThePrintableCharacters) {
    std::ifstream in(FROSTNIGHT_SOURCE_DIR "/pc/textfont.txt");
    ASSERT_TRUE(in) << "pc/textfont.txt cannot be read";
    std::vector<bool> defined(256, false);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream head(line);
        std::string word;
        int code = -1;
        head >> word >> code;
        ASSERT_EQ(word, "char") << line;
        ASSERT_TRUE(code >= 0 && code < 256) << line;
        for (int r = 0; r < 16; ++r) {
            ASSERT_TRUE(std::getline(in, line)) << "char " << code;
            ASSERT_EQ(line.size(), 8u) << "char " << code << " row " << r;
            EXPECT_EQ(line.find_first_not_of("#."), std::string::npos) << "char " << code;
            EXPECT_EQ(line[7], '.') << "char " << code << " spacing column";
        }
        defined[size_t(code)] = true;
    }
    for (int c = 32; c < 127; ++c) EXPECT_TRUE(defined[size_t(c)]) << "char " << c;
}

} // namespace
