// A car's engine voices: one engine submix, and the source voices the
// crossfade players ask for, each routed into that submix and nowhere else.
// The engine sound object sets the submix's gain, pan, reverb sends and
// tone filter every frame.
#pragma once

#include "sound/vidoriv/VidorivVoice.h"

namespace qv { namespace audio { namespace core { class PlugIn; } } }

namespace zyl { namespace Audio {

namespace VoiceBuilder {
class EngineSubmix_Patch;
class EngineSubmixLow_Patch;
}  // namespace VoiceBuilder

class EngineVoiceMgr : public VidoRiv::VidorivVoiceFactory {
public:
    // The high variant (harmonic peaking filter) or the low one (high-pass).
    static EngineVoiceMgr* Create(bool high);

    VidoRiv::SndVoice* CreateSndVoice() override;
    VidoRiv::SlickoVoice* CreateSlickoVoice(void* data) override;
    ~EngineVoiceMgr() override = default;
    virtual void SetReverbLevels(float a, float b) = 0;
    virtual void SetHarmonicParams(float frequency, float gain, float q) = 0;
    virtual void SetHighPass(float frequency) = 0;
    virtual void Update() = 0;
    virtual void SetGain(float g) = 0;
    virtual void SetAzimuth(float degrees) = 0;
    virtual qv::audio::core::PlugIn* GetEngineSubmix() = 0;
};

class EngineVoiceMgrHigh : public EngineVoiceMgr {
public:
    EngineVoiceMgrHigh();
    ~EngineVoiceMgrHigh() override;
    void SetReverbLevels(float a, float b) override;
    void SetHarmonicParams(float frequency, float gain, float q) override;
    void SetHighPass(float) override {}
    void Update() override;
    void SetGain(float g) override;
    void SetAzimuth(float degrees) override;
    qv::audio::core::PlugIn* GetEngineSubmix() override;

    VoiceBuilder::EngineSubmix_Patch* mpEngineSubmix = nullptr;
};

class EngineVoiceMgrLow : public EngineVoiceMgr {
public:
    EngineVoiceMgrLow();
    ~EngineVoiceMgrLow() override;
    void SetReverbLevels(float a, float b) override;
    void SetHarmonicParams(float, float, float) override {}
    void SetHighPass(float frequency) override;
    void Update() override;
    void SetGain(float g) override;
    void SetAzimuth(float degrees) override;
    qv::audio::core::PlugIn* GetEngineSubmix() override;

    VoiceBuilder::EngineSubmixLow_Patch* mpEngineSubmix = nullptr;
};

}}  // namespace zyl::Audio
