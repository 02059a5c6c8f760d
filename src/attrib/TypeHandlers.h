// The type handlers bound to the attribute types whose values hold
// collection references, and their lookup table (a breadth-first search tree).
#pragma once

#include "attrib/RefSpec.h"
#include "attrib/TypeDesc.h"

namespace Attrib {

namespace Gen {
// rewardpackages
constexpr unsigned int kRewardPackagesClassKey = 0x3A9020DB;
}  // namespace Gen

// The class-reference value type of rewardpackages.
typedef TemplateClassRefSpec<Gen::kRewardPackagesClassKey> Gen_ClassRefSpec_rewardpackages;

constexpr unsigned int kTypeHandlerCount = 7;
extern const unsigned int kTypeHandlerIds[kTypeHandlerCount];
extern ITypeHandler* const kTypeHandlers[kTypeHandlerCount];

// A value of a handled type as a vault stores it: its references hold keys
// only; the words where they keep a resolved collection are still null.
// True as well for a type without a handler.
bool HoldsNoResolvedCollection(unsigned int typeKey, const void* value);

#define ATTRIB_DECLARE_TYPE_HANDLER(Name)                                   \
    class Name##_TypeHandler : public ITypeHandler {                       \
    public:                                                                 \
        Name##_TypeHandler() : ITypeHandler(kDestruct | kAssign | kClean) {} \
        void Construct(void* target, const void* source) override;         \
        void Destruct(void* target) override;                              \
        void Assign(void* target, const void* source) override;            \
        void Clean(void* target) override;                                 \
    };                                                                      \
    extern Name##_TypeHandler Name##_singleton;

ATTRIB_DECLARE_TYPE_HANDLER(TrafficPatternRecord)
ATTRIB_DECLARE_TYPE_HANDLER(EffectLinkageRecord)
ATTRIB_DECLARE_TYPE_HANDLER(AICollisionReactionRecord)
ATTRIB_DECLARE_TYPE_HANDLER(Attrib_RefSpec)
ATTRIB_DECLARE_TYPE_HANDLER(CollisionStream)
ATTRIB_DECLARE_TYPE_HANDLER(TireEffectRecord)
ATTRIB_DECLARE_TYPE_HANDLER(Attrib_Gen_ClassRefSpec_rewardpackages)

#undef ATTRIB_DECLARE_TYPE_HANDLER

}  // namespace Attrib
