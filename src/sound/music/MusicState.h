// The music slot's one state, which carries the dynamic music object and
// its controller, and the manager that makes it on entering the world.
#pragma once

#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"

namespace zyl { namespace Audio {

class CSTATE_Music : public CSTATE_Base {
public:
    static StateInfo s_StateInfo;
    static CSTATE_Base* CreateState(unsigned int allocatorIndex);
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    const char* GetStateName() const override { return s_StateInfo.stateName; }
};

class CSTATEMGR_Music : public CSTATEMGR_Base {
public:
    ~CSTATEMGR_Music() override {}
    // One state with the music object, bound to nothing; the mode does not matter.
    void EnterWorld(eSndGameMode mode) override;
};

}}  // namespace zyl::Audio
