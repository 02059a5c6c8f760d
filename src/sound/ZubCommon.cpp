#include "sound/ZubCommon.h"

#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "main/Startup.h"
#include "sound/carsfx/SFX_Base.h"
#include "sound/gen/ControlInterfaces.h"

using zyl::Audio::kFeHudObjectType;
using zyl::Audio::kUnshiftedPitch;

namespace {
constexpr int kEnterTriggerOn = 32767;
// The HUD object's mixer outputs for each kind of sound.
constexpr int kCommonVolumeOutput = 1;
constexpr int kCopsRobbersVolumeOutput = 3;
constexpr int kRadarVolumeOutput = 4;
// The input the enter trigger raises for one frame.
constexpr int kEnterTriggerInput = 5;
constexpr int kRadarSound = 0;
}  // namespace

ZubCommon::ZubCommon()
{
    mMsgMiscSound = Dudaza::Handler::Create(this, &ZubCommon::MsgPlayMiscSound, EventSys::Hash32("Snd"), 0);
}

ZubCommon::~ZubCommon()
{
    Dudaza::Handler::Destroy(mMsgMiscSound);
    delete m_pPlayTextLoopSampleHandle;
    delete m_pRadar;
}

void ZubCommon::SetSFXBaseObject(SFX_Base* object, int type)
{
    if (type == kFeHudObjectType) m_pSFXOBJ_FEHUD = object;
}

int ZubCommon::Play(eMenuSoundTriggers trigger)
{
    if (!IsSoundEnabled || m_pSFXOBJ_FEHUD == nullptr) return -1;
    SFX_Base& hud = *m_pSFXOBJ_FEHUD;
    const int volume = hud.GetDMixOutput(kCommonVolumeOutput, Morvex::DMixIO::DMX_VOL);
    // Only without an input block, where the write has nowhere to land: with
    // one, the HUD object's own update owns input 5 (a game-flow state), so
    // no map ever hears the enter trigger here.
    if (trigger == UISND_ENTER_TRIGGER && hud.m_pDMixIO != nullptr && hud.GetDMixInputPtr() == nullptr)
        hud.m_pDMixIO->SetDMixInput(kEnterTriggerInput, kEnterTriggerOn);
    if (trigger == UISND_COMMON_TEXT_DRAW) {
        // One loop at a time, until the stop trigger.
        if (m_pPlayTextLoopSampleHandle == nullptr)
            m_pPlayTextLoopSampleHandle = new Trel::PlayCommonSample(trigger, volume, kUnshiftedPitch, 0, 0);
        return 0;
    }
    if (trigger == UISND_COMMON_TEXTDRAW_STOP) {
        if (Trel::PlayCommonSample* loop = m_pPlayTextLoopSampleHandle) {
            loop->SetDestroy(1);
            if (loop->mpClass != nullptr) loop->mpClass->SetMemberData(&loop->mData);
            delete loop;
            m_pPlayTextLoopSampleHandle = nullptr;
        }
        return 0;
    }
    if (trigger >= 400 && trigger <= 439) {
        m_pPlayCopsRobbersSample = new Trel::PlayCopsRobbersSample(
            trigger, hud.GetDMixOutput(kCopsRobbersVolumeOutput, Morvex::DMixIO::DMX_VOL), 0);
        delete m_pPlayCopsRobbersSample;
        m_pPlayCopsRobbersSample = nullptr;
        return 0;
    }
    // A one-shot: the sound module keeps it until it ends.
    m_pPlayCommonSampleHandle = new Trel::PlayCommonSample(trigger, volume, kUnshiftedPitch, 0, 0);
    delete m_pPlayCommonSampleHandle;
    m_pPlayCommonSampleHandle = nullptr;
    return 0;
}

void ZubCommon::Update()
{
    if (m_pRadar != nullptr && m_pRadar->GetRefCount() <= 1) {
        delete m_pRadar;
        m_pRadar = nullptr;
    }
    if (m_pSFXOBJ_FEHUD != nullptr && m_pSFXOBJ_FEHUD->m_pDMixIO != nullptr)
        m_pSFXOBJ_FEHUD->m_pDMixIO->SetDMixInput(kEnterTriggerInput, 0);
}

void ZubCommon::MsgPlayMiscSound(const MMiscSound& msg) const
{
    if (msg.fSoundID != kRadarSound) return;
    delete m_pRadar;
    const int volume =
        m_pSFXOBJ_FEHUD != nullptr ? m_pSFXOBJ_FEHUD->GetDMixOutput(kRadarVolumeOutput, Morvex::DMixIO::DMX_VOL) : 0;
    m_pRadar = new Trel::FX_Radar(kRadarSound, volume, 0, 0, 0);
}
