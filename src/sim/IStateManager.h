// The game state's input-pause question.
// Interim: the game-state object registers its state manager as the one
// singleton instance; readers take UTL::Collections::Singleton<Sim::IStateManager>::mInstance.
#pragma once

#include "core/utl/UListable.h"

namespace Sim {

class IStateManager : public UTL::Collections::Singleton<IStateManager> {
public:
    virtual ~IStateManager() {}
    virtual bool ShouldPauseInput() = 0;  // true while game input is paused
};

}  // namespace Sim
