// The tuning record of class T that a behaviour reads for its owner: the
// record the owner's attributes name for T (a vehicle's "engine" reference,
// say), the owner's own record when they name none, "default" without one.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "attrib/gen/AttribSupport.h"

class ISimable;

template <typename T>
class BehaviorSpecsPtr : public AttributeStructPtr<T> {
public:
    BehaviorSpecsPtr(const ISimable* owner, int index) : AttributeStructPtr<T>(LookupKey(owner, index)) {}

    // The collection key of element index of the owner's T reference.
    static unsigned long LookupKey(const ISimable* owner, int index);
};

// The tuning classes behaviours read.
extern template class BehaviorSpecsPtr<Attrib::Gen::rigidbodyspecs>;
extern template class BehaviorSpecsPtr<Attrib::Gen::damagespecs>;
extern template class BehaviorSpecsPtr<Attrib::Gen::chassis>;
extern template class BehaviorSpecsPtr<Attrib::Gen::transmission>;
extern template class BehaviorSpecsPtr<Attrib::Gen::brakes>;
extern template class BehaviorSpecsPtr<Attrib::Gen::tires>;
extern template class BehaviorSpecsPtr<Attrib::Gen::engine>;
extern template class BehaviorSpecsPtr<Attrib::Gen::induction>;
extern template class BehaviorSpecsPtr<Attrib::Gen::nos>;
extern template class BehaviorSpecsPtr<Attrib::Gen::pvehicle>;
