// Input for clips: clip events of the input set, the per-pointer clip
// machine (press, release, roll and drag events) and the key and pointer
// listeners.
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytClipEvents.h"
#include "fyt/scene/FytInputWords.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringPool.h"

namespace {

// Turns one decoded input into queued clip events and queued handler calls; no script is run
// directly here. ProcessInputSet walks the registered clips, finds the topmost one under the
// pointer, stores it in mpTopMostSprite, and then lets ProcessDPDState work out press, release,
// roll and drag events from it. Three slots per pointer carry the state from one input to the
// next: the topmost clip, the pressed clip and the rolled-over clip. ProcessListenerEvents is a
// separate route for registered listeners, and it reads the same topmost slot for wheel input, so
// that slot should be current when it runs.
constexpr long kFytPointerEvents = 0x9FC38;
// The mask above contains move, down and up (0x8 + 0x10 + 0x20 = 0x38) but neither 0x40 nor 0x80.
// A clip that handles only key events therefore never becomes the clip under the pointer.
constexpr long kFytMouseMove = 0x8, kFytMouseDown = 0x10, kFytMouseUp = 0x20, kFytKeyDown = 0x40, kFytKeyUp = 0x80;
constexpr long kFytPress = 0x400, kFytRelease = 0x800, kFytReleaseOutside = 0x1000, kFytDragOver = 0x8000,
               kFytDragOut = 0x10000, kFytMouseWheel = 0x80000;

struct FytListenerEventRow {
    long flag;
    StringCode name;
};
// AddListenerToQueue tests every row, so a mask with two of these bits queues two handlers, in
// table order rather than bit order.
const FytListenerEventRow _aListenerEvents[] = {
    {kFytKeyUp, SC_onKeyUp},         {kFytKeyDown, SC_onKeyDown}, {kFytMouseDown, SC_onMouseDown},
    {kFytMouseUp, SC_onMouseUp},     {kFytMouseMove, SC_onMouseMove}, {kFytMouseWheel, SC_onMouseWheel},
};

// The slots use the undefined value for "no clip", and it comes back from here as null. Callers
// can therefore test the result alone.
FytCIH* FytAsClip(FytValue* v)
{
    return v && v->getIsDefined() && v->getVtblIndex() == FytVFT_CharacterInstHandle ? static_cast<FytCIH*>(v)
                                                                                     : nullptr;
}

// A slot that holds one reference, or the undefined value.
void FytSetHeld(FytValue*& slot, FytValue* v)
{
    // The new value gains its reference before the old one loses its own, and the slot is already
    // updated when Release runs. Cleanup set off by that Release thus finds no stale pointer in
    // the slot.
    if (v == slot) return;
    if (v) v->AddRef();
    FytValue* old = slot;
    slot = v ? v : gpUndefinedValue;
    if (old) old->Release();
}

void FytClipEvent(FytCIH* clip, long flag, unsigned word) { clip->queueClipEvents(static_cast<int>(flag), word, 1); }

}  // namespace

bool FytAnimationTarget::PointHits(FytCIH* clip, int pointer)
{
    // The test uses the global bounding rectangle, not the drawn shape, and its edges count as
    // inside. With a rectangle from 10 to 20, x = 20 still hits. A pointer number of -1 gives
    // false, so it never indexes the position arrays.
    if (!clip || pointer < 0 || pointer >= kFytPointers) return false;
    FytRect r;
    clip->GetGlobalBoundingRect(&r);
    const float x = static_cast<float>(snXMousePos[pointer]), y = static_cast<float>(snYMousePos[pointer]);
    return x >= r.fLeft && x <= r.fRight && y >= r.fTop && y <= r.fBottom;
}

bool FytAnimationTarget::IsInputMasked(FytCIH* clip) const
{
    // Without a mask nothing is blocked. With one, input passes only to the mask clip itself and
    // to clips that have it as a parent.
    if (!mpInputMask || !clip) return false;
    return mpInputMask != clip && !clip->IsParent(mpInputMask);
}

void FytAnimationTarget::ProcessInputSet(long type, long state, unsigned word, long controller, bool first)
{
    const int p = FytPointerOf(controller);
    FytCIH* candidate = nullptr;
    bool pressed = false, released = false, keyPressQueued = false;
    // The walk covers the slot range, not the element count, because the set can have gaps; empty
    // and undefined slots are dropped by FytAsClip.
    for (uint16_t i = 0; i < mInputSet.mnMaxElements; ++i) {
        FytCIH* clip = FytAsClip(mInputSet.at(i));
        if (!clip || IsInputMasked(clip)) continue;
        if (p >= 0) {
            // A clip replaces the candidate only when it is higher and the candidate does not have
            // it as a parent. A child found earlier therefore keeps the pointer even though its
            // parent is hit as well.
            if (first && clip->IsVisible() && clip->HasEvent(kFytPointerEvents) && PointHits(clip, p) &&
                (!candidate || (!candidate->IsParent(clip) && clip->CheckIfHigher(candidate))))
                candidate = clip;
            if (state == FytInputState_Pressed) {
                FytClipEvent(clip, kFytMouseDown, word);
                // This records that at least one unmasked clip was sent the press. ProcessDPDState
                // chooses its branch by this flag, not by the raw state.
                pressed = true;
            } else if (state == FytInputState_Released) {
                FytClipEvent(clip, kFytMouseUp, word);
                released = true;
            } else if (state == FytInputState_MouseMove && !clip->IsDynamicTextInst()) {
                FytClipEvent(clip, kFytMouseMove, word);
            }
        } else if (FytIsButtonWord(word)) {
            if (state == FytInputState_Pressed) {
                clip->queueClipEvents(kFytKeyDown, word, 0);
                // Key down goes to every unmasked clip, but the key-press event stops at the first
                // clip whose queueClipEvents reports success. Analog sticks send key down without
                // a key press.
                if (type != FytInputType_LeftAnalogStick && type != FytInputType_RightAnalogStick && !keyPressQueued)
                    keyPressQueued = clip->queueClipEvents(kFytEventKeyPress, word, 1);
            } else if (state == FytInputState_Released) {
                clip->queueClipEvents(kFytKeyUp, word, 0);
            }
        }
    }
    // A key press that no clip took may fire a button's key-press condition.
    if (state == FytInputState_Pressed && mButtonSet.mnElements > 0 && !keyPressQueued && mpFytActionPool) {
        for (uint16_t i = 0; i < mButtonSet.mnMaxElements; ++i) {
            FytCIH* button = FytAsClip(mButtonSet.at(i));
            if (!button || IsInputMasked(button) || button->GetKind() != FytCharacterType_Button) continue;
            const auto* c = reinterpret_cast<const FytCharacterButton*>(button->GetCharacterInst()->GetCharacterConst());
            for (int32_t k = 0; c && k < c->nActionConditions; ++k) {
                // The key occupies seven bits, 9 to 15, of the condition word. For example 0x1A00
                // >> 9 gives 13, which matches an input of type 13.
                const long key = (c->aActionConditions[k].nConditions & 0xFE00u) >> 9;
                // A key field of 0 names no key: mouse button 0 must not fire every condition.
                if (key == 0 || key != type) continue;
                mpFytActionPool->AddActionBack(c->aActionConditions[k].actions, button->GetParent(), 0);
                // Only the first matching condition fires, and the pointer steps below are skipped
                // for that input.
                return;
            }
        }
    }
    // This must come before ProcessDPDState, which reads the slot. On a pass that is not the first
    // no candidate was searched for, so the earlier result stays.
    if (p >= 0 && first) mpTopMostSprite[p] = candidate ? candidate : gpUndefinedValue;  // holds no reference
    ProcessDPDState(pressed, released, word);
    if (p >= 0) ProcessButtonState(static_cast<FytInputState>(state), word);
}

// Runs at most one branch per call: release, press, drag while a clip is held, or roll. A typical
// sequence is roll over, press, drag out, release outside; a roll over on another clip follows
// only with a later input that is neither press nor release. The press slot owns a reference,
// while the other two are plain pointers.
void FytAnimationTarget::ProcessDPDState(bool pressed, bool released, unsigned word)
{
    const long controller = FytWordController(word);
    const int p = FytPointerOf(controller);
    if (p < 0) return;
    const auto k = static_cast<FytInputController>(controller);
    FytCIH* onPress = FytAsClip(mpOnPress[p]);
    FytCIH* top = FytAsClip(mpTopMostSprite[p]);
    FytCIH* rollOver = FytAsClip(mpOnRollOver[p]);
    if (released) {
        if (!onPress) return;
        bool inside;
        // During a drag the pointer may be over something else, so the release counts as inside
        // exactly when the dragged clip is the pressed one. Without a drag the clip must be both
        // hit and topmost.
        if (FytCIH* dragged = FytAsClip(mpDragMC[p]))
            inside = dragged == onPress;
        else
            inside = PointHits(onPress, p) && onPress == top;
        FytClipEvent(onPress, inside ? kFytRelease : kFytReleaseOutside, word);
        onPress->mPressController = FytInputController_InvalidDPD;
        onPress->mReleaseController = k;
        // Clearing the slot comes last because it gives up the reference that keeps onPress alive.
        FytSetHeld(mpOnPress[p], nullptr);
    } else if (pressed) {
        // A clip has one press controller at a time; while one pointer holds it, a press by
        // another is ignored until the release resets the field.
        if (!top || top->mPressController != FytInputController_InvalidDPD) return;
        FytClipEvent(top, kFytPress, word);
        top->mPressController = k;
        top->mReleaseController = FytInputController_InvalidDPD;
        FytSetHeld(mpOnPress[p], top);
    } else if (onPress) {
        // While a clip is held, the roll-over slot serves as an inside flag: drag out empties it
        // and drag over fills it again. Each crossing of the edge thus queues one event, not one
        // per move.
        if (rollOver && !PointHits(onPress, p)) {
            FytClipEvent(onPress, kFytDragOut, word);
            mpOnRollOver[p] = gpUndefinedValue;
        } else if (!rollOver && PointHits(onPress, p)) {
            FytClipEvent(onPress, kFytDragOver, word);
            mpOnRollOver[p] = onPress;
        }
    } else if (top && top != rollOver) {
        // The old clip hears roll out before the new one hears roll over, so handlers see the
        // leave first.
        if (rollOver) {
            rollOver->mRollOutController = k;
            FytClipEvent(rollOver, kFytEventRollOut, word);
        }
        mpOnRollOver[p] = top;
        top->mRollOverController = k;
        FytClipEvent(top, kFytEventRollOver, word);
    } else if (rollOver && rollOver != top && !PointHits(rollOver, p)) {
        rollOver->mRollOutController = k;
        FytClipEvent(rollOver, kFytEventRollOut, word);
        mpOnRollOver[p] = gpUndefinedValue;
    }
}

void FytAnimationTarget::ProcessListenerEvents(long type, long state, unsigned word, long controller)
{
    const int p = FytPointerOf(controller);
    const bool wheel = state == FytInputState_WheelUp || state == FytInputState_WheelDown;
    const bool pressOrRelease = state == FytInputState_Pressed || state == FytInputState_Released;
    if (p >= 0 && ((type == FytInputType_MouseButton0 && pressOrRelease) || wheel)) {
        const long flag = wheel ? kFytMouseWheel : state == FytInputState_Pressed ? kFytMouseDown : kFytMouseUp;
        for (uint16_t i = 0; i < mMouseListenerSet.mnMaxElements; ++i) {
            FytValue* listener = mMouseListenerSet.at(i);
            if (!listener || !listener->getIsDefined()) continue;
            FytCIH* clip = FytAsClip(listener);
            if (wheel && clip && clip->IsDynamicTextInst()) {
                // A text field scrolls instead of hearing the wheel, and only under the pointer.
                if (clip == mpTopMostSprite[p]) {
                    // For wheel input the type carries the amount and the state the direction: an
                    // amount of 3 writes 3 for wheel up and -3 for wheel down.
                    const QxStringC scroll("scroll");
                    clip->objectMemberSet(clip, &scroll,
                                          FytInteger::Create(int32_t(state == FytInputState_WheelDown ? -type : type)));
                }
                continue;
            }
            AddListenerToQueue(listener, flag, word);
        }
        return;
    }
    // Beyond the mouse cases, only presses and releases matter; moves and other states end here.
    if (!pressOrRelease) return;
    const long flag = state == FytInputState_Pressed ? kFytKeyDown : kFytKeyUp;
    for (uint16_t i = 0; i < mListenerSet.mnMaxElements; ++i) {
        FytValue* listener = mListenerSet.at(i);
        if (listener && listener->getIsDefined()) AddListenerToQueue(listener, flag, word);
    }
}

void FytAnimationTarget::AddListenerToQueue(FytValue* listener, long eventFlags, unsigned word)
{
    if (!listener || !mpFytActionPool) return;
    FytCIH* clip = FytAsClip(listener);
    if (clip) {
        if (!clip->HasEvent(eventFlags)) return;
    } else {
        const FytNativeHash* hash = listener->GetNativeHashVirtual();
        const FytValue* proto = hash ? hash->mp__proto__ : nullptr;
        const FytNativeHash* protoHash = proto && proto->getIsDefined() ? proto->GetNativeHashVirtual() : nullptr;
        // The handler marks are a cheap filter ahead of the lookups by name. They are read from
        // the object and from one __proto__ level, so a handler marked only further up the chain
        // does not pass.
        const uint32_t marked = (hash ? hash->nEventHandlers : 0) | (protoHash ? protoHash->nEventHandlers : 0);
        if (!(marked & static_cast<uint32_t>(eventFlags))) return;
    }
    for (const FytListenerEventRow& row : _aListenerEvents) {
        if (!(row.flag & eventFlags)) continue;
        FytValue* found = listener->findChild(&StringPool::GetString(row.name), nullptr, false);
        if (!found || !found->getIsDefined() || !found->isScriptFunction()) continue;
        // A clip's handler is bound to the clip first, so the argument count and the queued call
        // both use the bound function.
        if (clip) found = FytBindHandlerToClip(found, clip);
        const int nParams = static_cast<FytScriptFunctionBase*>(found)->GetNumArguments();
        mpFytActionPool->AddFunctionBack(listener, found, nParams, word);
    }
}
