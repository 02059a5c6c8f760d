// The mechanics a physics object's behaviours serve: at most one behaviour
// per mechanic, keyed by the hash of the mechanic's full name.
#pragma once

#include "attrib/AttribHash.h"

// The twelve mechanics, each keyed by the hash of its own name.
#define BEHAVIOR_MECHANIC_LIST(X) \
    X(AI) X(RIGIDBODY) X(INPUT) X(SUSPENSION) X(ENGINE) X(DAMAGE) X(DRAW) X(AUDIO) X(EFFECTS) X(STYLE) X(DRAFT) X(RESET)

// The list macro calls its argument once per mechanic, so a name added to the list gains its
// declaration here and its definition in the source file together. X(AI), for instance, becomes an
// extern const Attrib::StringKey named BEHAVIOR_MECHANIC_AI.
#define BEHAVIOR_MECHANIC_DECLARE(name) extern const Attrib::StringKey BEHAVIOR_MECHANIC_##name;
BEHAVIOR_MECHANIC_LIST(BEHAVIOR_MECHANIC_DECLARE)
#undef BEHAVIOR_MECHANIC_DECLARE

// Which mechanic serves each interface that behaviours offer their owner.
class IRigidBody;
// Names alone are enough, since the interfaces serve here only as template arguments.
class ISimpleBody;
class ICollisionBody;
class IArticulatedVehicle;
class IDynamicsEntity;
class IRBVehicle;
class IEngine;
class ITransmission;
class IEngineDamage;
class IDragTransmission;
class ISuspension;
class INISCarControl;
class IInput;
class IVehicleAI;
class IHumanAI;
class ICheater;
class IPursuitAI;
class ISpikeable;
class IDamageableVehicle;
class IRenderable;
class IAudible;

// Has no general definition, so asking for the mechanic of an interface that is not bound below
// fails to compile.
template <typename T>
struct BehaviorMechanicOf;

// The hash is read at the call, not stored, because the keys are objects defined in another source
// file. A static initialiser elsewhere should not call Get, as the key may not be built by then.
#define BEHAVIOR_MECHANIC_BINDING(I, mechanic)                                           \
    template <>                                                                          \
    struct BehaviorMechanicOf<I> {                                                       \
        static unsigned int Get() { return mechanic.GetHash32(); }                       \
    };
// An interface has one mechanic, and a second binding for it would not compile, but a mechanic may
// serve several: ISuspension and INISCarControl both lead to SUSPENSION. IInput is bound to AI,
// not to INPUT.
BEHAVIOR_MECHANIC_BINDING(IRigidBody, BEHAVIOR_MECHANIC_RIGIDBODY)
BEHAVIOR_MECHANIC_BINDING(ISimpleBody, BEHAVIOR_MECHANIC_RIGIDBODY)
BEHAVIOR_MECHANIC_BINDING(ICollisionBody, BEHAVIOR_MECHANIC_RIGIDBODY)
BEHAVIOR_MECHANIC_BINDING(IArticulatedVehicle, BEHAVIOR_MECHANIC_RIGIDBODY)
BEHAVIOR_MECHANIC_BINDING(IDynamicsEntity, BEHAVIOR_MECHANIC_RIGIDBODY)
BEHAVIOR_MECHANIC_BINDING(IRBVehicle, BEHAVIOR_MECHANIC_RIGIDBODY)
BEHAVIOR_MECHANIC_BINDING(IEngine, BEHAVIOR_MECHANIC_ENGINE)
BEHAVIOR_MECHANIC_BINDING(ITransmission, BEHAVIOR_MECHANIC_ENGINE)
BEHAVIOR_MECHANIC_BINDING(IEngineDamage, BEHAVIOR_MECHANIC_ENGINE)
BEHAVIOR_MECHANIC_BINDING(IDragTransmission, BEHAVIOR_MECHANIC_ENGINE)
BEHAVIOR_MECHANIC_BINDING(ISuspension, BEHAVIOR_MECHANIC_SUSPENSION)
BEHAVIOR_MECHANIC_BINDING(INISCarControl, BEHAVIOR_MECHANIC_SUSPENSION)
BEHAVIOR_MECHANIC_BINDING(IInput, BEHAVIOR_MECHANIC_AI)
BEHAVIOR_MECHANIC_BINDING(IVehicleAI, BEHAVIOR_MECHANIC_AI)
BEHAVIOR_MECHANIC_BINDING(IHumanAI, BEHAVIOR_MECHANIC_AI)
BEHAVIOR_MECHANIC_BINDING(ICheater, BEHAVIOR_MECHANIC_AI)
BEHAVIOR_MECHANIC_BINDING(IPursuitAI, BEHAVIOR_MECHANIC_AI)
BEHAVIOR_MECHANIC_BINDING(ISpikeable, BEHAVIOR_MECHANIC_DAMAGE)
BEHAVIOR_MECHANIC_BINDING(IDamageableVehicle, BEHAVIOR_MECHANIC_DAMAGE)
BEHAVIOR_MECHANIC_BINDING(IRenderable, BEHAVIOR_MECHANIC_DRAW)
BEHAVIOR_MECHANIC_BINDING(IAudible, BEHAVIOR_MECHANIC_AUDIO)
#undef BEHAVIOR_MECHANIC_BINDING
