// The console back end's graphics start-up, and the light reset that layers
// and overlays use to return the graphics processor to the module's
// default state.
#pragma once

#include "host/gx/GXEnum.h"

// The screen quad's view (identity) and orthographic projection over the
// embedded frame buffer.
extern Mtx viewMOrthographicScreenQuad;
extern Mtx44 projMOrthographicScreenQuad;
extern int _GxInitialized;

// The back end's part of the module start-up; 1.
int eInitEnginePlat();
void eInitGX();
void __InitGX();
void __InitMatrices();
void eDrawStartup();
void eExStartup();
// Reads the controllers until one read succeeds, at most
// kExStartupMaxReads times; the reads made.
constexpr int kExStartupMaxReads = 501;
int eExStartupRead(bool (*read)());
void __InitGXlite();
// After the global chunks are loaded: the platform visual treatment.
void ePostGlobalChunkInitPlat();
// Before they unload: the visual treatment and the track's look let go of
// the attribute collections they hold.
void ePreGlobalChunkUnloadPlat();
