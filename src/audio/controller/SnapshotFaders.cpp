// The snapshot fade shapes: linear, sine (easing out) and inverse sine
// (easing in), in single precision for floats and double precision for
// doubles and integers (truncated toward zero).
#include <cmath>

#include "audio/controller/Patch.h"
#include "audio/controller/Snapshot.h"

namespace qv { namespace audio { namespace controller {

namespace {
// Computes one fade step as start plus an eased fraction of the distance to the end, and writes it
// to the output parameter. Each public function fixes a shape number, 0 linear, 1 sine or 2
// inverse sine, for one of three templates, which differ in the value type they read and write. No
// state is kept between calls, so the result depends only on the stored start and end values and
// on t.
constexpr float kHalfPi = 1.5707964f;

double Ease(int shape, double t)
{
    if (shape == 0) return t;
    if (shape == 1) return std::sin(t * double(kHalfPi));
    // Equals 1 - cos(t * pi / 2), which starts slowly. At t = 0.5 it gives about 0.29, where the
    // sine shape gives about 0.71.
    return 1.0 - std::sin((t + 1.0) * double(kHalfPi));
}
float EaseFloat(int shape, float t)
{
    if (shape == 0) return t;
    if (shape == 1) return std::sin(t * kHalfPi);
    return 1.0f - std::sin((t + 1.0f) * kHalfPi);
}

template <int Shape>
void FadeFloat(Patch* patch, const ParameterFadeState& s, ParameterHandle out, float t)
{
    const float a = s.startValue.asFloat, b = s.endValue.asFloat;
    patch->Put(out, a + EaseFloat(Shape, t) * (b - a));
}
template <int Shape>
void FadeDouble(Patch* patch, const ParameterFadeState& s, ParameterHandle out, float t)
{
    const double a = s.startValue.asDouble, b = s.endValue.asDouble;
    patch->Put(out, a + Ease(Shape, t) * (b - a));
}
template <int Shape>
void FadeInt(Patch* patch, const ParameterFadeState& s, ParameterHandle out, float t)
{
    // Going through double holds each int32_t exactly and keeps b - a from overflowing when the
    // two lie far apart.
    const double a = s.startValue.asInt, b = s.endValue.asInt;
    // The cast drops the fraction: halfway from 0 to 5 linearly writes 2, and from 0 to -5 writes
    // -2.
    patch->Put(out, int32_t(a + Ease(Shape, t) * (b - a)));
}
}  // namespace

// Leaves the output untouched, for entries that switch at the start or at the end instead of
// fading.
void StubInterpolate(Patch*, const ParameterFadeState&, ParameterHandle, float) {}
void LinearInterpolateFloat(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeFloat<0>(p, s, o, t); }
void LinearInterpolateDouble(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeDouble<0>(p, s, o, t); }
void LinearInterpolateInt(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeInt<0>(p, s, o, t); }
void SineInterpolateFloat(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeFloat<1>(p, s, o, t); }
void SineInterpolateDouble(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeDouble<1>(p, s, o, t); }
void SineInterpolateInt(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeInt<1>(p, s, o, t); }
void InverseSineInterpolateFloat(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeFloat<2>(p, s, o, t); }
void InverseSineInterpolateDouble(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeDouble<2>(p, s, o, t); }
void InverseSineInterpolateInt(Patch* p, const ParameterFadeState& s, ParameterHandle o, float t) { FadeInt<2>(p, s, o, t); }

}}}  // namespace qv::audio::controller
