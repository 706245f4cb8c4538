// The sleigh silhouette: three frames of the gallop, hand-pixelled in
// assets/title/sleigh.txt and read from there, so that the frames are edited
// as text and this program only checks and converts them.
#include <fstream>
#include <stdexcept>

#include "title.h"

namespace title {

namespace {

std::runtime_error MapError(const std::string& path, int line, const std::string& what) {
    return std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

} // namespace

art::IndexedImage PaintSleigh(const art::Palette& palette, const std::string& mapPath) {
    std::ifstream in(mapPath);
    if (!in) throw std::runtime_error(mapPath + ": cannot be read");
    art::IndexedImage img(SleighWidth * SleighFrames, SleighHeight, 0);
    img.palette = palette;
    int frame = -1, row = SleighHeight, lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line.rfind("# ", 0) == 0) continue; // blank or a comment
        if (line.rfind("frame ", 0) == 0) {
            if (row != SleighHeight) throw MapError(mapPath, lineNumber, "frame cut short");
            if (line != "frame " + std::to_string(frame + 1))
                throw MapError(mapPath, lineNumber, "expected frame " + std::to_string(frame + 1));
            ++frame, row = 0;
            continue;
        }
        if (frame < 0 || frame >= SleighFrames || row == SleighHeight)
            throw MapError(mapPath, lineNumber, "row outside a frame");
        if (line.size() != size_t(SleighWidth) || line.find_first_not_of("#.") != std::string::npos)
            throw MapError(mapPath, lineNumber,
                           "a row is " + std::to_string(SleighWidth) + " of '#' and '.'");
        // The scene restores the column that the silhouette leaves from its
        // last column, so that column must stay clear.
        if (line.back() != '.') throw MapError(mapPath, lineNumber, "last column must be clear");
        for (int x = 0; x < SleighWidth; ++x)
            if (line[size_t(x)] == '#') img.at(frame * SleighWidth + x, row) = Silhouette;
        ++row;
    }
    if (frame != SleighFrames - 1 || row != SleighHeight)
        throw std::runtime_error(mapPath + ": needs " + std::to_string(SleighFrames) +
                                 " frames of " + std::to_string(SleighHeight) + " rows");
    return img;
}

} // namespace title
