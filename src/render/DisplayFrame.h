// One frame of the game: the frame opens the scene, empties the layers,
// runs every producer of packets for every active view, has the layer
// manager draw the layers in the race or front-end order, draws what lies
// above them, services screenshots and closes the scene.
#pragma once

#include "core/CoreTypes.h"
#include "render/PixelShaders.h"

class View;
class GrandSceneryCullInfo;
struct TextureInfo;

void eDisplayFrame();
// Open and close the frame on the graphics side; the disc-error screen and
// the home-button menu draw their own frames between them.
void eBeginScene();
void eEndScene();

// Frames completed.
extern unsigned int eFrameCounter;
extern bool inside_eDisplayFrame;
// 16.16 fixed-point milliseconds.
extern s32 WaitBufferSwapTime;
extern s32 VifTime;
extern s32 dummy_vif_time;
// Milliseconds.
float GetWaitForBufferSwapTime();
float GetVifTime();

extern bool EnableScreenShots;
extern int DumpPreviews;
extern int PreFE_psReset;
extern int DrawWorld;
// Whether the packaged screens (and the vector UI) are drawn.
extern bool DrawFEng;
extern int EnableSky;

// Raised around one producer call: the models it submits go to that layer.
extern bool bInLayerCar;
extern bool bInLayerCarMirror;
extern bool bInLayerCarPreview;
extern bool bInLayerCarPicking;
extern bool bInLayerCarStamping;
extern bool bInLayerCarShadow;
extern bool bInStuffPickUps;
extern bool bInStuffIndicator;
extern bool bInStuffSky;

// The paint state the customisation screens write (the brush's own in
// PixelShaders.h), and the two textures the frame derives from it for the
// car shaders.
extern bool PaintingActive;
extern int PaintMode;  // 0 the car body, 1 the logo
extern TextureInfo* PaintMaskingTexture;
extern bool PaintMirroring;
extern u32 PaintMouseDepth;
extern TextureInfo* PaintTexture;
extern TextureInfo* LogoTexture;

struct ParticleSystemStats {
    s32 NumParticles, MaxNumParticles;
    s32 NumActiveParticleTextures, MaxNumParticleTextures;
    s32 NumEmitters, MaxNumEmitters;
    s32 NumEmitterGroups, MaxNumEmitterGroups;
};
extern ParticleSystemStats g_ParticleStats;
extern int DisplayParticleSystemStats;
void SetParticleSystemStats(int particles, int maxParticles, int textures, int maxTextures, int emitters,
                            int maxEmitters, int groups, int maxGroups);
void PrintParticleSystemStats();

// One step of the screenshot's sub-pixel offset through (0, 0), (0.5, 0),
// (0.5, 0.5), (0, 0.5) and back.
void NextScreenshotOffset();

void SetupWorldCulling(GrandSceneryCullInfo* cull);
void eRenderSky(View* view);
void RenderFengToScreen();
