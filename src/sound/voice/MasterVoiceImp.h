// The master voice built on the "Global" patch: the master bus into the
// output, and the tunnel and environment reverbs whose send levels the game
// sets and silences while it is paused.
#pragma once

#include "sound/voice/MasterVoice.h"

namespace zyl { namespace Audio {

namespace VoiceBuilder { class Global_Patch; }

class MasterVoiceImp : public MasterVoice {
public:
    explicit MasterVoiceImp(AudioCore* core) : mpAudioCore(core) {}
    // Builds the patch: 32 kHz, output mode 5, both reverbs off.
    void CreateVoice();

    void Start() override;
    void Release() override;
    qv::audio::core::PlugIn* GetMasterSubmix() override;
    void SetReverbParams(float delay, float spaceSize, float brightness) override;
    void SetReverbLevels(float ambienceLevel, float tunnelLevel) override;
    void Pause() override;
    void Resume() override;

    VoiceBuilder::Global_Patch* mpMasterPatch = nullptr;
    AudioCore* mpAudioCore;
    float mfTunnelLevel = 0.0f;
    float mfAmbienceLevel = 0.0f;
    bool mbReverbPaused = false;

private:
    void SetSendLevels(float tunnel, float ambience);
};

class MasterVoiceFactoryImp : public MasterVoiceFactory {
public:
    MasterVoice* CreateMasterVoice(AudioCore* core) override;
};

}}  // namespace zyl::Audio
