// The asset packer on arbitrary description files. The description lies in
// a folder with one file of each kind that a directive reads (an indexed
// PNG strip, a 320 x 200 picture, a table, a text and a bit font); the
// packer either packs exactly the size the description gives or stops with
// an error that names the description or one of those files and a line.
//
// Descriptions that hold a '/' are not tried: a path may name anything on
// the machine, a device that never ends among it, and that is no fault of
// the packer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "description.h"
#include "fuzz/scratch_folder.h"
#include "indexed_png.h"
#include "pack_error.h"

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The folder with the files a description may name, made once.
const std::filesystem::path& Folder() {
    static const ScratchFolder scratch("description");
    static const std::filesystem::path folder = [] {
        const std::filesystem::path& dir = scratch.path;
        art::IndexedImage strip(8, 4);
        for (int i = 0; i < 32; ++i) strip.pixels[size_t(i)] = uint8_t(i % 5);
        for (int i = 0; i < 256; ++i) strip.palette[size_t(i)] = {uint8_t(i % 64), 0, 63};
        art::WriteIndexedPng((dir / "strip.png").string(), strip);
        art::IndexedImage picture(320, 200, 7);
        for (int y = 0; y < 200; ++y) picture.at(y % 320, y) = 200;
        art::WriteIndexedPng((dir / "picture.png").string(), picture);
        WriteText(dir / "table.txt", "1, 2, 3\n255 0\n");
        WriteText(dir / "text.txt", "FROSTNIGHT\nÅÄÖ greetings\n\nthird\n");
        std::string font = "# two glyphs\nchar 65\n";
        for (int row = 0; row < 16; ++row) font += row % 2 ? "#.#.#.#.\n" : "........\n";
        font += "char 66\n";
        for (int row = 0; row < 16; ++row) font += "########\n";
        WriteText(dir / "font.txt", font);
        return dir;
    }();
    return folder;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('/') != std::string::npos) return 0;
    std::filesystem::path description = Folder() / "Fuzz.asset";
    WriteText(description, text);
    try {
        packer::AssetHeading heading = packer::ReadHeading(description.string());
        packer::PackedAsset asset = packer::PackDescription(description.string());
        Require(asset.heading.name == heading.name && asset.heading.size == heading.size);
        Require(asset.bytes.size() == asset.heading.size);
    } catch (const packer::PackError& e) {
        Require(std::string(e.what()).starts_with(Folder().string() + "/"));
    }
    return 0;
}
