// Pad and pointer input for one package: presses, holds and releases become
// messages, directions repeat and move the current button, pointers enter,
// leave and click the package's pointer targets.
#include "core/Korb.hpp"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngine.h"

namespace {
// Reads the pad and pointer state already refreshed for this frame and turns it into queued
// messages. Buttons from accept upward come first, and the queue is emptied after each active one,
// so a response can move the highlight or switch input off before the next is read. Directions
// follow, and at most one fires per call. HeldButtons ties a press to its later release, while
// HoldDecrement, PadHoldRegistered and FastRepCache carry the repeat state back to
// FEngine::Update, which applies it once all packages have run.
constexpr unsigned long kFirstRepeatTicks = 320;
constexpr unsigned long kFastRepeatTicks = 120;
constexpr int kFirstButtonBit = 4;  // accept; the bits below are the directions

// Per button bit, what this frame did on the package's pads.
struct FEPadFrame {
    unsigned long HeldTime[FENumPadButtons] = {};  // longest hold among the pads
    // Bit j stands for controller port j, so these words can be passed on directly as a message's
    // control mask.
    unsigned long PressedPads[FENumPadButtons] = {};
    unsigned long HeldPads[FENumPadButtons] = {};
    unsigned long ReleasedPads[FENumPadButtons] = {};

    // Records the pads' `bits` under bit b.
    void Gather(const FEJoyPad* pads, unsigned long numPads, unsigned long controllers, int b, unsigned long bits,
                bool withReleases)
    {
        // The bound of 32 keeps the shift inside the mask, whatever the number of pads.
        for (unsigned long j = 0; j < numPads && j < 32; ++j) {
            if ((controllers & (1ul << j)) == 0) continue;
            const FEJoyPad& pad = pads[j];
            // Results are merged into slot b, not overwritten, so a second call with other bits
            // for the same b adds to the first.
            if (pad.WasPressed(bits)) PressedPads[b] |= 1ul << j;
            if (withReleases && pad.WasReleased(bits)) ReleasedPads[b] |= 1ul << j;
            if (pad.WasHeld(bits)) {
                HeldPads[b] |= 1ul << j;
                const unsigned long held = pad.HeldFor(bits);
                if (held > HeldTime[b]) HeldTime[b] = held;
            }
        }
    }
};

// False for a null object, so callers can pass a current button that may not exist.
bool FEHasResponse(const FEObject* obj, unsigned long msg) { return obj != nullptr && obj->FindResponse(msg) != nullptr; }

bool FEStopsNavigation(const FEMessageResponse* response)
{
    // One such entry anywhere in the list is enough. The response itself must not be null.
    for (unsigned long i = 0; i < response->Count; ++i)
        if (response->pResponseList[i].ResponseID == FERC_NoAutoNavigation) return true;
    return false;
}
}  // namespace

void FEngine::QueueWithSound(unsigned long msg, FEObject* from, FEPackage* pkg, FEObject* target, unsigned long mask)
{
    // The copy for the target names no sender; only the sound copy carries `from`. Nothing reacts
    // until the queue is processed.
    QueueMessage(msg, nullptr, pkg, target, mask);
    QueueMessage(msg, from, pkg, FETargetObject(FETarget_Sound), mask);
}

void FEngine::ReleaseHeldButtons(FEPackage* pkg, FEObject* cur)
{
    for (int b = kFirstButtonBit; b < FENumPadButtons; ++b) {
        if (HeldButtons[b] == nullptr) continue;
        // Once cleared, the entry no longer matches when the pad is really let go, so the old
        // button is not told of the release twice.
        HeldButtons[b] = nullptr;
        const unsigned long msg = b == FEAcceptBit ? FEMsg::BUTTON_RELEASED : PadReleasedHash[b];
        // Mask 0: no port stands behind a release caused by moving the highlight.
        if (FEHasResponse(cur, msg)) QueueWithSound(msg, cur, pkg, cur, 0);
    }
}

void FEngine::ProcessPadsForPackage(FEPackage* pkg)
{
    // Copied once: the whole pass works with the ports the package had on entry, even if a
    // response processed below changes pkg->Controllers.
    const unsigned long controllers = pkg->Controllers;
    if (controllers == 0) return;
    bool active = false;
    for (unsigned long j = 0; j < NumJoyPads && j < 32; ++j)
        active = active || ((controllers & (1ul << j)) != 0 && pJoyPad[j].WasActive());
    if (!active) return;

    FEPadFrame frame;
    FEObject* const own = FETargetObject(FETarget_OwnResponses);
    for (int b = kFirstButtonBit; b < FENumPadButtons && pkg->bInputEnabled; ++b) {
        frame.Gather(pJoyPad, NumJoyPads, controllers, b, 1ul << b, true);
        // Start is gathered into accept's slot, so pressing either one, or both on different pads,
        // gives a single press with the ports merged.
        if (b == FEAcceptBit && pkg->bStartEqualsAccept)
            frame.Gather(pJoyPad, NumJoyPads, controllers, b, FEPad_Start, true);
        const bool pressed = frame.PressedPads[b] != 0;
        const bool held = frame.HeldPads[b] != 0;
        const bool released = frame.ReleasedPads[b] != 0;
        if (!pressed && !held && !released) continue;
        // Read anew for each button, since the messages processed at the end of the previous round
        // may have moved the highlight.
        FEObject* const cur = pkg->pCurrentButton;

        const bool trigger = b == 7 || b == 8;
        if (trigger && held) {
            const unsigned long msg = PadButtonHeldHash[b];
            if (FEHasResponse(cur, msg))
                QueueWithSound(msg, cur, pkg, cur, frame.HeldPads[b]);
            else if (pkg->FindResponse(msg) != nullptr)
                QueueWithSound(msg, nullptr, pkg, own, frame.HeldPads[b]);
        }
        if (pressed) {
            // Remembers which button was current at the press, null included. A button the
            // highlight reaches later then gets no release for a press it never had.
            HeldButtons[b] = cur;
            const unsigned long mask = frame.PressedPads[b];
            // Accept reaches a button as BUTTON_PRESSED but the package under the pad's own hash;
            // the other buttons use the pad hash for both. The package is tried only when the
            // button has no response.
            if (b == FEAcceptBit) {
                if (FEHasResponse(cur, FEMsg::BUTTON_PRESSED))
                    QueueWithSound(FEMsg::BUTTON_PRESSED, cur, pkg, cur, mask);
                else if (pkg->FindResponse(PadButtonHash[b]) != nullptr)
                    QueueWithSound(PadButtonHash[b], nullptr, pkg, own, mask);
            } else if (FEHasResponse(cur, PadButtonHash[b])) {
                QueueWithSound(PadButtonHash[b], cur, pkg, cur, mask);
            } else if (pkg->FindResponse(PadButtonHash[b]) != nullptr) {
                QueueWithSound(PadButtonHash[b], nullptr, pkg, own, mask);
            }
        }
        if (released) {
            unsigned long msg = PadReleasedHash[b];
            const unsigned long mask = frame.ReleasedPads[b];
            // Accept pressed and released on the same button turns msg into BUTTON_RELEASED, and
            // the package is then looked up under that id too. If the highlight moved in between,
            // msg stays the pad's release hash and only the package can hear it.
            if (cur != nullptr && HeldButtons[b] == cur) {
                HeldButtons[b] = nullptr;
                if (b == FEAcceptBit) msg = FEMsg::BUTTON_RELEASED;
                if (FEHasResponse(cur, msg)) QueueWithSound(msg, cur, pkg, cur, mask);
            }
            if (pkg->FindResponse(msg) != nullptr) QueueWithSound(msg, nullptr, pkg, own, mask);
        }
        // A response may disable the package's input before its next button is looked at.
        if (MsgQ.GetHead() != nullptr) ProcessMessageQueue();
    }

    // Releases are not gathered: below, a direction counts as let go once its hold time is 0.
    for (int d = 0; d < kFirstButtonBit; ++d) frame.Gather(pJoyPad, NumJoyPads, controllers, d, 1ul << d, false);
    // The first entry to fire ends the loop, so the order of ImpulseDir decides whether a diagonal
    // or one of its single directions wins.
    for (int k = 0; k < 8 && pkg->bInputEnabled; ++k) {
        const FEImpulseDir& entry = ImpulseDir[k];
        const int a = entry.First;
        unsigned long time = frame.HeldTime[a];
        bool fire = frame.PressedPads[a] != 0;
        unsigned long pads = frame.PressedPads[a] | frame.HeldPads[a];
        unsigned long bits = 1ul << a;
        // A diagonal is only as old as its younger half: holds of 500 and 90 ticks give 90, below
        // both thresholds, so it waits.
        if (entry.Second >= 0) {
            const int s = entry.Second;
            if (frame.HeldTime[s] < time) time = frame.HeldTime[s];
            fire = fire && frame.PressedPads[s] != 0;
            pads = (frame.PressedPads[a] & frame.PressedPads[s]) | (frame.HeldPads[a] & frame.HeldPads[s]);
            bits |= 1ul << s;
        }
        // A direction held for 330 ticks fires and later has 320 taken off, leaving 10. Its fast
        // bit is then set, so it fires again once the hold reaches 120.
        const unsigned long threshold = (FastRep & (1ul << k)) != 0 ? kFastRepeatTicks : kFirstRepeatTicks;
        // A fresh press has time 0 and acts at once. Time 0 also drops the fast bit, so the next
        // hold begins with the slow repeat.
        if (!(time >= threshold || (fire && time == 0))) {
            if (time == 0) FastRepCache &= ~(1ul << k);
            if (MsgQ.GetHead() != nullptr) ProcessMessageQueue();
            continue;
        }

        // Repeats after the first run at the fast rate.
        if (time != 0) FastRepCache |= 1ul << k;
        // Only noted here. Pads lose the ticks after every package has run, so a later package in
        // the same frame still sees the full hold times.
        HoldDecrement[a] = threshold;
        if (entry.Second >= 0) HoldDecrement[entry.Second] = threshold;
        PadHoldRegistered |= bits;

        const long direction = entry.Direction;
        const unsigned long msg = FEDirection_Message[direction];
        FEObject* const cur = pkg->pCurrentButton;
        FEObject* next = nullptr;
        if (cur == nullptr) {
            if (pkg->FindResponse(msg) != nullptr) QueueWithSound(msg, nullptr, pkg, own, pads);
        } else {
            const bool autoNavigation = (cur->Flags & FF_NoAutoNavigation) == 0;
            FEMessageResponse* response = cur->FindResponse(msg);
            if (response == nullptr) {
                if (autoNavigation) next = pkg->ButtonMap.GetButtonFrom(cur, direction, pInterface, WrapMode);
                QueueMessage(msg, nullptr, pkg, own, pads);
            } else {
                QueueMessage(msg, nullptr, pkg, cur, pads);
                // The response runs only when the queue is processed, but its list is searched
                // now, because the move is decided in this call.
                if (autoNavigation && !FEStopsNavigation(response))
                    next = pkg->ButtonMap.GetButtonFrom(cur, direction, pInterface, WrapMode);
            }
            QueueMessage(msg, cur, pkg, FETargetObject(FETarget_Sound), pads);
        }
        if (next != nullptr) {
            // The old button hears the release of every button still held on it before the highlight moves.
            ReleaseHeldButtons(pkg, cur);
            pkg->SetCurrentButton(next, true, true);
        }
        break;
    }
}

void FEngine::ProcessMouseForPackage(FEPackage* pkg)
{
    // Pointers are not matched against single ports: any nonzero controller mask lets all four act
    // on the package.
    if (pkg->Controllers == 0 || !pkg->bInputEnabled) return;
    for (int p = 0; p < 4; ++p) {
        const FEMouse& mouse = Mouse[p];
        if (!mouse.bIsConnected || !mouse.bIsEnabled || !mouse.bHasInteraction || !mouse.bIsPosValid) continue;
        for (int i = 0; i < pkg->NumMouseObjects; ++i)
            UpdateMouseState(pkg, &pkg->MouseObjectStates[i], static_cast<unsigned char>(p),
                             static_cast<float>(mouse.XPos), static_cast<float>(mouse.YPos));
    }
}

void FEngine::UpdateMouseState(FEPackage* pkg, FEObjectMouseState* state, unsigned char mouse, float x, float y)
{
    FEObject* const obj = state->pObject;
    // A hidden object is left before its flags are touched, so its state stays as it was until it
    // is visible again.
    if (pInterface != nullptr && !pInterface->IsFEObjectVisible(obj)) return;
    // Makes 320, 240 the origin: a pointer at 420, 200 becomes 100, -40.
    x -= 320.0f;
    y -= 240.0f;
    float cx = 0.0f, cy = 0.0f;
    FE::Object::GetCenter(obj, cx, cy);
    // The point is shifted instead of the object: Offset.h 30 and a centre at 50 test x + 20.
    // Without a game interface nothing counts as inside.
    const bool inside =
        pInterface != nullptr && pInterface->DoesPointTouchObject(x - (state->Offset.h - cx), y - (state->Offset.v - cy), obj);

    const FEMouse& m = Mouse[mouse];
    const bool wasInside = (state->Flags & 0x1) != 0;
    auto send = [this, pkg, obj](unsigned long msg) { QueueMessage(msg, nullptr, pkg, obj, 0); };
    if (inside)
        send(wasInside ? FEMsg::MOUSE_OVER : FEMsg::MOUSE_ENTER);
    else if (wasInside)
        send(FEMsg::MOUSE_EXIT);

    struct Button {
        unsigned long bit, flag, pressed, held, released;
    };
    // State bit 0x1 means inside, so the button bits 0x1 and 0x2 are kept one place higher, as 0x2
    // and 0x4.
    static constexpr Button kButtons[2] = {
        {0x1, 0x2, FEMsg::MOUSE_LEFT_PRESSED, FEMsg::MOUSE_LEFT_HELD, FEMsg::MOUSE_LEFT_RELEASED},
        {0x2, 0x4, FEMsg::MOUSE_RIGHT_PRESSED, FEMsg::MOUSE_RIGHT_HELD, FEMsg::MOUSE_RIGHT_RELEASED},
    };
    unsigned long flags = inside ? 0x1 : 0x0;
    for (const Button& b : kButtons) {
        const bool down = (m.CurMask & b.bit) != 0;
        const bool wasDown = (state->Flags & b.flag) != 0;
        // Held does not ask for `inside`, so a drag that leaves the object goes on being reported,
        // while a release outside sends nothing.
        if (down && wasDown)
            send(b.held);
        else if (down && inside)
            send(b.pressed);
        else if (!down && wasDown && inside)
            send(b.released);
        // Set even when the press began outside; dragging onto the object then sends held rather
        // than pressed.
        if (down) flags |= b.flag;
    }
    if (inside && m.WheelDelta > 0) send(FEMsg::MOUSE_WHEEL_UP);
    if (inside && m.WheelDelta < 0) send(FEMsg::MOUSE_WHEEL_DOWN);
    // Stored last, because every comparison above needs the flags of the previous call.
    state->Flags = flags;
}
