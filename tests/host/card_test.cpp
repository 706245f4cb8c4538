// The viewer's card: which greetings and names the fonts can show, how they
// are laid out for the scroller and the credits page, and the words that
// refuse the rest. The web page compiles the same checks (see
// web/checks/node_show.sh for its answers against the program's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets.h"
#include "host/card.h"
#include "host/error.h"
#include "scenes/scenes.h"

namespace {

using host::Card;
using host::CardField;

// The fonts' byte for A-ring, A-diaeresis and O-diaeresis (code page 437).
const std::string RingA = "\x8F", UmlautA = "\x8E", UmlautO = "\x99";

// The scroller's message as text: its characters, as many as its length
// byte counts.
std::string MessageOf(const std::vector<uint8_t>& text) {
    return std::string(text.begin() + 1, text.begin() + 1 + text[0]);
}

std::vector<std::string> PageLinesOf(const Card& card) {
    std::vector<uint8_t> page = host::CardCreditsPageText(card);
    EXPECT_EQ(page.size(), size_t(CreditsPageField));
    std::vector<std::string> lines;
    for (int l = 0; l < CreditsLinesPerPage; ++l) {
        const uint8_t* line = page.data() + l * CreditsLineField;
        lines.emplace_back(line + 1, line + 1 + line[0]);
    }
    return lines;
}

// How wide a line is in the credits' font, worked out from the font's widths.
int FontWidth(const std::string& line) {
    const uint8_t* widths = assets::CreditsData + assets::CreditsWidthsOffset;
    int width = 0;
    for (char c : line) {
        if (c == ' ') {
            width += 15;
            continue;
        }
        for (int g = 0; g < CreditsGlyphCount; ++g)
            if (CreditsAlphabet[g] == uint8_t(c)) width += widths[g] + 1;
    }
    return width;
}

// The longest run of one letter that still fits the screen's 320 pixels.
std::string WidestName(char letter) {
    std::string name;
    while (FontWidth(name + letter) <= 320) name += letter;
    return name;
}

const char* ScrollerShows =
    "which the scroller's font cannot show; it shows A-Z \u00C5 \u00C4 \u00D6 ! : , . 1-9 0 ' "
    "and the space, small letters as capitals";

TEST(CardGreeting, IsTakenInCapitalsWithOneSpaceForEveryRunAndOneToPartItsEnds) {
    struct Case {
        std::string given, message;
    };
    const Case cases[] = {
        {"Merry Christmas, Anna!", "MERRY CHRISTMAS, ANNA! "},
        {"  God jul\n\n  och\tgott   nytt \u00e5r!\r\n", "GOD JUL OCH GOTT NYTT " + RingA + "R! "},
        {"\u00c5\u00c4\u00d6 \u00e4\u00f6 it's: 1.0",
         RingA + UmlautA + UmlautO + " " + UmlautA + UmlautO + " IT'S: 1.0 "},
        {"x", "X "},
        // The longest: 255 characters leave no room for the parting space,
        // 254 just do; runs of spaces count once.
        {std::string(255, 'a'), std::string(255, 'A')},
        {std::string(254, 'a'), std::string(254, 'A') + " "},
        {"a" +
             [] {
                 std::string text;
                 for (int i = 0; i < 127; ++i) text += "  \n a";
                 return text;
             }(),
         [] {
             std::string text = "A";
             for (int i = 0; i < 127; ++i) text += " A";
             return text;
         }()},
    };
    for (const Case& c : cases) {
        Card card;
        card.greeting = c.given;
        EXPECT_EQ(host::CardFieldError(CardField::Greeting, c.given), std::nullopt) << c.given;
        EXPECT_EQ(MessageOf(host::CardScrollText(card)), c.message) << c.given;
    }
}

TEST(CardGreeting, RefusesWhatTheScrollerCannotShowNamingTheFirstSuchCharacter) {
    struct Case {
        std::string given, message;
    };
    const Case cases[] = {
        {"", "the greeting is empty"},
        {" \n\t\r\n ", "the greeting is empty"},
        {std::string(256, 'a'), "the greeting has 256 characters (a run of spaces and line breaks "
                                "counts as one), more than the 255 the scroller takes"},
        {"Frohe Weihnachten \u20ac and $",
         "the greeting has \"\u20ac\" (U+20AC) at character 19, " + std::string(ScrollerShows)},
        {"Hello; world", "the greeting has \";\" at character 6, " + std::string(ScrollerShows)},
        {"Joyeux No\u00ebl",
         "the greeting has \"\u00eb\" (U+00EB) at character 10, " + std::string(ScrollerShows)},
        {"bell\a", "the greeting has U+0007 at character 5, " + std::string(ScrollerShows)},
        {"\u65e5\u672c",
         "the greeting has \"\u65e5\" (U+65E5) at character 1, " + std::string(ScrollerShows)},
        // A bad character is named even in a text that is too long as well.
        {std::string(300, 'a') + "#",
         "the greeting has \"#\" at character 301, " + std::string(ScrollerShows)},
        {"ab\xe9"
         "cd",
         "the greeting is not UTF-8 text at character 3 (byte 0xE9)"},
        {"\xc0\x80", "the greeting is not UTF-8 text at character 1 (byte 0xC0)"},
        {"ok \xed\xa0\x80", "the greeting is not UTF-8 text at character 4 (byte 0xED)"},
        {"ok \xe2\x82", "the greeting is not UTF-8 text at character 4 (byte 0xE2)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::CardFieldError(CardField::Greeting, c.given), c.message) << c.given;
        Card card;
        card.greeting = c.given;
        try {
            host::CheckCard(card);
            ADD_FAILURE() << "taken: " << c.given;
        } catch (const host::Error& e) {
            EXPECT_EQ(e.exitCode, host::UsageExitCode);
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(CardNames, StandOnThePageAsTheyFitItsLines) {
    const std::string wideTo = WidestName('W'), wideFrom = WidestName('M');
    struct Case {
        std::optional<std::string> to, from;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Anna", "Bert", {"FOR", "ANNA", "FROM BERT"}},
        {"anna", std::nullopt, {"FOR", "ANNA", ""}},
        {std::nullopt, "  \u00c5sa \n \u00d6berg ", {"FROM", RingA + "SA " + UmlautO + "BERG", ""}},
        {"\u00e4lva", "Bert", {"FOR", UmlautA + "LVA", "FROM BERT"}},
        // A name too wide for a word before it takes a line of its own.
        {"Anna", wideFrom, {"FOR ANNA", "FROM", wideFrom}},
        {wideTo, wideFrom, {wideTo, "FROM", wideFrom}},
    };
    for (const Case& c : cases) {
        Card card;
        card.to = c.to;
        card.from = c.from;
        EXPECT_NO_THROW(host::CheckCard(card));
        EXPECT_EQ(PageLinesOf(card), c.lines) << c.to.value_or("-") << " " << c.from.value_or("-");
    }
}

TEST(CardNames, RefuseWhatTheCreditsCannotShow) {
    const std::string credits =
        "which the credits' font cannot show; it shows A-Z \u00C5 \u00C4 \u00D6 and the space, "
        "small letters as capitals";
    const std::string tooWide = WidestName('W') + "W";
    struct Case {
        CardField field;
        std::string given, message;
    };
    const Case cases[] = {
        {CardField::To, "Anna1", "the To name has \"1\" at character 5, " + credits},
        {CardField::From, "Ann-Marie", "the From name has \"-\" at character 4, " + credits},
        {CardField::From, "Bert!", "the From name has \"!\" at character 5, " + credits},
        {CardField::To, "", "the To name is empty"},
        {CardField::From, "\n", "the From name is empty"},
        {CardField::To, tooWide,
         "the To name is " + std::to_string(FontWidth(tooWide)) +
             " pixels wide in the credits' font, wider than the screen's 320"},
        {CardField::From, std::string(400, 'i'),
         "the From name is " + std::to_string(FontWidth(std::string(400, 'I'))) +
             " pixels wide in the credits' font, wider than the screen's 320"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::CardFieldError(c.field, c.given), c.message) << c.given;
        Card card;
        (c.field == CardField::To ? card.to : card.from) = c.given;
        EXPECT_THROW(host::CheckCard(card), host::Error) << c.given;
    }
    EXPECT_EQ(host::CardFieldError(CardField::To, WidestName('W')), std::nullopt);
}

// A card lays its greeting over the scroller's message and its names over
// the page of special thanks' names, and only what it has.
TEST(CardPatches, CoverTheMessageAndTheCardsPage) {
    Card none;
    EXPECT_TRUE(host::CardPatches(none).empty());
    EXPECT_EQ(host::CardScrollText(none),
              std::vector<uint8_t>(std::begin(assets::ScrollText), std::end(assets::ScrollText)));

    Card greeting;
    greeting.greeting = "Ho ho ho";
    std::vector<pc::ProgramPatch> patches = host::CardPatches(greeting);
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].field.data(), ScrollText);
    EXPECT_EQ(patches[0].field.size(), 256u);
    EXPECT_EQ(patches[0].bytes, host::CardScrollText(greeting));

    Card names;
    names.from = "Bert";
    patches = host::CardPatches(names);
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].field.data(), CreditsText + 23 * 768);
    EXPECT_EQ(patches[0].field.size(), 768u);
    EXPECT_EQ(patches[0].bytes, host::CardCreditsPageText(names));

    names.greeting = "Ho";
    EXPECT_EQ(host::CardPatches(names).size(), 2u);
}

TEST(CardTitle, NamesTheOneItIsFrom) {
    EXPECT_EQ(host::CardTitle(std::nullopt), "Frostnight");
    EXPECT_EQ(host::CardTitle(" Bert \n  \u00d6berg\n"), "A Christmas card from Bert \u00d6berg");
}

} // namespace
