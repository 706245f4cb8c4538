/*
 * Turns the text files behind a description into the exact bytes of an asset, failing on the first
 * fault it meets. ReadTextLines loads a whole file, and the table, string and font readers each
 * walk its result, so index i in that vector is line i + 1 in their messages. A file that cannot
 * be read raises a plain std::runtime_error, while bad content raises a PackError with its line.
 * Text for string fields is decoded from UTF-8 to code points and then mapped to single bytes. The
 * functions share no state, and a reader that throws returns no partial bytes.
 */
#include "text_sources.h"

#include <fstream>
#include <sstream>

#include "pack_error.h"

namespace packer {

namespace {

constexpr size_t FieldBytes = 256;
constexpr size_t LongestText = FieldBytes - 1;
constexpr int GlyphRows = 16;
constexpr int GlyphColumns = 8;

// Parses a decimal number made of digits only; false for anything else or
// a value above `largest`.
bool ParseDecimal(const std::string& word, unsigned largest, unsigned& value) {
    // Nine digits at most keep the sum below 2^32, so it cannot wrap round and slip under
    // `largest`. Leading zeros count towards the nine.
    if (word.empty() || word.size() > 9) return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= largest;
}

// The next code point of UTF-8 text from `at`, which it advances; -1 for a
// malformed sequence.
long NextCodePoint(const std::string& text, size_t& at) {
    // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end
    // of the line fails below.
    auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : 0; };
    uint8_t lead = byte(at);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0) return -1;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. For Å,
    // stored as C3 85, the lead leaves 3, and 3 << 6 | 5 gives 0xC5.
    long code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        uint8_t next = byte(at + size_t(i));
        if ((next & 0xC0) != 0x80) return -1;
        code = code << 6 | (next & 0x3F);
    }
    // Moves only after a complete sequence; on -1 `at` stays put, so a caller must stop rather
    // than loop on.
    at += size_t(extra) + 1;
    return code;
}

// The code page 437 byte for a character, or -1 when it has none here.
int CharacterByte(long code) {
    if (code >= 32 && code < 127) return int(code);
    switch (code) {
    case 0xC5:
        return 143; // Å
    case 0xC4:
        return 142; // Ä
    case 0xD6:
        return 153; // Ö
    default:
        return -1;
    }
}

std::string Describe(long code) {
    std::ostringstream s;
    s << "U+" << std::hex << std::uppercase;
    // The width holds for the next output only, so it is set after the prefix: 0xE9 comes out as
    // U+00E9.
    s.width(4);
    s.fill('0');
    s << code;
    return s.str();
}

void StripTrailingBlanks(std::string& line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
}

} // namespace

std::vector<std::string> ReadTextLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be opened");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Binary mode leaves carriage returns in place, so CRLF files need this to give the same
        // lines as LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in.bad()) throw std::runtime_error(path + ": cannot be read");
    if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
    return lines;
}

std::vector<uint8_t> ReadTable(const std::string& path) {
    std::vector<std::string> lines = ReadTextLines(path);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Commas merely separate, so `1,,2` yields two numbers and no zero between them.
        for (char& c : line)
            if (c == ',' || c == '\t') c = ' ';
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            unsigned value = 0;
            if (!ParseDecimal(word, 255, value))
                throw PackError(path, int(i + 1), "'" + word + "' is not a number from 0 to 255");
            bytes.push_back(uint8_t(value));
        }
    }
    return bytes;
}

std::vector<uint8_t> StringField(const std::string& text, const std::string& path, int line) {
    std::vector<uint8_t> field(FieldBytes, 0);
    size_t length = 0;
    for (size_t at = 0; at < text.size();) {
        long code = NextCodePoint(text, at);
        if (code < 0) throw PackError(path, line, "the text is not valid UTF-8");
        int byte = CharacterByte(code);
        if (byte < 0)
            throw PackError(path, line,
                            "character " + Describe(code) +
                                " cannot be shown; use printable ASCII and Å, Ä, Ö only");
        // Counts characters, not UTF-8 bytes. Raising it before the write keeps index 0 free for
        // the length and stops at index 255, the last in the field.
        if (++length > LongestText)
            throw PackError(path, line, "the line is longer than 255 characters");
        field[length] = uint8_t(byte);
    }
    field[0] = uint8_t(length);
    return field;
}

std::vector<uint8_t> ReadStringFields(const std::string& path, int count) {
    std::vector<std::string> lines = ReadTextLines(path);
    // Runs before any field is built; blank lines past `count` pass.
    for (size_t i = size_t(count); i < lines.size(); ++i)
        if (!lines[i].empty())
            throw PackError(path, int(i + 1),
                            "text beyond the " + std::to_string(count) +
                                " lines that the description takes");
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> field = size_t(i) < lines.size()
                                         ? StringField(lines[size_t(i)], path, i + 1)
                                         : std::vector<uint8_t>(FieldBytes, 0);
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    return bytes;
}

std::vector<uint8_t> ReadBitFont(const std::string& path) {
    std::vector<std::string> lines = ReadTextLines(path);
    std::vector<uint8_t> font(256 * GlyphRows, 0);
    std::vector<bool> given(256, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        StripTrailingBlanks(line);
        // Only reached between glyphs, since the row loop below consumes its own lines; there a
        // leading `#` is ink.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword, number, rest;
        // `rest` stays empty unless a third word follows the number, which is refused.
        words >> keyword >> number >> rest;
        unsigned glyph = 0;
        if (keyword != "char" || !rest.empty() || !ParseDecimal(number, 255, glyph))
            throw PackError(path, int(i + 1), "expected 'char N' with N from 0 to 255");
        if (given[glyph])
            throw PackError(path, int(i + 1), "char " + number + " is given a second time");
        given[glyph] = true;
        for (int row = 0; row < GlyphRows; ++row) {
            // Advances the outer loop's index, so that loop resumes after the last row. At the end
            // of the file i equals the line count, which is already the 1-based number of the last
            // line.
            if (++i == lines.size())
                throw PackError(path, int(i),
                                "char " + number + " ends after " + std::to_string(row) +
                                    " of its 16 rows");
            std::string bits = lines[i];
            StripTrailingBlanks(bits);
            if (bits.size() != GlyphColumns || bits.find_first_not_of("#.") != std::string::npos)
                throw PackError(path, int(i + 1),
                                "row " + std::to_string(row) + " of char " + number +
                                    " must be 8 characters of '#' (ink) and '.' (blank)");
            uint8_t byte = 0;
            for (int x = 0; x < GlyphColumns; ++x)
                if (bits[size_t(x)] == '#') byte |= uint8_t(0x80 >> x);
            // Row 3 of glyph 65 lands at 65 * 16 + 3 = 1043; a row `#......#` is stored as 0x81.
            font[glyph * GlyphRows + unsigned(row)] = byte;
        }
    }
    return font;
}

} // namespace packer
