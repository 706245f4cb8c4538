// Description files (assets/NAME.asset): one directive per line, `#` starts
// a comment. The first two lines give the array's name and exact size; the
// others append bytes in order (see docs/assets.md for the directives).
// Paths are relative to the description file's folder. Every error is a
// PackError that names the file and line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// The name and size lines alone, enough to declare the array.
struct AssetHeading {
    std::string name;
    size_t size = 0;
};

// A constant that the description names: where a piece begins in the
// array or where the program places the array in its WorkBuffer (a place,
// written as uint32_t), or the width, height or count of an image piece's
// pixels and cells (a size, written as int).
struct NamedConstant {
    std::string name;
    size_t value = 0;
    bool place = true;
};

struct PackedAsset {
    AssetHeading heading;
    std::vector<uint8_t> bytes;           // exactly heading.size of them (none for a layout)
    std::vector<std::string> inputs;      // every file read
    std::vector<NamedConstant> constants; // in the order the description gives them
};

AssetHeading ReadHeading(const std::string& descriptionPath);

// Packs the array, reading every file the directives name.
PackedAsset PackDescription(const std::string& descriptionPath);

// The same walk through the directives without the pixels: the heading and
// the constants, from the description and its text files alone. The PNG
// files are not opened, so the header that holds the constants can be made
// before the generators have painted pictures of a new size.
PackedAsset LayOutDescription(const std::string& descriptionPath);

} // namespace packer
