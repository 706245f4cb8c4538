// Scripted key presses that stand in for the person watching:
// comma-separated KEY@WHEN, where KEY is esc, enter, space or one printable
// character, and WHEN is a frame number (frame 1 is the first retrace after
// the start) or SCENE+Ns / SCENE+Nf, N seconds or frames after the scene's
// marker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets.h"
#include "error.h"
#include "pc/clock.h"

namespace host {

struct ScriptedKey {
    uint8_t code = 0;
    std::string scene; // empty: `frame` counts from the start
    double amount = 0; // frames or seconds after the scene's marker
    bool seconds = false;
    int64_t frame = 0; // with no scene: the frame number
};

// Throws Error, saying what is wrong and where, for a malformed script.
std::vector<ScriptedKey> ParseKeyScript(std::string_view script);

// The keys of a run with nobody watching: Esc in the scroller once its whole
// message (laid out as ScrollText) has scrolled past, so that the show ends
// by itself.
std::string HeadlessKeyScript(const uint8_t* message = assets::ScrollText);

// The latest frame a key can be timed for: a run lasts at most
// pc::LongestRunSeconds.
constexpr int64_t LongestRunFrames = pc::LongestRun / pc::FramePeriod;

// Hands out the scripted keys at their frames, and a stand-in key for the
// person who is not there (the Esc that ends the scroller in a headless
// run): it is timed from its scene like a scripted key, pressed only while
// that scene runs, and left out when the script presses any key in that
// scene (timed from it, or coming while it runs before the stand-in).
class KeyScheduler {
  public:
    explicit KeyScheduler(std::vector<ScriptedKey> keys,
                          std::optional<ScriptedKey> standIn = std::nullopt);
    // A scene's marker was seen while `frame` was the latest frame.
    void onMarker(std::string_view scene, int64_t frame);
    // The keys due at this frame, in script order.
    std::vector<uint8_t> keysFor(int64_t frame);
    // The stand-in was left out because the script presses a key in its
    // scene: nothing but the script ends that scene.
    bool gaveUpStandIn() const { return gaveUp_; }

  private:
    std::optional<int64_t> dueFrame(const ScriptedKey& key) const;

    std::vector<ScriptedKey> keys_;
    std::vector<bool> sent_ = std::vector<bool>(keys_.size(), false);
    std::vector<std::pair<std::string, int64_t>> markers_;
    std::optional<ScriptedKey> standIn_;
    bool gaveUp_ = false;
    std::string scene_; // the latest marker
};

} // namespace host
