// A simulated object's component interface; its owner offers the vehicle,
// suspension and engine interfaces through interface queries.
// Interim: the interface identity, the handle table through which collision
// records name their objects, and the linear velocity.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UCollections.h"
#include "events/EventHandles.h"

class ISimable : public UCOM::IUnknown, public UTL::Collections::Instanceable<HSIMABLE, ISimable, 160> {
public:
    static const char* _IName() { return "ISimable"; }
    explicit ISimable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}

    // World velocity in metres per second.
    virtual void GetLinearVelocity(UMath::Vector3& velocity) const = 0;
};
