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
// array, or where the program places the array in its WorkBuffer.
struct NamedOffset {
    std::string name;
    size_t value = 0;
};

struct PackedAsset {
    AssetHeading heading;
    std::vector<uint8_t> bytes;       // exactly heading.size of them
    std::vector<std::string> inputs;  // every file the directives named
    std::vector<NamedOffset> offsets; // in the order the description gives them
};

AssetHeading ReadHeading(const std::string& descriptionPath);

PackedAsset PackDescription(const std::string& descriptionPath);

} // namespace packer
