// A splice sample on a hardware voice of the "SplicerHw" patch: mono DSP
// ADPCM samples, played from their start.
#pragma once

#include "audio/splicer/SpliceVoice.h"
#include "sound/voice/WiiVoice.h"

namespace zyl { namespace Audio {

namespace VoiceBuilder {
class SplicerHw_Patch;
}

class HwSplicerVoice : public Splicer::SpliceVoice, public WiiVoice {
public:
    HwSplicerVoice();
    virtual ~HwSplicerVoice();

    void Release() override;
    void Play(void* sample, const float seekTime, void* seekTable) override;
    void Stop() override;
    bool IsPlaying() const override;
    void Update() override;
    void SetPitch(const float f) override;
    void SetGain(const float f) override;
    void SetAzimuth(const float f) override;
    void SetTimeStretch(const float) override {}  // hardware voices cannot stretch

    VoiceBuilder::SplicerHw_Patch* mpPatch;
};

class ZylSpliceVoiceFactory : public Splicer::SpliceVoiceFactory {
public:
    static ZylSpliceVoiceFactory* Instance();
    Splicer::SpliceVoice* CreateVoice() override;
    void Release() override {}
};

}}  // namespace zyl::Audio
