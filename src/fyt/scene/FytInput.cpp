// Input words: queueing them, the stored stick and trigger values, the
// once-a-frame processing and the dragging of clips by the pointers.
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytInputWords.h"
#include "fyt/value/FytBuiltIns.h"

// Collects input words in a queue of fixed size and works through them once a frame. AddInput
// fills the queue; ProcessInputs first moves the dragged clips, then hands each word to the button
// and listener processing and empties the queue. Stick and trigger values don't travel in the
// words but lie in these static tables, one slot for each controller, where a new value overwrites
// the last. Code that reacts to a stick word therefore reads the newest value, not the one from
// the time of queueing.
FytAnalogStickInfo FytAnimationTarget::sgAStickLeft[kFytAnalogControllers];
FytAnalogStickInfo FytAnimationTarget::sgAStickRight[kFytAnalogControllers];
FytTriggerValues FytAnimationTarget::sgATriggers[kFytAnalogControllers];

namespace {

// A drag limit that holds exactly this value is not applied.
constexpr float kFytNoDragLimit = -9999.0f;

void FytSaveInput(const void* record, int size)
{
    if (gFytFuncs.pfnDebugAddSavedInput)
        gFytFuncs.pfnDebugAddSavedInput(static_cast<FytSavedInputRecord*>(const_cast<void*>(record)), size);
}

}  // namespace

// Returns true only if the word was really queued. Just the last queued word is compared: A, A, B,
// A leaves A, B, A in the queue.
bool FytAnimationTarget::AddInput(unsigned long word)
{
    const auto w = static_cast<uint32_t>(word);
    // A full or absent queue is reported and the word dropped; nothing already queued is
    // overwritten.
    if (mnQueuedInputs >= miMaxQueuedInputs || !maQueuedInputs) {
        FytReportOverflow(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_QUEUED_INPUTS),
                          maQueuedInputs, reinterpret_cast<const void*>(static_cast<uintptr_t>(w)));
        return false;
    }
    // A word repeated within one frame counts once.
    if (mnQueuedInputs > 0 && maQueuedInputs[mnQueuedInputs - 1] == w) return false;
    maQueuedInputs[mnQueuedInputs++] = w;
    if (gbSavedInputsEnabled) {
        // Stored natively: the word's lowest byte, the record's kind, lies at offset 4.
        const uint32_t record[2] = {static_cast<uint32_t>(gnCurTick), w};
        FytSaveInput(record, sizeof(record));
    }
    return true;
}

bool FytAnimationTarget::AddInput(FytInputType type, FytInputState state, FytInputController controller)
{
    return AddInput(FytButtonWord(type, state, controller));
}

bool FytAnimationTarget::AddInput(int x, int y, unsigned char pointer)
{
    return AddInput(FytPointerWord(x, y, pointer));
}

void FytAnimationTarget::AddAnalogInput(const FytAnalogStickInfo& info)
{
    // The stored tables hold the controllers a word can name; others are ignored.
    if (info.nController >= kFytAnalogControllers) return;
    const auto controller = static_cast<FytInputController>(info.nController);
    switch (info.nSide) {
    case FytInputType_LeftAnalogStick:
    case FytInputType_RightAnalogStick: {
        (info.nSide == FytInputType_LeftAnalogStick ? sgAStickLeft : sgAStickRight)[info.nController] = info;
        // The table above is already updated when this word is refused as a repeat, so several
        // movements in one frame leave one word and the latest axes. Only a movement whose word
        // was queued is saved.
        const bool queued = AddInput(info.nSide, FytInputState_Pressed, controller);
        if (queued && gbSavedInputsEnabled) FytSaveInput(&info, sizeof(info));
        return;
    }
    // Triggers are stored but queue no word; readers get them through FytStoredTriggers.
    case FytInputType_PadL2:
        if (info.fXAxisValue == 0.0f) return;  // a released left trigger keeps its last value
        sgATriggers[info.nController] = {info.fXAxisValue, 0.0f};
        break;
    case FytInputType_PadR2:
        sgATriggers[info.nController] = {0.0f, info.fYAxisValue};
        break;
    default:
        return;
    }
    // The left trigger reports on the x axis, the right one on the y axis.
    const float value = info.nSide == FytInputType_PadL2 ? info.fXAxisValue : info.fYAxisValue;
    if (value != 0.0f && gbSavedInputsEnabled) {
        struct {
            uint32_t tick;
            uint32_t tag;
            FytAnalogStickInfo info;
        } record = {static_cast<uint32_t>(gnCurTick), 0x0000000Bu, info};
        // Tick and tag take 8 bytes, which leaves 16 for the stick info; the saved record depends
        // on this layout.
        static_assert(sizeof(record) == 24);
        FytSaveInput(&record, sizeof(record));
    }
}

void FytAnimationTarget::ProcessInputs()
{
    // Dragging comes before the queue, so it uses the pointer positions known before this frame's
    // words are read.
    DragMovieClip();
    // The count is read anew on each pass, so a word queued while another is processed still gets
    // its turn before the queue is emptied.
    for (long i = 0; i < mnQueuedInputs; ++i) ProcessFytInput(maQueuedInputs[i], i == 0);
    mnQueuedInputs = 0;
}

void FytAnimationTarget::ProcessFytInput(unsigned word, bool first)
{
    const long controller = FytWordController(word);
    long type = FytInputType_MouseMovement;
    long state = FytInputState_MouseMove;
    if (FytIsButtonWord(word)) {
        type = FytWordType(word);
        state = FytWordState(word);
    } else {
        const int p = FytPointerOf(controller);
        if (p < 0) return;  // a position word names a pointer or nothing
        // Stored before the calls below, so that hit tests for this word already see the new
        // position.
        snXMousePos[p] = FytPointerWordX(word);
        snYMousePos[p] = FytPointerWordY(word);
    }
    ProcessInputSet(type, state, word, controller, first);
    ProcessListenerEvents(type, state, word, controller);
}

void FytAnimationTarget::DragMovieClip()
{
    for (int p = 0; p < kFytPointers; ++p) {
        FytValue* v = mpDragMC[p];
        if (!v || !v->getIsDefined() || v->getVtblIndex() != FytVFT_CharacterInstHandle) continue;
        auto* clip = static_cast<FytCIH*>(v);
        // The matrix serves as plain storage: tx and ty are the offset from pointer to clip, a and
        // c the lowest and highest x, b and d the lowest and highest y. With the pointer at x 120,
        // tx 20 and c 80, x comes to 100 and is cut to 80.
        const FytMatrix& d = mDragPos[p];
        float x = static_cast<float>(snXMousePos[p]) - d.tx;
        float y = static_cast<float>(snYMousePos[p]) - d.ty;
        if (d.a != kFytNoDragLimit && x < d.a) x = d.a;
        if (d.c != kFytNoDragLimit && x > d.c) x = d.c;
        if (d.b != kFytNoDragLimit && y < d.b) y = d.b;
        if (d.d != kFytNoDragLimit && y > d.d) y = d.d;
        clip->SetProceduralProperty(FytProceduralProperty_X, x, false);
        clip->SetProceduralProperty(FytProceduralProperty_Y, y, false);
    }
}

// Both axes are zero for a controller outside the table or a side that is no stick, so callers
// need no check of their own.
void FytStoredStickAxes(long side, long controller, float* x, float* y)
{
    *x = *y = 0.0f;
    if (controller < 0 || controller >= kFytAnalogControllers) return;
    const FytAnalogStickInfo* stick = side == FytInputType_LeftAnalogStick    ? FytAnimationTarget::sgAStickLeft
                                      : side == FytInputType_RightAnalogStick ? FytAnimationTarget::sgAStickRight
                                                                              : nullptr;
    if (!stick) return;
    *x = stick[controller].fXAxisValue;
    *y = stick[controller].fYAxisValue;
}

void FytStoredTriggers(long controller, float* left, float* right)
{
    *left = *right = 0.0f;
    if (controller < 0 || controller >= kFytAnalogControllers) return;
    *left = FytAnimationTarget::sgATriggers[controller].fLeft;
    *right = FytAnimationTarget::sgATriggers[controller].fRight;
}
