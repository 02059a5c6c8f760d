// Interim: the debug tool's world texture mode (0 normal, 1 diffuse, 2
// alpha, 3 light map, 4 light map without decals, 5 overdraw); it stays 0
// until the debug tool binds its keys.
#pragma once

namespace Rendering::DebugTool {
inline int msWorldTextureMode = 0;
}
