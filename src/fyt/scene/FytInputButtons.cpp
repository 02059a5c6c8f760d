// Input for buttons: hit-testing the buttons of the last frame, the
// per-pointer button machine and the actions, handlers and sounds of a
// button's transitions.
#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytInputWords.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytStringPool.h"

namespace {

// Ties an event bit to the name of its handler and to the state put into the word that the handler
// receives.
struct FytInputFlagRow {
    long event;
    StringCode handler;
    long state;
};
const FytInputFlagRow _aInputFlags[] = {
    {0x800, SC_onRelease, 1},   {0x400, SC_onPress, 0},    {0x1000, SC_onReleaseOutside, 1},
    {0x2000, SC_onRollOver, 1}, {0x4000, SC_onRollOut, 1}, {0x8000, SC_onDragOver, 0},
    {0x10000, SC_onDragOut, 0},
};

// These condition bits are numbered differently from the event bits in the table above;
// ActionConditionFlagToActionEventFlags translates between them.
constexpr int kFytCondRollOver = 0x01, kFytCondRollOut = 0x02, kFytCondPress = 0x04, kFytCondRelease = 0x08, kFytCondDragOut = 0x10,
              kFytCondDragOver = 0x20, kFytCondReleaseOutside = 0x40;

// The kind check is what makes the cast valid; null comes back for a null clip or one of any other
// kind.
const FytCharacterButton* FytButtonCharacter(const FytCIH* clip)
{
    if (!clip || clip->GetKind() != FytCharacterType_Button) return nullptr;
    return reinterpret_cast<const FytCharacterButton*>(clip->GetCharacterInst()->GetCharacterConst());
}

uint32_t FytButtonState(const FytCIH* button)
{
    return button->GetKind() == FytCharacterType_Button
               ? static_cast<const FytCharacterButtonInst*>(button->GetCharacterInst())->mnState
               : 0;
}

// Even-odd crossings of the three edges.
bool PointInTri(const float tri[6], float x, float y)
{
    bool inside = false;
    for (int i = 0, j = 2; i < 3; j = i++) {
        const float xi = tri[2 * i], yi = tri[2 * i + 1], xj = tri[2 * j], yj = tri[2 * j + 1];
        // Each edge covers a half-open range of y, so a shared corner isn't counted twice and a
        // horizontal edge is skipped, which also keeps the divisor from being zero. For the
        // triangle (0,0), (10,0), (0,10) and the point (2,3), only the slanted edge counts: it
        // lies at x 7, right of 2, so one crossing means inside.
        if (((yi <= y && y < yj) || (yj <= y && y < yi)) && x < xi + (xj - xi) * (y - yi) / (yj - yi))
            inside = !inside;
    }
    return inside;
}

void FytTransform(const FytMatrix& m, float x, float y, float* ox, float* oy)
{
    *ox = m.a * x + m.c * y + m.tx;
    *oy = m.b * x + m.d * y + m.ty;
}

}  // namespace

// The index table holds three entries a triangle and the vertex table two floats a vertex, so
// triangle 2 reads indices 6 to 8. The vertices are brought into the pointer's space, which spares
// inverting the matrix.
bool FytAnimationTarget::IsPointInButtonHitTestRegion(const FytCharacterButton* button, FytMatrix* matrix, long x,
                                                       long y)
{
    if (!button || !matrix || !button->mHitTestVertexTable || !button->mHitTestIndexTable) return false;
    for (int32_t t = 0; t < button->mHitTestTriangles; ++t) {
        float tri[6];
        bool valid = true;
        for (int v = 0; v < 3; ++v) {
            const int16_t index = button->mHitTestIndexTable[3 * t + v];
            // An index outside the vertex table makes no triangle.
            if (index < 0 || index >= button->mHitTestVertexCount) valid = false;
            // Leaves tri partly unset, which is why valid is tested before the triangle is used.
            if (!valid) break;
            FytTransform(*matrix, button->mHitTestVertexTable[2 * index], button->mHitTestVertexTable[2 * index + 1],
                         &tri[2 * v], &tri[2 * v + 1]);
        }
        if (valid && PointInTri(tri, static_cast<float>(x), static_cast<float>(y))) return true;
    }
    return false;
}

FytCIH* FytAnimationTarget::GetButton(int x, int y)
{
    const auto px = static_cast<float>(x), py = static_cast<float>(y);
    // Runs from the last entry to the first, so where buttons overlap, the one listed later wins.
    for (long i = snBILCount - 1; i >= 0; --i) {
        ButtonHitTestRecord& entry = saButtonInstanceList[i];
        FytCIH* clip = entry.pCIH;
        const FytCharacterButton* button = clip && clip->getIsDefined() ? FytButtonCharacter(clip) : nullptr;
        if (!button) continue;
        for (int32_t r = 0; r < button->nButtonRecords; ++r) {
            const FytCharacterButtonRecord& record = button->aButtonRecords[r];
            if (!(record.eStates & FytCharacterButtonRecordState_HitTest) || !record.pCharacter) continue;
            FytMatrix m;
            // The record's matrix is relative to the button, so it has to be combined with the one
            // stored for the instance.
            FytRenderingContext::multMatrix(&entry.matrix, &record.matrix, &m);
            const FytCharacterType kind = static_cast<FytCharacterType>(record.pCharacter->eType);
            if (kind == FytCharacterType_Shape) {
                // The triangles belong to the button as a whole; a shape record contributes only
                // its matrix.
                if (IsPointInButtonHitTestRegion(button, &m, x, y)) return clip;
            } else if (kind == FytCharacterType_Text || kind == FytCharacterType_StaticText) {
                const FytRect& b = kind == FytCharacterType_Text
                                       ? reinterpret_cast<const FytCharacterText*>(record.pCharacter)->rBounds
                                       : reinterpret_cast<const FytCharacterStaticText*>(record.pCharacter)->rBounds;
                float l, t, rr, bb;
                FytTransform(m, b.fLeft, b.fTop, &l, &t);
                FytTransform(m, b.fRight, b.fBottom, &rr, &bb);
                // The comparisons are strict, so a point exactly on the border misses.
                if (px > l && px < rr && py > t && py < bb) return clip;
            }
        }
    }
    return nullptr;
}

// Several conditions may be set at once: press and release, 0x04 and 0x08, give 0x400 and 0x800,
// together 0xC00.
long FytAnimationTarget::ActionConditionFlagToActionEventFlags(long flags)
{
    static const long kMap[7][2] = {{kFytCondRollOver, 0x2000}, {kFytCondRollOut, 0x4000},  {kFytCondPress, 0x400},
                                    {kFytCondRelease, 0x800},   {kFytCondDragOut, 0x10000}, {kFytCondDragOver, 0x8000},
                                    {kFytCondReleaseOutside, 0x1000}};
    long events = 0;
    for (const auto& row : kMap)
        if (flags & row[0]) events |= row[1];
    return events;
}

// Serves one transition in three ways: the button's own condition actions, the script handlers
// found in its hash, and the sound. Nothing is run here; actions and handlers only go into the
// pool, and without a pool just the sound is left.
void FytAnimationTarget::DoButtonActions(FytCIH* button, int conditionFlags, FytInputController controller)
{
    const FytCharacterButton* c = FytButtonCharacter(button);
    if (!c) return;
    // Buttons run their actions in the timeline that holds them.
    for (int32_t i = 0; mpFytActionPool && i < c->nActionConditions; ++i)
        if (c->aActionConditions[i].nConditions & static_cast<uint32_t>(conditionFlags))
            mpFytActionPool->AddActionBack(c->aActionConditions[i].actions, button->GetParent(), 0);
    const long events = ActionConditionFlagToActionEventFlags(conditionFlags);
    FytNativeHash* hash = button->GetNativeHash();
    if (mpFytActionPool && hash && button->HasEventMember(events)) {
        for (const FytInputFlagRow& row : _aInputFlags) {
            if (!(row.event & events)) continue;
            FytValue* handler = hash->Lookup(&StringPool::GetString(row.handler));
            if (!handler || !handler->getIsDefined() || !handler->isScriptFunction()) continue;
            // Bit 0 is set, the controller lies in bits 2 to 9 and the state starts at bit 10.
            // Controller 3 with state 1 gives 12 + 1 + 1024 = 1037.
            const unsigned word = (static_cast<unsigned>(controller) & 0xFFu) << 2 | 1u |
                                  static_cast<unsigned>(row.state) << 10;
            mpFytActionPool->AddFunctionFront(button, handler, 0, word);
        }
    }
    const FytCharacterButtonSound* s = c->pButtonSound;
    if (!s || !gFytFuncs.pfnStartSound) return;
    // The first matching condition decides. Dragging in or out and releasing outside have no
    // sound.
    const FytCharacter* sound = (conditionFlags & kFytCondRollOut)    ? s->pOverUpToIdle
                                : (conditionFlags & kFytCondRollOver) ? s->pIdleToOverUp
                                : (conditionFlags & kFytCondPress)    ? s->pOverUpToOverDown
                                : (conditionFlags & kFytCondRelease)  ? s->pOverDownToOverUp
                                                                  : nullptr;
    if (sound && sound->eType == FytCharacterType_Sound)
        gFytFuncs.pfnStartSound(reinterpret_cast<const FytCharacterSound*>(sound)->zID, nullptr);
}

// Runs the button machine of one pointer. mpOnPressButton is null while nothing is pressed,
// gpUndefinedValue after a press on no button, and otherwise a counted reference to the pressed
// button; mpFocusButton holds the button the pointer last entered. Press and release are settled
// first, then the movement, so a call with any other state does only the second part.
void FytAnimationTarget::ProcessButtonState(FytInputState state, unsigned word)
{
    const long controller = FytWordController(word);
    const int p = FytPointerOf(controller);
    if (p < 0) return;
    const auto k = static_cast<FytInputController>(controller);
    FytCIH* hit = GetButton(snXMousePos[p], snYMousePos[p]);
    // A masked button counts as no hit, so the pointer also rolls out of it.
    if (hit && IsInputMasked(hit)) hit = nullptr;
    if (hit) hit->AddRef();  // held for the call: actions may remove it
    const auto transition = [&](FytCIH* b, uint32_t to, int condition) {
        b->gotoState(to);
        DoButtonActions(b, condition, k);
    };
    // A reference to the slot itself, so the assignments below change the stored press.
    FytValue*& entry = mpOnPressButton[p];
    if (state == FytInputState_Released && entry) {
        FytCIH* pressed =
            entry->getIsDefined() && entry->getVtblIndex() == FytVFT_CharacterInstHandle ? static_cast<FytCIH*>(entry)
                                                                                        : nullptr;
        if (pressed) {
            pressed->mPressController = FytInputController_InvalidDPD;
            pressed->mReleaseController = k;
        }
        // gpUndefinedValue was stored without a reference, so it must not be released.
        if (entry != gpUndefinedValue) entry->Release();
        entry = nullptr;
        if (pressed && mpFocusButton[p]) {
            // While pressed, a focus button in the Over state has been dragged out of, so this
            // release happened outside it. Still Down means the pointer is on it.
            if (FytButtonState(mpFocusButton[p]) == FytCharacterButtonRecordState_Over)
                transition(mpFocusButton[p], FytCharacterButtonRecordState_Up, kFytCondReleaseOutside);
            else
                transition(mpFocusButton[p], FytCharacterButtonRecordState_Over, kFytCondRelease);
        }
    } else if (state == FytInputState_Pressed && !entry) {
        FytCIH* focus = mpFocusButton[p];
        // A button already held by another controller can't be pressed a second time; the press
        // then counts as one on no button.
        if (focus && focus->mPressController == FytInputController_InvalidDPD) {
            focus->AddRef();
            entry = focus;
            focus->mPressController = k;
            focus->mReleaseController = FytInputController_InvalidDPD;
            transition(focus, FytCharacterButtonRecordState_Down, kFytCondPress);
        } else {
            entry = gpUndefinedValue;  // a press on no button: nothing reacts until release
        }
    }
    // Read again, since the transitions above may have changed the focus.
    FytCIH* focus = mpFocusButton[p];
    // While pressed, the focus stays on its button: leaving and coming back only switch it between
    // Down and Over, and no other button can roll over.
    if (entry) {
        if (focus && focus->getIsDefined()) {
            if (hit == focus && FytButtonState(focus) == FytCharacterButtonRecordState_Over)
                transition(focus, FytCharacterButtonRecordState_Down, kFytCondDragOver);
            else if (hit != focus && FytButtonState(focus) == FytCharacterButtonRecordState_Down)
                transition(focus, FytCharacterButtonRecordState_Over, kFytCondDragOut);
        }
    } else if (hit != focus) {
        // The old button rolls out before the new one rolls over.
        if (focus) {
            focus->mRollOutController = k;
            transition(focus, FytCharacterButtonRecordState_Up, kFytCondRollOut);
            if (mpFocusButton[p] == focus) {  // the actions above may have removed it
                mpFocusButton[p] = nullptr;
                focus->Release();
            }
        }
        if (hit) {
            // The focus slot needs a reference of its own; the one taken at the start ends with
            // this call.
            hit->AddRef();
            mpFocusButton[p] = hit;
            hit->mRollOverController = k;
            transition(hit, FytCharacterButtonRecordState_Over, kFytCondRollOver);
        }
    }
    if (hit) hit->Release();
}
