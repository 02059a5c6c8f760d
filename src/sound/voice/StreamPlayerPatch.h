// The "StreamPlayer" voice-builder patch: one stereo disc stream through a
// sample player, with its pitch and gain.
#pragma once

#include "sound/voice/GeneratedPatch.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

// Passed to GeneratedPatch as a template argument, which ties the names and plug-in list below to
// StreamPlayer_Patch.
class StreamPlayer_Registry : public PatchRegistry {
public:
    void RegisterPlugins(qv::audio::core::PlugInRegistry* registry) const override;
    const char* getPatchBinaryFileName() const override { return "StreamPlayer.ptc"; }
    const char* getPatchName() const override { return "StreamPlayer"; }
};

class StreamPlayerVoiceWrapper : public GeneratedVoiceWrapper {
public:
    StreamPlayerVoiceWrapper() : GeneratedVoiceWrapper("StreamPlayer") {}
    // Relies on the sample player being plug-in 0 of the voice. StreamFilePlayer queues, starts
    // and polls its request on this plug-in.
    qv::audio::core::PlugIn* GetSndPlayer1Plugin() const { return PluginAt(0); }
};

class StreamPlayer_Patch : public GeneratedPatch<StreamPlayer_Registry, 1> {
public:
    // The slot points into this same object, so the wrapper needs no separate release.
    StreamPlayer_Patch() { mVoices[0] = &mStreamPlayerVoice; }
    void InitPatch(qv::audio::controller::Patch* patch) override;

    // Filled by InitPatch; until then they refer to no parameter and must not be used.
    Handle Mute_9342DD8D_Handle{};
    Handle Mute_Output_4B6A6AB1_Handle{};
    Handle Sample_position_0A680858_Handle{};
    Handle Output_Channels_A6BF683E_Handle{};
    Handle Pitch_D094A16B_Handle{};
    Handle Gain_3FE4F692_Handle{};
    Handle Send_Target_20B14F06_Handle{};
    StreamPlayerVoiceWrapper mStreamPlayerVoice;
};

}}}  // namespace zyl::Audio::VoiceBuilder
