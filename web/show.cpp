/*
 * Runs the show on the emulated machine and passes its frames, sound and scene names to the page.
 * Parameters are checked one at a time into Settings, from which a Show is then built. During the
 * run the chip's samples gather in a buffer that each frame empties, and the pictures the page
 * asks for go into a ring of slots. Picture and PNG requests are served from that ring alone, so
 * they find only what was kept recently.
 */
#include "show.h"

#include <charconv>

#include "driver/scene_list.h"
#include "host/stored_png.h"
#include "page_bridge.h"

namespace web {

namespace {

template <typename Number> std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "3x" stops early and yields nothing, as do "" and a
    // value too large for the type.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

// What the picture of a frame depends on: the checksums and mode of its
// frame log line (what follows the frame number and time) and, in text
// mode, the cursor: where it is, its shape and its blink phase.
std::string PictureKey(const pc::Vga& vga, int64_t frame, const std::string& line) {
    // Finds the second space, so "12 345 ab" leaves " ab". The line must have two spaces, as
    // substr throws without them.
    size_t afterTime = line.find(' ', line.find(' ') + 1);
    std::string key = line.substr(afterTime);
    // The blink phase is 0 for frames 0 to 15 and 1 for 16 to 31, so a still text screen gets a
    // new key every 16 frames.
    if (!vga.graphics())
        key += ' ' + std::to_string(vga.cursorOffset()) + ' ' + std::to_string(vga.crtc(0x0A)) +
               ' ' + std::to_string(vga.crtc(0x0B)) + ' ' + std::to_string(frame / 16 % 2);
    return key;
}

// The card's fields by the names of their parameters (and options).
struct CardParameter {
    const char* name;
    host::CardField field;
    // A member pointer, so that SetParameter stores any field's text without a branch per name.
    std::optional<std::string> host::Card::*text;
};
constexpr CardParameter CardParameters[] = {
    {"greeting", host::CardField::Greeting, &host::Card::greeting},
    {"to", host::CardField::To, &host::Card::to},
    {"from", host::CardField::From, &host::Card::from},
};

const CardParameter* CardParameterNamed(std::string_view name) {
    for (const CardParameter& parameter : CardParameters)
        if (name == parameter.name) return &parameter;
    return nullptr;
}

std::optional<std::string> SceneError(std::string_view scene) {
    std::string names;
    for (const SceneMarker& marker : SceneList) {
        if (scene == marker.name) return std::nullopt;
        // The list gathered on the way is used only when no scene matches.
        names += (names.empty() ? "" : ", ") + std::string(marker.name);
    }
    return "at=" + std::string(scene) + ": \"" + std::string(scene) +
           "\" is not a scene of the show (the scenes: " + names + ")";
}

} // namespace

std::optional<std::string> CardFieldError(std::string_view field, std::string_view text) {
    const CardParameter* parameter = CardParameterNamed(field);
    if (!parameter) return "\"" + std::string(field) + "\" is not a field of the card";
    return host::CardFieldError(parameter->field, text);
}

std::optional<std::string> SetParameter(Settings& settings, std::string_view name,
                                        std::string_view value) {
    if (name == "level") {
        std::optional<int32_t> level = ParseWhole<int32_t>(value);
        if (!level || *level < 1 || *level > 5)
            return "level=" + std::string(value) + ": the detail level is a number from 1 to 5";
        settings.level = level;
    } else if (name == "seed") {
        // A bad seed also empties one taken earlier, whereas a bad level leaves the earlier one in
        // place.
        settings.seed = ParseWhole<uint32_t>(value);
        if (!settings.seed)
            return "seed=" + std::string(value) +
                   ": the seed is a whole number from 0 to 4294967295";
    } else if (name == "keys") {
        try {
            // Called only for the error it may throw; the settings keep the script as text.
            host::ParseKeyScript(value);
        } catch (const host::Error& e) {
            return "keys=" + std::string(value) + ": " + e.what();
        }
        settings.keys = std::string(value);
    } else if (name == "fast") {
        if (value != "0" && value != "1") return "fast=" + std::string(value) + ": fast is 0 or 1";
        settings.fast = value == "1";
    } else if (const CardParameter* card = CardParameterNamed(name)) {
        if (std::optional<std::string> error = CardFieldError(name, value)) return error;
        settings.card.*card->text = std::string(value);
    } else if (name == "at") {
        // Only checked: nothing is stored in the settings.
        return SceneError(value);
    }
    return std::nullopt;
}

// The sinks, the console input and the watcher all hold pointers into this object, so it must stay
// where it was built. The member typed_ needs show_'s machine and so is declared after it.
Show::Show(const Settings& settings)
    : show_({settings.seed, settings.keys, settings.level, settings.fast, settings.card}) {
    pc::Machine& machine = show_.machine();
    machine.console().setInput(&typed_);
    pc::Opl2& chip = machine.opl();
    chip.setSampleSink([this](const int16_t* samples, size_t count) {
        samples_.addSamples(samples, count);
        sound_.insert(sound_.end(), samples, samples + count);
    });
    chip.setWriteSink(
        [this](pc::Time time, uint8_t reg, uint8_t value) { writes_.addWrite(time, reg, value); });
    show_.watch(this);
}

int Show::run() {
    int exitCode = show_.run();
    pc::Machine& machine = show_.machine();
    // No further frame will call present, so the sound up to the machine's present time is handed
    // over here.
    machine.opl().renderUntil(machine.now());
    if (!sound_.empty()) web_sound(sound_.data(), int(sound_.size()));
    // The page keeps the last picture up, whatever it took of the frames.
    keepPicture(machine.frame());
    return exitCode;
}

void Show::onFrame(host::ShowRun& show, int64_t frame) {
    const std::string& line = show.frameLogLine();
    frameLog_ += line;
    frameLog_ += '\n';
    int esc =
        (show.waitingForEsc() ? WaitingForEsc : 0) | (show.showsEscNotice() ? ShowsEscNotice : 0);
    present(frame, PictureKey(show.machine().vga(), frame, line), esc);
}

// Hands the page what it asks for at this frame, then waits if it says so.
void Show::present(int64_t frame, const std::string& key, int esc) {
    double seconds = double(pc::ToMicroseconds(show_.machine().now())) / 1e6;
    // A key starts with a space and pictureKey_ starts empty, so the first frame counts as
    // changed.
    bool changed = key != pictureKey_;
    pictureKey_ = key;
    int wants = web_frame(int(frame), seconds, changed, esc);
    // Kept before web_wait, while the machine still stands at this frame and so that the page can
    // fetch the picture during the wait.
    if (wants & WantsPicture) keepPicture(frame);
    if ((wants & WantsSound) && !sound_.empty()) web_sound(sound_.data(), int(sound_.size()));
    // Cleared even if the page wanted no sound, so that unwanted samples don't pile up; the digest
    // has them already.
    sound_.clear();
    if (wants & WantsWait) web_wait();
}

// The slots are used in turn, their buffers again and again.
void Show::keepPicture(int64_t frame) {
    // The slot filled last: with nextKept_ 0 it is (0 + 15) % 16 = 15. This keeps run's final call
    // from storing a frame twice that present has just kept.
    if (kept_[(nextKept_ + KeptPictures - 1) % KeptPictures].frame == frame) return;
    KeptPicture& kept = kept_[nextKept_];
    nextKept_ = (nextKept_ + 1) % KeptPictures;
    kept.frame = frame;
    host::TakeFramePicture(show_.machine(), frame, kept.picture);
}

// The result points into rgba_, which the next successful call overwrites. When null is returned,
// width and height stay untouched.
const uint8_t* Show::picture(int64_t frame, int& width, int& height) {
    for (const KeptPicture& kept : kept_) {
        if (kept.frame != frame) continue;
        // The colours as the canvas takes them: bytes R, G, B, A.
        const host::FramePicture& picture = kept.picture;
        uint32_t colours[256];
        for (size_t i = 0; i < 256; ++i) {
            const uint8_t* rgb = &picture.palette[i * 3];
            // Red first in memory on a little-endian machine: pure red becomes 0xFF0000FF, bytes
            // FF 00 00 FF.
            colours[i] = 0xFF000000u | uint32_t(rgb[2]) << 16 | uint32_t(rgb[1]) << 8 | rgb[0];
        }
        rgba_.resize(picture.pixels.size());
        for (size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = colours[picture.pixels[i]];
        width = picture.width;
        height = picture.height;
        return reinterpret_cast<const uint8_t*>(rgba_.data());
    }
    return nullptr;
}

std::vector<uint8_t> Show::framePng(int64_t frame) const {
    const KeptPicture* latest = nullptr;
    // The ring isn't in frame order, so every slot is compared: with 20, 10 and 14 kept, frame 17
    // gets 14. Slots never filled have frame -1 and are passed over.
    for (const KeptPicture& kept : kept_)
        if (kept.frame >= 0 && kept.frame <= frame && (!latest || kept.frame > latest->frame))
            latest = &kept;
    return latest ? host::StoredPng(latest->picture) : std::vector<uint8_t>();
}

void Show::onScene(host::ShowRun& show, std::string_view) {
    web_scene(show.scene().c_str());
}

} // namespace web
