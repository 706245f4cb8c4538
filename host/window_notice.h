// A short line of text shown over the window's picture: the pause, the
// volume, a screenshot's file. Drawn with the PC's own 8 x 16 text font,
// light on a dark box in the picture's top left corner, enlarged by whole
// numbers with the picture.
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

    // Shows text for this many seconds (0: until replaced or cleared).
    void show(const std::string& text, double seconds);
    void clear();
    // Draws the notice, if one is due, over the picture at picture.
    void draw(SDL_Renderer* renderer, const SDL_Rect& picture);
    // Whether the notice shown last differs from what is due now (one has
    // expired): the window must be drawn again even if its picture is not.
    bool changed() const;

    // The pixels of text as drawn: 0xAARRGGBB, 8 x 16 per character plus a
    // margin of Margin pixels, row by row.
    static constexpr int Margin = 4;
    static void Render(const std::string& text, int& width, int& height,
                       std::vector<uint32_t>& pixels);

  private:
    bool due() const;

    std::string text_;
    uint64_t until_ = 0; // performance counter; 0: no end
    bool drawn_ = false; // the last draw showed the notice
    SDL_Texture* texture_ = nullptr;
    std::string textureText_;
    int textureW_ = 0, textureH_ = 0;
};

} // namespace host
