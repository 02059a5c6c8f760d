// The controller and pointer records the engine refreshes every executing
// frame, and the message ids their presses, holds and releases become.
#pragma once

#include "frontend/feng/FEMath.h"

// Button bits of a pad mask.
enum FEPadButtonBits : unsigned long {
    FEPad_Up = 0x1,
    FEPad_Down = 0x2,
    FEPad_Left = 0x4,
    FEPad_Right = 0x8,
    FEPad_Accept = 0x10,
    FEPad_Back = 0x20,
    FEPad_Start = 0x40,
    FEPad_LTrigger = 0x80,
    FEPad_RTrigger = 0x100,
    FEPad_Button0 = 0x200,  // buttons 0 to 9 follow, up to 0x40000
};
constexpr int FENumPadButtons = 19;
constexpr int FEAcceptBit = 4;
constexpr int FEStartBit = 6;

class FEJoyPad {
public:
    FEJoyPad() { Reset(); }
    void Reset();
    void Update(unsigned long mask, unsigned long ticks);
    bool WasPressed(unsigned long bits) const { return (CurMask & bits) == bits && (LastMask & bits) != bits; }
    bool WasHeld(unsigned long bits) const { return (CurMask & bits) == bits && (LastMask & bits) == bits; }
    bool WasReleased(unsigned long bits) const { return (CurMask & bits) != bits && (LastMask & bits) == bits; }
    bool WasActive() const { return CurMask != 0 || LastMask != 0; }
    // The shortest time any of the bits has been held; 0xFFFFFFFF for no bits.
    unsigned long HeldFor(unsigned long bits) const;
    void DecrementHold(unsigned long bits, unsigned long amount);

    unsigned long LastMask;
    unsigned long CurMask;
    unsigned long HeldCount[32];
};

// What the game reports of one pointer.
struct FEMouseInfo {
    long XPos;
    long YPos;
    long Roll;
    float DistanceFromScreen;
    long WheelDelta;  // positive: wheel up
    unsigned short ButtonMask;
    bool IsConnected;
    bool IsPosValid;
};

struct FEMouse {
    FEMouse();
    ~FEMouse();
    FEMouse(const FEMouse&) = delete;
    FEMouse& operator=(const FEMouse&) = delete;
    void Reset();
    void Update(const FEMouseInfo& info, unsigned long ticks);
    void SetScale(float scale);
    // Null keeps the current name.
    void SetIconName(const char* name);
    static float GetDefaultScale() { return 1.0f; }

    long XPos;
    long YPos;  // origin at the top left of a 640 x 480 screen
    long Roll;
    float DistanceFromScreen;
    long WheelDelta;
    unsigned short LastMask;
    unsigned short CurMask;  // bit 0 first button, bit 1 second
    unsigned long HeldCount[3];
    bool bDragging;
    bool bMoved;
    bool bIsConnected;
    bool bIsEnabled;
    bool bHasInteraction;
    bool bIsPosValid;
    char* sIcon;  // owned
    float fScale;
};

namespace FEMsg {
constexpr unsigned long BUTTON_PRESSED = 0x0C407210u;
constexpr unsigned long BUTTON_RELEASED = 0x936A6A7Fu;
constexpr unsigned long MOUSE_ENTER = 0x13F4BD45u;
constexpr unsigned long MOUSE_OVER = 0xB30D0683u;
constexpr unsigned long MOUSE_EXIT = 0xB30793C1u;
constexpr unsigned long MOUSE_LEFT_PRESSED = 0xF459B307u;
constexpr unsigned long MOUSE_LEFT_HELD = 0x1E646B2Eu;
constexpr unsigned long MOUSE_LEFT_RELEASED = 0x7EABCA56u;
constexpr unsigned long MOUSE_RIGHT_PRESSED = 0xCE59C3DAu;
constexpr unsigned long MOUSE_RIGHT_HELD = 0x0DA2F4E1u;
constexpr unsigned long MOUSE_RIGHT_RELEASED = 0x98ADF589u;
constexpr unsigned long MOUSE_WHEEL_UP = 0x1301F220u;
constexpr unsigned long MOUSE_WHEEL_DOWN = 0xDB3DAEF3u;
}  // namespace FEMsg

// Per button bit (0 to 18): the pressed, released and held message; 0 where a
// bit has none (the directions send their own messages, triggers alone repeat).
extern const unsigned long PadButtonHash[FENumPadButtons];
extern const unsigned long PadReleasedHash[FENumPadButtons];
extern const unsigned long PadButtonHeldHash[FENumPadButtons];
// By direction number: 0 up, then clockwise in eighths.
extern const unsigned long FEDirection_Message[8];

// A direction entry: one or two direction bits and the direction they give.
struct FEImpulseDir {
    int First;
    int Second;  // -1: none
    long Direction;
};
// Diagonals first, so that a diagonal wins over its two straight directions.
extern const FEImpulseDir ImpulseDir[8];
