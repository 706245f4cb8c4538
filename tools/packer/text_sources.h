// The text files that description directives name: number tables, lines of
// text for the string fields, and the 8 x 16 bit font. All of them are
// UTF-8; errors in their content name the text file and its line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// The lines of a text file without line ends (a trailing carriage return
// and a leading byte-order mark are dropped). Throws std::runtime_error
// naming the path when the file cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

// The numbers of a table file (decimal, separated by blanks, commas or line
// ends), one byte each; a value outside 0 to 255 is an error.
std::vector<uint8_t> ReadTable(const std::string& path);

// The first `count` lines of a text file as 256-byte fields: a length
// byte, the characters, zeros. Missing lines are empty; non-empty lines
// beyond `count` are an error, as they would be lost without a word.
std::vector<uint8_t> ReadStringFields(const std::string& path, int count);

// One line as a 256-byte field. Printable ASCII stands for itself and the
// letters Å, Ä, Ö become the bytes 143, 142, 153; any other character or a
// line of more than 255 characters is an error at `path`:`line`.
std::vector<uint8_t> StringField(const std::string& text, const std::string& path, int line);

// An 8 x 16 font: 256 glyphs of 16 bytes, one byte per row, bit 7 the
// leftmost pixel. The file holds glyphs as a line `char N` (N = 0 to 255)
// followed by exactly 16 rows of 8 characters, `#` ink and `.` blank;
// outside a glyph, lines beginning with `#` are comments and blank lines
// are skipped. Glyphs not given are blank.
std::vector<uint8_t> ReadBitFont(const std::string& path);

} // namespace packer
