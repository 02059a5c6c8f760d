// The kernel activity's control of the simulation state and of input pausing;
// the kernel finds it on the kernel activity by interface query.
#pragma once

#include "core/com/UCOM.h"
#include "sim/SimTypes.h"

namespace Sim {

class IStateManager : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IStateManager"; }
    explicit IStateManager(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IStateManager() override {}

    virtual State OnManageState(State requested) = 0;  // the state the simulation takes
    virtual bool ShouldPauseInput() = 0;               // true while game input is paused
};

}  // namespace Sim
