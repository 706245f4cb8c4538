// A short line of text shown over the window's picture (see
// notice_picture.h), in the picture's top left corner, enlarged by whole
// numbers with the picture. A passing notice (the volume, a screenshot's
// file) shows for a moment; a standing one (the pause, the scroller's wait)
// for as long as it is set, whenever no passing one is due.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class WindowNotice {
  public:
    WindowNotice() = default;
    ~WindowNotice();
    WindowNotice(const WindowNotice&) = delete;
    WindowNotice& operator=(const WindowNotice&) = delete;

    // Shows text for this many seconds.
    void show(const std::string& text, double seconds);
    // The notice shown while no passing one is; empty for none.
    void setStanding(const std::string& text) { standing_ = text; }
    // Draws the notice, if one is due, over the picture at picture.
    void draw(SDL_Renderer* renderer, const SDL_Rect& picture);
    // Whether the notice shown last differs from what is due now (one has
    // expired): the window must be drawn again even if its picture is not.
    bool changed() const;

  private:
    // The text due now; empty for none.
    const std::string& due() const;

    std::string text_;   // the passing notice
    uint64_t until_ = 0; // performance counter at its end
    std::string standing_;
    std::string drawn_; // what the last draw showed
    SDL_Texture* texture_ = nullptr;
    std::string textureText_;
    int textureW_ = 0, textureH_ = 0;
};

} // namespace host
