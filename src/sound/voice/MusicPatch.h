// The "Music" voice-builder patch: one sample-player chain per music voice,
// with the parameters the music voices drive.
#pragma once

#include "sound/voice/GeneratedPatch.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

// Supplies the plug-in list, binary name and patch name to Music_Patch through its template
// argument.
class Music_Registry : public PatchRegistry {
public:
    void RegisterPlugins(qv::audio::core::PlugInRegistry* registry) const override;
    const char* getPatchBinaryFileName() const override { return "Music.ptc"; }
    const char* getPatchName() const override { return "Music"; }
};

class MusicVoiceWrapper : public GeneratedVoiceWrapper {
public:
    MusicVoiceWrapper() : GeneratedVoiceWrapper("Music") {}
    // Index 0 has to be the sample player in the patch's voice, because MusicPathVoice sends its
    // play requests and stop event to whatever this returns.
    qv::audio::core::PlugIn* GetSndPlayer1Plugin() const { return PluginAt(0); }
};

class Music_Patch : public GeneratedPatch<Music_Registry, 1> {
public:
    // Points the single voice slot at the member wrapper, so the slot and mMusicVoice are one
    // object with the lifetime of the patch.
    Music_Patch() { mVoices[0] = &mMusicVoice; }
    void InitPatch(qv::audio::controller::Patch* patch) override;

    // Empty until InitPatch fills them. The suffix keeps apart parameters with the same label,
    // such as the three called Output Channels.
    Handle Mute_298EECD9_Handle{};
    Handle Mute_Output_4671C24E_Handle{};
    Handle Current_request_9476A6F2_Handle{};
    Handle Sample_position_75C1E593_Handle{};
    Handle Sample_length_47A284B4_Handle{};
    Handle Output_Channels_040B30B0_Handle{};
    Handle Max_queue_requests_0BB9962B_Handle{};
    Handle Pitch_AD85BD6A_Handle{};
    Handle Output_Channels_3C95AA7B_Handle{};
    Handle Pause_control_591B02C5_Handle{};
    Handle Frequency_FDF2EE40_Handle{};
    Handle Gain_3516C2F4_Handle{};
    Handle Source_Front_angle_7FB9E7FF_Handle{};
    Handle Output_Channels_B9251219_Handle{};
    Handle Gain_BBC8AB9B_Handle{};
    Handle Send_Target_A2C41269_Handle{};
    MusicVoiceWrapper mMusicVoice;
};

}}}  // namespace zyl::Audio::VoiceBuilder
