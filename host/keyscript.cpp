/*
 * Turns a key script into ScriptedKey records and hands their codes out as frames go by.
 * ParseKeyScript cuts the text into entries and throws on the first bad one, so the scheduler gets
 * times already checked against the longest run. KeyScheduler learns of scenes through onMarker
 * and answers through keysFor; a frame's markers have to be reported before its keys are asked
 * for, or keys timed from that scene come due later.
 */
#include "keyscript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "driver/scene_list.h"
#include "error.h"
#include "pc/clock.h"
#include "scenes/scenes.h"

namespace host {

namespace {

[[noreturn]] void Fail(std::string_view entry, const std::string& what) {
    throw Error{UsageExitCode, "key script entry \"" + std::string(entry) + "\": " + what};
}

[[noreturn]] void TooLate(std::string_view entry) {
    Fail(entry, "the time is too large: a run lasts at most " +
                    std::to_string(pc::LongestRunSeconds / 3600) + " hours (" +
                    std::to_string(pc::LongestRunSeconds) + " s, " +
                    std::to_string(LongestRunFrames) + " frames)");
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

// The case of a single character is kept: "a" gives 97 and "A" gives 65. A space passes only under
// its name, since the range starts above 32.
uint8_t ParseKey(std::string_view name, std::string_view entry) {
    if (name == "esc") return 27;
    if (name == "enter") return 13;
    if (name == "space") return 32;
    if (name.size() == 1 && name[0] > 32 && name[0] < 127) return uint8_t(name[0]);
    std::string lower = Lowercase(name);
    if (lower == "esc" || lower == "enter" || lower == "space")
        Fail(entry,
             "key names are written in small letters: " + lower + ", not " + std::string(name));
    Fail(entry, "the key must be esc, enter, space or one printable character");
}

std::string SceneNames() {
    std::string list;
    for (const SceneMarker& scene : SceneList)
        list += (list.empty() ? "" : ", ") + std::string(scene.name);
    return list;
}

// A whole or decimal number of frames or seconds, nothing else.
double ParseAmount(std::string_view text, std::string_view entry) {
    // The characters are checked by hand because strtod would also take signs, exponents,
    // hexadecimal and "inf". "1.5", ".5" and "5." pass; "." alone has no digit and fails.
    bool seenDigit = false, seenPoint = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            seenDigit = true;
        else if (c == '.' && !seenPoint)
            seenPoint = true;
        else
            Fail(entry, "\"" + std::string(text) + "\" is not a number");
    }
    if (!seenDigit) Fail(entry, "a number is missing");
    // strtod reads a number too long for a double as infinity (or as zero
    // when it is too small), where stod would throw.
    double amount = std::strtod(std::string(text).c_str(), nullptr);
    return amount;
}

void ParseWhen(std::string_view when, std::string_view entry, ScriptedKey& key) {
    size_t plus = when.find('+');
    if (plus == std::string_view::npos) {
        int64_t frame = 0;
        auto [end, error] = std::from_chars(when.data(), when.data() + when.size(), frame);
        // from_chars moves past all the digits even when the value overflows. So
        // 99999999999999999999 counts as digits and is reported as too large, while 12x stops at
        // the x and gets the message about the format.
        bool digits = !when.empty() && end == when.data() + when.size();
        if (digits && error == std::errc::result_out_of_range) TooLate(entry);
        if (!digits || error != std::errc() || frame < 1)
            Fail(entry, "the time must be a frame number from 1, or SCENE+Ns or SCENE+Nf");
        if (frame > LongestRunFrames) TooLate(entry);
        key.frame = frame;
        return;
    }
    key.scene = std::string(when.substr(0, plus));
    std::string_view rest = when.substr(plus + 1);
    bool known = false;
    for (const SceneMarker& scene : SceneList) known = known || scene.name == key.scene;
    if (!known && Lowercase(key.scene) != key.scene)
        Fail(entry, "scene names are written in small letters: " + Lowercase(key.scene));
    if (!known)
        Fail(entry,
             "\"" + key.scene + "\" is not a scene of the show (the scenes: " + SceneNames() + ")");
    if (rest.empty() || (rest.back() != 's' && rest.back() != 'f'))
        Fail(entry, "the time after the scene must end in s (seconds) or f (frames)");
    key.seconds = rest.back() == 's';
    key.amount = ParseAmount(rest.substr(0, rest.size() - 1), entry);
    // An amount that strtod read as infinity is caught here too. The limit also keeps the rounding
    // in dueFrame within int64_t.
    if (key.amount > (key.seconds ? double(pc::LongestRunSeconds) : double(LongestRunFrames)))
        TooLate(entry);
}

} // namespace

// The result is written in ParseKeyScript's own syntax, timed in frames from the start of the
// waiting scene. If several scenes were marked as waiting, the last in the list would be used.
std::string HeadlessKeyScript(const uint8_t* message) {
    // The scene that waits (the scroller) ends once its message has passed.
    std::string waiting;
    for (const SceneMarker& scene : SceneList)
        if (scene.waitsForEsc) waiting = scene.name;
    return "esc@" + waiting + "+" + std::to_string(ScrollerMessageFrames(message)) + "f";
}

std::vector<ScriptedKey> ParseKeyScript(std::string_view script) {
    std::vector<ScriptedKey> keys;
    size_t pos = 0;
    while (pos < script.size()) {
        // The key is a name or a single character, which may itself be a
        // comma or an @; the time runs to the next comma.
        size_t at = script.find('@', pos + 1);
        // The search for @ starts one character into the entry, so the first character always
        // belongs to the key. In ",@5,esc@9" the @ is found at 1 and the comma after it at 3,
        // giving the entry ",@5"; the next one starts at 4.
        size_t comma = at == std::string_view::npos ? script.size() : script.find(',', at);
        if (comma == std::string_view::npos) comma = script.size();
        std::string_view entry = script.substr(pos, comma - pos);
        if (entry.find(' ') != std::string_view::npos)
            Fail(entry, "a key script has no spaces (after a comma, around @ or +); the space "
                        "bar is \"space\"");
        if (at == std::string_view::npos || at >= comma) Fail(entry, "expected KEY@WHEN");
        ScriptedKey key;
        key.code = ParseKey(script.substr(pos, at - pos), entry);
        ParseWhen(script.substr(at + 1, comma - at - 1), entry, key);
        keys.push_back(key);
        pos = comma + 1;
        // After the last entry comma equals the script's size, so this holds only when a real
        // comma is the final character. Without it "esc@5," would be accepted, as the loop would
        // simply end.
        if (comma + 1 == script.size()) Fail(entry, "the script ends with a comma");
    }
    if (keys.empty()) throw Error{UsageExitCode, "the key script is empty"};
    return keys;
}

KeyScheduler::KeyScheduler(std::vector<ScriptedKey> keys, std::optional<ScriptedKey> standIn)
    : keys_(std::move(keys)), standIn_(std::move(standIn)) {
    for (const ScriptedKey& key : keys_)
        if (standIn_ && key.scene == standIn_->scene) {
            standIn_.reset();
            gaveUp_ = true;
        }
}

// scene_ follows every marker, repeated ones too, while markers_ keeps only the first frame of
// each scene.
void KeyScheduler::onMarker(std::string_view scene, int64_t frame) {
    scene_ = std::string(scene);
    for (const auto& marker : markers_)
        if (marker.first == scene) return; // keys count from a scene's first start
    markers_.emplace_back(std::string(scene), frame);
}

// Gives nothing until the key's scene has started. Seconds are rounded to the nearest frame: at
// 70.086 frames a second, 2 s make 140.172, so the key is due 140 frames after the marker.
std::optional<int64_t> KeyScheduler::dueFrame(const ScriptedKey& key) const {
    if (key.scene.empty()) return key.frame;
    for (const auto& marker : markers_)
        if (marker.first == key.scene)
            return marker.second +
                   int64_t(
                       std::llround(key.seconds ? key.amount * pc::FramesPerSecond : key.amount));
    return std::nullopt;
}

std::vector<uint8_t> KeyScheduler::keysFor(int64_t frame) {
    std::vector<uint8_t> due;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (sent_[i]) continue;
        std::optional<int64_t> at = dueFrame(keys_[i]);
        // Using <= rather than == means a key whose frame was never asked for still goes out at
        // the next call; sent_ keeps it from going out twice.
        if (at && *at <= frame) {
            due.push_back(keys_[i].code);
            sent_[i] = true;
        }
    }
    if (!standIn_) return due;
    // The stand-in is pressed only inside its scene, and not at all once the
    // script has pressed a key there.
    std::optional<int64_t> at = dueFrame(*standIn_);
    if (!due.empty() && scene_ == standIn_->scene) {
        standIn_.reset();
        gaveUp_ = true;
    } else if (at && *at <= frame && scene_ != standIn_->scene) {
        standIn_.reset();
    } else if (at && *at <= frame) {
        due.push_back(standIn_->code);
        standIn_.reset();
    }
    return due;
}

} // namespace host
