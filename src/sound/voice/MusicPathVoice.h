// A voice that plays music for the music engine's track back end, through one
// instance of the "Music" patch.
#pragma once

#include "audio/path/PathVoice.h"
#include "sound/voice/WiiVoice.h"

namespace qv { namespace audio { namespace controller { struct ParameterHandle; } } }

namespace zyl { namespace Audio {

namespace VoiceBuilder { class Music_Patch; }

class MusicPathVoice : public Path::PathVoice, public WiiVoice {
public:
    explicit MusicPathVoice(Path::PathVoice::eVoiceType type);
    ~MusicPathVoice() override;

    // Reads the sample header of `data` and builds the patch for it.
    bool Initialize(void* data, int requests);
    // Shuts the patch down, recording why its core voice went.
    void ReleaseInternal();

    void Release() override;
    void GetPlayStatus(float& currentrequest, double& position, double& length) override;
    bool IsExpelled() override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    void SetStretch(float) override {}
    void Pause() override;
    void Resume() override;
    float Play(double starttime, double streamoffset, void* ramdata, const char* streampath, unsigned streamguid,
               float expelmode) override;
    void StopPlaying() override;
    virtual void SetDryWetVolumes(float dry, float wet);

    void SetVolume(float volume);
    void SetLowPass(int hz);

    VoiceBuilder::Music_Patch* mpPatch = nullptr;
    float mPathGain = 0.0f;
    float mVolume = 0.0f;
    int mRefCount = 0;
    Path::PathVoice::eVoiceType mType;

private:
    VoiceBuilder::Music_Patch* Patch();
    void SetFloat(const qv::audio::controller::ParameterHandle& h, float v);
};

}}  // namespace zyl::Audio
