// Drive-by whooshes: which splice, how it follows the mixer, and the end of the drive-by.
#include "sound/world/SFXObj_Woosh.h"

#include "sound/ZubSound.h"
#include "sound/ZylSpliceManager.h"
#include "sound/carsfx/WooshBlocks.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"

SndBase::TypeInfo SFXObj_Woosh::s_TypeInfo = {SndTypeId(eMM_DRIVEBY, 0), "SFXObj_Woosh", &SndBase::s_TypeInfo,
                                              SFXObj_Woosh::CreateObject};

Slope g_WooshVol_vs_Vel(0.0f, 1.0f, 18.0f, 45.0f);

namespace {

using Morvex::DMixIO;

constexpr int kTriggerOn = 32767;
constexpr float kTopWooshFraction = 0.99f;
constexpr float kPursuitBreakerIntensity = 60.0f;

// The groups of drive-by types that share a variation counter.
enum WooshGroup { kGroupIn, kGroupOut, kGroupLamppost, kGroupAICar, kGroupSmokable, kGroupTraffic, kGroupCameraBy,
                  kGroupOther, kNumWooshGroups };
// Shared by all whoosh objects and indexed by WooshGroup, so variation carries on from one
// drive-by to the next until ResetVariationCounters.
int s_WooshCounters[kNumWooshGroups] = {};

// Entering a tunnel and entering an overpass advance the same counter, as do the two exits. Types
// without a case, such as bridges, share the last group.
WooshGroup GroupOf(eDRIVE_BY_TYPE type)
{
    switch (type) {
    case DRIVE_BY_TUNNEL_IN:
    case DRIVE_BY_OVERPASS_IN: return kGroupIn;
    case DRIVE_BY_TUNNEL_OUT:
    case DRIVE_BY_OVERPASS_OUT: return kGroupOut;
    case DRIVE_BY_LAMPPOST: return kGroupLamppost;
    case DRIVE_BY_AI_CAR: return kGroupAICar;
    case DRIVE_BY_SMOKABLE: return kGroupSmokable;
    case DRIVE_BY_TRAFFIC: return kGroupTraffic;
    case DRIVE_BY_CAMERA_BY: return kGroupCameraBy;
    default: return kGroupOther;
    }
}

}  // namespace

SFXObj_Woosh::~SFXObj_Woosh() { Destroy(); }

float SFXObj_Woosh::GetIntensity(float closingVelocity)
{
    float f = g_WooshVol_vs_Vel.GetValue(closingVelocity);
    f = f < 0.0f ? 0.0f : (f > kTopWooshFraction ? kTopWooshFraction : f);
    const float i = 127.0f * f;
    return i < 0.0f ? 0.0f : (i > 127.0f ? 127.0f : i);
}

// The split differs from GroupOf: traffic has its own variation counter but uses the tree volume,
// while a bridge has its own volume but no counter of its own.
eVOL_WOOSH SFXObj_Woosh::VolumeSlot(eDRIVE_BY_TYPE type)
{
    switch (type) {
    case DRIVE_BY_LAMPPOST: return eVOL_WOOSH_LAMPPOST;
    case DRIVE_BY_SMOKABLE: return eVOL_WOOSH_SMOKABLE;
    case DRIVE_BY_TUNNEL_IN: return eVOL_WOOSH_TUNNEL_IN;
    case DRIVE_BY_TUNNEL_OUT: return eVOL_WOOSH_TUNNEL_OUT;
    case DRIVE_BY_OVERPASS_IN: return eVOL_WOOSH_OVERPASS_IN;
    case DRIVE_BY_OVERPASS_OUT: return eVOL_WOOSH_OVERPASS_OUT;
    case DRIVE_BY_AI_CAR: return eVOL_WOOSH_AICAR;
    case DRIVE_BY_BRIDGE: return eVOL_WOOSH_BRIDGE;
    case DRIVE_BY_CAMERA_BY: return eVOL_WOOSH_CAMERA_BY;
    default: return eVOL_WOOSH_TREE;  // trees, unknown things, traffic, pre-collision
    }
}

// Returned by reference so that the caller can advance the group's counter itself.
int& SFXObj_Woosh::VariationCounter(eDRIVE_BY_TYPE type) { return s_WooshCounters[GroupOf(type)]; }

void SFXObj_Woosh::ResetVariationCounters()
{
    for (int& counter : s_WooshCounters) counter = 0;
}

void SFXObj_Woosh::SetupSFX(CSTATE_Base* state)
{
    SndBase::SetupSFX(state);
    // The cast is unchecked, so the state has to be a drive-by state. This must run before
    // InitSFX, which starts nothing without it.
    m_pDriveByState = static_cast<CSTATE_DriveBy*>(state);
}

void SFXObj_Woosh::AttachController(SFXCTL* controller)
{
    // Controllers of other kinds are ignored and leave the position controller as it was.
    if (auto* position = ControllerAs<SFXCTL_3DWooshPos>(controller)) m_p3DPos = position;
}

void SFXObj_Woosh::InitSFX()
{
    SndBase::InitSFX();
    if (m_pDriveByState == nullptr) return;
    stDriveByInfo& info = m_pDriveByState->m_DriveByInfo;
    if (m_p3DPos != nullptr) {
        m_p3DPos->AssignPositionVector(&info.vLocation);
        m_p3DPos->AssignVelocityVector(nullptr);
    }
    float intensity = GetIntensity(info.ClosingVelocity);
    // A pursuit breaker uses a fixed intensity, whatever the closing speed.
    if (g_pZubSound != nullptr && g_pZubSound->GetSndGameMode() == SND_PURSUITBREAKER)
        intensity = kPursuitBreakerIntensity;
    if (info.eDriveByType == DRIVE_BY_CAMERA_BY && m_pDMixIO != nullptr)
        m_pDMixIO->SetDMixInput(TRIG_WOOSH_CAMERA_BY, kTriggerOn);
    const int index = GetWooshSpliceIndex(info.eDriveByType, intensity, VariationCounter(info.eDriveByType));
    // Frees the splice of an earlier start, since the pointer is overwritten just below.
    delete m_pWooshSplice;
    zyl::Audio::Splicer::ZylSpliceManager* splicer = g_pZubSound != nullptr ? g_pZubSound->mpSpliceManager : nullptr;
    m_pWooshSplice = splicer != nullptr ? splicer->StartSplicePlayback(kWooshBank, index) : nullptr;
    // The triggers go up even if no splice could start, and ProcessUpdate lowers them again. An
    // intensity of 60 is sent as 60 * 32767 / 127, cut to 15480.
    if (m_pDMixIO != nullptr) {
        m_pDMixIO->SetDMixInput(TRIG_WOOSH_EVENT, kTriggerOn);
        // The intensity on the trigger inputs' scale: 127 is full.
        m_pDMixIO->SetDMixInput(TRIG_WOOSH_INTENSITY, static_cast<int>(intensity * kTriggerOn / 127.0f));
    }
}

void SFXObj_Woosh::UpdateParams(float)
{
    if (m_pStateBase == nullptr || !m_pStateBase->bIsAttached) return;
    // A whoosh that could not start ends its drive-by too, so the state does not stay taken.
    if (m_pWooshSplice != nullptr && m_pWooshSplice->IsPlaying()) return;
    // The splice is freed and its pointer cleared before the state is let go, so a later Destroy
    // finds nothing left to delete.
    delete m_pWooshSplice;
    m_pWooshSplice = nullptr;
    m_pStateBase->Detach();
}

void SFXObj_Woosh::ProcessUpdate()
{
    // Ends the pulse that InitSFX began. It comes before the early return so that the triggers
    // fall even when no splice is playing; the intensity input keeps its value.
    if (m_pDMixIO != nullptr) {
        m_pDMixIO->SetDMixInput(TRIG_WOOSH_EVENT, 0);
        m_pDMixIO->SetDMixInput(TRIG_WOOSH_CAMERA_BY, 0);
    }
    if (m_pStateBase == nullptr || !m_pStateBase->bIsAttached || m_pWooshSplice == nullptr) return;
    // Without a drive-by state the type is unknown, which VolumeSlot maps to the tree volume.
    const eDRIVE_BY_TYPE type = m_pDriveByState != nullptr ? m_pDriveByState->m_DriveByInfo.eDriveByType
                                                            : DRIVE_BY_UNKNOWN;
    // Volume, pitch, azimuth and reverb are read from the mixer on each update, so a playing
    // whoosh follows mix changes. Only the volume slot depends on the drive-by type.
    m_pWooshSplice->Update(zyl::Audio::Splicer::SpliceUpdateParams(
        GetDMixOutput(VolumeSlot(type), DMixIO::DMX_VOL), GetDMixOutput(ePCH_WOOSH_PITCH, DMixIO::DMX_PITCH),
        GetDMixOutput(eAZI_WOOSH_AZI, DMixIO::DMX_AZIM), GetDMixOutput(eVRB_WOOSH_VERB, DMixIO::DMX_VOL),
        SndBase::m_fDeltaTime));
}

void SFXObj_Woosh::Destroy()
{
    // Deleting null does nothing and the pointer is cleared, so the destructor may call this again
    // after an explicit Destroy.
    delete m_pWooshSplice;
    m_pWooshSplice = nullptr;
}
