// Interim: the runtime's input entry points, its calls into scripts and its
// saved inputs, which the per-target forms and the frame calls use. Each has
// the least body; the parts that own them fill them.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "fyt/FytInitParms.h"
#include "fyt/scene/FytCIH.h"

// Interim: the input's kinds and states; the input entry points define them in full.
enum FytInputType : int32_t {
    FytInputType_MouseButton0 = 0,
    FytInputType_MouseMovement = 200,
    FytInputType_PadL2 = 308,
    FytInputType_PadR2 = 309,
    FytInputType_LeftAnalogStick = 501,
    FytInputType_RightAnalogStick = 502
};
enum FytInputState : int32_t {
    FytInputState_Pressed = 0,
    FytInputState_Released = 1,
    FytInputState_NumStates = 2,
    FytInputState_WheelUp = 3,
    FytInputState_WheelDown = 4,
    FytInputState_MouseMove = 5
};
struct FytAnalogStickInfo {
    float fXAxisValue;
    float fYAxisValue;
    uint8_t nController;
    FytInputType nSide;
};

// Interim: recording saved inputs; nothing turns it on until saved inputs are built.
extern int gbSavedInputsEnabled;

// Interim: saved-input playback; never active until saved inputs are built.
bool FytSavedInputPlaybackActive();
void FytSavedInputPlaybackStep(unsigned deltaTime, FytAnimLevelE eAnimLevels);
// Interim: the screen-grab record after an update that ran a frame; nothing is recorded.
void FytSavedInputScreenGrab();
// Interim: the saved-input checkpoint list; nothing to make or destroy.
void FytSavedInputCheckpointsCreate();
void FytSavedInputCheckpointsDestroy();
// Interim: the words go to the simulation target's queue; saved inputs are not replayed.
void FytAddToInputQueue(FytInputType type, FytInputState state, FytInputController controller);
void FytAddToInputAnalogQueue(FytAnalogStickInfo info);
// Interim: the call is recorded as the plain call-in records it; nothing is returned.
void FytCallFunctionV(const char* szName, char* returnBuffer, const char* objectPath, int argCount, va_list args);
void FytCallFunctionVOpti(const char* szName, char* returnBuffer, const char* objectPath, int argCount, va_list args);
