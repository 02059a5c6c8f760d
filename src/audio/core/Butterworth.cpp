// Butterworth design by bilinear transform, and its fourth-order recursion.
#include "audio/core/Butterworth.h"

#include <cmath>
#include <cstring>
#include <new>

#include "audio/core/DelayLineFilters.h"
#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

namespace {
// Designs a low- or high-pass filter from a cutoff and an order, then runs it over the mixer's
// blocks. CreateInstance places the object and two per-channel histories in memory sized by
// GetSize, with the coefficients zeroed. CalculateFilterCoefficients must follow before Filter
// passes any signal. Filter carries the histories from one block to the next, and ClearBuffer
// resets them without touching the coefficients.
constexpr uint32_t kButterworthHeaderBytes = 48;
static_assert(sizeof(Butterworth) == kButterworthHeaderBytes, "the header the histories follow");
// Filter uses four of the five.
constexpr uint32_t kHistoryFloats = 5;  // per channel
constexpr uint32_t ButterworthAlign8(uint32_t v) { return (v + 7) / 8 * 8; }

// Rows by order - 1, entries from z^0 up.
const float sButterworthPolynomials[4][5] = {
    {1.0f, 1.0f}, {1.0f, 1.414214f, 1.0f}, {1.0f, 2.0f, 2.0f, 1.0f}, {1.0f, 2.613126f, 3.414214f, 2.613126f, 1.0f}};
// The binomial rows are the expansion of (1 + z^-1)^order, the numerator of the low-pass.
const float sCoefficientsB[4][5] = {{1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}};

// [order - 1][n][j]: the coefficient of z^-n in (1 - z^-1)^j (1 + z^-1)^(order - j).
struct AMultipliers {
    float m[4][5][5];
    constexpr AMultipliers() : m{}
    {
        for (int order = 1; order <= 4; ++order) {
            for (int j = 0; j <= order; ++j) {
                float poly[5] = {1, 0, 0, 0, 0};
                for (int f = 0; f < order; ++f) {
                    const float sign = f < j ? -1.0f : 1.0f;  // (1 - z^-1) factors first
                    // Runs downward so that poly[n - 1] is still the value from before this
                    // factor. For order 2 and j = 1, the factors (1 - z^-1)(1 + z^-1) leave 1, 0,
                    // -1.
                    for (int n = 4; n >= 1; --n) poly[n] += sign * poly[n - 1];
                }
                for (int n = 0; n <= 4; ++n) m[order - 1][n][j] = poly[n];
            }
        }
    }
};
constexpr AMultipliers sCoefficientAMultipliers;
}  // namespace

// Counts the header, both histories and the padding between them, for memory that starts on a
// multiple of 8. One channel needs 20 + 72 = 92 bytes, two need 40 + 88 = 128.
uint32_t Butterworth::GetSize(uint32_t channels)
{
    return 4 * kHistoryFloats * channels + ButterworthAlign8(4 * kHistoryFloats * channels + kButterworthHeaderBytes);
}

Butterworth* Butterworth::CreateInstance(System*, uint32_t channels, void* memory)
{
    auto* b = new (memory) Butterworth();
    const uintptr_t base = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t in = (base + kButterworthHeaderBytes + 7) / 8 * 8;
    const uintptr_t out = (in + 4 * kHistoryFloats * channels + 7) / 8 * 8;
    // Offsets from the object, not pointers, keep the header at 48 bytes whatever the pointer
    // size.
    b->mInputHistoryOffset = static_cast<uint16_t>(in - base);
    b->mOutputHistoryOffset = static_cast<uint16_t>(out - base);
    b->mChannels = channels;
    std::memset(&b->mCoefficients, 0, sizeof(b->mCoefficients));
    // Needs the offsets and the channel count set above, since it finds and sizes the histories by
    // them.
    b->ClearBuffer();
    return b;
}

void Butterworth::ClearBuffer()
{
    std::memset(InputHistory(), 0, 4 * kHistoryFloats * mChannels);
    std::memset(OutputHistory(), 0, 4 * kHistoryFloats * mChannels);
}

void Butterworth::CalculateFilterCoefficients(float cutoff, int32_t order, float sampleRate, FilterType type)
{
    // The tables cover orders 1 to 4 only.
    if (order < 1) order = 1;
    if (order > static_cast<int32_t>(kMaxOrder)) order = kMaxOrder;
    float* b = mCoefficients.b;
    float* a = mCoefficients.a;
    // Entries above the order must be zero, because Filter runs all five terms whatever the order.
    std::memset(&mCoefficients, 0, sizeof(mCoefficients));
    // Half the cutoff's angle per sample, pi * cutoff / sampleRate. The cutoff must lie strictly
    // between 0 and half the sample rate for the tangent to be positive and finite.
    const float t = 0.5f * (cutoff * 6.2831855f / sampleRate);
    // The high-pass is built as a low-pass with the inverse factor, then mirrored by negating its
    // odd coefficients through sign.
    const float k = type == FILTERTYPE_LOWPASS ? 1.0f / std::tan(t) : std::tan(t);
    const float p[5] = {1.0f, k, k * k, k * k * k, k * k * k * k};
    const int row = order - 1;
    float sign[5];
    for (int n = 0; n <= order; ++n) {
        sign[n] = type == FILTERTYPE_HIGHPASS && (n & 1) ? -1.0f : 1.0f;
        b[n] = sign[n] * sCoefficientsB[row][n];
        // Gathers the z^-n terms of the denominator. For order 1 with the cutoff at a quarter of
        // the sample rate, k is 1, so a is 2, 0 and b is 1, 1; dividing by a[0] gives y = 0.5 * x
        // + 0.5 * x1.
        float sum = 0.0f;
        for (int j = 0; j <= order; ++j)
            sum += p[j] * sButterworthPolynomials[row][j] * sCoefficientAMultipliers.m[row][n][j];
        a[n] = sign[n] * sum;
    }
    // Saved first because the loop divides a[0] itself in its first pass.
    const float a0 = a[0];
    for (int n = 0; n <= order; ++n) {
        b[n] /= a0;
        a[n] /= a0;
    }
    // Unity gain at DC (low-pass) or at the Nyquist frequency (high-pass).
    float sa = 0.0f, sb = 0.0f;
    for (int n = 0; n <= order; ++n) {
        // The signs evaluate both polynomials at z = 1 for the low-pass and at z = -1 for the
        // high-pass, whose plain sum of b would be zero.
        sa += sign[n] * a[n];
        sb += sign[n] * b[n];
    }
    const float g = sa / sb;
    for (int n = 0; n <= order; ++n) b[n] *= g;
}

void Butterworth::Filter(Mixer* mixer)
{
    const float* b = mCoefficients.b;
    const float* a = mCoefficients.a;
    for (uint32_t ch = 0; ch < mChannels; ++ch) {
        const float* in = mixer->mpSampleBuffer[0]->LockChannel(ch);
        float* out = mixer->mpSampleBuffer[1]->LockChannel(ch);
        float* xh = InputHistory() + ch * kHistoryFloats;
        float* yh = OutputHistory() + ch * kHistoryFloats;
        float x1 = xh[0], x2 = xh[1], x3 = xh[2], x4 = xh[3];
        float y1 = yh[0], y2 = yh[1], y3 = yh[2], y4 = yh[3];
        for (uint32_t i = 0; i < Mixer::kBlockFrames; ++i) {
            const float x = in[i];
            // a[0] is 1 after the division and is left out. The added constant also enters the
            // output history, which keeps a fading tail from sinking into slow denormal numbers.
            const float y = b[0] * x + b[1] * x1 + b[2] * x2 + b[3] * x3 + b[4] * x4 -
                            (a[1] * y1 + a[2] * y2 + a[3] * y3 + a[4] * y4) + kAntiDenormal;
            // Oldest first, or a newer sample would overwrite one not yet moved on.
            x4 = x3, x3 = x2, x2 = x1, x1 = x;
            y4 = y3, y3 = y2, y2 = y1, y1 = y;
            out[i] = y;
        }
        xh[0] = x1, xh[1] = x2, xh[2] = x3, xh[3] = x4;
        yh[0] = y1, yh[1] = y2, yh[2] = y3, yh[3] = y4;
    }
    // Swapped once, after the last channel, because each channel reads buffer 0 and writes buffer
    // 1.
    mixer->SwapBuffers();
}

}}}  // namespace qv::audio::core
