// The text-mode font of the machine's video BIOS, as its source file
// defines it: every printable character, 16 rows of 8 pixels, the last
// column blank to space the characters.
#include <gtest/gtest.h>

#include <algorithm>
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

// One cap height and one x-height: capitals and digits stand on rows 2 to
// 11 (the Q's tail hangs below), small letters without ascenders or
// descenders on rows 5 to 11.
TEST(TextFont, LettersShareTheirHeights) {
    std::ifstream in(FROSTNIGHT_SOURCE_DIR "/pc/textfont.txt");
    ASSERT_TRUE(in) << "pc/textfont.txt cannot be read";
    std::vector<std::vector<std::string>> glyphs(128);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("char ", 0) != 0) continue;
        int code = std::stoi(line.substr(5));
        ASSERT_TRUE(code >= 0 && code < 128) << line;
        for (int r = 0; r < 16 && std::getline(in, line); ++r) glyphs[size_t(code)].push_back(line);
    }
    auto span = [&](char c, int& top, int& bottom) {
        top = 16, bottom = -1;
        const auto& rows = glyphs[size_t(c)];
        for (int r = 0; r < int(rows.size()); ++r)
            if (rows[size_t(r)].find('#') != std::string::npos) top = std::min(top, r), bottom = r;
    };
    std::string tall = "ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789";
    for (char c : tall) {
        int top, bottom;
        span(c, top, bottom);
        EXPECT_EQ(top, 2) << c;
        EXPECT_EQ(bottom, 11) << c;
    }
    for (char c : std::string("acemnorsuvwxz")) {
        int top, bottom;
        span(c, top, bottom);
        EXPECT_EQ(top, 5) << c;
        EXPECT_EQ(bottom, 11) << c;
    }
}

} // namespace
