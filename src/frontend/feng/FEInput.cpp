// Controller and pointer records and the input message tables.
#include "frontend/feng/FEInput.h"

#include "core/Korb.hpp"
#include "frontend/feng/FEngStd.h"

// Turns pad and pointer state into what the engine needs for messages: tables from button bit to
// message id, and records of the last and current button masks with a hold time per button. Each
// Update moves the current mask to the last one before storing the new one, and the pressed, held
// and released tests compare the two. Calling Update twice in a frame would therefore lose a
// press. In the three pad tables the index is the bit number, so mask 0x10 (bit 4) reads entry 4.
const unsigned long PadButtonHash[FENumPadButtons] = {
    0, 0, 0, 0,
    0x406415E3u,  // PAD_ACCEPT
    0x911AB364u,  // PAD_BACK
    0xB5AF2461u,  // PAD_START
    0x5073EF13u,  // PAD_LTRIGGER
    0xD9FEEC59u,  // PAD_RTRIGGER
    0xC519BFBFu, 0xC519BFC0u, 0xC519BFC1u, 0xC519BFC2u, 0xC519BFC3u,  // PAD_BUTTON0 to PAD_BUTTON4
    0xC519BFC4u, 0xC519BFC5u, 0xC519BFC6u, 0xC519BFC7u, 0xC519BFC8u,  // PAD_BUTTON5 to PAD_BUTTON9
};

const unsigned long PadReleasedHash[FENumPadButtons] = {
    0, 0, 0, 0,
    0xC12E9E27u,  // PAD_ACCEPT_RELEASED
    0xC2F8FCC8u,  // PAD_BACK_RELEASED
    0xEBFCDA65u,  // PAD_START_RELEASED
    0x091DCD57u,  // PAD_LTRIGGER_RELEASED
    0x7A39195Du,  // PAD_RTRIGGER_RELEASED
    0xD4671F83u, 0xD871B0A4u, 0xDC7C41C5u, 0xE086D2E6u, 0xE4916407u,  // PAD_BUTTON0_RELEASED ...
    0xE89BF528u, 0xECA68649u, 0xF0B1176Au, 0xF4BBA88Bu, 0xF8C639ACu,  // ... PAD_BUTTON9_RELEASED
};

const unsigned long PadButtonHeldHash[FENumPadButtons] = {
    0, 0, 0, 0, 0, 0, 0,
    0x447315AFu,  // PAD_LTRIGGER_HELD
    0x20AD4EB5u,  // PAD_RTRIGGER_HELD
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Indexed by the Direction of an ImpulseDir entry: {0, 3, 1} pairs up and right with entry 1,
// PAD_UPRIGHT.
const unsigned long FEDirection_Message[8] = {
    0x72619778u,  // PAD_UP
    0x6FD81B16u,  // PAD_UPRIGHT
    0xB5971BF1u,  // PAD_RIGHT
    0xAB1A49C9u,  // PAD_DOWNRIGHT
    0x911C0A4Bu,  // PAD_DOWN
    0x79891376u,  // PAD_DOWNLEFT
    0x9120409Eu,  // PAD_LEFT
    0x6FFB6F23u,  // PAD_UPLEFT
};

// Bits: 0 up, 1 down, 2 left, 3 right.
const FEImpulseDir ImpulseDir[8] = {
    {0, 2, 7}, {0, 3, 1}, {1, 2, 5}, {1, 3, 3}, {0, -1, 0}, {2, -1, 6}, {1, -1, 4}, {3, -1, 2},
};

namespace {
// A button down now counts on from last frame, or starts at 0 when it just
// went down; the counts of released buttons stay as they were.
void FEUpdateHeldCounts(unsigned long* counts, int n, unsigned long last, unsigned long cur, unsigned long ticks)
{
    for (int b = 0; b < n; ++b) {
        const unsigned long bit = 1ul << b;
        // With 20 ticks a frame, a button reads 0 on the frame it goes down, then 20, then 40.
        if ((cur & bit) != 0) counts[b] = (last & bit) != 0 ? counts[b] + ticks : 0;
    }
}
}  // namespace

void FEJoyPad::Reset()
{
    LastMask = CurMask = 0;
    for (unsigned long& count : HeldCount) count = 0;
}

void FEJoyPad::Update(unsigned long mask, unsigned long ticks)
{
    LastMask = CurMask;
    CurMask = mask;
    // Needs both masks already moved on, because a fresh press is recognised by its bit missing
    // from LastMask.
    FEUpdateHeldCounts(HeldCount, 32, LastMask, CurMask, ticks);
}

// Does not check that the bits are down: a released button still reports its last hold time until
// it is pressed again.
unsigned long FEJoyPad::HeldFor(unsigned long bits) const
{
    unsigned long least = 0xFFFFFFFFu;
    for (int b = 0; b < 32; ++b)
        if ((bits & (1ul << b)) != 0 && HeldCount[b] < least) least = HeldCount[b];
    return least;
}

// Stops at 0, as the unsigned counts would otherwise wrap: 50 less 30 leaves 20, but 20 less 30
// leaves 0.
void FEJoyPad::DecrementHold(unsigned long bits, unsigned long amount)
{
    for (int b = 0; b < 32; ++b)
        if ((bits & (1ul << b)) != 0) HeldCount[b] = HeldCount[b] > amount ? HeldCount[b] - amount : 0;
}

// sIcon must be null before Reset, which frees it; bIsConnected is set here because Reset leaves
// it alone.
FEMouse::FEMouse() : bIsConnected(false), sIcon(nullptr) { Reset(); }

FEMouse::~FEMouse() { FEngFree(sIcon); }

void FEMouse::Reset()
{
    XPos = YPos = Roll = WheelDelta = 0;
    DistanceFromScreen = 0.0f;
    LastMask = CurMask = 0;
    for (unsigned long& count : HeldCount) count = 0;
    bDragging = bMoved = bIsEnabled = bHasInteraction = bIsPosValid = false;
    FEngFree(sIcon);
    sIcon = FEngStrDup("WII_POINTER");
    fScale = GetDefaultScale();
}

void FEMouse::Update(const FEMouseInfo& info, unsigned long ticks)
{
    // Compared before the new position is stored, or the pointer would never count as moved.
    bMoved = info.XPos != XPos || info.YPos != YPos;
    XPos = info.XPos;
    YPos = info.YPos;
    bIsPosValid = info.IsPosValid;
    Roll = info.Roll;
    WheelDelta = info.WheelDelta;
    bIsConnected = info.IsConnected;
    DistanceFromScreen = info.DistanceFromScreen;
    LastMask = CurMask;
    CurMask = info.ButtonMask;
    // Only mask bits 0 to 2 have a counter.
    FEUpdateHeldCounts(HeldCount, 3, LastMask, CurMask, ticks);
}

void FEMouse::SetScale(float scale)
{
    bAssert(scale > 0.f);
    fScale = scale;
}

void FEMouse::SetIconName(const char* name)
{
    if (name == nullptr) return;
    FEngFree(sIcon);
    sIcon = FEngStrDup(name);
}
