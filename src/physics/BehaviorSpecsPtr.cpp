// The look-up of the tuning record a behaviour reads.
#include "physics/BehaviorSpecsPtr.h"

#include "attrib/RefSpec.h"
#include "sim/interfaces/ISimable.h"

namespace {

// Chooses which collection of class T a behaviour reads: the one the owner's attributes refer to
// under T's class key, else the owner's own collection key, or a fixed default when there is no
// owner with valid attributes.
constexpr unsigned long kDefaultCollection = 0xEEC2271A;  // "default"

}  // namespace

template <typename T>
unsigned long BehaviorSpecsPtr<T>::LookupKey(const ISimable* owner, int index)
{
    if (owner == nullptr || !owner->GetAttributes().IsValid()) return kDefaultCollection;
    const Attrib::Instance& attributes = owner->GetAttributes();
    const Attrib::Attribute reference = attributes.Get(T::ClassKey());
    Attrib::RefSpec ref;
    // A negative index skips the reference, even where one exists, and falls through to the
    // owner's own key.
    if (index >= 0 && reference.IsValid() && reference.GetType() == Attrib::TypeName::RefSpec &&
        reference.Get(static_cast<unsigned int>(index), ref))
        return ref.GetCollectionKey();
    return attributes.GetCollection();
}

// LookupKey's body is visible only in this file, so a new T needs a line here to link.
template class BehaviorSpecsPtr<Attrib::Gen::rigidbodyspecs>;
template class BehaviorSpecsPtr<Attrib::Gen::damagespecs>;
template class BehaviorSpecsPtr<Attrib::Gen::chassis>;
template class BehaviorSpecsPtr<Attrib::Gen::transmission>;
template class BehaviorSpecsPtr<Attrib::Gen::brakes>;
template class BehaviorSpecsPtr<Attrib::Gen::tires>;
template class BehaviorSpecsPtr<Attrib::Gen::engine>;
template class BehaviorSpecsPtr<Attrib::Gen::induction>;
template class BehaviorSpecsPtr<Attrib::Gen::nos>;
template class BehaviorSpecsPtr<Attrib::Gen::pvehicle>;
