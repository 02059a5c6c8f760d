/*
 * Plays one-shot and persistent front-end sounds. SetSFXBaseObject has to register the HUD sound
 * object before a one-shot can play, because its mixer output sets the volume. Persistent sounds
 * need no HUD object: they occupy slots owned by this class from start until stop or destruction,
 * and their volume comes from the sound info alone.
 */
#include "sound/ZubFrontEnd.h"

#include "main/Startup.h"
#include "sound/carsfx/SFX_Base.h"
#include "sound/gen/ControlInterfaces.h"

using zyl::Audio::kFeHudObjectType;
using zyl::Audio::kUnshiftedPitch;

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
    if (type == kFeHudObjectType) m_pSFXOBJ_FEHUD = object;
}

// Callers must check the HUD object first, as it is dereferenced here. A sound volume of 0.5 with
// an output of 20000 gives 10000; fractions are cut off.
int ZubFrontEnd::Volume(const zyl::Audio::FeSoundInfo& info) const
{
    const int output = m_pSFXOBJ_FEHUD->GetDMixOutput(kFrontEndVolumeOutput, Morvex::DMixIO::DMX_VOL);
    return static_cast<int>(info.volume * static_cast<float>(output));
}

int ZubFrontEnd::Play(eMenuSoundTriggers trigger)
{
    // Disabled sound returns -1, but a missing HUD object returns 0, the same as a played sound.
    if (!IsSoundEnabled) return -1;
    if (m_pSFXOBJ_FEHUD == nullptr) return 0;
    // A one-shot: the sound module keeps it until it ends.
    m_pPlayFrontEndSampleHandle = new Trel::PlayFrontEndSample(
        trigger, m_pSFXOBJ_FEHUD->GetDMixOutput(kFrontEndVolumeOutput, Morvex::DMixIO::DMX_VOL), kUnshiftedPitch, 0);
    delete m_pPlayFrontEndSampleHandle;
    m_pPlayFrontEndSampleHandle = nullptr;
    return 0;
}

void ZubFrontEnd::Play(const zyl::Audio::FeSoundInfo& info)
{
    if (m_pSFXOBJ_FEHUD == nullptr) return;
    m_pPlayFrontEndSampleHandle = new Trel::PlayFrontEndSample(info.soundId, Volume(info), kUnshiftedPitch, 0);
    delete m_pPlayFrontEndSampleHandle;
    m_pPlayFrontEndSampleHandle = nullptr;
}

void ZubFrontEnd::PlayUIFX(const zyl::Audio::FeSoundInfo& info)
{
    if (m_pSFXOBJ_FEHUD == nullptr) return;
    delete new Trel::PlayCommonSample(info.soundId, Volume(info), kUnshiftedPitch, 0, 0);
}

// Takes the first empty slot. With every slot in use the request is dropped, and starting the same
// id twice fills two slots.
void ZubFrontEnd::StartPersistentFESound(const zyl::Audio::FeSoundInfo& info)
{
    for (Trel::PlayFrontEndPersistent*& slot : m_PersistentFeSounds) {
        if (slot != nullptr) continue;
        // Scales straight to the mixer's range: 0.5 gives 16384.
        const int volume = static_cast<int>(32768.0f * info.volume);
        slot = new Trel::PlayFrontEndPersistent(info.soundId, volume, kUnshiftedPitch, 0);
        return;
    }
}

// Keeps searching after a match, so every slot holding this id is stopped and freed.
void ZubFrontEnd::StopPersistentFESound(const zyl::Audio::FeSoundInfo& info)
{
    for (Trel::PlayFrontEndPersistent*& slot : m_PersistentFeSounds) {
        if (slot == nullptr || slot->mData.id != info.soundId) continue;
        delete slot;
        slot = nullptr;
    }
}
