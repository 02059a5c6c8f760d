// Interim: the debug tool's world texture mode (0 normal, 1 diffuse, 2
// alpha, 3 light map, 4 light map without decals, 5 overdraw) and its car
// modes (car debug mode 1 diffuse, 2 alpha, 3 paint map published; car
// texture mode 1 to 6 one term of the full program); they stay 0 until the
// debug tool binds its keys.
#pragma once

namespace Rendering::DebugTool {
inline int msWorldTextureMode = 0;
inline int msCarDebugMode = 0;
inline int msCarTextureMode = 0;
}
