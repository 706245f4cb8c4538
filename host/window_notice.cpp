/*
 * Keeps one timed line of text and draws it over the picture. Showing or clearing a notice only
 * changes state; the pixels are made at the next draw, which also records whether the notice was
 * visible. Comparing that record with what is due now tells the caller when to redraw.
 */
#include "window_notice.h"

#include <algorithm>
#include <vector>

#include "rom_font.h"

namespace host {

namespace {

constexpr uint32_t TextColour = 0xFFF0F0FF;
constexpr uint32_t BoxColour = 0xC0101028; // dark blue, three quarters opaque

} // namespace

WindowNotice::~WindowNotice() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void WindowNotice::show(const std::string& text, double seconds) {
    text_ = text;
    drawn_ = false; // a new text is not on the window yet
    until_ = seconds > 0 ? SDL_GetPerformanceCounter() +
                               uint64_t(seconds * double(SDL_GetPerformanceFrequency()))
                         : 0;
}

void WindowNotice::clear() {
    // drawn_ stays as it was, so changed() still reports a notice that has to be taken off the
    // window.
    text_.clear();
}

bool WindowNotice::due() const {
    return !text_.empty() && (until_ == 0 || SDL_GetPerformanceCounter() < until_);
}

bool WindowNotice::changed() const {
    return drawn_ != due();
}

void WindowNotice::Render(const std::string& text, int& width, int& height,
                          std::vector<uint32_t>& pixels) {
    width = int(text.size()) * 8 + 2 * Margin;
    height = 16 + 2 * Margin;
    pixels.assign(size_t(width) * size_t(height), BoxColour);
    for (size_t i = 0; i < text.size(); ++i)
        for (int line = 0; line < 16; ++line) {
            // The cast keeps character codes above 127 from becoming negative indexes where char
            // is signed. Each glyph is 16 bytes, one per line, with the top bit leftmost.
            uint8_t bits = assets::TextFont[uint8_t(text[i]) * 16 + line];
            uint32_t* row = &pixels[size_t(Margin + line) * size_t(width) + Margin + i * 8];
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b)) row[b] = TextColour;
        }
}

void WindowNotice::draw(SDL_Renderer* renderer, const SDL_Rect& picture) {
    drawn_ = due();
    if (!drawn_) return;
    // The texture is kept between draws and rebuilt only for a new text; after a failed creation
    // it is null, so the next draw tries again.
    if (!texture_ || textureText_ != text_) {
        if (texture_) SDL_DestroyTexture(texture_);
        std::vector<uint32_t> pixels;
        Render(text_, textureW_, textureH_, pixels);
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     textureW_, textureH_);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_UpdateTexture(texture_, nullptr, pixels.data(), textureW_ * 4);
        textureText_ = text_;
    }
    // As large as the text screen's characters would be in this picture
    // (80 columns across it), and never wider than the picture.
    int zoom = std::max(1, picture.w / 640);
    while (zoom > 1 && textureW_ * zoom > picture.w) --zoom;
    // One character width from the corner: a picture 1280 wide gives zoom 2, so 16 pixels.
    int offset = 8 * zoom;
    SDL_Rect dest{picture.x + offset, picture.y + offset, textureW_ * zoom, textureH_ * zoom};
    SDL_RenderCopy(renderer, texture_, nullptr, &dest);
}

} // namespace host
