// The "Music" voice-builder patch: one sample-player chain per music voice,
// with the parameters the music voices drive.
#pragma once

#include "audio/controller/ControllerTypes.h"
#include "audio/product/GamePatch.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

class Music_Registry : public PatchRegistry {
public:
    // The one registered; the patches of this kind find it here.
    static inline Music_Registry* spInstance = nullptr;

    Music_Registry();
    ~Music_Registry() override;
    void RegisterPlugins(qv::audio::core::PlugInRegistry* registry) const override;
    const char* getPatchBinaryFileName() const override { return "Music.ptc"; }
    const char* getPatchName() const override { return "Music"; }
};

class MusicVoiceWrapper : public VoiceWrapper {
public:
    MusicVoiceWrapper() : VoiceWrapper("Music") {}
    qv::audio::core::PlugIn* GetSndPlayer1Plugin() const;
};

class Music_Patch : public PatchInterface {
public:
    using Handle = qv::audio::controller::ParameterHandle;

    PatchRegistry* getRegistry() override;
    int getNumVoices() override { return 1; }
    VoiceWrapper* getVoiceWrapper(int index) override;
    void InitPatch(qv::audio::controller::Patch* patch) override;

    Handle mMute{};
    Handle mMuteOutput{};
    Handle mCurrentRequest{};
    Handle mSamplePosition{};
    Handle mSampleLength{};
    Handle mSndPlayerOutputChannels{};
    Handle mMaxQueueRequests{};
    Handle mPitch{};
    Handle mResampleOutputChannels{};
    Handle mPauseControl{};
    Handle mFrequency{};
    Handle mGain{};
    Handle mSourceFrontAngle{};
    Handle mPanOutputChannels{};
    Handle mSendGain{};
    Handle mSendTarget{};
    MusicVoiceWrapper mVoices;
};

}}}  // namespace zyl::Audio::VoiceBuilder
