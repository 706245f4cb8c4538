// The scroller's message, checked against what the scroller can show.
#include <fstream>
#include <stdexcept>
#include <string>

#include "middle.h"

namespace middle {

namespace {

// 217 characters of greeting and eight spaces of pause before it repeats.
const std::string ScrollMessage =
    "HELLO AND A MERRY CHRISTMAS TO ALL OF YOU WATCHING! FROSTNIGHT IS A LITTLE CHRISTMAS DEMO "
    "MADE THE 1990S WAY, WITH VGA MODE 13H, PALETTE TRICKS AND FM MUSIC. ITS ART, FONT AND "
    "SONGS ARE ITS OWN. HAVE A HAPPY NEW YEAR!        ";

constexpr size_t MessageLength = 225;

bool Showable(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '!' || c == '\'' ||
           c == ',' || c == '.';
}

} // namespace

void WriteScrollText(const std::string& assets) {
    if (ScrollMessage.size() != MessageLength)
        throw std::logic_error("the scroll text must be 225 characters long");
    for (char c : ScrollMessage)
        if (!Showable(c))
            throw std::logic_error("the scroll text holds a character it cannot show");
    std::ofstream out(assets + "/scroll-text.txt");
    out << ScrollMessage << '\n';
    if (!out) throw std::runtime_error(assets + "/scroll-text.txt: cannot be written");
}

} // namespace middle
