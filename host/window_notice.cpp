/*
 * Chooses the text due now, the passing one until its end time and the standing one after that,
 * and paints it from a texture kept between draws. Each draw() records its choice in drawn_, and
 * changed() compares that with a fresh choice, so an expiry is noticed without any timer.
 */
#include "window_notice.h"

#include <vector>

#include "notice_picture.h"

namespace host {

WindowNotice::~WindowNotice() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void WindowNotice::show(const std::string& text, double seconds) {
    text_ = text;
    until_ =
        SDL_GetPerformanceCounter() + uint64_t(seconds * double(SDL_GetPerformanceFrequency()));
}

const std::string& WindowNotice::due() const {
    if (!text_.empty() && SDL_GetPerformanceCounter() < until_) return text_;
    return standing_;
}

bool WindowNotice::changed() const {
    return drawn_ != due();
}

void WindowNotice::draw(SDL_Renderer* renderer, const SDL_Rect& picture) {
    drawn_ = due();
    if (drawn_.empty()) return;
    // The texture is rebuilt only when the text differs; a failed creation leaves texture_ null,
    // so the next draw tries again.
    if (!texture_ || textureText_ != drawn_) {
        if (texture_) SDL_DestroyTexture(texture_);
        std::vector<uint32_t> pixels;
        DrawNotice(drawn_, textureW_, textureH_, pixels);
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     textureW_, textureH_);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_UpdateTexture(texture_, nullptr, pixels.data(), textureW_ * 4);
        textureText_ = drawn_;
    }
    int zoom = NoticeZoom(textureW_, picture.w);
    int offset = 8 * zoom;
    SDL_Rect dest{picture.x + offset, picture.y + offset, textureW_ * zoom, textureH_ * zoom};
    SDL_RenderCopy(renderer, texture_, nullptr, &dest);
}

} // namespace host
