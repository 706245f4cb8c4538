// make_icons DIR SIZE...: writes the program's icon as DIR/SIZExSIZE/apps/
// frostnight.png for each size, the layout of an icon theme's folder.
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "icon.h"

namespace {

// Repacks each 0xAARRGGBB value as the bytes R, G, B, A, whatever the machine's byte order:
// 0x80FF0000 becomes FF 00 00 80. Returns false when libpng cannot write the file.
bool WritePng(const std::string& path, int size, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4] = uint8_t(argb[i] >> 16);
        rgba[i * 4 + 1] = uint8_t(argb[i] >> 8);
        rgba[i * 4 + 2] = uint8_t(argb[i]);
        rgba[i * 4 + 3] = uint8_t(argb[i] >> 24);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    // The row stride counts components, four to a pixel; nullptr means there is no colour map.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), size * 4, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons DIR SIZE...\n");
        return 2;
    }
    std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        int size = std::stoi(argv[i]);
        std::string folder = dir + "/" + argv[i] + "x" + argv[i];
        // mkdir makes one level at a time, so the outer folder comes first and DIR itself must
        // exist. The results are ignored because the folders may already be there; one that could
        // not be made shows up as a failed write below.
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/apps").c_str(), 0755);
        std::string path = folder + "/apps/frostnight.png";
        if (!WritePng(path, size, host::DrawIcon(size))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
