// The two source voices on their voice-builder patches: a granular voice on
// "VidorivSlickoPlayer" and a sample voice on "VidorivSndPlayer". Destroying
// one records why its core voice ended and releases its patch.
#pragma once

#include "sound/vidoriv/VidorivVoice.h"

namespace zyl { namespace Audio {

namespace VoiceBuilder {
class VidorivSndPlayer_Patch;
class VidorivSlickoPlayer_Patch;
}  // namespace VoiceBuilder

namespace VidoRiv {

class VidorivSndPlayerVoice : public SndVoice {
public:
    explicit VidorivSndPlayerVoice(VoiceBuilder::VidorivSndPlayer_Patch* patch) : mpPatch(patch) {}
    ~VidorivSndPlayerVoice() override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    void Update() override;
    void Play(void* data) override;

    VoiceBuilder::VidorivSndPlayer_Patch* mpPatch;
};

class VidorivSlickoPlayerVoice : public SlickoVoice {
public:
    explicit VidorivSlickoPlayerVoice(VoiceBuilder::VidorivSlickoPlayer_Patch* patch) : mpPatch(patch) {}
    ~VidorivSlickoPlayerVoice() override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    void Update() override;
    void Play() override;
    void SetSlickoFrequency(float rpm) override;
    void SetShuffleWidth(float width) override;

    VoiceBuilder::VidorivSlickoPlayer_Patch* mpPatch;
};

}  // namespace VidoRiv
}}  // namespace zyl::Audio
