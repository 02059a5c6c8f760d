// What the cheap car sounds (traffic engines, horns, whooshes, truck hisses)
// share: the car their state is bound to, speeds in mph, the sound system's
// random draws and the commit of a sound-module instance's parameters.
#pragma once

#include <cmath>

#include "core/math/bVector.h"
#include "sound/STATE_Base.h"
#include "sound/SoundStates.h"
#include "sound/Zub_CarState.h"

namespace cheapsfx {

constexpr float kMphPerMetrePerSecond = 2.23699f;

// The bound car while the object's state is attached, else null.
inline Zub_CarState* AttachedCar(const SndBase& object)
{
    const CSTATE_Base* state = object.m_pStateBase;
    return state != nullptr && state->bIsAttached ? state->m_pCar : nullptr;
}

inline float StateTime(const SndBase& object)
{
    return object.m_pStateBase != nullptr ? object.m_pStateBase->t_CurTime : 0.0f;
}

inline float Mph(const bVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * kMphPerMetrePerSecond; }

// The translation row of the car's matrix, read in place.
inline bVector3* CarPosition(Zub_CarState& car) { return reinterpret_cast<bVector3*>(&car.mMatrix.v3); }
inline const bVector3* CarForward(const Zub_CarState& car) { return reinterpret_cast<const bVector3*>(&car.mMatrix.v0); }

// The car's sound ids and whoosh type from its vehicle attributes; a car
// without attributes has the first engine and horn and no known type.
inline unsigned char EngineSoundId(const Zub_CarState& car)
{
    return car.mAttributes.IsValid() ? car.mAttributes.TrafficEngineSfx() : 0;
}
inline unsigned char HornSoundId(const Zub_CarState& car)
{
    return car.mAttributes.IsValid() ? car.mAttributes.TrafficHornSfx() : 0;
}
inline eDRIVE_BY_TYPE DriveByType(const Zub_CarState& car)
{
    return car.mAttributes.IsValid() ? static_cast<eDRIVE_BY_TYPE>(car.mAttributes.DriveByWooshType())
                                     : DRIVE_BY_UNKNOWN;
}

// [0, range) and [0, n) from the sound system's own sequence; 0 without it.
float Random(float range);
int Random(int n);

// Sends the wrapper's member data to the instance's listeners.
template <typename Fx>
void Commit(Fx& fx)
{
    if (fx.mpClass != nullptr) fx.mpClass->SetMemberData(&fx.mData);
}

}  // namespace cheapsfx
