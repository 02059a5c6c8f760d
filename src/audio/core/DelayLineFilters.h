// The per-sample recursions a delay line runs over its delayed signal:
// all-pass, comb and plain feedback delay. Plain records with function
// pointers, so a delay line can hold any of them without a virtual table.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

// Added to every fed-back value so decaying signals never turn denormal.
constexpr float kAntiDenormal = 1e-18f;

struct IFilter {
    enum FilterOutputMode : int32_t { OVERWRITE = 0, ADD = 1 };

    // What the delay line hands a filter for one run.
    struct LocationParams {
        const float* pInput;
        const float* pDelayFull;  // one per output, plus mReadLength - 1
        const float* pDelayCross;  // the old delay while it changes, else null
        const float* pCrossFadeCoeff;
        float* pDelayZero;  // what enters the delay line
        float* pOutput;
        void Advance(int32_t n)
        {
            pInput += n;
            pDelayFull += n;
            if (pDelayCross) pDelayCross += n;
            if (pCrossFadeCoeff) pCrossFadeCoeff += n;
            pDelayZero += n;
            pOutput += n;
        }
    };
    typedef int32_t (*ApplyFunc)(IFilter* filter, int32_t n, FilterOutputMode mode, int32_t channel,
                                 LocationParams* params);
    typedef void (*ResetFunc)(IFilter* filter);

    ApplyFunc mpApplyFunc = nullptr;
    ResetFunc mpResetFunc = nullptr;
    int32_t mReadLength = 0;
    int32_t mChannels = 0;
};

struct AllPassFilter : IFilter {
    AllPassFilter() { mReadLength = 1, mChannels = 1; }
    void SetGains(float g, float scale) { mG = g, mScaleFactor = scale; }
    float mG = 0.0f;
    float mScaleFactor = 0.0f;
};

struct CombFilter : IFilter {
    CombFilter() { mReadLength = 2, mChannels = 1; }
    void SetGains(float a_1, float a_M, float b_MPlus1, float scale)
    {
        ma_1 = a_1, ma_M = a_M, mb_MPlus1 = b_MPlus1, mScaleFactor = scale;
    }
    float ma_1 = 0.0f;
    float ma_M = 0.0f;
    float mb_MPlus1 = 0.0f;
    float mScaleFactor = 0.0f;
    float mPrev = 0.0f;
};

struct DelayFilter : IFilter {
    static constexpr float kMaxFeedback = 0.99f;
    // Clamped to +-0.99; the current value becomes the old one.
    void SetFeedback(float f);
    float mCurFeedback = 0.0f;
    float mOldFeedback = 0.0f;
};

int32_t AllPassFilterApplyFunc(IFilter* filter, int32_t n, IFilter::FilterOutputMode mode, int32_t channel,
                               IFilter::LocationParams* params);
int32_t CombFilterApplyFunc(IFilter* filter, int32_t n, IFilter::FilterOutputMode mode, int32_t channel,
                            IFilter::LocationParams* params);
int32_t DelayFilterApplyFunc(IFilter* filter, int32_t n, IFilter::FilterOutputMode mode, int32_t channel,
                             IFilter::LocationParams* params);
void AllPassFilterResetFunc(IFilter* filter);
void CombFilterResetFunc(IFilter* filter);
void DelayFilterResetFunc(IFilter* filter);

}}}  // namespace qv::audio::core
