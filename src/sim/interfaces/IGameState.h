// The running quick race as other subsystems see it; the singleton is null
// when no race runs.
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"

class IGameState : public UCOM::IUnknown, public UTL::Collections::Singleton<IGameState> {
public:
    static const char* _IName() { return "IGameState"; }
    explicit IGameState(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IGameState() override {}

    // Whether the slow-motion driving mode is on.
    virtual bool InChronovel() const = 0;
    virtual void RaceReset() = 0;
};
