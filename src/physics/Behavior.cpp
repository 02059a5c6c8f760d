// Behaviours: their place in the owner's run order and their pausing.
#include "physics/Behavior.h"

#include "attrib/gen/AttribGen.h"

namespace {

// The first index of "BEHAVIOR_ORDER" that names the mechanic; the array's
// length when none does, so unlisted mechanics run after the listed ones.
int PriorityOf(const Attrib::Instance& attributes, UCrc32 mechanic)
{
    const unsigned int key = Attrib::StringHash32("BEHAVIOR_ORDER");
    const int count = static_cast<int>(Attrib::Gen::GenericAccessor(attributes).Num_BEHAVIOR_ORDER());
    for (int i = 0; i < count; ++i) {
        const void* element = attributes.GetAttributePointer(key, i);
        const unsigned int hash = element != nullptr ? *static_cast<const unsigned int*>(element) : 0u;
        if (hash == mechanic.GetValue()) return i;
    }
    return count;
}

}  // namespace

Behavior::Behavior(const BehaviorParams& bp, unsigned int num_interfaces)
    : Sim::Object(num_interfaces + 1),
      mPaused(false),
      mOwner(bp.fowner),
      mIOwner(bp.fowner != nullptr ? static_cast<ISimable*>(bp.fowner) : nullptr),
      mMechanic(bp.fMechanic),
      mSignature(bp.fSig),
      mPriority(bp.fowner != nullptr ? PriorityOf(bp.fowner->GetAttributes(), bp.fMechanic) : 0),
      mProfile(nullptr)
{
}

Behavior::~Behavior() = default;

void Behavior::Pause(bool pause)
{
    if (pause == mPaused) return;
    mPaused = pause;
    if (pause)
        OnPause();
    else
        OnUnPause();
}

void Behavior::Destroy(Behavior* behavior)
{
    if (behavior) delete behavior;
}

UCOM::Object* Behavior::InterfaceHost(const BehaviorParams& bp, UCOM::Object* self)
{
    return bp.fowner != nullptr ? static_cast<UCOM::Object*>(bp.fowner) : self;
}
