// The render module's start-up and per-frame hooks, the player-car
// bookkeeping it keeps per view, and its small fixed-point random generator.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"

class View;

namespace Render {

// Views, the engine, the flare pool and the animation engine, once at
// start-up; each step is marked by name in the host's graphics log.
void Init();
// The engine's graphics singletons freed in the reverse of Init; the views,
// the flare pool, the layers and the animation engine are kept, and the next
// Init finds and rewires them.
void Shutdown();
// Before the views are drawn: the player cars and the cop counts of the last frame.
void PreDisplay();
// After the frame: texture animations, screen effects, the flare pool.
void PostDisplay();
void RenderDebugTopology(View* view);
// Seconds for scrolling textures: real time in the front end, world time elsewhere.
float GetScrollTime();

extern bVector3 Ppos[4];
extern bVector3 Pdir[4];
extern void* Pcar[4];
extern s32 NumCopsActiveView;
extern s32 NumCopsActiveTotal;
extern s32 NumCopsActiveCherry;
// Scales what the renderer spends on effects down as cherry-lit cops gather.
extern float RenderModifier;

}  // namespace Render

// The player car that the view shows: its render connection, position and
// direction. Nothing is written when the view has no player or the player's
// car is not drawn.
void UpdateGlobalRenderCarInfo(View* view, bVector3* dir, bVector3* pos, void** car);

// Whether the console is set to a 16:9 picture: read from its settings on the
// first call and kept for the rest of the run.
bool eIsWidescreen();
// Forgets the kept answer, so the next call reads the settings again.
void eForgetWidescreen();

class RRandom {
public:
    // 0 to 65535.
    static u32 Fixed();
    static inline u32 fastRandom = 0xF874AF01;
    static inline u32 randSeed = 1;
};

// A photo request's state; nothing acts on it in this build.
class PhotoMode {
public:
    enum State { STATE_NONE = 0, STATE_REQUEST_PHOTO = 1, STATE_PHOTO_READY = 2 };
    State mState = STATE_NONE;
    void* mBufferPtr = nullptr;
    u32 mBufferSize = 0;
    void* mListener = nullptr;
};
extern PhotoMode gPhotoMode;
