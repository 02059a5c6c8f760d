// The player car's reverb object: the tunnel controller's reverb on the
// master voice.
#include "sound/carsfx/SFXObj_Reverb.h"

#include "attrib/gen/AttribGen.h"
#include "audio/product/AudioCore.h"
#include "devlink/ScreenPrintf.h"
#include "sound/AudioDebug.h"
#include "sound/ZubSound.h"
#include "sound/sfxctl/SFXCTL_Tunnel.h"
#include "sound/voice/MasterVoice.h"

// The parent is SndBase because CARSFX and SFX_Base have no type info of their own.
SndBase::TypeInfo SFXObj_Reverb::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 13), "SFXObj_Reverb", &SndBase::s_TypeInfo,
                                               SFXObj_Reverb::CreateObject};

namespace {

constexpr unsigned int kReverbInfoColour = 0xFFFF3F3Fu;

// Without a sound system the mode reads as the front end, so the code that follows the car is
// skipped.
eSndGameMode ReverbGameMode() { return g_pZubSound != nullptr ? g_pZubSound->m_eSndGameMode : SND_FRONTEND; }

// The front end and the car show keep the reverb they have.
bool ReverbFollowsTheCar()
{
    const eSndGameMode mode = ReverbGameMode();
    return mode != SND_FRONTEND && mode != SND_CARSHOW;
}

// Null unless both the sound system and its audio core exist, so callers test the result.
zyl::Audio::MasterVoice* ReverbMasterVoice()
{
    return g_pZubSound != nullptr && g_pZubSound->m_pAudioCore != nullptr ? g_pZubSound->m_pAudioCore->GetMasterVoice()
                                                                           : nullptr;
}

}  // namespace

void SFXObj_Reverb::AttachController(SFXCTL* controller)
{
    if (SFXCTL_Tunnel* tunnel = ControllerAs<SFXCTL_Tunnel>(controller)) m_pTunnelCtl = tunnel;
}

void SFXObj_Reverb::InitSFX()
{
    SndBase::InitSFX();
    m_bIsEnabled = true;
    // This takes effect only when AttachController has already run. The car show is included here,
    // though ReverbFollowsTheCar leaves it out.
    if (ReverbGameMode() != SND_FRONTEND && m_pTunnelCtl != nullptr) m_pTunnelCtl->SetCurrentReverbType(RVRB_NONE, 0);
    UpdateReverbLevels();
}

void SFXObj_Reverb::UpdateParams(float)
{
    if (!m_bIsEnabled) return;
    // The levels go out in every game mode, so this comes before the test that ends the update
    // early.
    UpdateReverbLevels();
    if (!ReverbFollowsTheCar() || m_pTunnelCtl == nullptr) return;
    const int gain = GetDMixOutput(0, Morvex::DMixIO::DMX_VOL);
    // The gain is a fraction of 32768: a wet volume of 20000 with a gain of 16384 becomes 10000.
    // The multiplication comes first because shifting the gain alone would lose the fraction.
    m_pTunnelCtl->m_QUMSWetVol = m_pTunnelCtl->m_QUMSWetVol * gain >> 15;
    m_pTunnelCtl->m_SlickoWetVol = m_pTunnelCtl->m_SlickoWetVol * gain >> 15;
}

void SFXObj_Reverb::ProcessUpdate()
{
    // Every instance reaches the same master voice, so only the one whose controller is the lead
    // car writes to it, and only when that controller reports ready for a switch.
    if (!m_bIsEnabled || m_pTunnelCtl == nullptr || !m_pTunnelCtl->m_IsLeadCar || !ReverbFollowsTheCar() ||
        !m_pTunnelCtl->bIsReadyForSwitch)
        return;
    const SFXCTL_Tunnel& t = *m_pTunnelCtl;
    if (zyl::Audio::MasterVoice* master = ReverbMasterVoice())
        master->SetReverbParams(t.m_ReverbDelay, t.m_ReverbSpaceSize, t.m_ReverbBrightness);
    if (zyl::Audio::AudioDebug::PrintReverbInfo()) {
        setScreenPrintfScale(1.0f);
        ScreenPrintf(-300, -80, kReverbInfoColour, "Reverb, time (%f), space (%f), brightness (%f)",
                     static_cast<double>(t.m_ReverbDelay), static_cast<double>(t.m_ReverbSpaceSize),
                     static_cast<double>(t.m_ReverbBrightness));
        ResetScreenPrintfScale();
    }
}

void SFXObj_Reverb::UpdateReverbLevels()
{
    // The collection is looked up again on each call, which means on each enabled update.
    const Attrib::Gen::parameter_maps levels(Attrib::StringToKey("reverb"), 0);
    if (zyl::Audio::MasterVoice* master = ReverbMasterVoice())
        master->SetReverbLevels(levels.AmbienceReverbLevel(), levels.TunnelReverbLevel());
}
