// Lowers the level above a threshold by a ratio, with attack and release
// times; a side chain fed by other voices can key it.
#pragma once

#include "audio/plugins/PlugInCatalogue.h"
#include "audio/plugins/SideChainDynamics.h"

namespace qv { namespace audio { namespace core {

// Declares two level reducers that share the side-chain base and its kernel. Process gathers the
// settings and passes them with Configure to the shared processing, while the mLast fields hold
// the settings from before. EventEvent answers requests for the side-chain connector, and
// ReleaseEvent gives it up.
class Compressor1 : public PlugIn, public Compressor1Catalogue, public SideChainDynamics {
public:
    // Times are in seconds, the threshold in decibels.
    static constexpr float kMaxAttackTime = 10.0f, kMaxReleaseTime = 30.0f, kMinThreshold = -500.0f;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<Compressor1>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override { ReleaseConnector(this); }
    void Configure(float rate);

    // Attack, release and mode start at -1, outside their useful values, and the rate at 0, which
    // no running mix has. The first block therefore differs from them even with a threshold of 0
    // dB.
    float mLastThreshold = 0, mLastRatio = 0, mLastAttackTime = -1, mLastReleaseTime = -1, mLastChannelMode = -1;
    float mLastSampleRate = 0;
};

class Limiter1 : public PlugIn, public Limiter1Catalogue, public SideChainDynamics {
public:
    // The exponent -0.9 equals 1/10 - 1, what the compressor would derive from a ratio of 10.
    static constexpr float kMaxReleaseTime = 10.0f, kAttackTime = 0.05f, kExponent = -0.9f;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<Limiter1>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override { ReleaseConnector(this); }
    void Configure(float rate);

    float mLastThreshold = 0, mLastReleaseTime = -1, mLastChannelMode = -1, mLastSampleRate = 0;
};

}}}  // namespace qv::audio::core
