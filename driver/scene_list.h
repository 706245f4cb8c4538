// The show's scenes in the order they start. As each one starts, the driver
// writes its name on the debug port, where the front ends pick it up for
// key scripts, progress and video chapters. With each name goes the frame
// on which the scene's first picture is shown in a typical run (detail
// level 3, seed 1, Esc in the scroller once its message has passed, as a
// headless run without a key script presses it), from which the progress
// line of a long export estimates the time left.
#pragma once

#include <cstdint>
#include <string_view>

enum class ShowScene : uint8_t {
    Snowfall,
    Nightfall,
    LogoRise,
    Moonrise,
    Lettering,
    Sleigh,
    Scroller,
    SpriteBounce,
    CheckerBalls,
    Equalizer,
    Credits,
};

struct SceneMarker {
    const char* name;
    int64_t typicalFirstFrame;
    bool waitsForEsc = false; // runs until Esc is pressed, however long that takes
};

// Indexed by ShowScene.
constexpr SceneMarker SceneList[] = {
    {"snowfall", 82},         {"nightfall", 1982},     {"logo-rise", 3006},
    {"moonrise", 3186},       {"lettering", 3452},     {"sleigh", 3461},
    {"scroller", 4057, true}, {"sprite-bounce", 8659}, {"checker-balls", 10845},
    {"equalizer", 14429},     {"credits", 16579},
};
constexpr int SceneCount = int(sizeof SceneList / sizeof SceneList[0]);
static_assert(SceneCount == int(ShowScene::Credits) + 1, "one marker per scene");

// Whether the scene of this name runs until Esc is pressed.
constexpr bool WaitsForEsc(std::string_view name) {
    for (const SceneMarker& scene : SceneList)
        if (name == scene.name) return scene.waitsForEsc;
    return false;
}

// The typical run's last frame.
constexpr int64_t TypicalLastFrame = 34211;

// Names the scene that starts next on the debug port.
void Announce(ShowScene scene);
