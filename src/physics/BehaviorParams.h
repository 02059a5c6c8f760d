// The construction parameter of every behaviour.
#pragma once

#include "core/hash/UCrc32.h"
#include "sim/SimTypes.h"

class PhysicsObject;

struct BehaviorParams {
    BehaviorParams(const Sim::Param& params, PhysicsObject* owner, const UCrc32& sig, const UCrc32& mechanic)
        : fparams(params), fowner(owner), fSig(sig), fMechanic(mechanic)
    {
    }

    const Sim::Param& fparams;  // the mechanic's own parameter record
    PhysicsObject* fowner;
    const UCrc32& fSig;        // the behaviour being built
    const UCrc32& fMechanic;
};

// The construction records of a vehicle's engine, suspension, damage and AI
// behaviours; they carry nothing but their type.
struct EngineParams {
    static const char* TypeName() { return "EngineParams"; }
};
struct SuspensionParams {
    static const char* TypeName() { return "SuspensionParams"; }
};
struct DamageParams {
    static const char* TypeName() { return "DamageParams"; }
};
struct AIParams {
    static const char* TypeName() { return "AIParams"; }
};
