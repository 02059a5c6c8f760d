// The controller bridge between the front end's pads and pointers and the
// vector UI runtime.
#include "frontend/fyt/FytInputIntegration.h"

#include "core/Korb.hpp"
#include "frontend/FEManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "fyt/FytHostCalls.h"
#include "fyt/fytaux/IAnimationTarget.h"

// Turns the button masks of twelve pad ports into press and release events for the runtime,
// numbered by player. This table gives the runtime's input for each front-end bit, and the update
// walks it by index. A frame first forwards pointer positions, then refreshes the stored pads, and
// after that compares them for edges, so the refresh has to come before any event is queued. The
// stored pads are shared by the frame update and by the reset, which does the refresh alone.
const FytToJoyIndex FytToJoyIndexMap[kFytToJoyIndexMapSize] = {
    {0, FytInputType_Up},           {1, FytInputType_Down},         {2, FytInputType_Left},
    {3, FytInputType_Right},        {4, FytInputType_PadA},         {5, FytInputType_PadB},
    {6, FytInputType_PadStart},     {7, FytInputType_Escape},       {8, FytInputType_PadZTrigger},
    {9, FytInputType_MouseButton0}, {10, FytInputType_PadBack},     {11, FytInputType_MouseButton0},
    {12, FytInputType_MouseButton0}, {13, FytInputType_PadL},       {14, FytInputType_PadR},
    {15, FytInputType_MouseButton0}, {16, FytInputType_MouseButton0}, {17, FytInputType_MouseButton0},
    {18, FytInputType_MouseButton0},
};

// Searches the table from the start; index 3 gives FytInputType_Right. An index outside it, such
// as 19, gives the same value as mapped indexes like 9 and 11, so the result alone does not tell a
// caller whether the button was found.
FytInputType GetFytIndexFromFEIndex(unsigned int index)
{
    for (const FytToJoyIndex& entry : FytToJoyIndexMap)
        if (entry.feIndex == index) return entry.fytIndex;
    return FytInputType_MouseButton0;
}

namespace {

unsigned long FytPortMask(int port)
{
    const cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    // Without the joypad object the mask is 0, which reads as no button held.
    return joy != nullptr ? joy->GetJoyPadMask(static_cast<unsigned char>(port)) : 0;
}

int FytPlayerPort(int player)
{
    const FEManager* fe = FEManager::mInstance;
    // -1 stands for a player without a port; both the pointer and the pad code below skip it.
    return fe != nullptr ? fe->GetPlayersJoystickPort(player) : -1;
}

FEngine* FytFEngEngine() { return cFEng::Get() != nullptr ? cFEng::Get()->mFEng : nullptr; }

}  // namespace

FytInputIntegration::FytInputIntegration()
{
    for (FEJoyPad& pad : mJoyPad) pad.Reset();
}

void FytInputIntegration::UpdatePads()
{
    // Ports without a player are refreshed too, so their edges are already up to date when a
    // player is moved to one.
    for (int port = 0; port < kNumPads; ++port) mJoyPad[port].Update(FytPortMask(port), 0);
}

void FytInputIntegration::Reset() { UpdatePads(); }

void FytInputIntegration::QueueButtonEvents(Qx::fytaux::runtime::IAnimationTarget* target, int player,
                                            const FEJoyPad& pad, unsigned int button)
{
    // Button 4, for example, is tested with mask 0x10.
    const unsigned long bit = 1ul << button;
    if (pad.WasPressed(bit)) target->QueueControllerInput(static_cast<unsigned long>(player), GetFytIndexFromFEIndex(button), true);
    if (pad.WasReleased(bit))
        target->QueueControllerInput(static_cast<unsigned long>(player), GetFytIndexFromFEIndex(button), false);
}

void FytInputIntegration::Update(Qx::fytaux::runtime::IAnimationTarget* target)
{
    if (FEngine* engine = FytFEngEngine()) {
        for (int p = 0; p < FEManager::kNumPlayers; ++p) {
            const FEMouse& mouse = engine->Mouse[p];
            if (FytPlayerPort(p) == -1) continue;
            if (mouse.bIsConnected && mouse.bIsEnabled && mouse.bIsPosValid && mouse.bHasInteraction)
                FytSetDPDPosition(static_cast<int>(mouse.XPos), static_cast<int>(mouse.YPos), static_cast<unsigned char>(p));
        }
    }
    // Done before the null check, so the pad history keeps moving even when there is no target to
    // receive events.
    UpdatePads();
    if (target == nullptr) return;
    bool active = false;
    for (int p = 0; p < FEManager::kNumPlayers && !active; ++p) {
        const int port = FytPlayerPort(p);
        // kAllPorts is 12, one past the last real port 11, so it must be told apart before the
        // range test, which would reject it.
        if (port == kAllPorts) {
            for (const FEJoyPad& pad : mJoyPad) active = active || pad.WasActive();
        } else if (port >= 0 && port < kNumPads) {
            active = mJoyPad[port].WasActive();
        }
    }
    // A frame without pad activity ends here and spares the walk over 19 buttons for each player.
    if (!active) return;
    for (unsigned int button = 0; button < kFytToJoyIndexMapSize; ++button) {
        for (int p = 0; p < FEManager::kNumPlayers; ++p) {
            const int port = FytPlayerPort(p);
            if (port == kAllPorts) {
                // Every pad reports under the same player number, so two pads pressing one button
                // in the same frame queue two presses.
                for (const FEJoyPad& pad : mJoyPad) QueueButtonEvents(target, p, pad, button);
            } else if (port >= 0 && port < kNumPads) {
                QueueButtonEvents(target, p, mJoyPad[port], button);
            }
        }
    }
}

void FytInputIntegration::ReleaseController(unsigned int controller)
{
    if (controller > 3) {
        bAssertMsg(false, "\"Invalid controller id %d\"", static_cast<int>(controller));
        return;
    }
    // The controller number is an offset from DPD0, which is why it is limited to 0 to 3 first.
    FytAddToInputQueue(FytInputType_MouseButton0, FytInputState_Released,
                       static_cast<FytInputController>(FytInputController_DPD0 + static_cast<int>(controller)));
}

void FytInputIntegration::ConfigChange()
{
    FytCallFunction("gblControlSchemeChanged", nullptr, 0, "_level0._root", 0);
}
