// What the chase camera's reaction behaviours share: the tuning instances
// every chase camera uses, re-pointed each frame at the collections the
// camera's tuning names, and a few conversions.
#pragma once

#include "attrib/AttribHash.h"
#include "attrib/RefSpec.h"
#include "attrib/gen/AttribGen.h"
#include "core/Timer.h"
#include "core/math/bScalar.h"
#include "core/math/bVector.h"

namespace DCShared {

// Keeps an instance so the last behaviour to go can let its collection go.
void Register(Attrib::Instance* instance, unsigned int layoutSize);
// Drops every shared instance's collection (all behaviours are gone).
void ReleaseAll();
// Points the instance at the referenced collection of its class, else at the
// class's "default" one, else at nothing (every field then reads zero).
void Bind(Attrib::Instance& instance, unsigned int classKey, unsigned int layoutSize, const Attrib::RefSpec* ref);

// One instance of class T shared by every chase camera; slot tells apart two
// uses of the same class.
template <typename T, int kSlot = 0>
T& Shared()
{
    static T instance;
    static const bool registered = (Register(&instance, T::kLayoutSize), true);
    (void)registered;
    return instance;
}

template <typename T, int kSlot = 0>
const T& Bound(const Attrib::RefSpec* ref)
{
    T& instance = Shared<T, kSlot>();
    Bind(instance, T::ClassKey(), T::kLayoutSize, ref);
    return instance;
}

// mph to the anchor's metres a second and back.
constexpr float kMphToMps = 0.44703f;
constexpr float kMpsToMph = 2.23699f;

inline float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
// (x - lo) / (hi - lo) kept to 0..1; an empty range is a step at lo.
inline float Ramp01(float x, float lo, float hi)
{
    if (hi == lo) return x >= lo ? 1.0f : 0.0f;
    return Clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
}
// Adds degrees to a 16-bit field of view, wrapping.
void AddFov(unsigned short* fov, float degrees);
// Turns the car-frame eye about the up axis by a 16-bit angle, the way the orbits do.
void OrbitEye(bVector3* eye, unsigned short angle);
bool IsPaused();
// Seconds of world time since the moment.
float SecondsSince(const Timer& moment);

}  // namespace DCShared
