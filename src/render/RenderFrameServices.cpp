// The visual treatment.
#include "render/RenderFrameServices.h"

#include <algorithm>

#include "attrib/gen/AttribGen.h"
#include "camera/Camera.h"
#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/cFEng.h"
#include "main/GameFlowManager.h"
#include "render/DisplayFrame.h"
#include "render/LightFlare.h"
#include "render/LightMaterialPlat.h"
#include "render/ShaperLights.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/VisualLookEffect.h"
#include "render/VisualTreatmentTuning.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IGameState.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

// Turns the state of a view's player and the visual look attributes into fade, blur, brightness
// and desaturation values, kept in one shared treatment object. IVisualTreatmentPlat::Init creates
// that object and Shutdown deletes it. Its Update first runs the base Update, which reloads the
// look values when flagged, settles the fade and lets UpdateHeat advance the timed effects, and
// then packs the desaturation into a colour constant. The globals here are filled by
// RefreshTelluxValues and stay zero until its first run.
float FogStart = 0.0f, FogEnd = 0.0f, FogIntensityScale = 0.0f, FogBrightnessScale = 0.0f;
float BloomIntensity = 0.0f;
u8 gWhiteBloomThreshold = 0, gWhiteBloomThresholdFE = 0;
float PhotoFinishFlashTime = 0.0f, PhotoFinishFlashMax = 0.0f, PhotoFinishBarHeight = 0.0f;
u8 ReflectionsAdditive = 0;
LookColour KColorWorldSpecular{}, KColorWorldReflection{};

namespace {

// Null before Init and after Shutdown, so Get can return null. Only Init assigns an object, and it
// is an IVisualTreatmentPlat, which the cast in Shutdown relies on.
IVisualTreatment* sVisualTreatment = nullptr;

// Looks and effects, by collection key.
constexpr unsigned int kDefaultLook = 0xE7CF45FEu;
constexpr unsigned int kCarLightingLook = 0xA7EB7EB9u;
constexpr unsigned int kEnvironmentLook = 0xEFD31DFCu;
constexpr unsigned int kUvesPulse = 0x334F1E4Du;
constexpr unsigned int kUvesRadialBlur = 0xBFA7B6ACu;
constexpr unsigned int kUvesTransition = 0x15746132u;
constexpr unsigned int kCameraFlash = 0x30656612u;
constexpr unsigned int kPursuitBreaker = 0x90D06C71u;
constexpr unsigned int kNosRadialBlur = 0x6B40EB80u;

// Taken off the flash level at each Update: a flash started at 255 shows 255, 239 and so on down
// to 15, which is 16 updates.
constexpr int kWhiteFlashStep = 16;
constexpr float kOverCliffDelay = 2.25f;  // seconds before the fade starts
constexpr float kOverCliffFadeRate = 2.0f;  // a 0.5 s fade
// The pursuit breaker's blur is limited to 1, so a combined RadialBlur above 1 can come only from
// NOS.
constexpr float kMaxNosBlur = 2.0f;

bool InCinematic() { return UTL::Collections::Singleton<INIS>::mInstance != nullptr; }

IPlayer* PlayerOfView(const View* view)
{
    // Gives null for a null view and for a view no player renders to. Update carries on in both
    // cases with no heat, no pursuit and no engine.
    if (view == nullptr) return nullptr;
    for (IPlayer* player : IPlayer::GetList(PLAYER_ALL))
        if (player->GetRenderPort() == view->GetID()) return player;
    return nullptr;
}

void SetLight(eShaperLight& light, float r, float g, float b)
{
    light.Red = r;
    light.Green = g;
    light.Blue = b;
}

bVector4 Vec4(const UMath::Vector4& v) { return bVector4(v.x, v.y, v.z, v.w); }

}  // namespace

IVisualTreatment* IVisualTreatment::Get() { return sVisualTreatment; }

IVisualTreatment::IVisualTreatment()
{
    UvesVisualLook = new Attrib::Gen::visuallook();
    CopCamVisualLook = new Attrib::Gen::visuallook();
    UvesPulse = new (kMemCategory_Render, "VisualLookEffect", 0) VisualLookEffect(kUvesPulse);
    UvesRadialBlur = new (kMemCategory_Render, "VisualLookEffect", 0) VisualLookEffect(kUvesRadialBlur);
    UvesTransition = new (kMemCategory_Render, "VisualLookEffect", 0) VisualLookEffect(kUvesTransition);
    CameraFlash = new (kMemCategory_Render, "VisualLookEffect", 0) VisualLookEffect(kCameraFlash);
    // These two follow a level given through Set or SetTarget; the four effects above are stopped
    // and updated as timed effects.
    PursuitBreaker = new (kMemCategory_Render, "VisualLookEffectTarget", 0) VisualLookEffectTarget(kPursuitBreaker);
    NosRadialBlur = new (kMemCategory_Render, "VisualLookEffectTarget", 0) VisualLookEffectTarget(kNosRadialBlur);
    // VisualLook is a working object that RefreshTelluxValues points at one look after another,
    // while Environment stays on its key as the fallback.
    VisualLook = new Attrib::Gen::visuallook(kDefaultLook, 0);
    Environment = new Attrib::Gen::visuallook(kEnvironmentLook, 0);
}

IVisualTreatment::~IVisualTreatment()
{
    // The treatment owns all ten objects its constructor made, so an object added there needs its
    // delete here.
    delete UvesVisualLook;
    delete CopCamVisualLook;
    delete UvesPulse;
    delete UvesRadialBlur;
    delete UvesTransition;
    delete CameraFlash;
    delete PursuitBreaker;
    delete NosRadialBlur;
    delete VisualLook;
    delete Environment;
}

void IVisualTreatment::Reset()
{
    // The load and unload sequences are checked by the order of these calls.
    CallLog::Record("IVisualTreatment::Reset");
    PulseBrightness = 1.0f;
    RadialBlur = NosRadialBlurAmount = PursuitBreakerBlend = BlurAmount = UvesValue = 0.0f;
    // A negative DesaturationTarget means there is none: UpdateHeat copies it only from 0 upwards,
    // so Desaturation keeps its last value after a reset.
    CurrentTarget = DesaturationTarget = -1.0f;
    State = HEAT_LOOK;
    IsBeingPursued = -1;
    vFadeColour = bVector4(0, 0, 0, 0);
    vFadeColourOverCliff = bVector4(0, 0, 0, 0);
    PursuitBreaker->Reset();
    NosRadialBlur->Reset();
    UvesPulse->Stop();
    UvesRadialBlur->Stop();
    UvesTransition->Stop();
    CameraFlash->Stop();
    PauseDesatTarget = InTheZoneDesatTarget = PauseDesat = 0.0f;
}

// The flash shows through PulseBrightness, where UpdateHeat adds it to the heat pulse. Update sets
// that brightness to 0 in the cop camera and front end looks.
void IVisualTreatment::TriggerPulse(float length) { CameraFlash->Trigger(length, false, false, true); }

// Update calls this with the engine's present state each time it finds an engine, so it runs
// repeatedly with the same value and not just on a change.
void IVisualTreatment::SetNosEngaged(bool on)
{
    if (on) {
        NosRadialBlur->Set(1.0f);
    } else {
        NosRadialBlur->SetTarget(0.0f);
    }
}

void IVisualTreatment::UVESOverCliffOnOff(bool on)
{
    if (on) {
        // Turning it on again while it is already on restarts the delay, because Update measures
        // from this time.
        OverCliffFadeDelayStartTime = VisualLookRealNow();
    } else {
        vFadeColourOverCliff = bVector4(0, 0, 0, 0);
    }
    // The crash's light streaks have nothing to set up on this console.
    mUVESOverCliffEnabled = mLightStreaksEnabled = on;
}

void IVisualTreatment::RefreshTelluxValues()
{
    using Attrib::Gen::visuallook;
    // Before any track has bound its look (the first frames run in the front
    // end) the environment look stands in, as it does for a track without one.
    *VisualLook = envVisLook.IsValid() ? envVisLook : *Environment;
    // `env`, `car` and `def` all refer to the one VisualLook object. Everything wanted from a look
    // must be read before the next assignment to *VisualLook, or the values of the following look
    // would be read instead.
    const visuallook& env = *VisualLook;
    LensFlareSizeTweak = env.LensFlareSizeTweak();
    FogStart = env.FogStart();
    FogEnd = env.FogEnd();
    FogIntensityScale = env.FogIntensityScale();
    FogBrightnessScale = env.FogBrightnessScale();
    const u32 specular = env.WorldSpecularColour();
    // The highest byte comes first, so 0x10203040 is split into 0x10, 0x20, 0x30 and 0x40. The
    // reflection colour carries nothing but its last component.
    KColorWorldSpecular = LookColour{u8(specular >> 24), u8(specular >> 16), u8(specular >> 8), u8(specular)};
    KColorWorldReflection = LookColour{0, 0, 0, env.ReflectionAlpha()};
    for (int i = 0; i < kLensFlareElements; ++i) {
        LensFlareSize[i] = env.LensFlareSize(i);
        LensFlareRat[i] = env.LensFlareRat(i);
        LensFlareCol[i] = env.LensFlareCol(i);
    }

    *VisualLook = visuallook(kCarLightingLook, 0);
    const visuallook& car = *VisualLook;
    ShaperLightsSun.SkyLight = Vec4(car.SunSkyLight());
    // Only the first light of the set is filled, and for the sun Theta and Phi are left as they
    // are; the heaven light takes both from the look.
    eShaperLight& sun = ShaperLightsSun.Lights[0];
    SetLight(sun, car.Sun0(), car.Sun1(), car.Sun2());
    sun.SpecScale = car.SunSpecScale();
    sun.Scale = car.SunScale();
    ShaperLightsCarHeaven.SkyLight = Vec4(car.HeavenSkyLight());
    eShaperLight& heaven = ShaperLightsCarHeaven.Lights[0];
    SetLight(heaven, car.HeavenRed(), car.HeavenGreen(), car.HeavenBlue());
    heaven.SpecScale = car.HeavenSpecScale();
    heaven.Scale = car.HeavenScale();
    heaven.Theta = car.HeavenTheta();
    heaven.Phi = car.HeavenPhi();
    evkMinA = car.CarMinAlpha();
    evkMaxA = car.CarMaxAlpha();
    evkEnvMax = car.CarEnvmapMax();
    vorlPowerScale = car.CarPowerScale();
    vorlSpecMinScale = car.CarSpecMinScale();
    vorlSpecMaxScale = car.CarSpecMaxScale();
    vorlEnvmapScale = car.CarEnvmapScale();

    *VisualLook = visuallook(kDefaultLook, 0);
    const visuallook& def = *VisualLook;
    BloomIntensity = def.BloomIntensity();
    // Narrowed to a byte, so the attribute has to lie between 0 and 255.
    gWhiteBloomThreshold = u8(def.WhiteBloomThreshold());
    gWhiteBloomThresholdFE = u8(def.WhiteBloomThresholdFE());
    PhotoFinishFlashTime = def.PhotoFinishFlashTime();
    PhotoFinishFlashMax = def.PhotoFinishFlashMax();
    PhotoFinishBarHeight = def.PhotoFinishBarHeight();
    ReflectionsAdditive = def.ReflectionsAdditive();
}

void IVisualTreatment::Update(View* view)
{
    // Done before anything else so that the rest of the update works with the new values, and once
    // per request because the flag is then cleared.
    if (NeedRefreshTelluxValues) {
        RefreshTelluxValues();
        NeedRefreshTelluxValues = false;
    }

    IPlayer* player = PlayerOfView(view);
    // Each lookup depends on the one before, so a missing player or simable leaves all the later
    // pointers null, and each use below tests for that.
    const bool playerChronovel = player != nullptr && player->InChronovel();
    ISimable* simable = player != nullptr ? player->GetSimable() : nullptr;
    IPerpetrator* perpetrator = simable != nullptr ? UCOM::QueryInterface<IPerpetrator>(simable) : nullptr;
    IEngine* engine = simable != nullptr ? UCOM::QueryInterface<IEngine>(simable) : nullptr;

    const cFEng* feng = cFEng::Get();
    const bool photoFinish = bDoPhotoFinish || (feng != nullptr && (feng->IsPackagePushed("FePostRaceResults.fng") ||
                                                                    feng->IsPackagePushed("FePostStages.fng")));
    // 0 means no photo finish. Otherwise the value is the frame at which it began, and it stays
    // fixed until the condition ends.
    if (!photoFinish) {
        PhotoFinishTime = 0;
    } else if (PhotoFinishTime == 0) {
        PhotoFinishTime = eFrameCounter;
    }

    Slowvane = playerChronovel ? 1.0f : 0.0f;

    // A running flash takes precedence over the camera's fade. The level is used before the step
    // is taken off, so it may end below zero, which the test treats as finished. With neither a
    // flash nor a camera the last fade colour remains.
    if (mWhiteFlash > 0) {
        vFadeColour = bVector4(0, 0, 0, float(mWhiteFlash));
        mWhiteFlash -= kWhiteFlashStep;
    } else if (view != nullptr && view->GetCamera() != nullptr) {
        vFadeColour = view->GetCamera()->CurrentKey.FadeColor;
    }

    if (InCinematic()) {
        // In a cinematic the effect is reset outright, not given a target of 0. Outside one it
        // follows the game state's chronovel, whereas Slowvane follows the player's own.
        PursuitBreaker->Reset();
    } else {
        const bool chronovel = IGameState::mInstance != nullptr && IGameState::mInstance->InChronovel();
        PursuitBreaker->SetTarget(chronovel ? 1.0f : 0.0f);
    }

    if (State == HEAT_LOOK) {
        const float heat = perpetrator != nullptr ? perpetrator->GetHeat() : 0.0f;
        const int pursued = perpetrator != nullptr && perpetrator->IsBeingPursued() ? 1 : 0;
        UpdateHeat(view, heat, pursued);
        HeatMeter = heat;
    } else if (State == COPCAM_LOOK) {
        // UpdateHeat does not run in this look or the next, so the effects are not advanced and
        // the results must be zeroed here. The cop camera keeps the last PursuitBreakerBlend; the
        // front end clears it too.
        PulseBrightness = RadialBlur = 0.0f;
    } else if (State == FE_LOOK) {
        PulseBrightness = RadialBlur = PursuitBreakerBlend = 0.0f;
    }

    InTheZone = PauseDesatTarget = InTheZoneDesatTarget = InTheZoneTintLevel = 0.0f;
    InTheZoneTintColour[0] = InTheZoneTintColour[1] = InTheZoneTintColour[2] = 0.0f;

    // This comes after UpdateHeat has read the NOS effect, so a change made here reaches
    // RadialBlur at the next Update.
    if (engine != nullptr) SetNosEngaged(engine->IsNOSEngaged());

    if (mUVESOverCliffEnabled && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) {
        const float now = VisualLookRealNow();
        // While the delay runs, the fade's start moves along with the clock and the fade stays at
        // 0. After 2.25 s the start stands still: 0.25 s later the fade is 0.5, and from 0.5 s on
        // it is held at 1.
        if (now - OverCliffFadeDelayStartTime < kOverCliffDelay) OverCliffFadeStartTime = now;
        vFadeColourOverCliff.w = std::clamp(kOverCliffFadeRate * (now - OverCliffFadeStartTime), 0.0f, 1.0f);
        // Set last, so the cliff fade replaces both the white flash and the camera's fade.
        vFadeColour = vFadeColourOverCliff;
    } else {
        // Leaving the race cancels the effect; it does not resume until UVESOverCliffOnOff(true)
        // is called again.
        mUVESOverCliffEnabled = false;
        vFadeColourOverCliff = bVector4(0, 0, 0, 0);
    }
}

void IVisualTreatment::UpdateHeat(View*, float heat, int pursued)
{
    // The pulse, the flash and the radial blur take whole heat levels, 3.7 counting as 3, while
    // the transition receives the exact heat.
    CurrentTarget = float(int(heat));
    IsBeingPursued = pursued;
    if (InCinematic()) {
        UvesPulse->Stop();
        UvesTransition->Stop();
    }
    UvesValue = UvesTransition->Update(heat);
    PulseBrightness = UvesPulse->Update(CurrentTarget) + CameraFlash->Update(CurrentTarget);
    UvesRadialBlur->Update(CurrentTarget);

    PursuitBreakerBlend = PursuitBreaker->Update();
    const float nos = NosRadialBlur->Update();
    // The blend is scaled by the effect's own attribute and then limited: 0.5 with a scale of 3
    // gives 1, not 1.5. A blend of 0 or less gives no blur.
    const float b1 = PursuitBreakerBlend > 0.0f
                         ? std::clamp(PursuitBreakerBlend * PursuitBreaker->AttribEffect.BlurScale(), 0.0f, 1.0f)
                         : 0.0f;
    NosRadialBlurAmount = nos > 0.0f ? std::clamp(nos * NosRadialBlur->AttribEffect.BlurScale(), 0.0f, kMaxNosBlur) : 0.0f;
    // The stronger blur wins and the two do not add up: 0.8 from the pursuit breaker and 1.5 from
    // NOS give 1.5.
    RadialBlur = std::max(b1, NosRadialBlurAmount);

    if (DesaturationTarget >= 0.0f) Desaturation = DesaturationTarget;
}

IVisualTreatmentPlat::IVisualTreatmentPlat()
{
    for (int i = 0; i < kCurveTextures; ++i) {
        TextureInfo& t = mPCurveTextureInfo[i];
        t.Width = kCurveWidth;
        t.Height = kCurveHeight;
        t.NumMipMapLevels = 1;
        // The texture records point at buffers and platform records inside this object, so it must
        // not be moved and must outlive their use. Both pointers and the format are in place
        // before Init is called on the texture.
        t.ImageData = mPCurveBuffer[i];
        t.ImageSize = kCurveBufferBytes;
        mPCurveTexturePlat[i].Format = GX_TF_RGBA8;
        t.SetPlatInfo(&mPCurveTexturePlat[i]);
        t.Init(true);
    }
    static const unsigned int filter = bStringHash("WIIFILTER0");
    mCubeFilterTextureInfo[0] = GetTextureInfo(filter, 0, 0);
    // Found by the first hash plus one, so the two filter textures must have names whose hashes
    // are neighbours.
    mCubeFilterTextureInfo[1] = GetTextureInfo(filter + 1, 0, 0);
    mVisualLookColorCurves = new Attrib::Gen::visuallook(kDefaultLook, 0);
}

IVisualTreatmentPlat::~IVisualTreatmentPlat() { delete mVisualLookColorCurves; }

void IVisualTreatmentPlat::Init()
{
    // A repeated call keeps the existing treatment and its state.
    if (sVisualTreatment != nullptr) return;
    IVisualTreatmentPlat* plat = new (kMemCategory_Render, "visual treatment", 0, 32, 0) IVisualTreatmentPlat();
    plat->fCubeEffectDesaturation = -1.0f;
    sVisualTreatment = plat;
}

void IVisualTreatmentPlat::Shutdown()
{
    // Init made the one there is.
    auto* treatment = static_cast<IVisualTreatmentPlat*>(sVisualTreatment);
    // The pointer is cleared first, so Get no longer hands out the object while it is being
    // destroyed. With no treatment made, the delete acts on null and does nothing.
    sVisualTreatment = nullptr;
    delete treatment;
}

void IVisualTreatmentPlat::Update(View* view)
{
    // The base update has to come first, as it sets the Desaturation and PhotoFinishTime used
    // below.
    IVisualTreatment::Update(view);
    // The stronger of the two amounts fills all four bytes: 0.5 gives 127, or 0x7F7F7F7F. Amounts
    // are expected to be from 0 to 1, since the mask keeps just the low byte. A photo finish
    // forces the full value.
    const float grey = 255.0f * std::max(Desaturation, PauseDesat);
    const u32 v = u32(int(grey)) & 0xFF;
    mDesaturationConstant = PhotoFinishTime != 0 ? 0xFFFFFFFFu : (v << 24) | (v << 16) | (v << 8) | v;
}

void OpenVisualTreatment() {}
