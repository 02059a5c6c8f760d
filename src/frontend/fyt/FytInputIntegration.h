// Controllers as the front-end movies see them: each player's pad buttons as
// the runtime's gamepad presses and releases (the gamepad number is the
// player, not the port), and the remote's pointer position. The saved-input
// interface is present but records and plays nothing.
#pragma once

#include "frontend/feng/FEInput.h"
#include "fyt/FytInputTypes.h"
#include "fyt/fytaux/IHostHooks.h"

namespace Qx::fytaux::runtime {
class IAnimationTarget;
}

// A front-end pad button (its bit in the pad masks) and the runtime's input.
struct FytToJoyIndex {
    unsigned int feIndex;
    FytInputType fytIndex;
};
constexpr int kFytToJoyIndexMapSize = 19;
extern const FytToJoyIndex FytToJoyIndexMap[kFytToJoyIndexMapSize];
// The runtime's input of a front-end button; 0 for one not in the map.
FytInputType GetFytIndexFromFEIndex(unsigned int index);

class FytInputIntegration {
public:
    static constexpr int kNumPads = 12;
    static constexpr int kAllPorts = 12;  // a player on every port

    FytInputIntegration();
    virtual ~FytInputIntegration() = default;

    // Buttons already down count as held from now on, not as new presses.
    void Reset();
    // One frame: pointer positions, then each player's pad buttons.
    void Update(Qx::fytaux::runtime::IAnimationTarget* target);
    // Lets go of a player's pointer button (players 0 to 3).
    void ReleaseController(unsigned int controller);
    // Tells the root movie that the controller scheme changed.
    void ConfigChange();

    FEJoyPad mJoyPad[kNumPads];
    bool mInputEnabled = true;

private:
    void UpdatePads();
    void QueueButtonEvents(Qx::fytaux::runtime::IAnimationTarget* target, int player, const FEJoyPad& pad,
                           unsigned int button);
};

class FytSavedInputs : public Qx::fytaux::runtime::ISavedInputs {
public:
    void AddSavedInput(FytSavedInputRecord*, long) override {}
    bool IsPlaying() override { return false; }
    bool IsSaving() override { return false; }
    FytSavedInputRecord* GetFileBuffer() override { return nullptr; }
    long GetFileBufferSize() override { return 0; }
};
