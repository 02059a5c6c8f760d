// The game's master voice and its factory, as the audio start-up sees them:
// the mastering sub-mix every voice ends in, and the levels of the two reverbs.
#pragma once

namespace qv { namespace audio { namespace core { class PlugIn; } } }

namespace zyl { namespace Audio {

class AudioCore;

class MasterVoice {
public:
    virtual void Start() = 0;
    virtual void Release() = 0;
    virtual qv::audio::core::PlugIn* GetMasterSubmix() = 0;
    virtual void SetReverbParams(float delay, float spaceSize, float brightness) = 0;
    virtual void SetReverbLevels(float ambienceLevel, float tunnelLevel) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual ~MasterVoice() {}
};

class MasterVoiceFactory {
public:
    virtual MasterVoice* CreateMasterVoice(AudioCore* core) = 0;
    virtual ~MasterVoiceFactory() {}
};

}}  // namespace zyl::Audio
