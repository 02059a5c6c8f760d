// Opening and closing the frame on the graphics side, the frame's timings
// and the particle system's statistics.
#include "render/DisplayFrame.h"

#include "devlink/ScreenPrintf.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "host/gx/GXHostLog.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "render/FrameSync.h"
#include "render/RenderState.h"
#include "render/TexturePlatform.h"
#include "render/View.h"

// Brackets the drawing of a frame. eBeginScene waits until FrameSync has room, times the frame and
// sets the pixel format for the game states that draw a scene; eEndScene puts render state back
// and hands the finished commands to FrameSync. The particle counts take a separate path: one
// function stores them in g_ParticleStats and another prints them while DisplayParticleSystemStats
// is nonzero.
ParticleSystemStats g_ParticleStats = {};
int DisplayParticleSystemStats = 0;

namespace {
OSTick sPreviousFrameTick = 0;
bool sFrameTicksStarted = false;
// The last frame's length and the part of it spent waiting for the graphics processor.
OSTick sFrameTicks = 0;
OSTick sWaitTicks = 0;
}  // namespace

void eBeginScene()
{
    GXHostRecord("eBeginScene");
    const bool movieStarted = gMoviePlayer != nullptr && gMoviePlayer->fStatus == MoviePlayer::kStatusPlaying;
    const OSTick start = OSGetTick();
    if (!sFrameTicksStarted) {
        // With no earlier frame to measure from, the first frame's length is just its own wait,
        // not a distance from tick 0.
        sPreviousFrameTick = start;
        sFrameTicksStarted = true;
    }
    // Before the graphics start (some tests) there is no frame to wait for.
    if (FrameSync::exists()) FrameSync::instance()->newFrame();
    const OSTick now = OSGetTick();
    // The frame length includes the wait. With a previous tick of 200, start at 1000 and now at
    // 1400, the frame took 1200 ticks, 400 of them waiting.
    sFrameTicks = now - sPreviousFrameTick;
    sWaitTicks = now - start;
    sPreviousFrameTick = now;
    const GameFlowState state = TheGameFlowManager.GetState();
    const bool drawsScene = state == GAMEFLOW_STATE_RACING || state == GAMEFLOW_STATE_LOADING_REGION ||
                            state == GAMEFLOW_STATE_LOADING_TRACK || state == GAMEFLOW_STATE_IN_FRONTEND;
    // A playing movie keeps the pixel format that is already set.
    if (drawsScene && !movieStarted) eSetPixelFormat(1, 0);  // RGBA6, linear z
}

void eEndScene()
{
    // State goes back before endFrame, which marks the FIFO position where the frame's drawing
    // ends and queues the display copy behind it.
    eClearCachedTextureState();
    eResetZBuffering();
    eSetColourUpdate(1, 1, false);
    eSetCopyFilter(FILTER_EFB_XFB, true);
    if (FrameSync::exists()) FrameSync::instance()->endFrame();
}

// The counter is 16.16 fixed point: 98304 comes back as 1.5.
float GetWaitForBufferSwapTime() { return float(WaitBufferSwapTime) / 65536.0f; }
float GetVifTime() { return float(VifTime) / 65536.0f; }

void SetParticleSystemStats(int particles, int maxParticles, int textures, int maxTextures, int emitters,
                            int maxEmitters, int groups, int maxGroups)
{
    // The list is positional, so its order must follow the fields of ParticleSystemStats.
    g_ParticleStats = {particles, maxParticles, textures, maxTextures, emitters, maxEmitters, groups, maxGroups};
}

void PrintParticleSystemStats()
{
    if (!DisplayParticleSystemStats) return;
    const ParticleSystemStats& s = g_ParticleStats;
    ScreenPrintf(-290, -162, "Particles: %d/%d\n", s.NumParticles, s.MaxNumParticles);
    ScreenPrintf(-290, -144, "ParticleTextures: %d/%d\n", s.NumActiveParticleTextures, s.MaxNumParticleTextures);
    ScreenPrintf(-290, -126, "Emitters: %d/%d\n", s.NumEmitters, s.MaxNumEmitters);
    ScreenPrintf(-290, -108, "EmitterGroups: %d/%d\n", s.NumEmitterGroups, s.MaxNumEmitterGroups);
}
