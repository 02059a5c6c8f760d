// The visual treatment: the game's full-screen look. It publishes the track's
// looks to the renderer's tuning values and runs the timed look effects that
// gameplay, cinematics and scripts trigger. One instance, updated once per
// active player view by the display frame.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"
#include "core/memory/MemCategory.h"
#include "core/spline/SplineMap.h"

#include "render/TexturePack.h"
#include "render/TexturePackLoader.h"
#include "render/eSolid.h"

class View;
struct VisualLookEffect;
struct VisualLookEffectTarget;
namespace Attrib::Gen {
class visuallook;
}

class IVisualTreatment {
public:
    enum eVisualLookState { HEAT_LOOK = 0, COPCAM_LOOK = 1, FE_LOOK = 2 };
    static IVisualTreatment* Get();

    void Reset();
    // The camera flash; a length of 0 takes the flash's own length.
    void TriggerPulse(float length);
    void SetNosEngaged(bool on);
    void UVESOverCliffOnOff(bool on);
    virtual void Update(View* view);
    void UpdateHeat(View* view, float heat, int pursued);

    int State = HEAT_LOOK;
    float Desaturation = 0.0f;
    float UvesValue = 0.0f;
    bVector4 vFadeColour{0, 0, 0, 0};           // alpha 0..255
    bVector4 vFadeColourOverCliff{0, 0, 0, 0};  // alpha 0..1
    float PulseBrightness = 0.0f;
    float RadialBlur = 0.0f;
    float PursuitBreakerBlend = 0.0f;
    float NosRadialBlurAmount = 0.0f;
    float Slowvane = 0.0f;
    u32 PhotoFinishTime = 0;  // frame number; 0: none
    float OverCliffFadeStartTime = 0.0f;
    float OverCliffFadeDelayStartTime = 0.0f;
    Attrib::Gen::visuallook* UvesVisualLook = nullptr;
    Attrib::Gen::visuallook* CopCamVisualLook = nullptr;
    VisualLookEffect* UvesPulse = nullptr;
    VisualLookEffect* UvesRadialBlur = nullptr;
    VisualLookEffect* UvesTransition = nullptr;
    VisualLookEffect* CameraFlash = nullptr;
    VisualLookEffectTarget* PursuitBreaker = nullptr;
    VisualLookEffectTarget* NosRadialBlur = nullptr;
    Attrib::Gen::visuallook* VisualLook = nullptr;
    Attrib::Gen::visuallook* Environment = nullptr;
    float CurrentTarget = 0.0f;
    float DesaturationTarget = 0.0f;
    float ColourBloomIntensityTarget = 0.0f;
    float HeatMeter = 0.0f;
    float BlurAmount = 0.0f;
    int IsBeingPursued = 0;
    bool mUVESOverCliffEnabled = false;
    bool mLightStreaksEnabled = false;
    float mBlackTime = 0.0f;
    int mWhiteFlash = 0;  // level of the white full-screen flash
    float InTheZone = 0.0f;
    float PauseDesatTarget = 0.0f;
    float InTheZoneDesatTarget = 0.0f;
    float InTheZoneTintLevel = 0.0f;
    float InTheZoneTintColour[3] = {};
    float PauseDesat = 0.0f;
    bool NeedRefreshTelluxValues = true;
    bool bDoPhotoFinish = false;
    void* LightStreakEffect[3] = {};

protected:
    IVisualTreatment();
    virtual ~IVisualTreatment();
    // Publishes the looks' values to the renderer's tuning values.
    void RefreshTelluxValues();
};

enum eCubeEffectType { MC_NONE = 0 };

class IVisualTreatmentPlat : public IVisualTreatment {
public:
    IVisualTreatmentPlat();
    ~IVisualTreatmentPlat() override;
    IVisualTreatmentPlat(const IVisualTreatmentPlat&) = delete;
    IVisualTreatmentPlat& operator=(const IVisualTreatmentPlat&) = delete;
    // Creates the one instance (once).
    static void Init();
    // Deletes it, while the attribute database its looks are bound to is
    // still loaded: a game started again makes its own over the new one.
    static void Shutdown();
    void Update(View* view) override;
    // Selecting a colour-cube effect does nothing on this console.
    void SetCubeEffect(::eCubeEffectType) {}

    static constexpr int kCurveTextures = 3;
    static constexpr int kCurveBufferBytes = 2048;  // 128 x 4 texels of RGBA8
    static constexpr int kCurveWidth = 128, kCurveHeight = 4;
    alignas(32) u8 mPCurveBuffer[kCurveTextures][kCurveBufferBytes] = {};
    u8 mPCurveUnswizzledBuffer[kCurveBufferBytes] = {};
    // The colour-curve textures over the buffers, and the colour-cube filters
    // ("WIIFILTER0" and the next name hash; null while not loaded).
    TextureInfo mPCurveTextureInfo[kCurveTextures] = {};
    TextureInfoPlatInfo mPCurveTexturePlat[kCurveTextures];
    TextureInfo* mCubeFilterTextureInfo[2] = {};
    Attrib::Gen::visuallook* mVisualLookColorCurves = nullptr;
    SplineMap mRedCurves[4], mGreenCurves[4], mBlueCurves[4], mRGBCurves[4];
    u32 mColourCurvePalette[256] = {};
    u32 mDesaturationConstant = 0;  // grey in all four bytes
    ::eCubeEffectType eCubeEffectType = MC_NONE;
    ::eCubeEffectType eCubeEffectTypeCurrent = MC_NONE;
    float fCubeEffectFactor = 0.0f, fCubeEffectFactorCurrent = 0.0f, fCubeEffectLevel = 0.0f;
    float fCubeEffectTime = 0.0f, fCubeEffectTimeIn = 0.0f, fCubeEffectTimeOut = 0.0f;
    float fCubeEffectLevelOut = 0.0f, fCubeEffectBlend = 0.0f, fCubeEffectDesaturation = -1.0f;
};

// Nothing to open on this console: the instance comes from IVisualTreatmentPlat::Init.
void OpenVisualTreatment();
