// PUPartNode: the collection of one installed part, blended between two
// level collections and scaled by the part's option bits.
#pragma once

#include "attrib/Instance.h"
#include "physics/PhysicsUpgrades.h"

class PUPartNode : public Attrib::Instance {
public:
    // The low collection at fraction 0 or less, the high one at 1 or more,
    // else a run-time blend of the two.
    PUPartNode(const Attrib::RefSpec& low, const Attrib::RefSpec& high, float fraction);
    // Scales the modified attributes of the part class by the option weight.
    void SetOptions(const Physics::Upgrades::Part& part);

private:
    bool MakeRuntime();
};
