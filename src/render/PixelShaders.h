// The fixed pixel shaders of immediate polygons and model strips. A shader
// programs the combiner right before geometry is sent; it remembers being the
// last one programmed (with both channel-swap codes) and returns -1 without
// a command while its set-up is still in force, 0 when it programmed.
// Whoever programs the combiner otherwise must call psReset.
#pragma once

#include "core/CoreTypes.h"
#include "host/gx/GXEnum.h"

struct TextureInfo;
class eView;

enum eShaderMode {
    ePS_LINE = 0,
    ePS_GOURAUD = 1,
    ePS_CONSTANT = 2,
    ePS_CONSTANT_TEXA = 3,
    ePS_REPLACE = 4,
    ePS_VERTEX_ONLY = 5,
    ePS_REPLACE_NOALPHA = 6,
    ePS_MODULATE = 7,
    ePS_MODULATE_ALPHA = 8,
    ePS_ENVSKYMODULATE = 9,
    ePS_MODULATE_NORMAL_AS_STQ = 10,
    ePS_MOTIONBLUR = 11,
    ePS_GLOWBLOOM = 12,
    ePS_DEPTH_TEXTURE = 13,
    ePS_DEPTH_OF_FIELD = 14,
    ePS_INTENSITY_REPLACEMENT = 15,
    ePS_INTENSITY_ACCUMULATE = 16,
    ePS_TINT = 17,
    ePS_HORIZON_FOG = 18,
    ePS_SMOKEBLENDING = 19,
    ePS_SCREEN_CONTRAST = 20,
    ePS_MINIMAP_ALPHA_MASK = 21,
    ePS_NOS_GAUGE_ALPHA_MASK = 22,
    ePS_RVM = 23,
    ePS_RAINDROP = 24,
    ePS_MODEL = 25,
    ePS_INTENSITYSUB = 26,
    ePS_ALPHA_ANIM_COLOR = 27,
    ePS_ALPHA_ANIM_ALPHA = 28,
    ePS_WATER_FX = 29,
    ePS_PICKING = 30,
    ePS_LOGOPAINT = 31,
    ePS_GRADIENT = 32,
    ePS_STAMPING_FX = 33,
    ePS_ARCADE_CAR_FULL = 34,
    ePS_ARCADE_CAR_PAINT = 35,
    ePS_ARCADE_CAR_FAST = 36,
    ePS_ARCADE_CAR_DECAL = 37,
    ePS_ARCADE_CAR_DAMAGE = 38,
    ePS_FE_ALPHA_MASK = 39,
    ePS_MAXNUM = 40,
};

enum ePixelShaderLightingMode {
    LM_ERROR = -1,
    LM_SINGLECHANNEL_NO_LIGHT = 0,
    LM_SINGLECHANNEL_ONE_LIGHT = 1,
    LM_SINGLECHANNEL_TWO_LIGHTS = 2,
    LM_SINGLECHANNEL_THREE_LIGHTS = 3,
    LM_SINGLECHANNEL_FOUR_LIGHTS = 4,
    LM_SINGLECHANNEL_NO_LIGHT_FROMVERT = 5,
    LM_SINGLECHANNEL_ONE_LIGHT_FROMVERT = 6,
    LM_SINGLECHANNEL_TWO_LIGHTS_FROMVERT = 7,
    LM_SINGLECHANNEL_THREE_LIGHTS_FROMVERT = 8,
    LM_SINGLECHANNEL_FOUR_LIGHTS_FROMVERT = 9,
    LM_DOUBLECHANNEL_NO_LIGHT_AND2VERT = 10,
    NUM_LIGHTING_MODES = 11,
};

enum PS_ResetOptions { PS_RESET_ONLY = 0, PS_RESET_MODULATE = 1 };

extern eShaderMode prevPShader;
extern u64 prevTexSwaps;
extern u64 prevStageSwaps;
// Set while the front end batches its polygons: its shaders always reprogram.
extern bool ForceFERenderStates;
extern u32 KColorOne;
extern ePixelShaderLightingMode CurrentLightingMode;

// The paint tool's brush, set by the car customisation screens.
extern u16 PaintMouseXPos, PaintMouseYPos;  // screen pixels on 640 x 480
extern float PaintMouseRoll;                // degrees
extern TextureInfo* PaintBrushTexture;
extern TextureInfo* PaintPatternTexture;
extern u32 PaintBrushColor;  // 0xRRGGBBAA
extern float PaintBrushSize;

bool psCheckCachedState(eShaderMode mode);
int psReset(PS_ResetOptions option);
int ps_NoLighting(int fromVertex, int option);

int psGouraud();
int psConstantWithTexAlpha(const GXColor& colour);
int psGradient();
int psModulate();
int psModulateAlpha();
int psVertexOnly();
int psMotionBlur();
int psTint();
int psFEMultiTexture();
int psFEAlphaMultiTexture();
int psAlphaAnimColor();
int psAlphaAnimAlpha();
int ps_LogoPaint(eView* view, TextureInfo* brush, unsigned int colour, TextureInfo* pattern, float size);

// The logo-paint brush's zoom and base offset for a brush size.
void LogoPaintZoom(float size, float* zoom, float* offset);
