// The asset packer: turns one description file into a C++ source file that
// defines the constant array it describes, or writes the header that
// declares the arrays of many description files.
//
//   packer [--depfile DEPFILE] DESCRIPTION OUTPUT.cpp
//   packer [--depfile DEPFILE] --header OUTPUT.h [DESCRIPTION...]
//
// Besides the declarations, the header holds the constants that the
// descriptions name (the offsets of their pieces, the sizes of their
// images, where the program places an array in WorkBuffer), so neither the
// program nor the art generators type them by hand.
//
// The arrays live in namespace `assets`, apart from the program's own
// globals: a scene may keep a changing copy of an asset under the same name.
//
// The depfile lists every file the description names, so that the build
// packs the array again when any of them changes. Outputs are written to a
// temporary file and renamed, so a failed run never leaves half a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "description.h"

namespace {

void WriteAtomically(const std::string& path, const std::string& content) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            throw std::runtime_error(path + ": cannot be written");
        }
    }
    std::filesystem::rename(temporary, path);
}

// Leaves an unchanged file alone, so that what includes it is not rebuilt.
void WriteIfChanged(const std::string& path, const std::string& content) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (!in || old.str() != content) WriteAtomically(path, content);
}

std::string Declaration(const packer::AssetHeading& heading) {
    return "extern const uint8_t " + heading.name + "[" + std::to_string(heading.size) + "];\n";
}

std::string Source(const std::string& descriptionPath, const packer::PackedAsset& asset) {
    std::ostringstream out;
    out << "// Packed from " << std::filesystem::path(descriptionPath).filename().string()
        << " by the asset packer; do not edit.\n"
        << "#include <cstdint>\n\nnamespace assets {\n\n"
        << Declaration(asset.heading) << "const uint8_t " << asset.heading.name << "["
        << asset.heading.size << "] = {";
    for (size_t i = 0; i < asset.bytes.size(); ++i)
        out << (i % 20 == 0 ? "\n    " : " ") << int(asset.bytes[i]) << ",";
    out << "\n};\n\n} // namespace assets\n";
    return out.str();
}

// Make's rule syntax, which both make and ninja read; blanks in paths are
// escaped.
std::string DepfileRule(const std::string& target, const std::vector<std::string>& inputs) {
    auto escaped = [](const std::string& path) {
        std::string out;
        for (char c : std::filesystem::absolute(path).string()) {
            if (c == ' ' || c == '#') out += '\\';
            if (c == '$') out += '$';
            out += c;
        }
        return out;
    };
    std::string rule = escaped(target) + ":";
    for (const std::string& input : inputs) rule += " \\\n  " + escaped(input);
    return rule + "\n";
}

int Pack(const std::string& depfile, const std::string& description, const std::string& output) {
    packer::PackedAsset asset = packer::PackDescription(description);
    WriteAtomically(output, Source(description, asset));
    if (!depfile.empty()) WriteAtomically(depfile, DepfileRule(output, asset.inputs));
    return 0;
}

// The constants come from laying out each description, so the header
// depends on the descriptions and their text files, not on the pictures.
int Header(const std::string& depfile, const std::string& output,
           const std::vector<std::string>& descriptions) {
    std::string header = "// The built-in assets, declared by the asset packer; do not edit.\n"
                         "#pragma once\n\n#include <cstdint>\n\nnamespace assets {\n\n";
    std::string constants;
    std::vector<std::string> inputs;
    for (const std::string& description : descriptions) {
        packer::PackedAsset asset = packer::LayOutDescription(description);
        header += Declaration(asset.heading);
        for (const packer::NamedConstant& c : asset.constants)
            constants += std::string("constexpr ") + (c.place ? "uint32_t " : "int ") + c.name +
                         " = " + std::to_string(c.value) + ";\n";
        inputs.push_back(description);
        inputs.insert(inputs.end(), asset.inputs.begin(), asset.inputs.end());
    }
    if (!constants.empty()) header += "\n" + constants;
    header += "\n} // namespace assets\n";
    WriteIfChanged(output, header);
    if (!depfile.empty()) WriteAtomically(depfile, DepfileRule(output, inputs));
    return 0;
}

int Usage() {
    std::cerr << "usage: packer [--depfile DEPFILE] DESCRIPTION OUTPUT.cpp\n"
                 "       packer [--depfile DEPFILE] --header OUTPUT.h [DESCRIPTION...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 2 && args[0] == "--header")
            return Header("", args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        if (args.size() >= 4 && args[0] == "--depfile" && args[2] == "--header")
            return Header(args[1], args[3], std::vector<std::string>(args.begin() + 4, args.end()));
        if (args.size() == 4 && args[0] == "--depfile") return Pack(args[1], args[2], args[3]);
        if (args.size() == 2 && !args[0].starts_with("--")) return Pack("", args[0], args[1]);
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
