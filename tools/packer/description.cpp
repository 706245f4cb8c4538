/*
 * Turns a description file into the bytes of one array and the constants it names. The text is
 * split into directives, the first two are checked as the heading, and Walk looks up each later
 * one in a table of functions that append to a shared Assembly. A picture is the exception: only
 * its position is kept, and Finish codes it once the length of the other pieces is known. Packing
 * and laying out share this walk; a layout puts zeros of equal length where pixels would go, so
 * both give the same offsets. Order matters, since an offset is the number of bytes appended so
 * far and a `piece` line names what follows it.
 */
#include "description.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "indexed_png.h"
#include "pack_error.h"
#include "picture_code.h"
#include "text_sources.h"

namespace packer {

namespace {

// One line of the description with its 1-based line number. `words` is never empty in the lists
// ReadDirectives returns, so words[0] can be read without a check.
struct Directive {
    int line = 0;
    std::vector<std::string> words; // the keyword, then its arguments
};

std::vector<Directive> ReadDirectives(const std::string& path) {
    std::vector<std::string> lines = ReadTextLines(path);
    std::vector<Directive> directives;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Everything from the first '#' on is dropped, so no argument can contain one; without a
        // '#', find gives npos and substr keeps the whole line.
        std::istringstream in(lines[i].substr(0, lines[i].find('#')));
        Directive d{int(i + 1), {}};
        // Splitting at white space means that a file name cannot contain blanks. "raw a.png 8 4 #
        // logo" becomes the four words raw, a.png, 8 and 4.
        for (std::string word; in >> word;) d.words.push_back(word);
        if (!d.words.empty()) directives.push_back(d);
    }
    return directives;
}

// Reads the directives of a description; a file that cannot be read is an
// error at its line 1.
std::vector<Directive> LoadDescription(const std::string& path) {
    try {
        return ReadDirectives(path);
    } catch (const PackError&) {
        throw;
    } catch (const std::exception& e) {
        throw PackError(path, 1, e.what());
    }
}

bool IsIdentifier(const std::string& word) {
    // Plain comparisons accept ASCII letters only, whatever the locale.
    auto letter = [](char c) {
        return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (word.empty() || !letter(word[0])) return false;
    for (char c : word)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

// The number in argument `index` of a directive, which must lie in
// [least, most].
size_t Number(const std::string& path, const Directive& d, size_t index, size_t least,
              size_t most) {
    const std::string& word = d.words[index];
    // At most nine digits, leading zeros included, keeps the value below 2^32, so stoul cannot
    // overflow. The digit test also refuses signs, which stoul would accept.
    bool digits = !word.empty() && word.size() <= 9 &&
                  word.find_first_not_of("0123456789") == std::string::npos;
    size_t value = digits ? std::stoul(word) : 0;
    if (!digits || value < least || value > most)
        throw PackError(path, d.line,
                        d.words[0] + ": '" + word + "' is not a number from " +
                            std::to_string(least) + " to " + std::to_string(most));
    return value;
}

// What the directives of one description know while they are read.
class Assembly {
  public:
    Assembly(std::string path, bool readsPixels)
        : path_(std::move(path)), readsPixels_(readsPixels) {}

    // A layout reads no pixels: the pieces made of pixels take their place
    // as zeros, and the picture is not coded.
    bool ReadsPixels() const { return readsPixels_; }

    [[noreturn]] void Fail(const Directive& d, const std::string& what) const {
        throw PackError(path_, d.line, what);
    }

    size_t Number(const Directive& d, size_t index, size_t least, size_t most) const {
        // The qualified name is needed because this member hides the free function of the same
        // name.
        return packer::Number(path_, d, index, least, most);
    }

    // The path of argument `index`, relative to the description's folder.
    std::string Input(const Directive& d, size_t index) {
        // Normalising works on the text alone: "../art/a.png" named in assets/Intro.asset becomes
        // art/a.png.
        std::string input =
            (std::filesystem::path(path_).parent_path() / d.words[index]).lexically_normal();
        // Recorded before the file is opened. These paths end up in PackedAsset::inputs, so a
        // directive that reads a file has to get its path here.
        inputs_.push_back(input);
        return input;
    }

    // Runs a reader of a named file; a missing or unreadable file becomes an
    // error at the directive, errors in the file's content keep their place.
    template <typename Reader> auto Located(const Directive& d, Reader read) const {
        try {
            return read();
        } catch (const PackError&) {
            throw;
        } catch (const std::exception& e) {
            // Fail never returns, so this branch needs no value of the reader's type.
            Fail(d, e.what());
        }
    }

    // The callers ask ReadsPixels first. A layout therefore neither opens a PNG nor lists it among
    // its inputs.
    art::IndexedImage Image(const Directive& d, size_t index) {
        std::string input = Input(d, index);
        return Located(d, [&] { return art::ReadIndexedPng(input); });
    }

    void Append(const std::vector<uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

    // The picture is coded last, into whatever the other pieces leave of
    // the size; here its place is marked (a layout has no image).
    void SetPicture(const Directive& d, std::optional<art::IndexedImage> image) {
        if (hasPicture_) Fail(d, "a description holds at most one picture");
        hasPicture_ = true;
        picture_ = std::move(image);
        pictureLine_ = d;
        // Later pieces are appended straight behind this point, and Finish opens the gap for the
        // blob here.
        pictureAt_ = bytes_.size();
    }

    // Without a picture the pieces must fill the size exactly; with one, the picture is padded to
    // take up the difference. With a size of 10000, 100 bytes before the picture and 50 after it,
    // the blob gets 9850 bytes and is inserted at offset 100.
    std::vector<uint8_t> Finish(const Directive& sizeLine, size_t size) {
        if (!hasPicture_) {
            if (bytes_.size() != size)
                Fail(sizeLine, "the pieces add up to " + std::to_string(bytes_.size()) +
                                   " bytes, not the " + std::to_string(size) + " of the size");
            return bytes_;
        }
        // This must come before the subtraction below, which is unsigned and would wrap to a huge
        // size. Equality fails too, as a picture cannot take zero bytes.
        if (bytes_.size() >= size)
            Fail(pictureLine_, "the other pieces take " + std::to_string(bytes_.size()) +
                                   " bytes of the size of " + std::to_string(size) +
                                   ", which leaves no room for the picture");
        // A layout ends here with the picture's bytes still absent, so whether the picture fits is
        // found out only when packing.
        if (!picture_) return bytes_;
        std::string why;
        auto blob = art::CodePicture(*picture_, size - bytes_.size(), why);
        if (!blob) Fail(pictureLine_, why);
        bytes_.insert(bytes_.begin() + long(pictureAt_), blob->begin(), blob->end());
        return bytes_;
    }

    const std::vector<std::string>& Inputs() const { return inputs_; }

    // Names the next piece: NAMEOffset is where it begins; an image piece
    // adds its sizes under the same name. A picture's length is known only
    // once the whole size is, so no piece after it can be named.
    void NamePiece(const Directive& d, const std::string& name) {
        // After 768 bytes, `piece Logo` gives LogoOffset = 768. If `raw logo.png 64 32` follows,
        // it adds LogoWidth = 64 and LogoHeight = 32, and the next piece begins at 768 + 2048 =
        // 2816.
        if (!IsIdentifier(name)) Fail(d, "'" + name + "' is not a C++ name");
        if (hasPicture_)
            Fail(d, "a piece cannot be named after the picture, whose length is known only at "
                    "the end");
        // Name would refuse the duplicate as well, but its message would show the name with
        // "Offset" added instead of the word in the description.
        for (const NamedConstant& o : constants_)
            if (o.name == name + "Offset") Fail(d, "'" + name + "' is named twice");
        Name(d, name + "Offset", bytes_.size(), true);
        pieceName_ = name;
    }
    // The sizes of the piece that a `piece` line has just named, if any.
    void NameSizes(const Directive& d,
                   std::initializer_list<std::pair<const char*, size_t>> sizes) {
        // An image piece without a `piece` line before it has an empty pieceName_ and adds no
        // constants.
        for (const auto& [what, value] : sizes)
            if (!pieceName_.empty()) Name(d, pieceName_ + what, value, false);
    }
    // Every piece ends the naming of the one before it.
    void EndPiece() { pieceName_.clear(); }
    // Adds one constant; all constants of a description share one set of names, whether they are
    // offsets, sizes or WorkBuffer places.
    void Name(const Directive& d, const std::string& name, size_t value, bool place) {
        if (!IsIdentifier(name)) Fail(d, "'" + name + "' is not a C++ name");
        for (const NamedConstant& o : constants_)
            if (o.name == name) Fail(d, "'" + name + "' is named twice");
        constants_.push_back({name, value, place});
    }
    const std::vector<NamedConstant>& Constants() const { return constants_; }

  private:
    std::vector<NamedConstant> constants_;
    std::string path_;
    bool readsPixels_;
    // Empty unless a `piece` line waits for its piece.
    std::string pieceName_;
    // Holds no picture bytes until Finish, so its size is a true offset only for pieces up to and
    // including the picture.
    std::vector<uint8_t> bytes_;
    std::vector<std::string> inputs_;
    // Kept apart from picture_, which stays empty in a layout even when there is a picture line.
    bool hasPicture_ = false;
    std::optional<art::IndexedImage> picture_;
    // Copied so that errors found in Finish can still point at the picture's line.
    Directive pictureLine_;
    size_t pictureAt_ = 0;
};

// The limit for one side of an image or one cell, and in Cells also for the number of cells.
constexpr size_t MostPixels = 4096;

// The match must be exact; nothing is cropped or scaled. The directive's first argument must be
// the file, as the message quotes it.
void RequireSize(Assembly& p, const Directive& d, const art::IndexedImage& image, size_t width,
                 size_t height) {
    if (size_t(image.width) != width || size_t(image.height) != height)
        p.Fail(d, d.words[1] + " is " + std::to_string(image.width) + " x " +
                      std::to_string(image.height) + " pixels, the directive needs " +
                      std::to_string(width) + " x " + std::to_string(height));
}

void Picture(Assembly& p, const Directive& d) {
    if (!p.ReadsPixels()) return p.SetPicture(d, std::nullopt);
    art::IndexedImage image = p.Image(d, 1);
    RequireSize(p, d, image, art::PictureWidth, art::PictureHeight);
    p.SetPicture(d, std::move(image));
}

void Raw(Assembly& p, const Directive& d) {
    size_t width = p.Number(d, 2, 1, MostPixels), height = p.Number(d, 3, 1, MostPixels);
    // The sizes are named before the layout returns, because a layout must yield the same
    // constants as a packing run.
    p.NameSizes(d, {{"Width", width}, {"Height", height}});
    if (!p.ReadsPixels()) return p.Append(std::vector<uint8_t>(width * height));
    art::IndexedImage image = p.Image(d, 1);
    RequireSize(p, d, image, width, height);
    p.Append(image.pixels);
}

// The image is a strip of N cells side by side, but the array holds each cell whole, one after the
// other, so that cell n begins n * W * H bytes into the piece.
void Cells(Assembly& p, const Directive& d) {
    size_t width = p.Number(d, 2, 1, MostPixels), height = p.Number(d, 3, 1, MostPixels);
    size_t count = p.Number(d, 4, 1, MostPixels);
    p.NameSizes(d, {{"Width", width}, {"Height", height}, {"Count", count}});
    if (!p.ReadsPixels()) return p.Append(std::vector<uint8_t>(width * height * count));
    art::IndexedImage image = p.Image(d, 1);
    RequireSize(p, d, image, width * count, height);
    for (size_t cell = 0; cell < count; ++cell)
        for (size_t y = 0; y < height; ++y) {
            // With three cells of 8 x 2 the strip is 24 pixels wide, and row 1 of cell 1 starts at
            // 1 * 8 * 3 + 1 * 8 = 32.
            auto row = image.pixels.begin() + long(y * width * count + cell * width);
            p.Append(std::vector<uint8_t>(row, row + long(width)));
        }
}

void Palette(Assembly& p, const Directive& d) {
    size_t first = p.Number(d, 2, 0, 255);
    // The upper limit depends on FIRST and keeps the range inside the 256 entries: from 240 at
    // most 16 can be taken.
    size_t count = p.Number(d, 3, 1, 256 - first);
    if (!p.ReadsPixels()) return p.Append(std::vector<uint8_t>(3 * count));
    art::IndexedImage image = p.Image(d, 1);
    for (size_t i = first; i < first + count; ++i) {
        const art::Rgb6& c = image.palette[i];
        p.Append({c.r, c.g, c.b});
    }
}

// Text files are read in a layout too, since only their content tells how long the piece is and
// hence where the next one begins.
void Table(Assembly& p, const Directive& d) {
    std::string input = p.Input(d, 1);
    p.Append(p.Located(d, [&] { return ReadTable(input); }));
}

void String(Assembly& p, const Directive& d) {
    std::string input = p.Input(d, 1);
    std::vector<std::string> lines = p.Located(d, [&] { return ReadTextLines(input); });
    // Only the first line counts, and an empty file gives the field of an empty string.
    p.Append(StringField(lines.empty() ? "" : lines[0], input, 1));
}

void Strings(Assembly& p, const Directive& d) {
    size_t count = p.Number(d, 2, 1, 4096);
    std::string input = p.Input(d, 1);
    p.Append(p.Located(d, [&] { return ReadStringFields(input, int(count)); }));
}

void BitFont(Assembly& p, const Directive& d) {
    std::string input = p.Input(d, 1);
    p.Append(p.Located(d, [&] { return ReadBitFont(input); }));
}

// Appends no bytes. Of two `piece` lines in a row both get the same offset, and the sizes go to
// the later name.
void Piece(Assembly& p, const Directive& d) {
    p.NamePiece(d, d.words[1]);
}

// `usage` is also what the argument count is taken from, so its words must be separated by exactly
// one blank.
struct DirectiveKind {
    std::string usage; // the keyword and its arguments, for messages
    void (*append)(Assembly&, const Directive&);
};

// Each call returns the same map, which lets Walk compare an iterator from one call with end()
// from another. `workbuffer` is not in it because it needs the heading, which these functions do
// not receive.
const std::map<std::string, DirectiveKind>& DirectiveKinds() {
    static const std::map<std::string, DirectiveKind> kinds = {
        {"picture", {"picture FILE", Picture}},
        {"raw", {"raw FILE W H", Raw}},
        {"cells", {"cells FILE W H N", Cells}},
        {"palette", {"palette FILE FIRST COUNT", Palette}},
        {"table", {"table FILE", Table}},
        {"string", {"string FILE", String}},
        {"strings", {"strings FILE COUNT", Strings}},
        {"bitfont", {"bitfont FILE", BitFont}},
        {"piece", {"piece NAME", Piece}},
    };
    return kinds;
}

size_t ArgumentCount(const std::string& usage) {
    // "cells FILE W H N" has four blanks and so four arguments.
    return size_t(std::count(usage.begin(), usage.end(), ' '));
}

// Checks the name and size lines, which must come first, in this order.
AssetHeading Heading(const std::string& path, const std::vector<Directive>& directives) {
    // `index` counts directives, not lines of text, so blank and comment lines may stand before
    // and between the two.
    auto expect = [&](size_t index, const std::string& keyword) -> const Directive& {
        if (index >= directives.size())
            throw PackError(path, directives.empty() ? 1 : directives.back().line,
                            "the description ends before its '" + keyword + "' line");
        const Directive& d = directives[index];
        if (d.words[0] != keyword || d.words.size() != 2)
            throw PackError(path, d.line,
                            "expected '" + keyword + (keyword == "name" ? " NAME'" : " N'") +
                                " as line " + std::to_string(index + 1) + " of the description");
        return d;
    };
    AssetHeading heading;
    const Directive& name = expect(0, "name");
    heading.name = name.words[1];
    if (!IsIdentifier(heading.name))
        throw PackError(path, name.line, "'" + heading.name + "' is not a C++ name");
    std::string stem = std::filesystem::path(path).stem().string();
    if (heading.name != stem)
        throw PackError(path, name.line,
                        "the array is named '" + heading.name + "' but the file '" + stem +
                            ".asset'; they must agree");
    // The size may be at most 2^24 bytes, 16 MiB.
    heading.size = Number(path, expect(1, "size"), 1, 1, 1 << 24);
    return heading;
}

// "workbuffer N": the program places the whole array at WorkBuffer offset
// N, whose offsets are 16 bits; the constant is NAMEInWorkBuffer.
void PlaceInWorkBuffer(Assembly& p, const Directive& d, const AssetHeading& heading) {
    constexpr size_t WorkBufferSize = 0x10000;
    // Walk handles this directive before its own argument check, so the words are counted here.
    if (d.words.size() != 2) p.Fail(d, "expected 'workbuffer OFFSET'");
    // Must precede the next statement, whose unsigned subtraction would wrap for a larger array.
    if (heading.size > WorkBufferSize) p.Fail(d, "the array is larger than WorkBuffer");
    // The limit keeps the end of the array inside the buffer too: an array of 64000 bytes may
    // start at 0 to 1536. A second `workbuffer` line fails in Name as a duplicate.
    p.Name(d, heading.name + "InWorkBuffer", p.Number(d, 1, 0, WorkBufferSize - heading.size),
           true);
}

} // namespace

AssetHeading ReadHeading(const std::string& descriptionPath) {
    return Heading(descriptionPath, LoadDescription(descriptionPath));
}

namespace {

PackedAsset Walk(const std::string& descriptionPath, bool readsPixels) {
    std::vector<Directive> directives = LoadDescription(descriptionPath);
    PackedAsset asset;
    // Heading throws unless both lines are there, which is what makes directives[1] below valid.
    asset.heading = Heading(descriptionPath, directives);
    Assembly assembly(descriptionPath, readsPixels);
    for (size_t i = 2; i < directives.size(); ++i) {
        const Directive& d = directives[i];
        if (d.words[0] == "workbuffer") {
            PlaceInWorkBuffer(assembly, d, asset.heading);
            // Skips EndPiece, so a `workbuffer` line may stand between a `piece` line and its
            // piece.
            continue;
        }
        auto kind = DirectiveKinds().find(d.words[0]);
        if (kind == DirectiveKinds().end())
            assembly.Fail(d, d.words[0] == "name" || d.words[0] == "size"
                                 ? "'" + d.words[0] + "' belongs in the first two lines only"
                                 : "unknown directive '" + d.words[0] + "'");
        // The append functions index `words` without checking, so the count must be right before
        // they are called.
        if (d.words.size() != ArgumentCount(kind->second.usage) + 1)
            assembly.Fail(d, "expected '" + kind->second.usage + "'");
        kind->second.append(assembly, d);
        // Runs after the append, which still needs the name for its sizes; a `piece` line must not
        // clear the name it has just set.
        if (kind->second.append != Piece) assembly.EndPiece();
    }
    // A layout goes through Finish as well, so pieces that do not add up to the size are reported
    // there too.
    asset.bytes = assembly.Finish(directives[1], asset.heading.size);
    // A layout's bytes are partly placeholders, so they are not handed out.
    if (!readsPixels) asset.bytes.clear();
    asset.inputs = assembly.Inputs();
    asset.constants = assembly.Constants();
    return asset;
}

} // namespace

PackedAsset PackDescription(const std::string& descriptionPath) {
    return Walk(descriptionPath, true);
}

PackedAsset LayOutDescription(const std::string& descriptionPath) {
    return Walk(descriptionPath, false);
}

} // namespace packer
