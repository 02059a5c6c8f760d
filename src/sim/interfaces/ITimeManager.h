// The kernel activity's control of the simulation speed; the kernel finds it
// on the kernel activity by interface query.
#pragma once

#include "core/com/UCOM.h"

namespace Sim {

class ITimeManager : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ITimeManager"; }
    explicit ITimeManager(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ITimeManager() override {}

    virtual float OnManageTime(float step, float speed) = 0;  // the new speed
};

}  // namespace Sim
