// Interim: the neighbours the module's frame calls before they are built.
// Replacement tables do not follow texture packs, the console back end and
// the lights have no start-up of their own yet.
#pragma once

struct TextureInfo;

// Interim: the lights' start-up; no lights are kept yet.
void elInit();
// Interim: the console back end's start-up; of its steps only the texture
// start-up runs, and it succeeds.
int eInitEnginePlat();
// Interim: no replacement tables exist yet to forget a texture.
void eFixupReplacementTexturesAfterUnloading(TextureInfo* texture);
// Interim: the rendering debug tool's anisotropy mode; off until it is built.
int eInterimDebugAnisoMode();
