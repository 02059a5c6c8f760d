// Interim: the neighbours the module's frame calls before they are built.
#pragma once

struct TextureInfo;

// Interim: the rendering debug tool's anisotropy mode; off until it is built.
int eInterimDebugAnisoMode();
