// The collision record the rigid-body step fills and the collision event carries by value.
#pragma once

#include <cstddef>

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"

namespace Attrib { class Collection; }

namespace Sim {
namespace Collision {

struct Info {
    enum CollisionType {
        NONE = 0,
        OBJECT = 1,  // body against body
        WORLD = 2,   // body against world geometry
        GROUND = 3,
    };

    UMath::Vector3 position{};                       // contact point, world
    const Attrib::Collection* objAsurface = nullptr;  // driving surface of A's side
    UMath::Vector3 normal{};
    // One word: the type in its top 3 bits, then objAImmobile, objADetached,
    // objBImmobile, objBDetached and sliding, then 24 zero bits. The fields
    // are declared from the least significant bit up, as the compiler lays
    // them out on this host; `flags` is the whole word.
    union {
        unsigned int flags = 0;
        struct {
            unsigned int unused : 24;
            unsigned int sliding : 1;
            unsigned int objBDetached : 1;
            unsigned int objBImmobile : 1;
            unsigned int objADetached : 1;
            unsigned int objAImmobile : 1;
            unsigned int type : 3;  // CollisionType
        };
    };
    UMath::Vector3 closingVel{};  // metres per second
    float force = 0.0f;
    UMath::Vector3 armA{};  // contact point relative to A's centre
    HSIMABLE objA = nullptr;  // never null in a posted record
    UMath::Vector3 armB{};
    HSIMABLE objB = nullptr;  // null for world and ground hits
    UMath::Vector3 objAVel{};
    float impulseA = 0.0f;
    UMath::Vector3 objBVel{};
    float impulseB = 0.0f;
    UMath::Vector3 slidingVel{};
    const Attrib::Collection* objBsurface = nullptr;
};
static_assert(sizeof(Info) == 128);
static_assert(offsetof(Info, flags) == 28);
static_assert(offsetof(Info, objA) == 60);
static_assert(offsetof(Info, objB) == 76);

}  // namespace Collision
}  // namespace Sim
