// The packer program as the build runs it: description files in, a C++
// source with the array out, and on any fault a "FILE:LINE: what" message,
// a failing exit status and no output file.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "indexed_png.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using art::IndexedImage;

// FROSTNIGHT_BINARY_DIR has to be a string literal, since it is joined to the rest of the path by
// literal concatenation.
const std::string Packer = FROSTNIGHT_BINARY_DIR "/tools/packer/packer";

// The status is -1 when the program could not be started or was ended by a signal, so a test that
// expects exactly 1 tells a reported fault from a crash.
struct Outcome {
    int status;
    std::string messages; // standard output and error
};

// Gives each test a folder of its own. Helpers take bare file names and put them in that folder
// through Path, and the same full paths are what the tests look for in the packer's messages and
// depfiles.
class PackerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests apart when several test processes
        // run at the same time.
        dir_ = fs::temp_directory_path() /
               ("packer_test_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an interrupted run is cleared
        // first; otherwise its old outputs could pass for new ones.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // GoogleTest calls this after a failed ASSERT too, so the folder goes away whatever the
    // result.
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void Text(const std::string& name, const std::string& content) const {
        // Binary mode keeps "\r\n" and "\n" as the test wrote them. The stream is a temporary that
        // closes at the end of the statement, so the file is complete before the packer starts.
        std::ofstream(Path(name), std::ios::binary) << content;
    }

    void Png(const std::string& name, const IndexedImage& image) const {
        art::WriteIndexedPng(Path(name), image);
    }

    Outcome Exec(std::vector<std::string> arguments) const {
        // The vector is taken by value because the program's own path has to go in front as
        // argv[0].
        arguments.insert(arguments.begin(), Packer);
        run_program::Outcome run = run_program::Run(arguments);
        return {run.status, run.messages};
    }

    // Packs NAME.asset into NAME.cpp.
    Outcome Pack(const std::string& name) const {
        return Exec({Path(name + ".asset"), Path(name + ".cpp")});
    }

    // The bytes of the array in a generated source.
    std::vector<uint8_t> Packed(const std::string& name) const {
        std::ifstream in(Path(name + ".cpp"));
        std::string source((std::istreambuf_iterator<char>(in)), {});
        // The marker "] = {" is five characters long, so the numbers start right behind the brace.
        // This relies on a source that was really written: check the status of Pack before calling
        // Packed.
        std::istringstream numbers(source.substr(source.find("] = {") + 5));
        std::vector<uint8_t> bytes;
        // Reading skips white space, and ignore() drops the one character after each number,
        // normally the comma. The loop ends at the first text that is not a number, so it works
        // with or without a comma after the last value.
        for (int value; numbers >> value; numbers.ignore()) bytes.push_back(uint8_t(value));
        return bytes;
    }

    fs::path dir_;
};

// Pixels count up row by row and wrap after 255, so neighbours always differ and a picture of them
// holds no runs. Palette entry i is (i mod 64, 63, i / 8), which stays within 6 bits: entry 9 is
// 9, 63, 1 and entry 255 is 63, 63, 31.
IndexedImage Gradient(int width, int height) {
    IndexedImage image(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i);
    for (int i = 0; i < 256; ++i) image.palette[size_t(i)] = {uint8_t(i % 64), 63, uint8_t(i / 8)};
    return image;
}

// A one-pixel PNG whose palette holds one 8-bit value that stands for no
// 6-bit level (100 lies between the values of levels 24 and 25).
void WriteOffLevelPng(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, 1, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Green alone is off-level; 0 is the value of level 0. With a single palette entry, the pixel
    // below must be index 0.
    png_color colour{0, 100, 0};
    png_set_PLTE(png, info, &colour, 1);
    png_write_info(png, info);
    png_byte pixel = 0;
    png_write_row(png, &pixel);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // libpng does not close a file handed to it through png_init_io, so it is closed here, after
    // the write struct is gone.
    std::fclose(file);
}

// The size is the sum of the pieces: 5 table bytes, 12 raw pixels, 3 cells of 4 pixels and 2
// palette entries of 3 bytes make 35.
TEST_F(PackerTest, PiecesFollowEachOtherInTheirFormats) {
    IndexedImage strip = Gradient(6, 2); // three cells of 2 x 2
    Png("strip.png", strip);
    // Mixes the separators a table may use: commas with and without spaces, a blank line and a
    // tab. 255 and 0 are the ends of the range.
    Text("numbers.txt", "1, 2 ,3\n\n255\t0\n");
    Text("A.asset", "# a test asset\n"
                    "name A\n"
                    "size 35\n"
                    "table numbers.txt   # five bytes\n"
                    "raw strip.png 6 2\n"
                    "cells strip.png 2 2 3\n"
                    "palette strip.png 9 2\n");
    Outcome run = Pack("A");
    ASSERT_EQ(run.status, 0) << run.messages;
    std::vector<uint8_t> expected = {1, 2, 3, 255, 0};
    expected.insert(expected.end(), strip.pixels.begin(), strip.pixels.end());
    // Cells are stored one after the other, each row by row. The strip's rows are 0 to 5 and 6 to
    // 11, so the first cell is 0, 1, 6, 7 and the second 2, 3, 8, 9, unlike the raw piece, which
    // is plainly 0 to 11.
    for (int cell = 0; cell < 3; ++cell)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) expected.push_back(strip.at(cell * 2 + x, y));
    // Palette entries 9 and 10 of the gradient: 10 / 8 is 1, as is 9 / 8.
    expected.insert(expected.end(), {9, 63, 1, 10, 63, 1});
    EXPECT_EQ(Packed("A"), expected);
}

TEST_F(PackerTest, StringFieldsHoldLengthCharactersAndZeros) {
    Text("one.txt", "ÅÄÖ ok!\nnot this line\n");
    Text("three.txt", "A\r\n\nthird\n");
    // Each field takes 256 bytes, a length byte and room for 255 characters; one string and four
    // strings make 5 x 256 = 1280.
    Text("S.asset", "name S\nsize 1280\nstring one.txt\nstrings three.txt 4\n");
    Outcome run = Pack("S");
    ASSERT_EQ(run.status, 0) << run.messages;
    std::vector<uint8_t> bytes = Packed("S");
    ASSERT_EQ(bytes.size(), 1280u);
    // Checks the filling of a field and returns its text. It uses EXPECT because a failing ASSERT
    // returns without a value, which a lambda that gives back a string cannot do. A length byte is
    // at most 255, so the iterators stay inside the field.
    auto field = [&](int i) {
        std::vector<uint8_t> f(bytes.begin() + 256 * i, bytes.begin() + 256 * (i + 1));
        size_t length = f[0];
        EXPECT_TRUE(
            std::all_of(f.begin() + 1 + long(length), f.end(), [](uint8_t b) { return !b; }))
            << "field " << i << " is not filled with zeros";
        return std::string(f.begin() + 1, f.begin() + 1 + long(length));
    };
    // The letters come out as their code page 437 bytes, one each, though they take two bytes each
    // in UTF-8. The second line of one.txt must not appear.
    EXPECT_EQ(field(0), "\x8F\x8E\x99 ok!");
    EXPECT_EQ(field(1), "A");
    EXPECT_EQ(field(2), "");
    EXPECT_EQ(field(3), "third");
    EXPECT_EQ(field(4), "") << "a missing line is empty";
}

TEST_F(PackerTest, BitFontRowsAreBytesWithTheLeftmostPixelInBit7) {
    std::string glyph = "#.......\n.#......\n#######.\n.......#\n";
    for (int row = 4; row < 16; ++row) glyph += "........\n";
    // Char 65 comes before char 0 to show that the order in the file does not matter. A glyph row
    // may itself begin with '#', so the comment lines stand between glyphs, not inside them.
    Text("font.txt", "# comment line\n\nchar 65\n" + glyph + "# another\nchar 0\n" + glyph);
    Text("F.asset", "name F\nsize 4096\nbitfont font.txt\n");
    Outcome run = Pack("F");
    ASSERT_EQ(run.status, 0) << run.messages;
    // 256 glyphs of 16 rows make 4096 bytes, with glyph g starting at g x 16. Chars that the file
    // does not describe stay zero.
    std::vector<uint8_t> expected(4096, 0);
    for (int g : {0, 65}) {
        expected[size_t(g * 16)] = 0x80;
        expected[size_t(g * 16 + 1)] = 0x40;
        expected[size_t(g * 16 + 2)] = 0xFE;
        expected[size_t(g * 16 + 3)] = 0x01;
    }
    EXPECT_EQ(Packed("F"), expected);
}

TEST_F(PackerTest, PictureIsPaddedIntoWhatTheOtherPiecesLeave) {
    IndexedImage picture(320, 200, 7);
    // Lone pixels of 250 cost two bytes each. The smallest code is 768 palette bytes, 199 plain
    // rows of 12, 427 bytes for this row and the end byte, 3584 in all. The two tables leave 8996,
    // so 5412 bytes must be padded.
    for (int x = 0; x < 320; x += 3) picture.at(x, 10) = 250;
    picture.palette[7] = {1, 2, 3};
    Png("pic.png", picture);
    Text("two.txt", "4 5\n");
    Text("P.asset", "name P\nsize 9000\ntable two.txt\npicture pic.png\ntable two.txt\n");
    Outcome run = Pack("P");
    ASSERT_EQ(run.status, 0) << run.messages;
    std::vector<uint8_t> bytes = Packed("P");
    ASSERT_EQ(bytes.size(), 9000u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2), (std::vector<uint8_t>{4, 5}));
    // The palette opens the picture's blob, which starts behind the two table bytes; entry 7 lies
    // 7 x 3 = 21 bytes into it.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2 + 21, bytes.begin() + 2 + 24),
              (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(bytes[9000 - 3], 12) << "the blob ends with 12 right before the last piece";
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 2, bytes.end()), (std::vector<uint8_t>{4, 5}));
}

TEST_F(PackerTest, DepfileNamesEveryInputAndHeaderDeclaresEveryArray) {
    Text("n.txt", "1 2\n");
    Text("m.txt", "3\n");
    // 65533 is the highest offset at which 3 bytes still fit in the 65536 of WorkBuffer. TSecond
    // begins at 2, behind the two bytes of n.txt.
    Text("T.asset", "name T\nsize 3\nworkbuffer 65533\ntable n.txt\npiece TSecond\ntable m.txt\n");
    Text("U.asset", "name U\nsize 1\ntable m.txt\n");
    Outcome run = Exec({"--depfile", Path("T.d"), Path("T.asset"), Path("T.cpp")});
    ASSERT_EQ(run.status, 0) << run.messages;
    std::ifstream in(Path("T.d"));
    std::string depfile((std::istreambuf_iterator<char>(in)), {});
    // The comparison is exact: the rule for one array names the files its pieces read, in order,
    // and not the description itself. The header's depfile, checked below, does name the
    // descriptions.
    EXPECT_EQ(depfile,
              Path("T.cpp") + ": \\\n  " + Path("n.txt") + " \\\n  " + Path("m.txt") + "\n");

    // In header mode every plain argument is a description; there is no .cpp to write.
    run = Exec({"--depfile", Path("assets.d"), "--header", Path("assets.h"), Path("T.asset"),
                Path("U.asset")});
    ASSERT_EQ(run.status, 0) << run.messages;
    std::ifstream header(Path("assets.h"));
    std::string text((std::istreambuf_iterator<char>(header)), {});
    EXPECT_NE(text.find("#include <cstdint>"), std::string::npos) << text;
    EXPECT_NE(text.find("extern const uint8_t T[3];\nextern const uint8_t U[1];\n"),
              std::string::npos)
        << text;
    // The named offsets: where the array goes in WorkBuffer, where a piece begins.
    EXPECT_NE(text.find("constexpr uint32_t TInWorkBuffer = 65533;\n"
                        "constexpr uint32_t TSecondOffset = 2;\n"),
              std::string::npos)
        << text;
    std::ifstream headerDeps(Path("assets.d"));
    std::string deps((std::istreambuf_iterator<char>(headerDeps)), {});
    for (const char* input : {"T.asset", "n.txt", "m.txt", "U.asset"})
        EXPECT_NE(deps.find(Path(input)), std::string::npos) << deps;
}

// A named piece gives the header its offset and, for an image, its sizes.
// The header reads no pixels: it is made from the description alone even
// when a PNG is missing or not yet of the size the description gives (so
// the generators, which read the sizes from it, can paint the new size),
// while packing the array stops at the same description.
TEST_F(PackerTest, HeaderGivesEachNamedPieceItsPlaceAndSizes) {
    Text("n.txt", "1 2 3 4 5\n");
    Png("small.png", Gradient(2, 2));
    // Offsets add up as 6 palette bytes, 24 for the cells (30), 15 raw (45), then two tables of 5
    // (50 and 55) and 4 raw, 59 in all. A name belongs to the one directive that follows it, so
    // PTable is the second table. strip.png does not exist, and small.png is 2 x 2 where PRaw asks
    // for 5 x 3.
    Text("P.asset", "name P\nsize 59\npalette small.png 0 2\npiece PCells\n"
                    "cells strip.png 2 3 4\npiece PRaw\nraw small.png 5 3\ntable n.txt\n"
                    "piece PTable\ntable n.txt\nraw small.png 2 2\n");
    Outcome run =
        Exec({"--depfile", Path("assets.d"), "--header", Path("assets.h"), Path("P.asset")});
    ASSERT_EQ(run.status, 0) << run.messages;
    std::ifstream header(Path("assets.h"));
    std::string text((std::istreambuf_iterator<char>(header)), {});
    // A count is given for cells alone, and a table has no sizes; the blank line at the end of the
    // expected text makes sure that nothing more follows PTable's offset.
    EXPECT_NE(text.find("constexpr uint32_t PCellsOffset = 6;\n"
                        "constexpr int PCellsWidth = 2;\n"
                        "constexpr int PCellsHeight = 3;\n"
                        "constexpr int PCellsCount = 4;\n"
                        "constexpr uint32_t PRawOffset = 30;\n"
                        "constexpr int PRawWidth = 5;\n"
                        "constexpr int PRawHeight = 3;\n"
                        "constexpr uint32_t PTableOffset = 50;\n\n"),
              std::string::npos)
        << text;
    std::ifstream headerDeps(Path("assets.d"));
    std::string deps((std::istreambuf_iterator<char>(headerDeps)), {});
    // Table files must be listed, because their number of values moves the offsets behind them. A
    // PNG must not be: the header would then depend on pictures that are painted from it.
    EXPECT_NE(deps.find(Path("n.txt")), std::string::npos) << deps;
    EXPECT_EQ(deps.find(".png"), std::string::npos) << deps;

    run = Pack("P");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("strip.png: cannot be opened"), std::string::npos) << run.messages;
}

// Each faulty description stops with the file and line of the fault and
// leaves no output behind.
TEST_F(PackerTest, FaultsNameFileAndLineAndLeaveNoOutput) {
    Png("img4x2.png", Gradient(4, 2));
    Png("small.png", Gradient(320, 199));
    // Costs the most to code: 768 palette bytes, 64000 pixels, one more byte for each of the 16000
    // pixels of 192 or above, and the end byte make 80769. With 4 of 30000 bytes taken by a table,
    // 80769 - 29996 = 50773 are lacking.
    Png("noisy.png", Gradient(320, 200));
    WriteOffLevelPng(Path("offlevel.png"));
    Text("four.txt", "1 2 3 4\n");
    Text("big.txt", "1 2\n3 256\n");
    Text("neg.txt", "-1\n");
    Text("accent.txt", "caf\xC3\xA9\n");
    // One character more than the length byte can count.
    Text("long.txt", std::string(256, 'x') + "\n");
    Text("tab.txt", "a\tb\n");
    Text("twolines.txt", "one\ntwo\n");
    Text("badrow.txt", "char 1\n........\n#......x\n");
    Text("shortglyph.txt", "char 300\n");
    struct Case {
        const char* description;   // after the name line
        const char* message;       // how the message starts, after the folder
        // The empty default is found in any message, so a case without it checks just the start.
        const char* mentions = ""; // and what else it says
    } cases[] = {
        {"size 4\nfoo four.txt\n", "X.asset:3: unknown directive 'foo'"},
        {"size 4\ntable\n", "X.asset:3: expected 'table FILE'"},
        {"size 4\n\n# blank and comment lines count\nraw img4x2.png 4\n",
         "X.asset:5: expected 'raw FILE W H'"},
        {"size 8\nraw img4x2.png 4 two\n", "X.asset:3: raw: 'two' is not a number"},
        {"size 4\ntable missing.txt\n", "X.asset:3: ", "missing.txt: cannot be opened"},
        {"size 4\nraw missing.png 2 2\n", "X.asset:3: ", "missing.png: cannot be opened"},
        {"size 12\nraw img4x2.png 4 3\n", "X.asset:3: img4x2.png is 4 x 2 pixels, the directive "
                                          "needs 4 x 3"},
        {"size 12\ncells img4x2.png 2 2 3\n", "X.asset:3: img4x2.png is 4 x 2 pixels, the "
                                              "directive needs 6 x 2"},
        {"size 3\npalette offlevel.png 0 1\n", "X.asset:3: ", "is not a 6-bit VGA colour"},
        {"size 3\npalette img4x2.png 250 7\n",
         "X.asset:3: palette: '7' is not a number from 1 to 6"},
        {"size 4\ntable big.txt\n", "big.txt:2: '256' is not a number from 0 to 255"},
        {"size 1\ntable neg.txt\n", "neg.txt:1: '-1' is not a number from 0 to 255"},
        {"size 5\ntable four.txt\n", "X.asset:2: the pieces add up to 4 bytes, not the 5"},
        {"size 3\ntable four.txt\n", "X.asset:2: the pieces add up to 4 bytes, not the 3"},
        {"size 30000\npicture small.png\n", "X.asset:3: small.png is 320 x 199 pixels"},
        {"size 30000\ntable four.txt\npicture noisy.png\n", "X.asset:4: the picture needs at "
                                                            "least 80769 bytes, 50773 more than"},
        {"size 9000\npicture noisy.png\npicture noisy.png\n", "X.asset:4: ", "at most one picture"},
        {"size 256\nstring accent.txt\n", "accent.txt:1: character U+00E9"},
        {"size 256\nstring long.txt\n", "long.txt:1: the line is longer than 255 characters"},
        {"size 256\nstring tab.txt\n", "tab.txt:1: character U+0009"},
        {"size 256\nstrings twolines.txt 1\n", "twolines.txt:2: text beyond the 1 lines"},
        {"size 4096\nbitfont badrow.txt\n", "badrow.txt:3: row 1 of char 1 must be 8 characters"},
        {"size 4096\nbitfont shortglyph.txt\n", "shortglyph.txt:1: expected 'char N'"},
        {"size 4\nname X\ntable four.txt\n", "X.asset:3: 'name' belongs in the first two lines"},
        {"table four.txt\nsize 4\n", "X.asset:2: expected 'size N'"},
        {"size 0x10\n", "X.asset:2: size: '0x10' is not a number"},
        {"size 4\npiece 4th\ntable four.txt\n", "X.asset:3: '4th' is not a C++ name"},
        {"size 4\npiece A\ntable four.txt\npiece A\n", "X.asset:5: 'A' is named twice"},
        {"size 30000\npicture noisy.png\npiece After\n",
         "X.asset:4: a piece cannot be named after the picture"},
        {"size 4\nworkbuffer 65533\ntable four.txt\n",
         "X.asset:3: workbuffer: '65533' is not a number from 0 to 65532"},
        {"size 4\nworkbuffer\ntable four.txt\n", "X.asset:3: expected 'workbuffer OFFSET'"},
    };
    for (const Case& c : cases) {
        Text("X.asset", std::string("name X\n") + c.description);
        // Without this, an output wrongly left by one case would make the later ones fail as well.
        fs::remove(Path("X.cpp"));
        Outcome run = Pack("X");
        EXPECT_EQ(run.status, 1) << c.description;
        // rfind from position 0 tests whether the messages start with the text. Standard output is
        // part of them, so nothing may be printed before the fault.
        EXPECT_EQ(run.messages.rfind(Path(c.message), 0), 0u)
            << c.description << "gave: " << run.messages;
        EXPECT_NE(run.messages.find(c.mentions), std::string::npos) << run.messages;
        EXPECT_FALSE(fs::exists(Path("X.cpp"))) << c.description;
        // A half-written temporary file counts as output too.
        EXPECT_FALSE(fs::exists(Path("X.cpp.tmp"))) << c.description;
    }
}

TEST_F(PackerTest, NameMustMatchTheFileName) {
    // The size is wrong as well, since no pieces follow; the message expected is the one about the
    // name, so that check has to come first.
    Text("Y.asset", "name Z\nsize 1\n");
    Outcome run = Pack("Y");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.messages.rfind(Path("Y.asset:1: the array is named 'Z'"), 0), 0u) << run.messages;
}

} // namespace
