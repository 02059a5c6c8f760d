// The second-order section and its designs.
#include "audio/core/Iir2.h"

#include <cmath>

#include "audio/core/DelayLineFilters.h"

namespace qv { namespace audio { namespace core {

namespace {
// One output; both loops compute it the same way, so they agree sample for sample.
inline float Iir2Step(const Iir2::FilterCoefficients& c, float x, float& x1, float& x2, float& y1, float& y2)
{
    // The tiny constant keeps the feedback from decaying into denormals during silence, where
    // arithmetic can become very slow.
    const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2 + kAntiDenormal;
    // The older value is moved first, or x1 would be lost. x came in by value, so the caller may
    // already be writing over its input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void Iir2Normalise(Iir2::FilterCoefficients* c, double a0, double a1, double a2, double b0, double b1, double b2)
{
    // Dividing here, in double, spares Iir2Step a division for each sample; a0 must not be zero.
    c->a1 = static_cast<float>(a1 / a0);
    c->a2 = static_cast<float>(a2 / a0);
    c->b0 = static_cast<float>(b0 / a0);
    c->b1 = static_cast<float>(b1 / a0);
    c->b2 = static_cast<float>(b2 / a0);
}

constexpr double kShelfQ = 0.707107;
}  // namespace

void Iir2::Filter(float* out, const float* in, const FilterCoefficients& c, int32_t n)
{
    // Zero and negative counts go the same way and return there with the history untouched.
    if (n <= 0 || n % 8 != 0) return FilterNonMultiple8(out, in, c, n);
    float x1 = mInHistory.delay1, x2 = mInHistory.delay2, y1 = mOutHistory.delay1, y2 = mOutHistory.delay2;
    for (int32_t i = 0; i < n; i += 8) {
        out[i] = Iir2Step(c, in[i], x1, x2, y1, y2);
        out[i + 1] = Iir2Step(c, in[i + 1], x1, x2, y1, y2);
        out[i + 2] = Iir2Step(c, in[i + 2], x1, x2, y1, y2);
        out[i + 3] = Iir2Step(c, in[i + 3], x1, x2, y1, y2);
        out[i + 4] = Iir2Step(c, in[i + 4], x1, x2, y1, y2);
        out[i + 5] = Iir2Step(c, in[i + 5], x1, x2, y1, y2);
        out[i + 6] = Iir2Step(c, in[i + 6], x1, x2, y1, y2);
        out[i + 7] = Iir2Step(c, in[i + 7], x1, x2, y1, y2);
    }
    // Both loops leave the history in this form, so blocks of different lengths can follow each
    // other without a seam.
    mInHistory = History{x1, x2};
    mOutHistory = History{y1, y2};
}

void Iir2::FilterNonMultiple8(float* out, const float* in, const FilterCoefficients& c, int32_t n)
{
    if (n <= 0) return;
    float x1 = mInHistory.delay1, x2 = mInHistory.delay2, y1 = mOutHistory.delay1, y2 = mOutHistory.delay2;
    for (int32_t i = 0; i < n; ++i) out[i] = Iir2Step(c, in[i], x1, x2, y1, y2);
    mInHistory = History{x1, x2};
    mOutHistory = History{y1, y2};
}

void Iir2::CalculateLowPassFilterCoefficients(FilterCoefficients* c, float w0)
{
    // This is sin(w0) / (2Q) with Q fixed at 1, which puts the gain at w0 itself at 1.
    const double cs = std::cos(w0), alpha = std::sin(w0) / 2.0;
    Iir2Normalise(c, 1 + alpha, -2 * cs, 1 - alpha, (1 - cs) / 2, 1 - cs, (1 - cs) / 2);
}

void Iir2::CalculateHighPassFilterCoefficients(FilterCoefficients* c, float w0)
{
    const double cs = std::cos(w0), alpha = std::sin(w0) / 2.0;
    // The three b terms add up to zero, so a constant input is blocked.
    Iir2Normalise(c, 1 + alpha, -2 * cs, 1 - alpha, (1 + cs) / 2, -(1 + cs), (1 + cs) / 2);
}

void Iir2::CalculateBandPassFilterCoefficients(FilterCoefficients* c, float w0, float bandwidth)
{
    // A bandwidth of zero, negative or not a number asks for the narrowest band.
    double q = bandwidth > 0.0f ? w0 / static_cast<double>(bandwidth) : kMaxBandPassQ;
    // Written as a negated test so that a NaN quotient also lands on 20. With w0 = 0.5, a
    // bandwidth of 0.1 gives Q = 5, while 0.01 would give 50 and is held at 20.
    if (!(q <= kMaxBandPassQ)) q = kMaxBandPassQ;
    // A w0 of zero or less would otherwise make the divisor of alpha zero or negative.
    if (q < 1e-6) q = 1e-6;
    const double cs = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    // b0 equals the part alpha adds to a0, which makes the peak gain at w0 equal to 1 whatever the
    // Q.
    Iir2Normalise(c, 1 + alpha, -2 * cs, 1 - alpha, alpha, 0.0, -alpha);
}

void Iir2::CalculateLowShelfFilterCoefficients(FilterCoefficients* c, float w0, float gain)
{
    // The shelf ends at A squared, hence the root: gain 4 gives A = 2 and lifts the lowest
    // frequencies by 4. Gain 1 makes b equal a, passing the input through. A negative gain would
    // give NaN.
    const double A = std::sqrt(static_cast<double>(gain)), cs = std::cos(w0), alpha = std::sin(w0) / (2 * kShelfQ);
    const double r = 2 * std::sqrt(A) * alpha;
    Iir2Normalise(c, (A + 1) + (A - 1) * cs + r, -2 * ((A - 1) + (A + 1) * cs), (A + 1) + (A - 1) * cs - r,
              A * ((A + 1) - (A - 1) * cs + r), 2 * A * ((A - 1) - (A + 1) * cs), A * ((A + 1) - (A - 1) * cs - r));
}

void Iir2::CalculateHighShelfFilterCoefficients(FilterCoefficients* c, float w0, float gain)
{
    // As in the low shelf, but with the signs of the cosine terms turned, so the gain applies at
    // the top and low frequencies keep a gain of 1.
    const double A = std::sqrt(static_cast<double>(gain)), cs = std::cos(w0), alpha = std::sin(w0) / (2 * kShelfQ);
    const double r = 2 * std::sqrt(A) * alpha;
    Iir2Normalise(c, (A + 1) - (A - 1) * cs + r, 2 * ((A - 1) - (A + 1) * cs), (A + 1) - (A - 1) * cs - r,
              A * ((A + 1) + (A - 1) * cs + r), -2 * A * ((A - 1) + (A + 1) * cs), A * ((A + 1) + (A - 1) * cs - r));
}

}}}  // namespace qv::audio::core
