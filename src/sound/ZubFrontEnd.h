// The front-end sound player: menu screens' one-shots and the three
// persistent front-end sounds, at the volumes of the HUD sound object's
// mixer outputs.
#pragma once

#include "sound/MenuSoundTriggers.h"

class SFX_Base;
namespace Trel {
class PlayFrontEndSample;
class PlayFrontEndPersistent;
}  // namespace Trel

class ZubFrontEnd {
public:
    static constexpr int kNumPersistentSounds = 3;

    ZubFrontEnd() = default;
    ~ZubFrontEnd();
    ZubFrontEnd(const ZubFrontEnd&) = delete;
    ZubFrontEnd& operator=(const ZubFrontEnd&) = delete;

    void Initialize() {}
    // Takes the HUD sound object (object type 6 of the main state) or lets it go.
    void SetSFXBaseObject(SFX_Base* object, int type);

    // -1 when sound is disabled, else 0 (silent without the HUD object).
    int Play(eMenuSoundTriggers trigger);
    // The rest plays only as AudioUi asks, which checks that sound is on.
    void Play(const zyl::Audio::FeSoundInfo& info);
    void PlayUIFX(const zyl::Audio::FeSoundInfo& info);
    // Starts in the first free slot; nothing starts while all are busy.
    void StartPersistentFESound(const zyl::Audio::FeSoundInfo& info);
    // Stops every slot playing the sound.
    void StopPersistentFESound(const zyl::Audio::FeSoundInfo& info);

    Trel::PlayFrontEndSample* m_pPlayFrontEndSampleHandle = nullptr;
    Trel::PlayFrontEndPersistent* m_PersistentFeSounds[kNumPersistentSounds] = {};
    SFX_Base* m_pSFXOBJ_FEHUD = nullptr;

private:
    // The front-end volume (mixer output 2) scaled by a sound's factor.
    int Volume(const zyl::Audio::FeSoundInfo& info) const;
};
