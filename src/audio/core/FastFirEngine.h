// Uniformly partitioned FFT convolution of up to eight input channels with
// two long impulse responses (the convolution reverb). Responses are kept
// as 16-bit spectra with a divisor per block; signal spectra are truncated
// to R floats; the transforms and multiply-accumulates of one block are
// spread over the mix frames it spans by a cost model, so every frame
// costs about the same. Output lags input by kLatencyBlocks blocks.
#pragma once

#include <cstdint>

#include "audio/core/Fft.h"

namespace qv { namespace audio { namespace core {

class System;
struct SampleBuffer;

class FastFirEngine {
public:
    static constexpr float K_FFT = 15.55f;
    static constexpr float K_MAC = 63.85f;
    static constexpr float K_OADD = 19.52f;
    static constexpr float K_MACRATIO = 0.83f;
    static constexpr int32_t kMaxChannels = 8;
    // A block fills while the one before is transformed, so its output
    // starts two blocks after its input.
    static constexpr int32_t kLatencyBlocks = 2;
    // Words of a response block before its bins (the divisor is word 0).
    static constexpr int32_t kFilterBlockHeaderWords = 8;
    // More signal history than this is a wrong size, not a response.
    static constexpr uint64_t kMaxSignalBytes = 64u << 20;

    struct MixFrameWork {
        uint16_t MACBlocks;
        uint16_t FFTChannels;
        uint16_t IFFTChannels;
    };

    FastFirEngine() = default;
    ~FastFirEngine() { Reset(); }
    FastFirEngine(const FastFirEngine&) = delete;
    FastFirEngine& operator=(const FastFirEngine&) = delete;

    void SetChannels(int32_t in, int32_t out);
    // False when a size is unusable or an allocation failed: the engine then
    // holds nothing.
    bool AllocateMemory(int32_t mixFrame, int32_t B, int32_t R, int32_t length0, int32_t length1);
    // Grows the signal history for a response of `length`; false (and the
    // history as it was) when the memory was refused.
    bool ReAllocateMemory(int32_t B, int32_t R, int32_t length);
    bool AllocateEnvelope(int32_t index, int32_t B, int32_t length);
    // type 1: linear ramp, 2: quadratic; over fraction of the envelope.
    void InitializeEnvelope(int32_t index, float type, float level, float fraction, System* system);
    // False when the sizes do not match the memory allocated.
    bool Configure(int32_t mixFrame, int32_t B, int32_t blockRetained, int32_t R, int32_t filterChannels,
                   int32_t length, const int16_t* filter, int32_t index, bool global);
    void LoadDistributionCalc(System* system);
    float EstimateLoad(const int32_t blocks[2], int32_t B, int32_t blockRetained, int32_t mixFrame) const;
    // One mix frame; reservedA and reservedB are not read.
    void Filter(const SampleBuffer* in, SampleBuffer* out, System* system, int32_t* reservedA, int32_t* reservedB,
                float gain0, float gain1, const bool useEnvelope[2]);
    void Reset();
    void ResetReverb(int32_t index);
    // out += signal * (filter0 * gain0 + filter1 * gain1) over the retained
    // bins; a null filter adds nothing; gains are already divided.
    void MultiplyAccumulateComplex(const float* signal, const int16_t* filter0, const int16_t* filter1, float* out,
                                   float gain0, float gain1) const;

    bool IsAllocated() const { return mpBufStart != nullptr; }
    int32_t LatencySamples() const { return kLatencyBlocks * mFFTInputSamples; }

    float* mpBufStart = nullptr;
    float* mpFFTBuf[2] = {nullptr, nullptr};
    float* mpSignalBuf = nullptr;
    const int16_t* mpFilterBuf[2] = {nullptr, nullptr};
    float* mpIFFTBuf = nullptr;
    float* mpOverlapAddBuf[2] = {nullptr, nullptr};
    int32_t mIFFTBufSize = 0;
    int32_t mIFFTBufStride = 0;
    int32_t mFilterChannels = 0;
    int32_t mBlocks[2] = {0, 0};
    int32_t mMaxSignalBlocks = 0;
    int32_t mCurrentBlock = 0;
    int32_t mNumMixFrameSamples = 0;
    int32_t mFFTInputSamples = 0;
    int32_t mFFTSamples = 0;
    int32_t mFFTSamplesRetained = 0;
    int32_t mFFTBufStride = 0;
    int32_t mSignalBufStride = 0;
    int32_t mOADDBufStride = 0;
    int32_t mFramesPerFFT = 0;
    int32_t mFilterBlockStride = 0;
    int32_t mFrameCounter = 0;
    int32_t mOverlapAddBufActive = 0;
    int32_t mFFTBufQueuing = 0;
    int32_t mBlocksProcessed[2] = {0, 0};
    int32_t mChannelsFFTd = 0;
    int32_t mBlocksMACd = 0;
    int32_t mChannelsIFFTd = 0;
    int32_t mInputChannels = 0;
    int32_t mOutputChannels = 0;
    float mPercentHighFrequencyCut = 0.0f;
    float* mEnvelope[2] = {nullptr, nullptr};
    int32_t mEnvelopeSize[2] = {0, 0};
    DataDescriptor mFFTInstance{nullptr, 0};
    MixFrameWork* mpMixFrameWork = nullptr;
    bool mBuffersInitialized = false;

private:
    const int16_t* FilterBlock(int32_t index, int32_t block, int32_t channel) const;
    void EndOfPeriod();
};

}}}  // namespace qv::audio::core
