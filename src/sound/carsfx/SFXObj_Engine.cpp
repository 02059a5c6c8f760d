// The engine sound object: loading and binding the two sides' crossfade
// tables, the per-frame drive of players and submix, the rev limiter and
// the transmission whine.
#include "sound/carsfx/SFXObj_Engine.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "audio/product/AudioAssert.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GCareer.h"
#include "sim/interfaces/INIS.h"
#include "sound/AssetManager.h"
#include "sound/AudioDebug.h"
#include "sound/AudioEvent.h"
#include "sound/SndCamera.h"
#include "sound/STATE_Base.h"
#include "sound/ZubCar.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_AccelTrans.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"
#include "sound/sfxctl/SFXCTL_Tunnel.h"
#include "sound/vidoriv/EngineVoiceMgr.h"

namespace zyl { namespace Audio {

SndBase::TypeInfo SFXObj_Engine::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 0), "SFXObj_Engine", &SndBase::s_TypeInfo,
                                               SFXObj_Engine::CreateObject};

namespace {

using AssetManagement::eAssetDataPath_Engine;
using AssetManagement::eAssetDataPath_Slicko;
using Morvex::DMixIO;

// Crossfade tables live in bank 3 as asset type 0; sweetener banks as type 1.
constexpr int kEngineBank = 3;
constexpr long kXfadeAssetType = 0;
constexpr long kSweetenerAssetType = 1;
// The players' input group and its slots.
constexpr uint32_t kInputGroup = 0;
// FeedPlayer writes the first three slots and passes the last one along with every request. The
// rpm slot must match the one BindPlayer announces to the player.
enum { kSlotRpm = 0, kSlotLoad = 1, kSlotTpos = 2, kLastSlot = 3 };
// The controllers wanted, by class number: engine, shifting, tunnel, acceleration transition.
constexpr int kWantedControllers[] = {4, 2, 6, 3};
// The rev limiter's tables count in frames of this rate, so its timing does not depend on how
// often the game updates.
constexpr float kLimiterFramesPerSecond = 30.0f;
// The camera distance beyond which only the engine's back is heard.
constexpr float kFacingDistance = 40.0f;
constexpr float kCinematicOcclusion = 0.25f;
constexpr float kAiOcclusion = 0.65f;
// The exhaust is not damped below half by the car's body, even when the camera is right in front.
constexpr float kLeastExhaustBias = 0.5f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float EngineRandom(float range) { return g_pZubSound != nullptr ? g_pZubSound->Random(range) : 0.0f; }

// An instance may exist without playing, so both are tested.
bool CinematicPlaying() { return INIS::mInstance != nullptr && INIS::mInstance->IsPlaying(); }

Zub_CarState* CarOf(const SndBase& object)
{
    return object.m_pStateBase != nullptr ? object.m_pStateBase->m_pCar : nullptr;
}

AssetManagement::AudioAssetManager* Assets()
{
    return g_pZubSound != nullptr ? g_pZubSound->mpAudioAssetManager : nullptr;
}

Attrib::StringKey LoadAttributeKey(unsigned int key)
{
    const void* p = AssetManagement::AssetManager::GetLoadAttributes().GetAttributePointer(key, 0);
    return p != nullptr ? *static_cast<const Attrib::StringKey*>(p) : Attrib::StringKey();
}

// The sweetener bank's load attribute for a race car class; 0 for none.
unsigned int SweetenerKey(int raceCarClass)
{
    // Any class not listed, including a missing car's kRaceCar_ClassNone, takes the default bank.
    // Only the electric class goes without one.
    switch (raceCarClass) {
    case kRaceCar_ClassExotic: return 0x19D16A04;
    case kRaceCar_ClassMuscle:
    case kRaceCar_ClassHeavy_2: return 0xDBD5D129;
    case kRaceCar_ClassElectric_1: return 0;
    default: return 0xCE5B38AD;
    }
}

// The nearest local listener's position.
const bVector3& NearestCamera(const bVector3& from)
{
    int best = 0;
    // A negative value marks that nothing has been measured yet, which squared distances cannot
    // produce. Squares are enough for comparing, so no root is taken.
    float bestD = -1.0f;
    // Held between 1 and 4, so the first camera position is used even when no player is counted,
    // and the array is not read past its fourth entry.
    const int players = SndCamera::NumPlayers < 1 ? 1 : (SndCamera::NumPlayers > 4 ? 4 : SndCamera::NumPlayers);
    for (int i = 0; i < players; ++i) {
        const bVector3& c = SndCamera::m_CurCamPos[i];
        const float dx = c.x - from.x, dy = c.y - from.y, dz = c.z - from.z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (bestD < 0.0f || d < bestD) best = i, bestD = d;
    }
    return SndCamera::m_CurCamPos[best];
}

// The cosine between the car's heading and the way to the camera; 0 when either is null.
float FacingCosine(const bVector3& toCamera, const bVector3& heading)
{
    const float a = std::sqrt(toCamera.x * toCamera.x + toCamera.y * toCamera.y + toCamera.z * toCamera.z);
    const float b = std::sqrt(heading.x * heading.x + heading.y * heading.y + heading.z * heading.z);
    if (a <= 0.0f || b <= 0.0f) return 0.0f;
    const float d = (toCamera.x * heading.x + toCamera.y * heading.y + toCamera.z * heading.z) / (a * b);
    // Rounding can push the quotient slightly past 1 in size, and the facing formula relies on the
    // exact range.
    return d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
}

}  // namespace

SFXObj_Engine::SFXObj_Engine() { mHipassJitterer.Reset(0.0f, 1.0f, 0.1f); }

SFXObj_Engine::~SFXObj_Engine() { Cleanup(); }

// The order here is the order in which controllers are requested; -1 answers any index outside the
// table.
int SFXObj_Engine::GetController(int i)
{
    return i >= 0 && i < int(sizeof kWantedControllers / sizeof kWantedControllers[0]) ? kWantedControllers[i] : -1;
}

// The numbers must match kWantedControllers, since the cast trusts them. A controller not attached
// stays null and most uses test for that.
void SFXObj_Engine::AttachController(SFXCTL* controller)
{
    switch (SFXCTL::ClassNumber(controller)) {
    case 4: m_pEngineCtl = static_cast<SFXCTL_Engine_CG*>(controller); break;
    case 2: m_pShiftingCtl = static_cast<SFXCTL_Shifting*>(controller); break;
    case 6: m_pTunnelCtl = static_cast<SFXCTL_Tunnel*>(controller); break;
    case 3: m_pAccelCtl = static_cast<SFXCTL_AccelTrans*>(controller); break;
    default: break;
    }
}

// Null without a car object, so every caller must test it before reading.
const Attrib::Gen::engineaudio* SFXObj_Engine::EngineAttributes() const
{
    return m_pZubCar != nullptr ? &m_pZubCar->GetEngineAttributes() : nullptr;
}

// Chooses the crossfade tables and requests their loading. The keys are kept because InitSlicko
// looks the assets up by them and DestroySlicko unloads by them.
void SFXObj_Engine::SetupLoadData()
{
    const Attrib::Gen::engineaudio* ea = EngineAttributes();
    if (ea == nullptr) return;
    m_bUseEnginePlayer = ea->UseEnginePlayer();
    // Without an engine player the key is left unset, and the test for an empty key in
    // DestroySlicko then skips the unload.
    if (m_bUseEnginePlayer) mEngineStringKey = ea->EngineXfadeTable();
    mExhaustStringKey = ea->ExhaustXfadeTable();
    if (m_bUseEnginePlayer) LoadAsset(mEngineStringKey, eAssetDataPath_Slicko, kEngineBank, kXfadeAssetType);
    LoadAsset(mExhaustStringKey, eAssetDataPath_Slicko, kEngineBank, kXfadeAssetType);

    const Zub_CarState* car = CarOf(*this);
    const int raceClass = car != nullptr ? car->mAttributes.RaceCarClass() : kRaceCar_ClassNone;
    // A zero key means that the class has no sweetener bank, so nothing is requested.
    if (const unsigned int key = SweetenerKey(raceClass))
        LoadAsset(LoadAttributeKey(key), eAssetDataPath_Engine, kEngineBank, kSweetenerAssetType);
}

void SFXObj_Engine::InitSFX()
{
    // A manager still held here would be overwritten by the next line and leaked.
    ZYL_AUDIO_ASSERT(mpVoiceManager == nullptr, "mpVoiceManager == nullptr", "SFXObj_Engine");
    // Must exist before InitSlicko, because BindPlayer hands it to each player.
    mpVoiceManager = EngineVoiceMgr::Create(IsHiLodEngine());
    // Set before InitSlicko, which clears it again when the exhaust table cannot be bound.
    m_bIsEnabled = true;
    if (!InitSlicko()) return;
    InitTranny();
}

// Finds the loaded table for the key and sets up a player on it. It returns false when there is no
// asset manager, no asset, no data or the player refuses the data, and the caller decides whether
// that matters. The player works from the asset's data, so DestroySlicko detaches it before
// unloading.
bool SFXObj_Engine::BindPlayer(VidoRiv::VidoRivPlayer& player, Attrib::StringKey key)
{
    AssetManagement::AudioAssetManager* assets = Assets();
    AssetManagement::tAudioAssetInfo* asset = assets != nullptr ? assets->GetAudioAsset(key, kEngineBank) : nullptr;
    if (asset == nullptr || asset->pData == nullptr || asset->dataSize <= 0) return false;
    if (!player.Initialize(mpVoiceManager, asset->pData, size_t(asset->dataSize), key.GetString())) return false;
    player.SetRpmInputParams(kInputGroup, kSlotRpm);
    return true;
}

// The exhaust side is required: without it the engine is disabled and the transmission is not set
// up either. The intake side is optional.
bool SFXObj_Engine::InitSlicko()
{
    if (!BindPlayer(mExhaustPlayer, mExhaustStringKey)) {
        m_bIsEnabled = false;
        return false;
    }
    // A failed intake side falls back to the exhaust alone. Clearing the flag matters, since the
    // range calculation, the feed and the debug print all follow it.
    if (m_bUseEnginePlayer && !BindPlayer(mEnginePlayer, mEngineStringKey)) m_bUseEnginePlayer = false;

    mHipassJitterer.Reset(0.0f, 0.0f, 0.0f);
    // Needs the players bound and the intake flag settled, because it reads their rpm ranges.
    CalcRpmRanges();
    const Attrib::Gen::engineaudio* ea = EngineAttributes();
    if (ea == nullptr) return true;
    // Other engines keep the member's initial ratio.
    if (IsHiLodEngine()) mOcclusionRatio = ea->OcclusionRatio();
    GetPlayerDSPSettingsFromAttrib();
    mShuffleWidthAtMin = ea->slicko_min_shuffle();
    mShuffleWidthAtMax = ea->slicko_max_shuffle();
    ReadRevLimiterParams();
    return true;
}

// Takes the rpm range that both sides can play, drawn in a little at each end. With an exhaust
// table of 800 to 8000 and an intake table of 1000 to 7500, the least rpm is 1001 and the range
// 7500 - 1003 = 6497, so the top is 7498.
void SFXObj_Engine::CalcRpmRanges()
{
    float low = mExhaustPlayer.GetMinRpm(), high = mExhaustPlayer.GetMaxRpm();
    // Without the intake side its range would count as 0 and leave no span:
    // the exhaust side's range stands alone.
    if (m_bUseEnginePlayer) {
        low = std::fmax(low, mEnginePlayer.GetMinRpm());
        high = std::fmin(high, mEnginePlayer.GetMaxRpm());
    }
    mMinRpm = low + 1.0f;
    mRpmRange = high - (mMinRpm + 2.0f);
}

void SFXObj_Engine::GetPlayerDSPSettingsFromAttrib()
{
    const Attrib::Gen::engineaudio* ea = EngineAttributes();
    if (ea == nullptr) return;
    mPlayerDspParams.exhaustHarmonic = ea->ExhaustHarmonic();
    mPlayerDspParams.exhaustHarmonicPeakQ = ea->ExhaustHarmonicQ();
    mPlayerDspParams.exhaustHarmonicPeakGain = ea->Exhaust_Harmonic_Gain();
}

void SFXObj_Engine::ReadRevLimiterParams()
{
    const Attrib::Gen::engineaudio* ea = EngineAttributes();
    if (ea == nullptr) return;
    const Attrib::RefSpec& ref = ea->RevLimiter();
    const Attrib::Gen::audio_revlimiter rl(Attrib::FindCollection(Attrib::Gen::audio_revlimiter::ClassKey(),
                                                                  ref.GetCollectionKey()),
                                           0);
    // Without a valid collection the limiter keeps its initial parameters.
    if (!rl.IsValid()) return;
    RevLimiterParams& p = mRevLimitParams;
    p.throttleCutRatio = rl.throttle_cut_ratio();
    p.rpmRatioDropShort = rl.rpm_ratio_drop_short();
    p.rpmRatioDropLong = rl.rpm_ratio_drop_long();
    rl.rpm_ratio_limit(p.rpmLimitRatio);
    rl.cutoff_frames_short(p.cutoffFramesShort);
    rl.total_frames_short(p.totalFramesShort);
    rl.cutoff_frames_long(p.cutoffFramesLong);
    rl.total_frames_long(p.totalFramesLong);
    rl.load_for_short(p.loadForShortCycle);
    rl.load_for_long(p.loadForLongCycle);
    rl.load_cut_ratio(p.loadCutRatio);
    rl.random_range_variation(p.randomRangeVariation);
    rl.verylong_probability(p.verylongProbability);
    rl.verylong_total_frames(p.verylongTotalFrames);
}

// Only the player's car gets the whine, and only if its attributes ask for it. Otherwise the
// pointer stays null and ProcessTranny does nothing.
void SFXObj_Engine::InitTranny()
{
    const Zub_CarState* car = CarOf(*this);
    const Attrib::Gen::engineaudio* ea = EngineAttributes();
    if (car == nullptr || car->mContext != Sound::CONTEXT_PLAYER || ea == nullptr || ea->TrannyWhine() == 0) return;
    m_pTranny = new Trel::CAR_TRANNY(ea->TrannyCarClass(), 0, 0, 0, 0, 25000, 0, 32767, 0);
}

void SFXObj_Engine::ProcessUpdate()
{
    ProcessSlicko();
    ProcessTranny();
}

// Turns the mixer's integer outputs into volumes, pitch and azimuth for both sides, then weighs
// the sides by where the nearest camera stands: the intake is favoured from the front, the exhaust
// from behind.
void SFXObj_Engine::ProcessOutputs(EngineVolParams& exhaust, EngineVolParams& engine, float distance)
{
    const Attrib::Gen::engineaudio* ea = EngineAttributes();
    // Without the engine controller both volumes come out as 0.
    const float v = m_pEngineCtl != nullptr ? m_pEngineCtl->m_fEngineVol : 0.0f;
    engine.attribVol = ea != nullptr ? float(ea->Engine_Volume_Player()) / 32767.0f : 0.0f;
    // Three factors, each scaled to about 1 at full level: the mixer, the car's attribute and the
    // controller's engine volume. The clamp holds the product within 0 to 1.
    engine.volume = Clamp01(float(GetDMixOutput(2, DMixIO::DMX_VOL)) / 32767.0f * engine.attribVol * v);
    const short exhaustVol = ea == nullptr ? 0 : (IsHiLodEngine() ? ea->Exhaust_Volume_Player() : ea->Exhaust_Volume_AI());
    exhaust.attribVol = float(exhaustVol) / 32767.0f;
    exhaust.volume = Clamp01(float(GetDMixOutput(4, DMixIO::DMX_VOL)) / 32767.0f * exhaust.attribVol * v);

    const Zub_CarState* car = CarOf(*this);
    float occlusion = mOcclusionRatio;
    // A playing cinematic takes precedence over the racer setting, so AI cars in a cinematic use
    // the lighter occlusion.
    if (CinematicPlaying())
        occlusion = kCinematicOcclusion;
    else if (car != nullptr && car->mContext == Sound::CONTEXT_AIRACER)
        occlusion = kAiOcclusion;

    // Without a car the camera counts as being behind, which leaves the exhaust undamped.
    float facing = 0.0f;
    if (car != nullptr) {
        const bVector4& p = car->mMatrix.v3;
        const bVector4& h = car->mMatrix.v0;
        const bVector3 pos = {p.x, p.y, p.z};
        const bVector3& cam = NearestCamera(pos);
        const bVector3 toCamera = {cam.x - pos.x, cam.y - pos.y, cam.z - pos.z};
        const float d = FacingCosine(toCamera, bVector3{h.x, h.y, h.z});
        const float near = kFacingDistance - std::fmin(distance, kFacingDistance);
        // Maps the cosine from -1..1 to 0..1, then fades it out with distance. A camera straight
        // ahead at 10 m gives 1 * 30 / 40 = 0.75; from 40 m on the result is 0 whatever the
        // direction.
        facing = (d + 1.0f) / 2.0f * near / kFacingDistance;
    }
    // With an occlusion of 0.65 and a facing of 0.75, the intake gets 1 - 0.65 * 0.25 = 0.8375 and
    // the exhaust 1 - 0.65 * 0.75 = 0.5125. At a facing of 0 the intake drops to 0.35 and the
    // exhaust is at 1.
    engine.volumeBias = 1.0f - occlusion * (1.0f - facing);
    exhaust.volumeBias = std::fmax(1.0f - occlusion * facing, kLeastExhaustBias);

    // A mixer pitch of 4096 means unchanged, and the azimuth goes from 65536 units a turn to
    // degrees: 16384 becomes 90.
    const float pitch = float(GetDMixOutput(5, DMixIO::DMX_PITCH)) / 4096.0f;
    const float azimuth = float(GetDMixOutput(0, DMixIO::DMX_AZIM)) * 360.0f / 65536.0f;
    engine.pitch = exhaust.pitch = pitch;
    engine.azimuth = exhaust.azimuth = azimuth;
}

// Imitates the limiter by repeating a cycle in which the rpm sags while the throttle is cut and
// then recovers. It returns the present sag as a fraction of the rpm range and lowers the caller's
// load and throttle through the references. The cycle's state lives in members, so it must be
// called once per update.
float SFXObj_Engine::RevLimiterProcess(float rpmRatio, float& load, float& throttle)
{
    const RevLimiterParams& p = mRevLimitParams;
    // Falling to the limit or below it abandons the cycle at any point, and the next crossing
    // starts a new one.
    if (rpmRatio <= p.rpmLimitRatio) {
        mRevLimitingFrame = 0;
        mRevLimitingTime = 0.0f;
        return 0.0f;
    }
    // A cycle starts with no time run: frame 0 alone lasts a thirtieth of a second.
    if (mRevLimitingFrame == 0 && mRevLimitingTime == 0.0f) {
        // The limiter's sound is fired once at the start of each cycle.
        TriggerRevLimiterSFX();
        float t;
        // Places the load between the short and the long cycle: with bounds of 0.3 and 0.7, a load
        // of 0.5 gives 0.5. The division is reached only when the load lies above one bound and
        // not above the other, so the divisor is positive.
        if (load <= p.loadForShortCycle)
            t = 0.0f;
        else if (load > p.loadForLongCycle)
            t = 1.0f;
        else
            t = (load - p.loadForShortCycle) / (p.loadForLongCycle - p.loadForShortCycle);
        const float u = EngineRandom(1.0f);
        // The random part is added after the limits, so t can pass 1 and make a cycle longer than
        // the long setting.
        t += EngineRandom(p.randomRangeVariation);
        // With a short count of 2 and a long one of 6, a t of 0.5 cuts the throttle for 4 frames.
        mThrottleOnFrame = p.cutoffFramesShort + unsigned(t * float(int(p.cutoffFramesLong) - int(p.cutoffFramesShort)));
        // Without this a cycle could pass with no cut at all.
        if (mThrottleOnFrame == 0) mThrottleOnFrame = 1;
        // Now and then a cycle takes the very long length, with the full long drop whatever the
        // load. Its throttle cut still ends at the frame chosen above.
        if (u < p.verylongProbability) {
            mRevLimitEndFrame = p.verylongTotalFrames;
            mRevLimitRpmDrop = p.rpmRatioDropLong;
        } else {
            mRevLimitEndFrame = p.totalFramesShort + unsigned(t * float(int(p.totalFramesLong) - int(p.totalFramesShort)));
            mRevLimitRpmDrop = p.rpmRatioDropShort + t * (p.rpmRatioDropLong - p.rpmRatioDropShort);
        }
        // Keeps at least one frame for the recovery, whose length is the divisor further down.
        if (mRevLimitEndFrame == mThrottleOnFrame) ++mRevLimitEndFrame;
    }

    float drop;
    // The sag climbs to its full depth during the cut and then declines. With the cut ending at
    // frame 4, the cycle at frame 10 and a depth of 0.1, frame 2 gives 0.05, frame 4 gives 0.1 and
    // frame 7 gives 0.05.
    if (mRevLimitingFrame < mThrottleOnFrame) {
        load *= p.loadCutRatio;
        throttle *= p.throttleCutRatio;
        drop = mRevLimitRpmDrop * float(mRevLimitingFrame) / float(mThrottleOnFrame);
    } else {
        drop = mRevLimitRpmDrop * (float(mRevLimitEndFrame) - float(mRevLimitingFrame)) /
               (float(mRevLimitEndFrame) - float(mThrottleOnFrame));
    }

    // Time moves on after the drop has been worked out, so the first update of a cycle returns 0.
    // At 60 updates a second the frame number rises on every second update.
    mRevLimitingTime += m_fDeltaTime;
    mRevLimitingFrame = unsigned(kLimiterFramesPerSecond * mRevLimitingTime);
    // Back to frame 0 with no time run, which the next call takes as the start of a new cycle if
    // the rpm is still over the limit.
    if (mRevLimitingFrame >= mRevLimitEndFrame) {
        mRevLimitingFrame = 0;
        mRevLimitingTime = 0.0f;
    }
    return drop;
}

// Each firing replaces the previous effect, which is deleted first so that one at most is held.
// The levels are read from the mixer only here and do not follow it afterwards.
void SFXObj_Engine::TriggerRevLimiterSFX()
{
    delete mRevLimFX;
    // Draws one of six samples, 0 to 5; without a sound system it is the first.
    const int sample = g_pZubSound != nullptr ? g_pZubSound->Random(6) : 0;
    mRevLimFX = new Trel::FX_REV(32767, 0, 0, 0, 4096, 25000, 0, sample);
    if (mRevLimFX == nullptr) return;
    const Attrib::Gen::engineaudio* ea = EngineAttributes();
    const int level = ea != nullptr ? ea->RevLimiterDryVolume() : 0;
    // The attribute's level is scaled by the mixer's in 15-bit fixed point.
    mRevLimFX->SetDry_Rev((level * GetDMixOutput(8, DMixIO::DMX_VOL)) >> 15);
    mRevLimFX->SetWet_Rev(GetDMixOutput(9, DMixIO::DMX_VOL));
    mRevLimFX->SetPitch_Rev(GetDMixOutput(10, DMixIO::DMX_PITCH));
    mRevLimFX->SetAzi_Rev(GetDMixOutput(0, DMixIO::DMX_AZIM));
    // Comes after the setters, since it passes on the data they have filled in.
    if (mRevLimFX->mpClass != nullptr) mRevLimFX->mpClass->SetMemberData(&mRevLimFX->mData);
}

// The inputs have to be written before the player's Update at the end, which works from them. Both
// sides receive the same rpm, load, throttle and shuffle.
void SFXObj_Engine::FeedPlayer(VidoRiv::VidoRivPlayer& player, float rpm, float load, float tpos, float pitch,
                               float shuffle)
{
    *player.GetInParameter(kInputGroup, kSlotRpm, 1, kLastSlot) = rpm;
    *player.GetInParameter(kInputGroup, kSlotLoad, 1, kLastSlot) = load;
    *player.GetInParameter(kInputGroup, kSlotTpos, 1, kLastSlot) = tpos;
    VidoRiv::VidoRivPlayerUpdateParams params;
    params.pitch = pitch;
    params.shuffle = shuffle;
    player.Update(0.0f, params);
}

// The main drive for one frame: read the engine controller, work out the outputs, let the limiter
// alter the inputs, feed the players and then set up their shared voices.
void SFXObj_Engine::ProcessSlicko()
{
    if (!m_bIsEnabled) return;
    ZYL_AUDIO_ASSERT(m_pEngineCtl != nullptr, "m_pEngineCtl", "SFXObj_Engine");
    Zub_CarState* car = CarOf(*this);
    ZYL_AUDIO_ASSERT(car != nullptr, "m_pCar", "SFXObj_Engine");
    // The asserts above report a missing controller or car; this test is what keeps the lines
    // below from reading through null.
    if (m_pEngineCtl == nullptr || car == nullptr) return;

    float load = m_pEngineCtl->m_fEng_Trq / 100.0f;
    const float rpmRatio = m_pEngineCtl->m_fRpmRatio;
    float tpos = m_pEngineCtl->m_InterpolatedThrottlePos.CurValue;
    float rpm = m_pEngineCtl->m_fSlickoRpm;
    const bVector3 position = {car->mMatrix.v3.x, car->mMatrix.v3.y, car->mMatrix.v3.z};
    const float distance = Sound::DistanceToView(&position);

    EngineVolParams exhaust, engine;
    ProcessOutputs(exhaust, engine, distance);
    // Must run before the players are fed, because it cuts load and tpos in place.
    const float drop = RevLimiterProcess(rpmRatio, load, tpos);
    // The shuffle width follows the rpm after the limiter's sag. With widths from 2 to 10, a ratio
    // of 0.8 and a drop of 0.1, it is 0.7 * 8 + 2 = 7.6. Negative widths become 0.
    const float shuffle = std::fmax(
        (rpmRatio - drop) * (mShuffleWidthAtMax - mShuffleWidthAtMin) + mShuffleWidthAtMin, 0.0f);
    // The drop is a fraction, so it is scaled by the playable range: 0.1 of 6497 takes off about
    // 650 rpm.
    rpm -= drop * mRpmRange;

    if (m_bUseEnginePlayer) FeedPlayer(mEnginePlayer, rpm, load, tpos, engine.pitch, shuffle);
    FeedPlayer(mExhaustPlayer, rpm, load, tpos, exhaust.pitch, shuffle);

    const float reverb = float(GetDMixOutput(7, DMixIO::DMX_VOL)) / 32767.0f;
    // At 6000 rpm the division gives 50, and a harmonic of 3 then puts the peak at 150.
    const float harmonic = mPlayerDspParams.exhaustHarmonic * std::fabs(rpm) / 120.0f;
    mpVoiceManager->SetReverbLevels(reverb, reverb);
    mpVoiceManager->SetHarmonicParams(harmonic, mPlayerDspParams.exhaustHarmonicPeakGain,
                                      mPlayerDspParams.exhaustHarmonicPeakQ);
    mpVoiceManager->SetGain(exhaust.volumeBias * exhaust.attribVol * exhaust.volume);
    mpVoiceManager->SetAzimuth(exhaust.azimuth);
    // Comes last so that this frame's reverb, harmonic, gain and azimuth are already set.
    mpVoiceManager->Update();

    // Limited to the player's car, as other cars' engines would print over the same lines.
    if (AudioDebug::PrintEngineInfo() && car->mContext == Sound::CONTEXT_PLAYER)
        PrintEngineInfo(exhaust, engine, rpm, load, tpos, harmonic, reverb);
}

// Shows the values after the limiter has altered them, so they can differ from the controller's.
void SFXObj_Engine::PrintEngineInfo(const EngineVolParams& exhaust, const EngineVolParams& engine, float rpm,
                                    float load, float tpos, float harmonic, float reverb)
{
    int y = -200;
    const int x = -300, step = 16;
    if (m_bUseEnginePlayer) {
        ScreenPrintf(x, y, "ENGINE %s", mEngineStringKey.GetString());
        ScreenPrintf(x, y += step, "tpos: %4.2f", tpos);
        ScreenPrintf(x, y += step, "load: %4.2f", load);
        ScreenPrintf(x, y += step, "RPM: %4.2f", rpm);
        ScreenPrintf(x, y += step, "Mvx Pch: %.1f", engine.pitch);
        mEnginePlayer.DEBUG_showDebugInfo(float(x), float(y += step), kScreenPrintfWhite);
    }
    ScreenPrintf(x, y += step, "EXHAUST %s", mExhaustStringKey.GetString());
    ScreenPrintf(x, y += step, "tpos: %.1f", tpos);
    ScreenPrintf(x, y += step, "load: %.1f", load);
    ScreenPrintf(x, y += step, "RPM: %.1f", rpm);
    ScreenPrintf(x, y += step, "Submix Vol: %1.2f", exhaust.volumeBias * exhaust.attribVol * exhaust.volume);
    ScreenPrintf(x, y += step, "Harmonic  freq: %1.3f ", harmonic);
    ScreenPrintf(x, y += step, "Mvx Pch: %.1f", exhaust.pitch);
    ScreenPrintf(x, y += step, "Reverb level: %.4f", reverb);
    mExhaustPlayer.DEBUG_showDebugInfo(float(x), float(y + step), kScreenPrintfWhite);
}

void SFXObj_Engine::ProcessTranny()
{
    if (m_pTranny == nullptr) return;
    const Zub_CarState* car = CarOf(*this);
    Trel::CAR_TRANNY& t = *m_pTranny;
    // The speed is scaled by 15 and truncated: 20 gives a magnitude of 300. Without a car it is 0.
    t.SetMagnitude(car != nullptr ? int(15.0f * car->mFWSpeed) : 0);
    t.SetVOL(GetDMixOutput(3, DMixIO::DMX_VOL));
    t.SetAZIMUTH(GetDMixOutput(0, DMixIO::DMX_AZIM));
    t.SetPITCH_OFFSET(GetDMixOutput(5, DMixIO::DMX_PITCH));
    t.SetREVERB_AND_FILTERS_LoPass(GetDMixOutput(6, DMixIO::DMX_FREQ));
    // Without the tunnel controller the wet and dry levels stay as the constructor set them.
    if (m_pTunnelCtl != nullptr) {
        t.SetREVERB_AND_FILTERS_Wet(m_pTunnelCtl->m_QUMSWetVol);
        t.SetREVERB_AND_FILTERS_Dry(m_pTunnelCtl->m_QUMSDryVol);
    }
    // Held at 1 for as long as a gear change is active.
    t.SetSingle_Shot(m_pShiftingCtl != nullptr && m_pShiftingCtl->IsActive() ? 1 : 0);
    if (t.mpClass != nullptr) t.mpClass->SetMemberData(&t.mData);
    // The printout reads the effect's data after it has been passed on, so it shows exactly what
    // was sent.
    if (AudioDebug::PrintTrannyInfo()) {
        const Trel::CAR_TRANNYStruct& d = t.mData;
        ScreenPrintf(-300, 100, "Tranny class %d mag %d vol %d azi %d", d.car_class, d.magnitude, d.vOL, d.aZIMUTH);
        ScreenPrintf(-300, 116, "pitch %d lopass %d wet %d dry %d shot %d", d.pITCH_OFFSET,
                     d.rEVERB_AND_FILTERS_LoPass, d.rEVERB_AND_FILTERS_Wet, d.rEVERB_AND_FILTERS_Dry, d.single_Shot);
    }
}

// The players must let go before the assets are unloaded, because they were set up directly on the
// assets' data.
void SFXObj_Engine::DestroySlicko()
{
    if (!m_bIsEnabled) return;
    if (m_bUseEnginePlayer) {
        mEnginePlayer.Disconnect(nullptr, false);
        mEnginePlayer.Detach();
    }
    mExhaustPlayer.Disconnect(nullptr, false);
    mExhaustPlayer.Detach();
    if (AssetManagement::AudioAssetManager* assets = Assets()) {
        // Both unloads name the bank as well as the key, matching the bank that the tables were
        // loaded into.
        if (mEngineStringKey.IsNotEmpty()) assets->UnLoad(mEngineStringKey, kEngineBank);
        if (mExhaustStringKey.IsNotEmpty()) assets->UnLoad(mExhaustStringKey, kEngineBank);
    }
    // Empty keys and a cleared flag keep a later pass from unloading the same tables again.
    mEngineStringKey = Attrib::StringKey();
    mExhaustStringKey = Attrib::StringKey();
    m_bUseEnginePlayer = false;
}

void SFXObj_Engine::Cleanup()
{
    // Goes first, because the players were initialised with the voice manager that is deleted
    // next.
    DestroySlicko();
    delete mpVoiceManager;
    mpVoiceManager = nullptr;
    delete mRevLimFX;
    mRevLimFX = nullptr;
    delete m_pTranny;
    m_pTranny = nullptr;
    // Cleared last, since DestroySlicko tests it; from here on ProcessSlicko does nothing until
    // InitSFX runs again.
    m_bIsEnabled = false;
}

}}  // namespace zyl::Audio
