// The kinds, states and controllers of the input the host feeds the runtime,
// and the analog sample of a stick or trigger.
#pragma once

#include <cstdint>

// Two numberings share this enum. FytInputType_ and FytKeycode_ names agree for Backspace (8) and
// Enter (13) but differ elsewhere: Left is 1 as an input type and 37 as a key code. Key codes 33
// to 46 also fall inside the span from ASCII32 to ASCII126, so a bare number does not tell which
// numbering it came from.
enum FytInputType : int32_t {
    FytInputType_MouseButton0 = 0,
    FytInputType_Left = 1,
    FytInputType_Right = 2,
    FytInputType_Home = 3,
    FytInputType_End = 4,
    FytInputType_Insert = 5,
    FytInputType_Delete = 6,
    FytInputType_Backspace = 8,
    FytKeycode_Backspace = 8,
    FytKeycode_Tab = 9,
    FytInputType_Enter = 13,
    FytKeycode_Enter = 13,
    FytInputType_Up = 14,
    FytInputType_Down = 15,
    FytInputType_PgUp = 16,
    FytInputType_PgDn = 17,
    FytInputType_Tab = 18,
    FytInputType_Escape = 19,
    FytKeycode_Escape = 27,
    FytInputType_ASCII32 = 32,
    FytKeycode_PgUp = 33,
    FytKeycode_PgDn = 34,
    FytKeycode_End = 35,
    FytKeycode_Home = 36,
    FytKeycode_Left = 37,
    FytKeycode_Up = 38,
    FytKeycode_Right = 39,
    FytKeycode_Down = 40,
    FytKeycode_Insert = 45,
    FytKeycode_Delete = 46,
    FytInputType_ASCII126 = 126,
    FytInputType_MouseMovement = 200,
    // Pad names with the same value are one button under different names, as PadCross and PadA are
    // both 302. A switch can list only one name of such a pair.
    FytInputType_PadSelect = 300,
    FytInputType_PadBack = 300,
    FytInputType_PadStart = 301,
    FytInputType_PadCross = 302,
    FytInputType_PadA = 302,
    FytInputType_PadCircle = 303,
    FytInputType_PadB = 303,
    FytInputType_PadTriangle = 304,
    FytInputType_PadX = 304,
    FytInputType_PadSquare = 305,
    FytInputType_PadY = 305,
    FytInputType_PadL1 = 306,
    FytInputType_PadBlack = 306,
    FytInputType_PadR1 = 307,
    FytInputType_PadWhite = 307,
    FytInputType_PadZTrigger = 307,
    FytInputType_PadL2 = 308,
    FytInputType_PadL = 308,
    FytInputType_PadR2 = 309,
    FytInputType_PadR = 309,
    FytInputType_PadL3 = 310,
    FytInputType_PadR3 = 311,
    FytInputType_Connected = 400,
    FytInputType_Disconnected = 401,
    FytInputType_LeftAnalogStick = 501,
    FytInputType_RightAnalogStick = 502,
    // One past the highest value, not a count, since the numbers above have wide gaps.
    FytInputType_NumInputs = 503
};

enum FytInputState : int32_t {
    FytInputState_Pressed = 0,
    FytInputState_Released = 1,
    // Counts only Pressed and Released; the wheel and move states lie beyond it, so it is no upper
    // bound for this enum.
    FytInputState_NumStates = 2,
    FytInputState_WheelUp = 3,
    FytInputState_WheelDown = 4,
    FytInputState_MouseMove = 5
};

enum FytInputController : int32_t {
    FytInputController_Keyboard = 0,
    FytInputController_Mouse = 1,
    // Gamepad n is 2 + n, up to 9 for gamepad 7; gamepad 3 is 5, though it has no name here.
    FytInputController_Gamepad0 = 2,
    FytInputController_Gamepad7 = 9,
    FytInputController_DPD0 = 10,
    FytInputController_DPD1 = 11,
    FytInputController_DPD2 = 12,
    FytInputController_DPD3 = 13,
    FytInputController_NumControllers = 14,
    FytInputController_InvalidDPD = 15
};

// The pointer events whose last controller a clip remembers.
enum FytDPDEvent : int32_t {
    FytDPDEvent_RollOver = 0,
    FytDPDEvent_RollOut = 1,
    FytDPDEvent_Press = 2,
    FytDPDEvent_Release = 3
};

// The layout is fixed by the assertion below: two floats take 8 bytes, nController 1, padding 3
// and nSide 4, which makes 16.
struct FytAnalogStickInfo {
    float fXAxisValue;
    float fYAxisValue;
    uint8_t nController;
    FytInputType nSide;
};
static_assert(sizeof(FytAnalogStickInfo) == 16, "a saved analog sample is 16 bytes");
