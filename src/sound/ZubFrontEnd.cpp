#include "sound/ZubFrontEnd.h"

#include "main/Startup.h"
#include "sound/carsfx/SFX_Base.h"
#include "sound/gen/ControlInterfaces.h"

namespace {
constexpr int kFrontEndVolumeOutput = 2;
}  // namespace

ZubFrontEnd::~ZubFrontEnd()
{
    for (Trel::PlayFrontEndPersistent*& sound : m_PersistentFeSounds) {
        delete sound;
        sound = nullptr;
    }
}

void ZubFrontEnd::SetSFXBaseObject(SFX_Base* object, int type)
{
    if (type == zyl::Audio::kFeHudObjectType) m_pSFXOBJ_FEHUD = object;
}

int ZubFrontEnd::Volume(const zyl::Audio::FeSoundInfo& info) const
{
    const int output = m_pSFXOBJ_FEHUD->GetDMixOutput(kFrontEndVolumeOutput, Morvex::DMixIO::DMX_VOL);
    return static_cast<int>(info.volume * static_cast<float>(output));
}

int ZubFrontEnd::Play(eMenuSoundTriggers trigger)
{
    if (!IsSoundEnabled) return -1;
    if (m_pSFXOBJ_FEHUD == nullptr) return 0;
    // A one-shot: the sound module keeps it until it ends.
    m_pPlayFrontEndSampleHandle = new Trel::PlayFrontEndSample(
        trigger, m_pSFXOBJ_FEHUD->GetDMixOutput(kFrontEndVolumeOutput, Morvex::DMixIO::DMX_VOL), zyl::Audio::kUnshiftedPitch, 0);
    delete m_pPlayFrontEndSampleHandle;
    m_pPlayFrontEndSampleHandle = nullptr;
    return 0;
}

void ZubFrontEnd::Play(const zyl::Audio::FeSoundInfo& info)
{
    if (!IsSoundEnabled || m_pSFXOBJ_FEHUD == nullptr) return;
    m_pPlayFrontEndSampleHandle = new Trel::PlayFrontEndSample(info.soundId, Volume(info), zyl::Audio::kUnshiftedPitch, 0);
    delete m_pPlayFrontEndSampleHandle;
    m_pPlayFrontEndSampleHandle = nullptr;
}

void ZubFrontEnd::PlayUIFX(const zyl::Audio::FeSoundInfo& info)
{
    if (!IsSoundEnabled || m_pSFXOBJ_FEHUD == nullptr) return;
    delete new Trel::PlayCommonSample(info.soundId, Volume(info), zyl::Audio::kUnshiftedPitch, 0, 0);
}

void ZubFrontEnd::StartPersistentFESound(const zyl::Audio::FeSoundInfo& info)
{
    if (!IsSoundEnabled) return;
    for (Trel::PlayFrontEndPersistent*& slot : m_PersistentFeSounds) {
        if (slot != nullptr) continue;
        slot = new Trel::PlayFrontEndPersistent(info.soundId, static_cast<int>(32768.0f * info.volume), zyl::Audio::kUnshiftedPitch, 0);
        return;
    }
}

void ZubFrontEnd::StopPersistentFESound(const zyl::Audio::FeSoundInfo& info)
{
    if (!IsSoundEnabled) return;
    for (Trel::PlayFrontEndPersistent*& slot : m_PersistentFeSounds) {
        if (slot == nullptr || slot->mData.id != info.soundId) continue;
        delete slot;
        slot = nullptr;
    }
}
