// Tyre skid sounds.
#include "sound/carsfx/CARSFX_Skids.h"

#include <cmath>

#include "devlink/ScreenPrintf.h"
#include "platform/input/KeyboardManager.h"
#include "sound/AssetManager.h"
#include "sound/STATE_Base.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DWheelPos.h"
#include "sound/sfxctl/SFXCTL_Wheel.h"
#include "sound/sfxctl/ZubSndUtil.h"

using Morvex::DMixIO;

// Turns wheel slip into tyre noise. SetupLoadData either requests the car's skid bank or goes
// straight to InitSFX, which makes the effect. Each frame UpdateSkidsNG writes the mixer's layer
// volumes and the fresh slip values into the effect, and UpdateMixerOutputs reads those slip
// values back out of the effect's data to drive the mixer inputs. The effect's data is therefore
// the shared state between the two, and the inputs follow the slip last stored there.
SndBase::TypeInfo CARSFX_Skids::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 5), "CARSFX_Skids", &SndBase::s_TypeInfo,
                                              CARSFX_Skids::CreateObject};
SndBase::TypeInfo CARSFX_TrafficSkids::s_TypeInfo = {SndTypeId(eMM_TRAFFIC, 3), "CARSFX_TrafficSkids",
                                                     &CARSFX_Skids::s_TypeInfo, CARSFX_TrafficSkids::CreateObject};

namespace {
constexpr int kSkidBankType = 9;
constexpr long kSkidAssetType = 1;
constexpr float kBrakeOn = 0.1f;
// The sideways slip's positive half tops out here; the negative half is folded above it.
constexpr int kLatSlipTop = 32667;
// Steps handed to smooth for the side and drift inputs; drift gets six times the side step.
constexpr int kSideInputStep = 500;
constexpr int kDriftInputStep = 3000;

bool ToggleSkidsInfo()
{
    CARSFX_Skids::bSkidsDebugOuptut = !CARSFX_Skids::bSkidsDebugOuptut;
    return true;
}

bool ToggleSkidsGraph()
{
    CARSFX_Skids::bPrintGrapheData = !CARSFX_Skids::bPrintGrapheData;
    return true;
}

// Maps a two-wheel slip sum to 0..1, full at 100: 25 gives 0.25 and -150 gives 1. The sign is lost
// here, so the callers put it back.
float SlipRamp(float sum)
{
    const float v = std::fabs(sum) / 100.0f;
    return v > 1.0f ? 1.0f : v;
}
}  // namespace

// The keys flip static flags, so one press switches the output for all skid objects together.
CARSFX_Skids::CARSFX_Skids()
{
    KeyboardManager::AddFunction(static_cast<KeyboardManager::eKey>(14), "Display Skids Info", ToggleSkidsInfo,
                                 KeyboardManager::eKeyboardMode_Audio);
    KeyboardManager::AddFunction(static_cast<KeyboardManager::eKey>(10), "Print Skids Graphic data", ToggleSkidsGraph,
                                 KeyboardManager::eKeyboardMode_Audio);
}

CARSFX_Skids::~CARSFX_Skids() { Destroy(); }

// The wheel controller comes first because the two position controllers take their vectors from it
// when they are attached.
int CARSFX_Skids::GetController(int i)
{
    static constexpr int kWanted[] = {1, 12, 13};
    return i >= 0 && i < 3 ? kWanted[i] : -1;
}

void CARSFX_Skids::AttachController(SFXCTL* controller)
{
    switch (SFXCTL::ClassNumber(controller)) {
    case 1: m_pWheelCtl = ControllerAs<SFXCTL_Wheel>(controller); break;
    case 12:
        m_pRightWheelPos = ControllerAs<SFXCTL_3DRightWheelPos>(controller);
        // If the wheel controller is not attached yet, the position controller is kept but gets no
        // vectors, and nothing here assigns them later.
        if (m_pRightWheelPos != nullptr && m_pWheelCtl != nullptr) {
            // The first argument picks the side: 1 here for the right, 0 below for the left.
            m_pRightWheelPos->AssignPositionVector(const_cast<bVector3*>(m_pWheelCtl->GetWheelPos(1, 2)));
            m_pRightWheelPos->AssignVelocityVector(nullptr);
        }
        break;
    case 13:
        m_pLeftWheelPos = ControllerAs<SFXCTL_3DLeftWheelPos>(controller);
        if (m_pLeftWheelPos != nullptr && m_pWheelCtl != nullptr) {
            m_pLeftWheelPos->AssignPositionVector(const_cast<bVector3*>(m_pWheelCtl->GetWheelPos(0, 2)));
            m_pLeftWheelPos->AssignVelocityVector(nullptr);
        }
        break;
    default: break;
    }
}

void CARSFX_Skids::SetupLoadData()
{
    const Zub_CarState* car = carsfx::CarOf(*this);
    if (car != nullptr && car->mAttributes.IsValid()) {
        const Attrib::Gen::skidaudio skid(
            Attrib::FindCollection(Attrib::Gen::skidaudio::ClassKey(), car->mAttributes.SkidAudio().GetCollectionKey()), 0);
        // The asset manager starts the object once the bank is in.
        if (skid.IsValid() && skid.SkidBank().IsNotEmpty()) {
            LoadAsset(skid.SkidBank(), zyl::Audio::AssetManagement::eAssetDataPath_Skids, kSkidBankType, kSkidAssetType);
            return;
        }
    }
    // Reached without a car, valid attributes or a named skid bank; the object then starts at once
    // instead of waiting for a load.
    InitSFX();
}

void CARSFX_Skids::InitSFX()
{
    CARSFX::InitSFX();
    const Zub_CarState* car = carsfx::CarOf(*this);
    if (car == nullptr) return;
    // Any earlier effect is released before its pointer is overwritten, so running InitSFX again
    // leaves a single instance.
    carsfx::Release(m_pSkidControlNG);
    m_pSkidControlNG = new Trel::FX_SKID_NG(0, 0, 0, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Invalid attributes give class 0, which stays distinct from the -1 that marks a detached
    // object.
    mCarClass = car->mAttributes.IsValid() ? car->mAttributes.RaceCarClass() : 0;
    mDataLoaded = true;
    m_bIsEnabled = true;
}

// Either the foot brake or the handbrake counts, once it is pulled past a tenth.
bool CARSFX_Skids::Braking() const
{
    const Zub_CarState* car = carsfx::CarOf(*this);
    return car != nullptr && (car->mBrake > kBrakeOn || car->mEBrake > kBrakeOn);
}

// Packs direction and strength into one number. Slip to the positive side rises from 0 to 32667,
// while the negative side falls from 65334 to 32667 as it grows, so both meet at full slip. A sum
// of 50 gives 16333, -50 gives 49000, and both 100 and -100 give 32667.
int CARSFX_Skids::GetLatSlip()
{
    const Zub_CarState* car = carsfx::CarOf(*this);
    if (car == nullptr) return 0;
    // Reversing, the front wheels lead.
    const int first = car->mDriveline.mGear == REVERSE ? 0 : 2;
    const float sum = car->mWheel[first].mWheelSlip.y + car->mWheel[first + 1].mWheelSlip.y;
    mRawLatSlipValue = sum;
    const float v = SlipRamp(sum);
    return static_cast<int>(sum >= 0.0f ? kLatSlipTop * v : 2 * kLatSlipTop - kLatSlipTop * v);
}

// Signed slip of wheels 2 and 3, whatever the gear: a sum of 40 gives 13106 and -100 gives -32767.
// The raw sum is stored as well, for the debug print.
int CARSFX_Skids::GetLongSlip()
{
    const Zub_CarState* car = carsfx::CarOf(*this);
    if (car == nullptr) return 0;
    const float sum = car->mWheel[2].mWheelSlip.x + car->mWheel[3].mWheelSlip.x;
    mRawLongSlipValue = sum;
    float slip = (sum > 0.0f ? 1.0f : (sum < 0.0f ? -1.0f : 0.0f)) * 32767.0f * SlipRamp(sum);
    // Only negative slip under braking is rescaled, and only when the wheel controller has valid
    // skid data; otherwise the plain ramp stands.
    if (Braking() && slip < 0.0f && m_pWheelCtl != nullptr && m_pWheelCtl->skidInfo.IsValid())
        slip *= m_pWheelCtl->skidInfo.BrakeSlipScale();
    return static_cast<int>(slip);
}

void CARSFX_Skids::ProcessUpdate()
{
    if (!m_bIsEnabled) return;
    if (bUseNGSkids) UpdateSkidsNG();
    else UpdateSkids();
}

void CARSFX_Skids::UpdateSkidsNG()
{
    Trel::FX_SKID_NG* fx = m_pSkidControlNG;
    const Zub_CarState* car = carsfx::CarOf(*this);
    if (fx == nullptr || car == nullptr) return;
    // The layer volumes come from separate mixer outputs; the side layer is output 7 and the back
    // layer output 6, not in the order of the calls.
    fx->SetVOL_Fwd(GetDMixOutput(5, DMixIO::DMX_VOL));
    fx->SetVOL_Side(GetDMixOutput(7, DMixIO::DMX_VOL));
    fx->SetVOL_Back(GetDMixOutput(6, DMixIO::DMX_VOL));
    fx->SetVol_Drift(GetDMixOutput(10, DMixIO::DMX_VOL));
    fx->SetAzi_Skid(GetDMixOutput(1, DMixIO::DMX_AZIM));
    fx->SetPitch_Skid(GetDMixOutput(8, DMixIO::DMX_PITCH));
    // From here to SetDry_FX the values are constants, so the mixer and the car's motion do not
    // change them.
    fx->SetDry_ABS(0);
    fx->SetDry_Terrain(32767);
    fx->SetLoPass_Skid(25000);
    fx->SetHiPass_Skid(0);
    fx->SetLoad(32767);
    fx->SetSurface(1);
    fx->SetABS(0);
    fx->SetWet_FX(0);
    fx->SetDry_FX(32767);
    fx->SetSPEED(static_cast<int>(kMphPerMetrePerSecond * carsfx::CarSpeed(car)));
    fx->SetLat_Slip(GetLatSlip());
    fx->SetLong_Slip(GetLongSlip());
    fx->SetReverse(car->mDriveline.mGear == REVERSE ? 1 : 0);
    fx->SetBrake(Braking() ? 1 : 0);
    // Committed after the last setter, so the effect receives one complete set of values per
    // frame.
    carsfx::Commit(fx);
    // Limited to the player's car because the text goes to fixed screen positions, where several
    // cars would overprint each other.
    if (bSkidsDebugOuptut && car->mContext == Sound::CONTEXT_PLAYER) PrintSkids();
}

// Reads the effect without a null check; UpdateSkidsNG calls it only after making that check
// itself.
void CARSFX_Skids::PrintSkids() const
{
    const Trel::FX_SKID_NGStruct& d = m_pSkidControlNG->mData;
    ScreenPrintf(-300, -120, "SKIDS lat %d (%.1f) long %d (%.1f)", d.lat_Slip, mRawLatSlipValue, d.long_Slip,
                 mRawLongSlipValue);
    ScreenPrintf(-300, -104, "fwd %d side %d back %d drift %d speed %d brake %d rev %d", d.vOL_Fwd, d.vOL_Side,
                 d.vOL_Back, d.vol_Drift, d.sPEED, d.brake, d.reverse);
}

void CARSFX_Skids::UpdateMixerOutputs()
{
    if (!bUseNGSkids || m_pSkidControlNG == nullptr || m_pDMixIO == nullptr) return;
    const Trel::FX_SKID_NGStruct& d = m_pSkidControlNG->mData;
    // Negative lengthwise slip is floored to 0, so it reaches the effect but does not raise a
    // mixer input.
    const int along = d.long_Slip < 0 ? 0 : (d.long_Slip > 32767 ? 32767 : d.long_Slip);
    const int side = d.lat_Slip < 0 ? 0 : (d.lat_Slip > 32767 ? 32767 : d.lat_Slip);
    m_pDMixIO->SetDMixInput(0, along);
    m_pDMixIO->SetDMixInput(2, along);
    // The present input is the starting point for smooth, so this input carries its own history
    // from one call to the next.
    m_pDMixIO->SetDMixInput(1, smooth(m_pDMixIO->GetDMixInput(1), side, kSideInputStep));
    // Drift aims at the stronger of the two slips: side 12000 with along 20000 aims at 20000.
    m_pDMixIO->SetDMixInput(3, smooth(m_pDMixIO->GetDMixInput(3), side > along ? side : along, kDriftInputStep));
}

void CARSFX_Skids::Destroy()
{
    carsfx::Release(m_pSkidControlNG);
    m_bIsEnabled = false;
}

void CARSFX_Skids::Detach()
{
    // Unlike Destroy this leaves the enabled flag alone; the null check in UpdateSkidsNG covers
    // updates that come after it.
    carsfx::Release(m_pSkidControlNG);
    mCarClass = -1;
}
