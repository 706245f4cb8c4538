// The debug port's scene markers.
#include "driver/scene_list.h"

#include "pc/pc.h"

// A real PC ignores writes to the debug port.
void Announce(ShowScene scene) {
    for (const char* c = SceneList[int(scene)].name; *c; ++c)
        pc::PortOut(pc::DebugPort, uint8_t(*c));
    pc::PortOut(pc::DebugPort, '\n');
}
