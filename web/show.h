// The show on the emulated PC inside a web page: the settings a link can
// give, the run itself and what the page may ask of it afterwards (the
// frame log and the chip's digests, which equal those of a native run).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chip_digest.h"
#include "host/frame_picture.h"
#include "host/show_run.h"
#include "pc/display.h"
#include "pc/line_editor.h"
#include "pc/machine.h"

namespace web {

struct Settings {
    std::optional<int32_t> level; // the prompt's answer, given in advance
    std::optional<uint32_t> seed;
    std::string keys;  // a key script as for --keys
    bool fast = false; // flat out and without sound, the keys as a headless run has them
    host::Card card;   // the viewer's greeting and names
};

// What is wrong with the text of one of the card's fields (named greeting,
// to or from, as the parameters are), or nothing: the program's own check,
// in the program's words.
std::optional<std::string> CardFieldError(std::string_view field, std::string_view text);

// Takes one parameter of the page's address into the settings. Returns
// what is wrong with it, or nothing when it is good. Names the page does
// not know are left alone; `at` (the scene a page runs flat out to) is the
// page's own, checked here.
std::optional<std::string> SetParameter(Settings& settings, std::string_view name,
                                        std::string_view value);

class Show : public host::ShowWatcher {
  public:
    explicit Show(const Settings& settings);

    // Runs the whole show; returns the program's exit code.
    int run();
    // A key typed in the page, as its character code.
    void press(uint8_t code) { show_.machine().keyboard().push(code); }

    void onFrame(host::ShowRun& show, int64_t frame) override;
    void onScene(host::ShowRun& show, std::string_view name) override;

    // The picture of a frame kept at the page's asking, as RGBA row by row
    // (width x height pixels), made now; null when it is no longer kept.
    const uint8_t* picture(int64_t frame, int& width, int& height);

    const std::string& frameLog() const { return frameLog_; }
    // The PNG of the picture shown at `frame` (the latest one kept up to
    // it), as F12 saves it; empty when it is no longer kept.
    std::vector<uint8_t> framePng(int64_t frame) const;
    // The prompt's error report, once the program has ended with it.
    const std::string& inputError() { return show_.machine().inputError(); }
    const ChipDigest& sampleDigest() const { return samples_; }
    const ChipDigest& writeDigest() const { return writes_; }

  private:
    struct KeptPicture {
        int64_t frame = -1;
        host::FramePicture picture;
    };
    // The page draws a frame some frames after the show made it (the show
    // runs ahead for its sound), at most once a display frame: the frames
    // it may draw are kept this way, and turned into RGBA only when drawn.
    static constexpr size_t KeptPictures = 16;

    void present(int64_t frame, const std::string& pictureKey, int esc);
    void keepPicture(int64_t frame);

    host::ShowRun show_;
    pc::KeyboardLineInput typed_{show_.machine()};
    std::string frameLog_;
    std::string pictureKey_; // of the latest frame
    ChipDigest samples_, writes_;
    std::vector<int16_t> sound_;
    std::array<KeptPicture, KeptPictures> kept_;
    size_t nextKept_ = 0; // the slot the next kept picture takes
    std::vector<uint32_t> rgba_;
};

} // namespace web
