// The scroller's message, checked against what the scroller can show.
#include <fstream>
#include <stdexcept>
#include <string>

#include "middle.h"

namespace middle {

namespace {

// The scroll text as a demo's is written: the wish, greetings to the people
// watching, to everyone who still writes for this hardware, to family and
// friends and to all far from home, and a wink at how the show is made;
// then six spaces of pause before it repeats. Its 225 characters take 4021
// columns of the font, as many as the scroller has always run for, so the
// show keeps its length (and the music under it its timing).
const std::string ScrollMessage =
    "MERRY CHRISTMAS FROM FROSTNIGHT! GREETINGS TO YOU WATCHING, TO ALL WHO STILL CODE, PIXEL "
    "AND COMPOSE FOR VGA AND FM CHIPS, TO FAMILY AND FRIENDS, AND TO ALL FAR FROM HOME TONIGHT. "
    "NO POLYGONS WERE HARMED, ONLY PALETTES!      ";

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
