// A track block whose output gains play: a voice for each asset whose gain
// rises above zero, made through the voice factory, fed the RPM, pitch and
// shuffle width every frame, and released in the frame its gain falls back
// to zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/tmix/TMix.h"

namespace zyl { namespace Audio { namespace VidoRiv {

class VidorivVoice;
class VidorivVoiceFactory;

struct VidoRivEnums {
    static constexpr uint32_t max_input_types = 1;
};
constexpr uint32_t MAX_TMIX_ASSETS_PER_TRACKBLOCK = 12;

struct VidoRivPlayerUpdateParams {
    float pitch = 1.0f;
    float shuffle = 0.0f;
};

class VidoRivPlayer : public TMIX::TrackBlock {
public:
    VidoRivPlayer() = default;
    ~VidoRivPlayer() override;

    void AssignOutParms(TMIX::OutParms* output) override;
    void SetVoiceCount(uint32_t, uint32_t, uint32_t) override {}
    void TurnOn(TMIX::OutParms*) override {}
    bool TurnOff(TMIX::OutParms*, TMIX::eCTLMASK) override { return false; }
    // Releases every voice and forgets all outputs.
    void Disconnect(const void* ids, bool flag) override;

    // Checks the table of `length` bytes first: a table that fails is refused
    // with a message naming `fileName`, and the player stays unattached (it
    // plays nothing). True when bound.
    bool Initialize(VidorivVoiceFactory* factory, void* table, size_t length, const char* fileName);
    void SetRpmInputParams(uint32_t group, uint32_t slot);
    // Input value (group, slot); maxGroup and maxSlot (-1: unchecked) are
    // what the caller expects of it. Every check is an assertion.
    float* GetInParameter(uint32_t group, uint32_t slot, int maxGroup, int maxSlot);
    float GetMinRpm() const;
    float GetMaxRpm() const;
    void Update(float dt, const VidoRivPlayerUpdateParams& params);
    void DEBUG_showDebugInfo(float, float, uint32_t) {}

    VidorivVoice* mVoiceParams[MAX_TMIX_ASSETS_PER_TRACKBLOCK] = {};
    TMIX::OutParms* mpOutputParams[MAX_TMIX_ASSETS_PER_TRACKBLOCK] = {};
    float mfGain = 1.0f;
    uint32_t mRpmInIndex = 0;
    uint32_t mRpmInEnumType = 0;
    uint32_t mNumAssets = 0;
    VidorivVoiceFactory* mpFactory = nullptr;

private:
    void ReleaseVoice(uint32_t i);
    void PlayOutput(uint32_t i, float rpm, float gain, const VidoRivPlayerUpdateParams& params);
};

}}}  // namespace zyl::Audio::VidoRiv
