// The gain computer under the compressor and the limiter: follows each
// channel's level (or a side chain's), turns it into a gain with a threshold
// and an exponent, smooths the gain with separate attack and release times
// and applies it. Grouped channels share the strongest reduction.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class Mixer;
class System;

class CompressorLimiter1 {
public:
    static constexpr uint32_t kMaxChannels = 8;
    static constexpr uint32_t kFrames = 256;
    static constexpr float mLpfPole = 0.9969f;

    CompressorLimiter1();
    void Configure(float thresholdOn, float thresholdOff, float exponent, int32_t attackSamples, int32_t releaseSamples,
                   bool group);
    // Level histories to 0; the smoothed gains carry on.
    void ClearBuffer();
    // One frame of `channels` channels from the mixer's current buffer into
    // its other one, then swaps them. `sideChain` (256 floats a channel),
    // when given, is the level source and is cleared after use.
    void Process(Mixer* mixer, uint32_t channels, float* sideChain, System* system);

    // Target gains of n samples of level source `s` into `gains`.
    void CalcGainsUnVectorized(float* gains, const float* s, uint32_t channel, uint32_t n);
    static float FilterAbsSignal(float x, float previous) { return (1.0f - mLpfPole) * (x < 0 ? -x : x) + mLpfPole * previous + 1e-18f; }
    float CalcExponent(float level) const { return level > mThresholdOn ? mCompExponent : 0.0f; }
    void FilterAttackRelease(float* gains, float negA, float oneMinusA, float negR, float oneMinusR, uint32_t channel);
    static void VectorProduct(float* out, const float* a, const float* b, uint32_t n);
    static void VectorProductInPlace(float* out, const float* b, uint32_t n);

    float mEnvFollowerFilterHistory[kMaxChannels];
    float mAttackReleaseFilterHistory[kMaxChannels];
    float mThresholdOn = 1.0f;
    float mThresholdOff = 0.95f;
    float mCompExponent = 0.0f;
    int32_t mAttackSamples = 1, mReleaseSamples = 1;
    float mCompExponentStepOn = 0.0f, mCompExponentStepOff = 0.0f;
    uint8_t mGroupChannels = 0;
};

}}}  // namespace qv::audio::core
