// All-pass, comb and feedback-delay recursions.
#include "audio/core/DelayLineFilters.h"

#include <cstring>

namespace qv { namespace audio { namespace core {

namespace {
inline void FilterPut(float* out, float v, IFilter::FilterOutputMode mode)
{
    if (mode == IFilter::ADD) *out += v;
    else *out = v;
}

// While the delay changes the all-pass and comb outputs are silent and
// their state kept; true when that is the case and the output was cleared.
bool SilentWhileDelayChanges(int32_t n, const IFilter::LocationParams* p)
{
    if (!p->pDelayCross) return false;
    std::memset(p->pOutput, 0, static_cast<uint32_t>(n) * sizeof(float));
    return true;
}
}  // namespace

// The previous gain is kept because DelayFilterApplyFunc still applies it to the old delay's share
// during a fade. A NaN fails both range tests and so reaches the last branch.
void DelayFilter::SetFeedback(float f)
{
    if (f > kMaxFeedback) f = kMaxFeedback;
    else if (f < -kMaxFeedback) f = -kMaxFeedback;
    else if (f != f) f = 0.0f;  // NaN would ring for ever
    mOldFeedback = mCurFeedback;
    mCurFeedback = f;
}

int32_t AllPassFilterApplyFunc(IFilter* filter, int32_t n, IFilter::FilterOutputMode mode, int32_t,
                               IFilter::LocationParams* p)
{
    if (n <= 0) return 0;
    if (SilentWhileDelayChanges(n, p)) return n;
    auto* f = static_cast<AllPassFilter*>(filter);
    const float g = f->mG, s = f->mScaleFactor;
    // Samples must be computed in order: with a delay shorter than n, pDelayFull runs into the
    // values stored through pDelayZero earlier in this loop.
    for (int32_t i = 0; i < n; ++i) {
        const float d = p->pDelayFull[i];
        // An impulse of 1 with g at 0.5 stores 1 and outputs 0.5 * s. When that 1 comes back as d,
        // w is -0.5 and the output is 0.75 * s.
        const float w = p->pInput[i] - g * d + kAntiDenormal;
        p->pDelayZero[i] = w;
        FilterPut(&p->pOutput[i], s * (g * w + d), mode);
    }
    return n;
}

int32_t CombFilterApplyFunc(IFilter* filter, int32_t n, IFilter::FilterOutputMode mode, int32_t,
                            IFilter::LocationParams* p)
{
    if (n <= 0) return 0;
    if (SilentWhileDelayChanges(n, p)) return n;
    auto* f = static_cast<CombFilter*>(filter);
    float prev = f->mPrev;
    for (int32_t i = 0; i < n; ++i) {
        // d1 is one sample newer than d0, so the line's delay is one more than the delay of the
        // feedback term. Reading i + 1 calls for a mMaxReadSize of at least 2, and a delay of at
        // least 2 so that d1 has already been written.
        const float d0 = p->pDelayFull[i], d1 = p->pDelayFull[i + 1];
        const float w = p->pInput[i] - f->ma_1 * prev - f->ma_M * d1 + kAntiDenormal;
        p->pDelayZero[i] = w;
        FilterPut(&p->pOutput[i], f->mScaleFactor * (f->mb_MPlus1 * d0 + d1), mode);
        prev = w;
    }
    // The next run's first sample needs this run's last stored value for its ma_1 term.
    f->mPrev = prev;
    return n;
}

int32_t DelayFilterApplyFunc(IFilter* filter, int32_t n, IFilter::FilterOutputMode, int32_t,
                             IFilter::LocationParams* p)
{
    if (n <= 0) return 0;
    auto* f = static_cast<DelayFilter*>(filter);
    if (!p->pDelayCross || !p->pCrossFadeCoeff) {
        for (int32_t i = 0; i < n; ++i) {
            // The input is read before the output is written, so both may share one buffer. The
            // output is the delayed signal alone, without the direct input.
            p->pDelayZero[i] = p->pInput[i] + f->mCurFeedback * p->pDelayFull[i];
            p->pOutput[i] = p->pDelayFull[i];
        }
        return n;
    }
    for (int32_t i = 0; i < n; ++i) {
        const float k = p->pCrossFadeCoeff[i], e = p->pDelayCross[i], d = p->pDelayFull[i];
        // Each delay keeps its own feedback gain while fading. With k at 0.75, gains of 0.5 and
        // 0.8 and both taps at 1, the feedback is 0.375 + 0.2 = 0.575 and the output is 1.
        p->pDelayZero[i] = p->pInput[i] + f->mOldFeedback * k * e + f->mCurFeedback * (1.0f - k) * d;
        p->pOutput[i] = k * e + (1.0f - k) * d;
    }
    return n;
}

void AllPassFilterResetFunc(IFilter*) {}
// mPrev repeats the last sample put into the line, so it has to go to 0 when the line's history is
// dropped.
void CombFilterResetFunc(IFilter* filter) { static_cast<CombFilter*>(filter)->mPrev = 0.0f; }
// Clears the gains themselves, so the echo does not repeat until SetFeedback is called again.
void DelayFilterResetFunc(IFilter* filter)
{
    auto* f = static_cast<DelayFilter*>(filter);
    f->mCurFeedback = f->mOldFeedback = 0.0f;
}

}}}  // namespace qv::audio::core
