// The tunnel controller: tunnel zones and their whooshes, the reverb layer
// under the car, the reverb cross-fade and the occlusion of racers and cops
// behind tunnel walls.
#include "sound/sfxctl/SFXCTL_Tunnel.h"

#include <cmath>
#include <cstdint>

#include "audio/mixer/ZYLMixShape.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "devlink/ScreenPrintf.h"
#include "events/messages/Messages.h"
#include "gameplay/GWorldSoundTags.h"
#include "sound/NIS_RevManager.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "world/ParameterMaps.h"
#include "world/WCollisionMgr.h"

// Follows a car through tunnels and sets the reverb, whooshes and occlusion that go with them.
// Each update probes the road ahead, reads the reverb layer under the car, and starts or steps a
// cross-fade between reverb types; racers and cops also get a ray test against the player's car.
// Entering or leaving a tunnel only requests a new reverb: UpdateReflectionParams fades the old
// one out, switches, and fades the new one in. UpdateMixerOutputs then publishes the levels and
// flags.
SndBase::TypeInfo SFXCTL_Tunnel::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 6), "SFXCTL_Tunnel", &SFXCTL::s_TypeInfo,
                                               SFXCTL_Tunnel::CreateObject};

// The open air keeps its engine voices 2 dB down in the reverb; a tunnel sends
// them and the sound modules at full level and takes 3 dB off the dry sound.
const stREVERB_PARAMS g_REVERBFXMODULES[RVRB_MAX_TYPES + 1] = {
    {-200, 0, 0, 0, 300, 120},
    {0, -300, 0, -300, 300, 120},
};
const float TimeBetweenOcclusionTests = 0.5f;
// Caps the distance used in the occlusion test; it does not skip cars that are farther away.
const float MaxDistanceToOccludeTest = 100.0f;
const int ReverbZoneCrossMap[1] = {1};
ParameterAccessor ReverbAccessor("Reverb");

namespace {

constexpr int kTunnelFull = 32767;
constexpr float kTunnelProbeSeconds = 0.4f;
constexpr float kTunnelDriveByRaise = 10.0f;       // m above the probe
constexpr float kTunnelWooshWait = 3.0f;           // s before the same zone whooshes again
constexpr float kTunnelWooshWaitOver = 0.01f;
constexpr float kTunnelWooshAudible = 0.01f;
constexpr float kTunnelLevelStep = 0.25f;          // a frame, outside the fades
constexpr float kTunnelOcclusionRayRaise = 2.0f;   // m above the player's car
constexpr float kTunnelOcclusionNearMargin = 9.0f; // m², the hit must lie this far short of the car
constexpr int kTunnelZonePrintX = -300, kTunnelZonePrintY = -150;

const Zub_CarState* TunnelCarOf(const SFXCTL_Tunnel& ctl)
{
    return ctl.m_pStateBase != nullptr ? ctl.m_pStateBase->m_pCar : nullptr;
}

bool IsTunnelPlayerCar(const Zub_CarState* car) { return car != nullptr && car->mContext == Sound::CONTEXT_PLAYER; }

bVector3 TunnelCarPosition(const Zub_CarState& car) { return bVector3(car.mMatrix.v3.x, car.mMatrix.v3.y, car.mMatrix.v3.z); }

float TunnelCarSpeed(const Zub_CarState& car)
{
    bVector3 v = car.mVel0;
    return bLength(&v);
}

int TunnelClamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int TunnelLevel(float gain) { return static_cast<int>(kTunnelFull * gain); }

float TunnelGain(int hundredthsdB) { return ZYLMixShape::GetFloatFromHundredthsdB(hundredthsdB); }

// Adds the zone's offset to the module's level in hundredths of a dB and never goes above full
// level: -50 with -300 gives -3.5 dB, while 500 with -300 is held at 0 dB.
float TunnelWetGain(float offset, int level) { return TunnelGain(TunnelClamp(static_cast<int>(offset) + level, -10000, 0)); }

// The reverb type of a city reverb zone: the table's entry where it is 0, the
// open air otherwise (and for a zone the table does not hold).
eREVERBFX TunnelCrossMapType(int zone)
{
    if (zone < 0 || zone >= static_cast<int>(sizeof ReverbZoneCrossMap / sizeof ReverbZoneCrossMap[0]))
        return RVRB_NONE;
    const int entry = ReverbZoneCrossMap[zone];
    return entry != 0 ? RVRB_NONE : static_cast<eREVERBFX>(entry);
}

bool TunnelPrintsReverbZone()
{
    const Attrib::Gen::audiosystem* debug = g_pZubSound != nullptr ? g_pZubSound->mpDebugAttrib : nullptr;
    return debug != nullptr && debug->IsValid() && debug->PrintReverbZone();
}

// Positions must pass through here before they meet the collision world or the tunnel tags, which
// use the simulation's axes.
UMath::Vector4 TunnelSimPoint(const bVector3& world)
{
    bVector3 sim;
    bConvertToVesk(sim, world);
    return UMath::Vector4{sim.x, sim.y, sim.z, 1.0f};
}

}  // namespace

SFXCTL_Tunnel::SFXCTL_Tunnel() : mAttrib(Attrib::StringToKey("reverb"), 0)
{
    ReflRamp.Initialize(0.0f, 0.0f, 1.0f, LINEAR);
    // A random start spreads the cars' ray tests over different frames, so they do not all fall on
    // the same one.
    m_LastOcclusionTest = g_pZubSound != nullptr ? g_pZubSound->Random(1.0f) : 0.0f;
}

void SFXCTL_Tunnel::InitSFX()
{
    m_bIsInTunnel = false;
    mIsInCustomTunnel = false;
    IsOccluded = false;
    const Zub_CarState* car = TunnelCarOf(*this);
    // Only the first player's instance may signal the reverb switch. A non-null car also proves
    // m_pStateBase is set, so the order of the two tests matters.
    m_IsLeadCar = IsTunnelPlayerCar(car) && m_pStateBase->m_InstNum == 0;
}

void SFXCTL_Tunnel::UpdateParams(float dt)
{
    const Zub_CarState* car = TunnelCarOf(*this);
    if (car == nullptr) return;
    if (!car->mSimUpdating && !CinematicWithOwnAudio()) return;
    // The order carries state. The probe still sees last update's m_bIsInTunnel and sets
    // vDriveByLoc for the whoosh that UpdateIsInTunnel may play; the reverb step comes after both
    // methods that can request a new type.
    UpdateDriveBySnds(dt);
    UpdateIsInTunnel(dt);
    UpdateCityVerb(dt);
    UpdateReflectionParams(dt);
    if (car->mContext == Sound::CONTEXT_AIRACER || car->mContext == Sound::CONTEXT_COP) UpdateOcclusion(dt);
}

void SFXCTL_Tunnel::UpdateMixerOutputs()
{
    // Inputs 0 to 3 start from zero each time, so 0 and 3 drop by themselves once the car is out
    // of the tunnel.
    for (int i = 0; i < 4; ++i) SetInput(i, 0);
    SetInput(4, IsOccluded ? kTunnelFull : 0);
    if (IsTunnelPlayerCar(TunnelCarOf(*this))) {
        SetInput(5, m_QUMSDryVol);
        SetInput(6, m_QUMSWetVol);
    }
    if (m_bIsInTunnel) {
        SetInput(0, kTunnelFull);
        SetInput(3, kTunnelFull);
    }
}

TrackPathZone* SFXCTL_Tunnel::GetTunnelType(const bVector3& pos, eTrackPathZoneType type)
{
    const Zub_CarState* car = TunnelCarOf(*this);
    const float height = car != nullptr ? car->mMatrix.v3.z : pos.z;
    const bVector2 point(pos.x, pos.y);
    for (TrackPathZone* zone = TheTrackPathManager.FindZone(&point, type, nullptr); zone != nullptr;
         zone = TheTrackPathManager.FindZone(&point, type, zone))
        if (zone->Elevation == 0.0f || zone->Elevation >= height) return zone;
    return nullptr;
}

void SFXCTL_Tunnel::UpdateDriveBySnds(float dt)
{
    bPlayDriveBy = false;
    bPlayTunnelExit = false;
    tTimeToWaitBeforeAnotherDriveBy = std::fmax(tTimeToWaitBeforeAnotherDriveBy - dt, 0.0f);
    tTimeToWaitBeforeAnotherExitDriveBy = std::fmax(tTimeToWaitBeforeAnotherExitDriveBy - dt, 0.0f);
    const Zub_CarState* car = TunnelCarOf(*this);
    if (car == nullptr) return;

    // Where the car will be 0.4 s from now, along its heading on the ground.
    bVector3 heading(car->mMatrix.v0.x, car->mMatrix.v0.y, 0.0f);
    const float across = bLength(&heading);
    // A car pointing straight up or down has no heading on the ground; the test keeps the division
    // from blowing up and leaves the probe at the car.
    if (across > 0.0f) bScale(&heading, &heading, 1.0f / across);
    bVector3 probe = TunnelCarPosition(*car);
    // At 30 m/s the probe lies 12 m ahead, so a whoosh can be flagged before the car reaches the
    // entrance. Negative speed puts it behind.
    bScaleAdd(&probe, &probe, &heading, kTunnelProbeSeconds * car->mFWSpeed);
    vDriveByLoc = probe;
    vDriveByLoc.z += kTunnelDriveByRaise;

    TrackPathZone* ahead = GetTunnelType(probe, TRACK_PATH_ZONE_TUNNEL);
    FutureZoneType = ahead != nullptr ? TRACK_PATH_ZONE_TUNNEL : TRACK_PATH_ZONE_RESET;
    const float intensity = g_WooshVol_vs_Vel.GetValue(TunnelCarSpeed(*car));

    // The same zone needs its 3 s wait to run out, while a different zone may whoosh at once. The
    // intensity test keeps slow cars silent without using up the wait.
    if (!m_bIsInTunnel && ahead != nullptr &&
        (ahead != pLastZoneWePlayedWooshFor || tTimeToWaitBeforeAnotherDriveBy < kTunnelWooshWaitOver) &&
        intensity > kTunnelWooshAudible) {
        bPlayDriveBy = true;
        pLastZoneWePlayedWooshFor = ahead;
        tTimeToWaitBeforeAnotherDriveBy = kTunnelWooshWait;
        m_fIntensity = intensity;
    }
    if (m_bIsInTunnel && ahead == nullptr && CurZoneType == TRACK_PATH_ZONE_TUNNEL &&
        (ahead != pLastZoneWePlayedExitWooshFor || tTimeToWaitBeforeAnotherExitDriveBy < kTunnelWooshWaitOver) &&
        intensity > kTunnelWooshAudible) {
        bPlayTunnelExit = true;
        pLastZoneWePlayedExitWooshFor = ahead;
        tTimeToWaitBeforeAnotherExitDriveBy = kTunnelWooshWait;
        m_fExitIntensity = intensity;
    }
}

void SFXCTL_Tunnel::UpdateIsInTunnel(float)
{
    const Zub_CarState* car = TunnelCarOf(*this);
    if (car == nullptr) return;
    const bVector3 position = TunnelCarPosition(*car);
    ReverbAccessor.CaptureData(position.x, position.y);
    int layer = ReverbAccessor.GetDataInt(0);
    mIsInTunnelZone = layer != 0;
    if (layer == 0) {
        // The tag volumes are asked only where the map shows no tunnel, and a hit counts as layer
        // 1, so both sources share the tag search below.
        if (const GTunnelTagManager* tags = GTunnelTagManager::Get()) {
            const UMath::Vector4 sim = TunnelSimPoint(position);
            tags->IsInZone(UMath::Vector3{sim.x, sim.y, sim.z}, mIsInCustomTunnel);
            if (mIsInCustomTunnel) {
                layer = 1;
                mIsInTunnelZone = true;
            }
        }
    }

    // The first tag of the layer; the first tag of all stands for the open air.
    const unsigned int count = mAttrib.Num_ReverbLayers();
    unsigned int found = 0;
    while (found < count && mAttrib.ReverbLayers(found).SpamLayerId != layer) ++found;
    // No match leaves found equal to count, and index 0 is the open air; both cases clear the
    // reverb values.
    if (found < count && found > 0) {
        const ParamaterMapReverbTag& tag = mAttrib.ReverbLayers(found);
        m_ReverbId = tag.QumsId;
        m_ReverbDelay = tag.Delay;
        m_ReverbSpaceSize = tag.SpaceSize;
        m_ReverbBrightness = tag.Brightness;
    } else {
        m_ReverbId = 0;
        m_ReverbDelay = m_ReverbSpaceSize = m_ReverbBrightness = 0.0f;
    }
    const bool player = IsTunnelPlayerCar(car);
    if (player && TunnelPrintsReverbZone()) {
        const char* name = "undefined";
        if (count > 0) {
            const char* tagName = mAttrib.ReverbLayers(found < count ? found : count - 1).DebugName;
            name = tagName != nullptr ? tagName : "";
        }
        ScreenPrintf(kTunnelZonePrintX, kTunnelZonePrintY, "Reverb Zone : %s", name);
    }

    CurZoneType = mIsInTunnelZone ? TRACK_PATH_ZONE_TUNNEL : TRACK_PATH_ZONE_RESET;
    // Works on the change, so the message, reverb request and whoosh happen once per crossing.
    // Other cars still flip m_bIsInTunnel, which drives their mixer inputs, but leave the reverb
    // alone.
    if (mIsInTunnelZone && !m_bIsInTunnel) {
        m_bIsInTunnel = true;
        if (player) {
            MMiscSound(1).Send(EventSys::Hash32("TunnelUpdate"));
            SetCurrentReverbType(RVRB_TUNNEL, 0);
            PlayTunnelWoosh(DRIVE_BY_TUNNEL_IN);
        }
    } else if (!mIsInTunnelZone && m_bIsInTunnel) {
        m_bIsInTunnel = false;
        if (player) {
            MMiscSound(0).Send(EventSys::Hash32("TunnelUpdate"));
            EndTunnelVerb();
            PlayTunnelWoosh(DRIVE_BY_TUNNEL_OUT);
        }
    }
    m_bWasInTunnel = m_bIsInTunnel;
    // UpdateOcclusion, which runs only for racers and cops, compares their own zone with this one.
    if (player) m_PlayerZoneType = CurZoneType;
}

void SFXCTL_Tunnel::PlayTunnelWoosh(eDRIVE_BY_TYPE type)
{
    const Zub_CarState* car = TunnelCarOf(*this);
    CSTATEMGR_Base* manager = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_DRIVEBY] : nullptr;
    if (car == nullptr || manager == nullptr) return;
    stDriveByInfo info;
    info.eDriveByType = type;
    info.ClosingVelocity = TunnelCarSpeed(*car);
    info.vLocation = vDriveByLoc;
    info.UniqueID = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(pLastZoneWePlayedWooshFor));
    // With no free drive-by state the whoosh is dropped, not queued.
    if (CSTATE_Base* state = manager->GetFreeState(&info)) state->Attach(&info);
}

void SFXCTL_Tunnel::UpdateCityVerb(float)
{
    m_PrevReverbZone = m_CurReverbZone;
    int offset = 0;
    const Zub_CarState* car = TunnelCarOf(*this);
    if (m_pStateBase != nullptr && m_pStateBase->m_eStateType == eMM_PLAYERCAR && ReverbAccessor.Layer != nullptr &&
        car != nullptr) {
        const bVector3 position = TunnelCarPosition(*car);
        ReverbAccessor.CaptureData(position.x, position.y);
        m_CurReverbZone = ReverbAccessor.GetDataInt(0);
        offset = ReverbAccessor.GetDataInt(2);
    }
    // One city reverb zone: the zone changes once, from none to 0.
    m_CurReverbZone = 0;
    const eREVERBFX type = TunnelCrossMapType(m_CurReverbZone);
    // Inside a tunnel a zone change must not start a fade, or the city reverb would replace the
    // tunnel's. EndTunnelVerb picks the city type up again on the way out.
    if (m_CurReverbZone != m_PrevReverbZone && !m_bIsInTunnel)
        SetCurrentReverbType(type, offset);
    else
        AdjustReverbOffset(offset);
}

void SFXCTL_Tunnel::EndTunnelVerb() { SetCurrentReverbType(TunnelCrossMapType(m_CurReverbZone), 0); }

void SFXCTL_Tunnel::SetCurrentReverbType(eREVERBFX type, int offset)
{
    if (!(type >= 0 && type <= RVRB_MAX_TYPES))
        bAssertFail("ereverbtype >= 0 && ereverbtype <= RVRB_MAX_TYPES", "SFXCTL_Tunnel", 714);
    // Only a request: m_ReverbType stays the old type until the fade-out ends, which is why the
    // ramp takes its length from the old module. Wet levels head for silence and dry ones for full
    // meanwhile.
    m_TargetType = type;
    bFadingOut = true;
    m_ReverbOffset = static_cast<float>(offset);
    ReflRamp.Initialize(0.0f, 1.0f, static_cast<float>(g_REVERBFXMODULES[m_ReverbType].FadeOut), LINEAR);
    m_CurWetSlickoTarget = 0.0f;
    m_CurWetQumsTarget = 0.0f;
    m_CurDrySlickoTarget = 1.0f;
    m_CurDryQumsTarget = 1.0f;
}

void SFXCTL_Tunnel::AdjustReverbOffset(int offset)
{
    // During a fade the targets are the ramp's end points, and changing them midway would make the
    // level jump.
    if (bFadingOut || bFadingIn) return;
    const stREVERB_PARAMS& module = g_REVERBFXMODULES[m_ReverbType];
    m_ReverbOffset = static_cast<float>(offset);
    m_CurWetSlickoTarget = TunnelWetGain(m_ReverbOffset, module.SlickoWet);
    m_CurWetQumsTarget = TunnelWetGain(m_ReverbOffset, module.QumsWet);
}

int SFXCTL_Tunnel::Faded(float start, float target, float ramp)
{
    // A start of 0.2, a target of 1 and a ramp at 0.5 give a gain of 0.6, or 19660.
    return TunnelLevel(start + (target - start) * ramp);
}

void SFXCTL_Tunnel::UpdateReflectionParams(float dt)
{
    // A one-update signal, raised only in the update that makes the switch.
    bIsReadyForSwitch = false;
    ReflRamp.Update(dt);
    // bIsTunnelRamping still holds last update's state here. The update that completes the ramp
    // therefore publishes the silent wet level first, and the switch follows one update later.
    if (bFadingOut && ReflRamp.bComplete && !bIsTunnelRamping) {
        // The old reverb is out: the lead car switches the master voice's, and the new one fades in.
        bIsReadyForSwitch = m_IsLeadCar;
        bFadingIn = true;
        bFadingOut = false;
        m_ReverbType = m_TargetType;
        const stREVERB_PARAMS& module = g_REVERBFXMODULES[m_ReverbType];
        ReflRamp.Initialize(0.0f, 1.0f, static_cast<float>(module.FadeIn), LINEAR);
        // The end of the fade-out becomes the start of the fade-in, so the levels carry on from
        // silence without a step. The new module's targets must be set after these copies.
        m_CurWetSlicko = m_CurWetSlickoTarget;
        m_CurWetQums = m_CurWetQumsTarget;
        m_CurDrySlicko = m_CurDrySlickoTarget;
        m_CurDryQums = m_CurDryQumsTarget;
        m_CurWetSlickoTarget = TunnelWetGain(m_ReverbOffset, module.SlickoWet);
        m_CurWetQumsTarget = TunnelWetGain(m_ReverbOffset, module.QumsWet);
        m_CurDrySlickoTarget = TunnelGain(module.SlickoDry);
        m_CurDryQumsTarget = TunnelGain(module.QumsDry);
    }
    if (bFadingIn && ReflRamp.bComplete) {
        bFadingIn = false;
        // Settles on the targets before the fade flags clear, so the smoothing branch below takes
        // over from the same level.
        m_CurWetSlicko = m_CurWetSlickoTarget;
        m_CurWetQums = m_CurWetQumsTarget;
        m_CurDrySlicko = m_CurDrySlickoTarget;
        m_CurDryQums = m_CurDryQumsTarget;
    }
    if (bFadingOut || bFadingIn) {
        const float ramp = ReflRamp.CurValue;
        m_SlickoWetVol = Faded(m_CurWetSlicko, m_CurWetSlickoTarget, ramp);
        m_SlickoDryVol = Faded(m_CurDrySlicko, m_CurDrySlickoTarget, ramp);
        m_QUMSWetVol = Faded(m_CurWetQums, m_CurWetQumsTarget, ramp);
        m_QUMSDryVol = Faded(m_CurDryQums, m_CurDryQumsTarget, ramp);
    } else {
        // Outside a fade the levels creep to their targets, which is how a new offset from
        // AdjustReverbOffset reaches the output gradually.
        m_CurWetSlicko = smooth(m_CurWetSlicko, m_CurWetSlickoTarget, kTunnelLevelStep);
        m_CurDrySlicko = smooth(m_CurDrySlicko, m_CurDrySlickoTarget, kTunnelLevelStep);
        m_CurWetQums = smooth(m_CurWetQums, m_CurWetQumsTarget, kTunnelLevelStep);
        m_CurDryQums = smooth(m_CurDryQums, m_CurDryQumsTarget, kTunnelLevelStep);
        m_SlickoWetVol = TunnelLevel(m_CurWetSlicko);
        m_SlickoDryVol = TunnelLevel(m_CurDrySlicko);
        m_QUMSWetVol = TunnelLevel(m_CurWetQums);
        m_QUMSDryVol = TunnelLevel(m_CurDryQums);
    }
    // The wet sends move by one every other frame, so the voices always see a change.
    bToggleOffset = !bToggleOffset;
    if (bToggleOffset) {
        m_QUMSWetVol = TunnelClamp(m_QUMSWetVol + 1, 0, kTunnelFull);
        m_SlickoWetVol = TunnelClamp(m_SlickoWetVol + 1, 0, kTunnelFull);
    }
    // Must stay last, because the switch test at the top of the next update relies on this value
    // being one update old.
    bIsTunnelRamping = !ReflRamp.bComplete;
}

void SFXCTL_Tunnel::UpdateOcclusion(float dt)
{
    // With more than one player there is no single listener to test against, so the flag is left
    // as it was.
    if (SndCamera::NumPlayers > 1) return;
    m_LastOcclusionTest -= dt;
    if (m_LastOcclusionTest > 0.0f) return;
    m_LastOcclusionTest = TimeBetweenOcclusionTests;
    // A wall is looked for only when one of the two cars is in a tunnel and the other is not. Two
    // cars both inside or both outside clear the flag without a ray.
    const bool tunnelBetween = m_PlayerZoneType != CurZoneType &&
                               (m_PlayerZoneType == TRACK_PATH_ZONE_TUNNEL || CurZoneType == TRACK_PATH_ZONE_TUNNEL);
    const ZubTunerCar* playerState = SndCamera::m_PLayerCars[0];
    const Zub_CarState* player = playerState != nullptr ? playerState->m_pCar : nullptr;
    const Zub_CarState* car = TunnelCarOf(*this);
    if (!tunnelBetween || player == nullptr || car == nullptr) {
        IsOccluded = false;
        return;
    }
    bVector3 from = TunnelCarPosition(*player);
    // Raising the start keeps the ray clear of the ground around the player's car.
    from.z += kTunnelOcclusionRayRaise;
    const bVector3 to = TunnelCarPosition(*car);
    const UMath::Vector4 segment[2] = {TunnelSimPoint(from), TunnelSimPoint(to)};
    WCollisionMgr world(0, 3);
    WCollisionMgr::WorldCollisionInfo hit;
    const bool blocked = world.CheckHitWorld(segment, hit, 2);
    bVector3 a = from, b = to;
    const float d = std::fmin(bDistBetween(&a, &b), MaxDistanceToOccludeTest);
    const float dx = hit.fCollidePt.x - segment[0].x, dy = hit.fCollidePt.y - segment[0].y,
                dz = hit.fCollidePt.z - segment[0].z;
    // Compares squared distances from the ray's start. For cars 5 m apart the limit is 25 - 9 =
    // 16, so the hit must be nearer than 4 m; this keeps a hit right at the target car from
    // counting as a wall. At 3 m or less nothing can occlude, and beyond 100 m the limit stays at
    // 9991.
    IsOccluded = blocked && dx * dx + dy * dy + dz * dz < d * d - kTunnelOcclusionNearMargin;
}
