// The granular engine player: plays one recorded engine sweep at any
// requested RPM. It keeps reading where the recording runs at the requested
// RPM, jumps between nearby cycles (whole cycles, so the phase inside the
// cycle is kept) at most every 10 ms with a random spread, crossfades each
// jump over 0.5 ms and resamples so that a recorded cycle lasts one engine
// cycle at the requested RPM. Runs on the audio thread; the game thread only
// posts play and stop and sets the RPM and the shuffle width.
#pragma once

#include <cstdint>

#include "audio/plugins/PlugInCatalogue.h"
#include "audio/slicko/SlickoData.h"

namespace qv { namespace audio { namespace core {

class Mixer;
class System;

class SlickoPlayer : public PlugIn, public SlickoPlayerCatalogue {
public:
    // What one player knows of its data: the header's numbers, where its copy
    // of the two tables lies, the decoded current block and the 8 blocks kept
    // for the next call's crossfade.
    struct SlickoSynthData {
        static constexpr int kOldBlocks = 8;

        // Bytes of table memory the data need (0 when they are refused).
        static uint32_t GetTotalTableSize(SlickoDataLayout* data);
        // Copies the tables into `tableMemory` (after this object); false
        // when the data are refused, leaving the counts and rate 0.
        bool BindToData(SlickoDataLayout* data, void* tableMemory);

        int FrequencyToSample(float f) const;
        int CycleToSample(float x) const;
        float SampleToCycle(int s) const;
        float CyclePeriod(float x) const;
        void DecodeBlock(int block, bool fromOld, System* system);
        // Reads nIn samples from `start` and resamples them to nOut in `dst`
        // (scratch holds nIn + 1 floats when they differ). Out of range: the
        // message, zeros in dst, false.
        bool GetSamples(int start, int nIn, int nOut, float* dst, float* scratch, bool fromOld, System* system);
        // Keeps the (up to) 8 blocks from the one holding `pos`.
        void StoreDataForCrossfades(int pos);

        const int32_t* Freq() const { return TableAt(mFreqOffset); }
        const int32_t* Cyc() const { return TableAt(mCycleOffset); }
        const int32_t* TableAt(int32_t offset) const
        {
            return reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(this) + offset);
        }

        uint8_t mOldDataBlock[kOldBlocks * kSlickoBlockBytes];
        int32_t mOldDataBlockIndex = -1;
        int32_t mOldDataBlockCount = 0;  // blocks copied: fewer than 8 at the recording's end
        int32_t mTempStoreBlockIndex = -1;
        float* mpTempStore = nullptr;
        float mLastInputSample = 0.0f;
        int32_t mCycleCount = 0;
        float mMinFrequency = 0.0f, mMaxFrequency = 0.0f;
        int32_t mSegCount = 0;
        int32_t mSampleCount = 0;
        int32_t mSampleRate = 0;
        int32_t mFreqOffset = 0, mCycleOffset = 0;
        const uint8_t* mSampleData = nullptr;
        float mMinPeriod = 0.0f;
        int32_t mCurrentBlock = -1;
        float mSample[kSlickoBlockSamples];
    };

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t frames);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t PlayHandler(Command* command);
    static uint32_t StopHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;

    // Where the tables go: right after the instance, 8-byte aligned.
    static constexpr uint32_t TableOffset() { return (sizeof(SlickoPlayer) + 7) / 8 * 8; }

    Param mAttribute[NUM_ATTRIBUTES];
    bool mPlaying = false;
    int32_t mOutputSamplesRequested = 0;
    SlickoSynthData mSynthData;
    SlickoDataLayout* pSlkFile = nullptr;
    float mSampleRate = 0.0f, mPrevSampleRate = 0.0f;
    int32_t mOverlapSize = 0;
    int32_t mPlaybackPos = 0;
    uint32_t mRandomSeed = 0x12345678u;
    double mNextJumpTime = 0.0;
};

// (seed mod 0x7FFFFFFF) * 2^-31 * range, then the seed advances.
float slickoRandom(float range, uint32_t& seed);

}}}  // namespace qv::audio::core
