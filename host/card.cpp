#include "card.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "assets.h"
#include "error.h"
#include "scenes/scenes.h"
#include "vga/video.h"

namespace host {

namespace {

// The capitals that code page 437 has at these bytes, as both fonts do.
struct NordicLetter {
    char32_t capital, small;
    uint8_t byte;
};
constexpr NordicLetter NordicLetters[] = {
    {U'\u00C5', U'\u00E5', 143}, // A-ring
    {U'\u00C4', U'\u00E4', 142}, // A-diaeresis
    {U'\u00D6', U'\u00F6', 153}, // O-diaeresis
};

constexpr int LongestGreeting = ScrollTextSize - 1; // what the length byte counts
constexpr int LongestLine = CreditsLineField - 1;
constexpr int LineWidthLimit = ScreenWidth;

const char* WhatIs(CardField field) {
    switch (field) {
    case CardField::Greeting:
        return "the greeting";
    case CardField::To:
        return "the To name";
    case CardField::From:
        return "the From name";
    }
    return "";
}

// The characters a field's font has, by glyph number.
std::span<const uint8_t> AlphabetOf(CardField field) {
    if (field == CardField::Greeting) {
        BuildScrollAlphabet();
        return ScrollAlphabet;
    }
    return CreditsAlphabet;
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string FontCharacter(uint8_t byte) {
    for (const NordicLetter& letter : NordicLetters)
        if (letter.byte == byte) return Utf8(letter.capital);
    return std::string(1, char(byte));
}

// A character as a message names it: itself in quotes, with its code where
// it is not plain ASCII, and only its code where it cannot be seen.
std::string Named(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return code;
    if (c < 0x80) return "\"" + Utf8(c) + "\"";
    return "\"" + Utf8(c) + "\" (" + code + ")";
}

// The font's characters in glyph order, a run of three or more
// consecutive ones written as its first and last: "A-Z Å Ä Ö".
std::string Shown(std::span<const uint8_t> alphabet) {
    std::string text;
    for (size_t i = 0; i < alphabet.size();) {
        size_t end = i + 1;
        while (end < alphabet.size() && alphabet[end] == alphabet[end - 1] + 1) ++end;
        text += (text.empty() ? "" : " ") + FontCharacter(alphabet[i]);
        if (end - i >= 3) {
            text += "-" + FontCharacter(alphabet[end - 1]);
            i = end;
        } else {
            ++i;
        }
    }
    return text;
}

[[noreturn]] void Refuse(const std::string& message) {
    throw Error{UsageExitCode, message};
}

[[noreturn]] void RefuseCharacter(CardField field, char32_t c, size_t position) {
    std::string font = field == CardField::Greeting ? "the scroller's font" : "the credits' font";
    Refuse(std::string(WhatIs(field)) + " has " + Named(c) + " at character " +
           std::to_string(position) + ", which " + font + " cannot show; it shows " +
           Shown(AlphabetOf(field)) + " and the space, small letters as capitals");
}

// The next character of UTF-8 text at `at`, which moves past it; nothing
// for bytes that are not UTF-8 (a stray, short, overlong or surrogate
// sequence, or one beyond U+10FFFF).
std::optional<char32_t> NextCharacter(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(at);
    int length = 0;
    if (lead < 0x80)
        length = 1;
    else if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    if (length == 0 || at + size_t(length) > text.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    for (int i = 1; i < length; ++i) {
        if (byte(at + size_t(i)) >> 6 != 2) return std::nullopt;
        c = c << 6 | (byte(at + size_t(i)) & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    at += size_t(length);
    return c;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The font's byte for a character, small letters taken as capitals;
// nothing where the font has no glyph for it.
std::optional<uint8_t> FontByte(CardField field, char32_t c) {
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    std::optional<uint8_t> byte;
    for (const NordicLetter& letter : NordicLetters)
        if (c == letter.capital || c == letter.small) byte = letter.byte;
    if (!byte && c < 0x80) byte = uint8_t(c);
    if (!byte) return std::nullopt;
    for (uint8_t shown : AlphabetOf(field))
        if (shown == *byte) return byte;
    return std::nullopt;
}

// The text in the font's bytes, every run of spaces and line breaks one
// space and none at either end. Refuses the first character the font
// cannot show (counted from 1 in the text as given).
std::string FontText(CardField field, std::string_view text) {
    std::string out;
    bool space = false;
    size_t position = 0;
    for (size_t at = 0; at < text.size();) {
        ++position;
        std::optional<char32_t> c = NextCharacter(text, at);
        if (!c) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", unsigned(uint8_t(text[at])));
            Refuse(std::string(WhatIs(field)) + " is not UTF-8 text at character " +
                   std::to_string(position) + " (byte " + byte + ")");
        }
        if (IsSpace(*c)) {
            space = !out.empty();
            continue;
        }
        std::optional<uint8_t> byte = FontByte(field, *c);
        if (!byte) RefuseCharacter(field, *c, position);
        if (space) out += ' ';
        space = false;
        out += char(*byte);
    }
    return out;
}

// A credits line: its length byte, then the characters.
std::vector<uint8_t> Line(const std::string& text) {
    std::vector<uint8_t> line(text.size() + 1, uint8_t(text.size()));
    std::copy(text.begin(), text.end(), line.begin() + 1);
    return line;
}

// The width of a text of any length in the credits' font.
int CreditsWidth(const std::string& text) {
    int width = 0;
    for (size_t at = 0; at < text.size(); at += LongestLine)
        width += CreditsLineWidth(Line(text.substr(at, LongestLine)).data());
    return width;
}

bool Fits(const std::string& text) {
    return CreditsWidth(text) <= LineWidthLimit;
}

std::string Greeting(std::string_view text) {
    std::string greeting = FontText(CardField::Greeting, text);
    if (greeting.empty()) Refuse("the greeting is empty");
    if (greeting.size() > size_t(LongestGreeting))
        Refuse("the greeting has " + std::to_string(greeting.size()) +
               " characters (a run of spaces and line breaks counts as one), more than the " +
               std::to_string(LongestGreeting) + " the scroller takes");
    return greeting;
}

std::string Name(CardField field, std::string_view text) {
    std::string name = FontText(field, text);
    if (name.empty()) Refuse(std::string(WhatIs(field)) + " is empty");
    if (!Fits(name))
        Refuse(std::string(WhatIs(field)) + " is " + std::to_string(CreditsWidth(name)) +
               " pixels wide in the credits' font, wider than the screen's " +
               std::to_string(LineWidthLimit));
    return name;
}

std::string Checked(CardField field, std::string_view text) {
    return field == CardField::Greeting ? Greeting(text) : Name(field, text);
}

// The page's three lines: "FOR", the name it is for, "FROM" and the name
// it is from, two words to a line where they fit.
std::vector<std::string> PageLines(const Card& card) {
    if (!card.to) return {"FROM", Name(CardField::From, *card.from), ""};
    std::string to = Name(CardField::To, *card.to);
    if (!card.from) return {"FOR", to, ""};
    std::string from = Name(CardField::From, *card.from);
    if (Fits("FROM " + from)) return {"FOR", to, "FROM " + from};
    if (Fits("FOR " + to)) return {"FOR " + to, "FROM", from};
    return {to, "FROM", from};
}

// Trimmed, and every run of spaces and line breaks one space.
std::string Collapsed(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (IsSpace(char32_t(c))) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

} // namespace

std::optional<std::string> CardFieldError(CardField field, std::string_view text) {
    try {
        Checked(field, text);
    } catch (const Error& e) {
        return e.what();
    }
    return std::nullopt;
}

void CheckCard(const Card& card) {
    const std::pair<CardField, const std::optional<std::string>*> fields[] = {
        {CardField::Greeting, &card.greeting},
        {CardField::To, &card.to},
        {CardField::From, &card.from}};
    for (auto [field, text] : fields)
        if (*text) Checked(field, **text);
}

std::vector<uint8_t> CardScrollText(const Card& card) {
    if (!card.greeting) return {std::begin(assets::ScrollText), std::end(assets::ScrollText)};
    std::string greeting = Greeting(*card.greeting);
    if (greeting.size() < size_t(LongestGreeting)) greeting += ' ';
    return Line(greeting);
}

std::vector<uint8_t> CardCreditsPageText(const Card& card) {
    std::vector<uint8_t> page;
    for (const std::string& text : PageLines(card)) {
        std::vector<uint8_t> line = Line(text);
        line.resize(CreditsLineField);
        page.insert(page.end(), line.begin(), line.end());
    }
    return page;
}

std::vector<pc::ProgramPatch> CardPatches(const Card& card) {
    std::vector<pc::ProgramPatch> patches;
    if (card.greeting) patches.push_back({ScrollText, CardScrollText(card)});
    if (card.to || card.from)
        patches.push_back(
            {std::span(CreditsText).subspan(CardCreditsPage * CreditsPageField, CreditsPageField),
             CardCreditsPageText(card)});
    return patches;
}

std::string CardTitle(const std::optional<std::string>& from) {
    return from ? "A Christmas card from " + Collapsed(*from) : "Frostnight";
}

} // namespace host
