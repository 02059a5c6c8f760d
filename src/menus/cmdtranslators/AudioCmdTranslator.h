// The "FEAudio" script object: the menus' named sounds, the three volume
// options and the music tracks' on/off switches.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"
#include "sound/MenuSoundTriggers.h"

class AudioCmdTranslator : public FytBaseCmdTranslator {
public:
    // The front end's sound mapping.
    static constexpr unsigned int kSoundMappingCollection = 0xF4C2C50Au;
    // Volume options of the global profile.
    static constexpr int kMusicVolume = 5011;
    static constexpr int kSFXVolume = 5013;
    static constexpr int kVoiceVolume = 5007;

    AudioCmdTranslator() : FytBaseCmdTranslator("FEAudio") {}
    void Initialize() override;

    // The first mapping row of that name when it is enabled, else no sound (id -1).
    static zyl::Audio::FeSoundInfo GetSoundInfo(const char* name);
    static float GetVolume(int option);
    static void SetVolume(int option, float volume);

private:
#define AUDIO_SCRIPT_METHODS(X)                                                                                  \
    X(PlaySingleSound) X(StartPersistentSound) X(StopPersistentSound) X(GetMusicVolume) X(SetMusicVolume)        \
    X(SetMusicVolumeInt) X(GetSFXVolume) X(SetSFXVolume) X(SetSFXVolumeInt) X(GetVoiceVolume) X(SetVoiceVolume)  \
    X(SetVoiceVolumeInt) X(GetNumSoundtracks) X(GetSoundtrackName) X(GetSoundtrackEnabled) X(SetSoundtrackEnabled)
#define AUDIO_DECLARE_METHOD(name)                   \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    AUDIO_SCRIPT_METHODS(AUDIO_DECLARE_METHOD)
#undef AUDIO_DECLARE_METHOD
};
