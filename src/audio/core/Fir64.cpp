// The 65-tap FIR and its windowed-sinc designs.
#include "audio/core/Fir64.h"

#include <cmath>
#include <cstring>
#include <new>

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

namespace {
// Runs a 65-tap FIR over the mixer's frames, channel by channel, and designs the coefficients it
// takes. CreateInstance builds the object in the caller's memory, where each channel's last 64
// inputs are kept behind the header; Filter puts them ahead of the new input, has
// MultiplyAccumulate do the sums and saves the new last 64 for the next call. The three designs
// differ only in the ideal response they hand to FirDesign, which applies the Hamming window. The
// coefficients stay with the caller and are passed in at each Filter call.
constexpr uint32_t kFirHeaderBytes = 8;
static_assert(sizeof(Fir64) == kFirHeaderBytes, "the header the history follows");
constexpr double kFirPi = 3.14159265358979323846;

inline float Tap(const float* h, uint32_t t) { return t <= Fir64::kOrder / 2 ? h[t] : h[Fir64::kOrder - t]; }

// h[k] for k below the centre by `side`, the centre by `centre`.
template <typename Side>
void FirDesign(float* out, double centre, Side side)
{
    // Every use is order 64 with 65 taps, the 33 coefficients the owner keeps.
    const uint32_t order = Fir64::kOrder, half = Fir64::kOrder / 2;
    for (uint32_t k = 0; k < half; ++k) {
        // n runs from -32 to -1, so the division by n never meets zero; the centre tap, where n
        // would be 0, gets the limit value from the caller.
        const double n = static_cast<double>(k) - order / 2.0;
        out[k] = static_cast<float>(side(n) / (kFirPi * n));
    }
    out[half] = static_cast<float>(centre);
    Fir64::HammingWindow(out, order);
}
}  // namespace

// Two channels need 2 * 64 * 4 + 8 = 520 bytes.
uint32_t Fir64::GetSize(uint32_t channels, uint32_t) { return channels * kOrder * 4 + kFirHeaderBytes; }

Fir64* Fir64::CreateInstance(System*, uint32_t channels, uint32_t, void* memory)
{
    auto* f = new (memory) Fir64();
    f->mInHistoryOffset = kFirHeaderBytes;
    f->mFilterOrder = kOrder;
    f->mHistoryBytesPerChannel = kOrder * 4;
    f->mChannels = static_cast<uint8_t>(channels);
    // Must follow the assignments above: the clear takes its start from the offset and its length
    // from the channel count and bytes per channel.
    f->ClearBuffer();
    return f;
}

void Fir64::ClearBuffer() { std::memset(History(), 0, mChannels * mHistoryBytesPerChannel); }

void Fir64::MultiplyAccumulate(float* out, const float* in, const float* h, uint32_t n)
{
    // All 65 taps laid out once, so the inner loop runs without choosing.
    float taps[kTaps];
    for (uint32_t t = 0; t < kTaps; ++t) taps[t] = Tap(h, t);
    for (uint32_t i = 0; i < n; ++i) {
        const float* x = in + i;
        float sum = 0.0f;
        for (uint32_t t = 0; t < kTaps; ++t) sum += taps[t] * *(x - t);
        out[i] = sum;
    }
}

void Fir64::Filter(Mixer* mixer, const float* coefficients)
{
    const uint32_t frames = Mixer::kBlockFrames;
    for (uint32_t ch = 0; ch < mChannels; ++ch) {
        const float* in = mixer->mpSampleBuffer[0]->LockChannel(ch);
        float* row = mixer->mpSampleBuffer[1]->LockChannel(ch);
        float* history = History() + ch * kOrder;
        // The history and the frame's first 64 inputs, end to end.
        std::memcpy(row, history, kOrder * sizeof(float));
        std::memcpy(row + kOrder, in, kOrder * sizeof(float));
        // Output i reads scratch from i up, so it may overwrite scratch[i].
        MultiplyAccumulate(row, row + kOrder, coefficients, kOrder);
        // From output 64 on, the taps reach back no further than in[0], so the input is read
        // directly. This has to come second, as it overwrites the scratch the first call reads.
        MultiplyAccumulate(row + kOrder, in + kOrder, coefficients, frames - kOrder);
        std::memcpy(history, in + frames - kOrder, kOrder * sizeof(float));
    }
    mixer->SwapBuffers();
}

void Fir64::CalculateLowPassFilterCoefficients(float w, uint32_t, uint32_t, float* out)
{
    FirDesign(out, w / kFirPi, [w](double n) { return std::sin(w * n); });
}

void Fir64::CalculateHighPassFilterCoefficients(float w, uint32_t, uint32_t, float* out)
{
    FirDesign(out, 1.0 - w / kFirPi, [w](double n) { return std::sin(kFirPi * n) - std::sin(w * n); });
}

void Fir64::CalculateBandPassFilterCoefficients(float w, float bandwidth, uint32_t, uint32_t, float* out)
{
    // Keeps the band within 0 to pi: w = 0.1 with a bandwidth of 0.4 gives lo = 0 instead of -0.1,
    // and hi = 0.3.
    const double lo = std::fmax(w - bandwidth / 2.0, 0.0), hi = std::fmin(w + bandwidth / 2.0, kFirPi);
    FirDesign(out, (hi - lo) / kFirPi, [lo, hi](double n) { return std::sin(hi * n) - std::sin(lo * n); });
}

void Fir64::HammingWindow(float* h, uint32_t order)
{
    // Order 0 would divide by zero below, and one above 64 would run past the 33 coefficients.
    if (order == 0 || order > kOrder) order = kOrder;
    for (uint32_t k = 0; k <= order / 2; ++k)
        h[k] = static_cast<float>(h[k] * (0.54 - 0.46 * std::cos(2.0 * kFirPi * k / order)));
}

}}}  // namespace qv::audio::core
