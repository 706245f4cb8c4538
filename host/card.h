// The viewer's own Christmas card: a greeting that the scroller shows in
// place of its message, and the names of the one it is for and the one it
// is from on a credits page of their own. The program's options and the web
// page take them through these same checks, so that both refuse the same
// texts in the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace host {

enum class CardField { Greeting, To, From };

struct Card {
    // As given, UTF-8; nothing: as delivered.
    std::optional<std::string> greeting, to, from;
    bool empty() const { return !greeting && !to && !from; }
};

// What is wrong with one field's text, or nothing when the program takes it.
std::optional<std::string> CardFieldError(CardField field, std::string_view text);
// Throws Error (exit 2) for the first field that is wrong.
void CheckCard(const Card& card);

// The scroller's message for the card (the greeting, or the delivered
// message without one), laid out as ScrollText: a length byte, then the
// characters. Small letters become capitals and every run of spaces and
// line breaks one space; one more space, where there is room, parts the
// greeting's end from its start as it comes round again.
std::vector<uint8_t> CardScrollText(const Card& card);

// The card's credits page, in place of the page of special thanks' names:
// three lines laid out as a page of CreditsText ("FOR", the name it is for,
// "FROM" and the name it is from, as they fit the lines).
constexpr int CardCreditsPage = 23;
std::vector<uint8_t> CardCreditsPageText(const Card& card);

// What the card lays over the program's image as it loads: nothing for a
// card without a field. The card must have passed CheckCard.
std::vector<pc::ProgramPatch> CardPatches(const Card& card);

// The title of a video of the show: "A Christmas card from NAME" for a card
// from someone (the name as given, its spaces and line breaks made single
// spaces), otherwise "Frostnight".
std::string CardTitle(const std::optional<std::string>& from);

} // namespace host
