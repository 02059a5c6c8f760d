// Interim: the neighbours the module's frame calls before they are built.
// Replacement tables do not follow texture packs yet.
#pragma once

struct TextureInfo;

// Interim: no replacement tables exist yet to forget a texture.
void eFixupReplacementTexturesAfterUnloading(TextureInfo* texture);
// Interim: the rendering debug tool's anisotropy mode; off until it is built.
int eInterimDebugAnisoMode();
