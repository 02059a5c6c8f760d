// Gear-change sounds.
#include "sound/carsfx/CARSFX_Shift.h"

#include "sound/AssetManager.h"
#include "sound/ZubCar.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/sfxctl/SFXCTL_AccelTrans.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"

using Morvex::DMixIO;

// Plays the sounds of a gear change: the shift itself, the engine sweeteners around it, the gear
// whine and the brake pedal. UpdateParams releases ended sweeteners, then takes the event flags
// from the shifting controller and calls the matching Play method for each one set. Those methods
// create effects at volumes taken from the mixer, and nearly all the state is the owned effect
// pointers. ProcessUpdate acts only while sound is paused, when it mutes what is held.
SndBase::TypeInfo CARSFX_Shift::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 1), "CARSFX_Shift", &SndBase::s_TypeInfo,
                                              CARSFX_Shift::CreateObject};

// Maps rpm to sweetener volume: 26000 at 4000 rpm, rising to 32767 at 7000.
Slope ShiftingAttackVolSlope(26000.0f, 32767.0f, 4000.0f, 7000.0f);

namespace {
constexpr int kShiftPitch = 4096;
// Applies to the disengage and engage sweeteners only; the accelerate and decelerate ones have no
// least rpm.
constexpr float kSweetenerLeastRpm = 7000.0f;
constexpr int kShiftBankType = 8;
constexpr long kShiftAssetType = 1;
}  // namespace

CARSFX_Shift::~CARSFX_Shift() { Destroy(); }

int CARSFX_Shift::GetController(int i)
{
    // The class numbers must match the cases in AttachController; an index outside 0 to 2 gives
    // -1.
    static constexpr int kWanted[] = {2, 3, 7};
    return i >= 0 && i < 3 ? kWanted[i] : -1;
}

void CARSFX_Shift::AttachController(SFXCTL* controller)
{
    switch (SFXCTL::ClassNumber(controller)) {
    case 2: m_pShiftCtl = ControllerAs<SFXCTL_Shifting>(controller); break;
    case 3: m_pAccelTransCtl = ControllerAs<SFXCTL_AccelTrans>(controller); break;
    case 7: m_p3DCarPosCtl = static_cast<SFXCTL_3DCarPos*>(controller); break;
    default: break;
    }
}

void CARSFX_Shift::PointAtAttributes()
{
    // Both pointers lead into the car object and are null without a car, so the Play methods test
    // them, and the data's validity, before reading.
    m_pShiftingPatternData = m_pZubCar != nullptr ? &m_pZubCar->mShiftInfo : nullptr;
    m_pSweetnersData = m_pZubCar != nullptr ? &m_pZubCar->GetEngineAttributes() : nullptr;
}

void CARSFX_Shift::SetupSFX(CSTATE_Base* state)
{
    CARSFX::SetupSFX(state);
    PointAtAttributes();
}

void CARSFX_Shift::SetupLoadData()
{
    using zyl::Audio::AssetManagement::eAssetDataPath_Engine;
    using zyl::Audio::AssetManagement::eAssetDataPath_Shift;
    // The asset manager starts the object once its banks are in; with none to load it starts now.
    bool requested = false;
    auto load = [&](const Attrib::StringKey& key, zyl::Audio::AssetManagement::eAssetDataPath path) {
        // An empty key is not counted as a request, so a car whose banks are all unnamed still
        // reaches InitSFX below.
        if (key.IsEmpty()) return;
        LoadAsset(key, path, kShiftBankType, kShiftAssetType);
        requested = true;
    };
    // A shift pattern set in g_ShiftInfo takes the place of the car's own when the bank is chosen.
    if (m_pZubCar != nullptr) {
        const Attrib::Gen::shiftpattern& shift =
            ZubCar::g_ShiftInfo != nullptr ? *ZubCar::g_ShiftInfo : m_pZubCar->mShiftInfo;
        if (shift.IsValid()) load(shift.ShiftBank(), eAssetDataPath_Shift);
        const Attrib::Gen::engineaudio& ea = m_pZubCar->GetEngineAttributes();
        if (ea.IsValid()) {
            for (unsigned int i = 0; i < ea.Num_SweetBank(); ++i) load(ea.SweetBank(i), eAssetDataPath_Engine);
            load(ea.TrannyBank(), eAssetDataPath_Engine);
        }
    }
    if (!requested) InitSFX();
}

void CARSFX_Shift::InitSFX()
{
    CARSFX::InitSFX();
    PointAtAttributes();
    m_bIsEnabled = true;
}

float CARSFX_Shift::PhysRPM() const { return m_pZubCar != nullptr ? m_pZubCar->PhysRPM : 0.0f; }

// A count of 1 means only this object still holds the sweetener. Running this before the Play
// calls frees slots that they may need in the same update. The shift sound is not in the list; the
// next shift or Destroy releases it.
void CARSFX_Shift::ReleaseEndedSweeteners()
{
    for (Trel::CAR_SWTN** fx : {&m_DeccelSnd, &m_AccelSnd, &m_Disengage, &m_Engage})
        if (*fx != nullptr && (*fx)->GetRefCount() <= 1) carsfx::Release(*fx);
    for (Trel::CAR_SWTN*& fx : m_FadingSweeteners)
        if (fx != nullptr && fx->GetRefCount() <= 1) carsfx::Release(fx);
}

void CARSFX_Shift::UpdateParams(float)
{
    ReleaseEndedSweeteners();
    if (m_pShiftCtl == nullptr) return;
    bool shiftGear, disengage, engage, accel, decel, whine, brake;
    m_pShiftCtl->GetEventFlags(shiftGear, disengage, engage, accel, decel, whine, brake);
    if (shiftGear) PlayShiftSnd();
    if (disengage) PlayDisengageSnd();
    if (engage) PlayEngageSnd();
    if (accel) PlayAccelSnd();
    if (decel) PlayDecelSnd();
    // Whine and brake last as long as their flags: a clear flag releases the effect, whereas the
    // other flags only start sounds.
    if (whine) PlayGearWhine();
    else carsfx::Release(m_Whine);
    if (brake) PlayBrakesMashed();
    else carsfx::Release(m_BrakePedal);
}

void CARSFX_Shift::PlayShiftSnd()
{
    if (!carsfx::SoundOn() || m_pShiftCtl == nullptr || m_pShiftingPatternData == nullptr ||
        !m_pShiftingPatternData->IsValid())
        return;
    const bool up = m_pShiftCtl->IsUpshifting();
    const int base = up ? m_pShiftingPatternData->UpShiftVolume() : m_pShiftingPatternData->DownShiftVolume();
    const int r = static_cast<int>(PhysRPM());
    // Turns rpm into an index in the cosine table, with 1500 to 8000 rpm mapped to 0 to 1. At 1500
    // rpm t is 0 and k is 460; at 4750 t is 0.5 and k is 230; at 8000 and above k is 0.
    float t = (r - 1500) / 6500.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const int k = static_cast<int>(512.0f - 512.0f * (0.1f + 0.9f * t));
    int vol = carsfx::Mul15(base, carsfx::CosTableAt(k));
    // Upshifts are scaled by mixer output 1 and downshifts by output 2.
    vol = carsfx::Mul15(vol, GetDMixOutput(up ? 1 : 2, DMixIO::DMX_VOL));
    carsfx::Release(m_ShiftGear);
    m_ShiftGear = new Trel::FX_SHIFTING_01(up ? 1 : 0, vol, kShiftPitch, GetDMixOutput(0, DMixIO::DMX_AZIM),
                                           Trel::FXSHIFTING01TYPETYPE_SHIFT, 0);
}

// The reference selects which of the four sweetener pointers is replaced. rpmIn sets only the
// volume; the effect itself is given the engine's present rpm.
void CARSFX_Shift::PlaySweetener(Trel::CAR_SWTN*& member, float rpmIn, int mixOutput, int id)
{
    if (!carsfx::SoundOn() || m_pSweetnersData == nullptr || !m_pSweetnersData->IsValid()) return;
    int vol = carsfx::Mul15(static_cast<int>(ShiftingAttackVolSlope.GetValue(rpmIn)), m_pSweetnersData->SweetenerVolume());
    vol = carsfx::Mul15(vol, GetDMixOutput(mixOutput, DMixIO::DMX_VOL));
    if (member != nullptr) {
        // Still sounding: it plays out aside and is released when it ends.
        Trel::CAR_SWTN** slot = nullptr;
        for (Trel::CAR_SWTN*& fx : m_FadingSweeteners)
            if (fx == nullptr) {
                slot = &fx;
                break;
            }
        // With no free slot the old sound is released at once. Otherwise ownership moves to the
        // slot, and clearing the member keeps two pointers from owning one effect.
        if (slot == nullptr) carsfx::Release(member);
        else *slot = member;
        member = nullptr;
    }
    member = new Trel::CAR_SWTN(id, m_pSweetnersData->SweetenerCarClass(), static_cast<int>(PhysRPM()), vol,
                                GetDMixOutput(0, DMixIO::DMX_AZIM), 0, 0);
}

void CARSFX_Shift::PlayDisengageSnd()
{
    // Tests the present rpm, and exactly 7000 is enough to play.
    if (PhysRPM() >= kSweetenerLeastRpm) PlaySweetener(m_Disengage, PhysRPM(), 4, 0);
}

void CARSFX_Shift::PlayEngageSnd()
{
    // Tests the controller's rpm for the shift rather than the present one, and uses the same
    // figure for the volume.
    if (m_pShiftCtl != nullptr && m_pShiftCtl->RPM_AtShift >= kSweetenerLeastRpm)
        PlaySweetener(m_Engage, m_pShiftCtl->RPM_AtShift, 3, 1);
}

void CARSFX_Shift::PlayAccelSnd()
{
    if (m_pShiftCtl != nullptr) PlaySweetener(m_AccelSnd, m_pShiftCtl->RPM_AtShift, 5, 1);
}

void CARSFX_Shift::PlayDecelSnd()
{
    if (m_pShiftCtl != nullptr) PlaySweetener(m_DeccelSnd, m_pShiftCtl->RPM_AtShift, 6, 0);
}

void CARSFX_Shift::PlayGearWhine()
{
    if (!carsfx::SoundOn()) return;
    // Created on the first call and kept while the flag lasts; later calls only refresh its
    // values.
    if (m_Whine == nullptr) m_Whine = new Trel::CAR_WHINE(0, 0, 0, 0, 0, 0, 25000, 0, 32767);
    if (m_Whine == nullptr) return;
    // Without valid engine data the whine runs at volume 0.
    const int whineVol = m_pSweetnersData != nullptr && m_pSweetnersData->IsValid() ? m_pSweetnersData->WhineVol() : 0;
    // Multiplying before dividing keeps the precision: 16384 with a mixer level of 32767 gives
    // 16383.
    m_Whine->SetVOL(whineVol * GetDMixOutput(8, DMixIO::DMX_VOL) / 32768);
    m_Whine->SetCOMMON_PARAMETERS_AZIMUTH(GetDMixOutput(0, DMixIO::DMX_AZIM));
    m_Whine->SetRPM(static_cast<int>(PhysRPM()));
    carsfx::Commit(m_Whine);
}

void CARSFX_Shift::PlayBrakesMashed()
{
    // A pedal sound already held is not restarted; UpdateParams must release it on a clear flag
    // before another can begin.
    if (!carsfx::SoundOn() || m_BrakePedal != nullptr) return;
    m_BrakePedal = new Trel::FX_SHIFTING_01(2, GetDMixOutput(10, DMixIO::DMX_VOL), kShiftPitch,
                                            GetDMixOutput(0, DMixIO::DMX_AZIM), Trel::FXSHIFTING01TYPETYPE_SHIFT, 0);
}

void CARSFX_Shift::UpdateMixerOutputs()
{
    // Input 7 is full only during the disengage stage of an upshift, and zero otherwise or with no
    // shifting controller.
    if (m_pDMixIO != nullptr)
        m_pDMixIO->SetDMixInput(7, m_pShiftCtl != nullptr && m_pShiftCtl->eShiftState == SHFT_UP_DISENGAGE ? 32767 : 0);
}

void CARSFX_Shift::ProcessUpdate()
{
    if (!carsfx::SoundPaused()) return;
    auto silence = [](auto* fx) {
        if (fx == nullptr) return;
        // The effect types name their volume setter differently, so the one that exists is chosen
        // at compile time.
        if constexpr (requires { fx->SetVolume(0); }) fx->SetVolume(0);
        else fx->SetVOL(0);
        carsfx::Commit(fx);
    };
    silence(m_ShiftGear);
    silence(m_BrakePedal);
    silence(m_DeccelSnd);
    silence(m_AccelSnd);
    silence(m_Disengage);
    silence(m_Engage);
    silence(m_Whine);
}

void CARSFX_Shift::Destroy()
{
    carsfx::Release(m_ShiftGear);
    carsfx::Release(m_BrakePedal);
    carsfx::Release(m_DeccelSnd);
    carsfx::Release(m_AccelSnd);
    carsfx::Release(m_Disengage);
    carsfx::Release(m_Engage);
    carsfx::Release(m_Whine);
    // Sweeteners set aside by PlaySweetener are owned here too.
    for (Trel::CAR_SWTN*& fx : m_FadingSweeteners) carsfx::Release(fx);
}
