// What the car effect objects share: the quarter-cosine table their volume
// curves index, 15-bit volume products, committing and releasing generated
// effects, and the car's speed.
#pragma once

#include "core/math/bVector.h"

class Zub_CarState;
class SndBase;

namespace carsfx {

// Entry i = 32767 cos(i pi / 1022) for i < 512, truncated; entry 512 = 0.
extern int g_nArrayCosTable[513];
int CosTableAt(int i);

// Volumes are 15-bit fixed point.
inline int Mul15(int a, int b) { return (a * b) >> 15; }

bool SoundOn();
bool SoundPaused();
bool CinematicExists();

// The car of an object's sound state, or null.
Zub_CarState* CarOf(const SndBase& object);
// |velocity| in m/s, 0 without a car.
float CarSpeed(const Zub_CarState* car);

// Hands the effect's fields to its registry instance (none without banks).
template <typename Fx>
void Commit(Fx* fx)
{
    if (fx != nullptr && fx->mpClass != nullptr) fx->mpClass->SetMemberData(&fx->mData);
}

template <typename Fx>
void Release(Fx*& fx)
{
    delete fx;
    fx = nullptr;
}

}  // namespace carsfx

namespace Attrib { class StringKey; }
namespace carsfx {
// A string key of the asset manager's load attributes; empty when missing.
Attrib::StringKey LoadAttributeKey(unsigned int key);
}  // namespace carsfx
