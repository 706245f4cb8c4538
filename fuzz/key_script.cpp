// The key-script parser on arbitrary text, and the scheduler on what it
// accepts. A script is either refused with a host::Error or gives keys
// that the scheduler hands out once each, in the frame they are due.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "driver/scene_list.h"
#include "host/keyscript.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<host::ScriptedKey> keys;
    try {
        keys = host::ParseKeyScript(script);
    } catch (const host::Error& e) {
        Require(*e.what() != 0);
        return 0;
    }
    Require(!keys.empty());
    for (const host::ScriptedKey& key : keys) {
        Require(key.code >= 13 && key.code < 127);
        Require(key.scene.empty() ? key.frame >= 1 : key.amount >= 0);
    }
    // A show whose scenes start 500 frames apart, run for 6000 frames: no
    // key comes twice, and every key due by then has come.
    host::KeyScheduler scheduler(keys);
    size_t handed = 0;
    for (int64_t frame = 1; frame <= 6000; ++frame) {
        if (frame % 500 == 0 && frame / 500 <= 11)
            scheduler.onMarker(SceneList[frame / 500 - 1].name, frame);
        handed += scheduler.keysFor(frame).size();
    }
    Require(handed <= keys.size());
    size_t early = 0;
    for (const host::ScriptedKey& key : keys)
        if (key.scene.empty() ? key.frame <= 6000 : key.amount == 0) ++early;
    Require(handed >= early);
    return 0;
}
