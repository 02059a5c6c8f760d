// The player state of one target: its root list of levels, its action queue
// and interval timers, the sets of clips and objects that take input, the
// per-pointer state, and the frame loop that advances the levels by whole
// frames. The lists of new and removed clips and the button instance list
// are shared by all targets.
#pragma once

#include <cstdint>

#include "fyt/FytInitParms.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/FytInputTypes.h"
#include "fyt/scene/FytActionQueue.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/value/FytValueSet.h"

class FytCIH;
class FytCharacterAnimationInst;
class FytValue;
struct FytIntervalTimer;

struct FytTargetInitParams {
    int32_t iMaxIntervalFunctions = 64;
    int32_t iMaxQueuedInputs = 64;
    int32_t iListenerSetSize = 64;
    int32_t iInputSetSize = 512;
    int32_t iButtonSetSize = 512;
    int32_t iActionPoolSize = 256;

    void CopyFytInitParms(const FytInitParmsT* params);
};

struct ButtonHitTestRecord {
    FytCIH* pCIH;  // one reference
    FytMatrix matrix;
};

constexpr int kFytPointers = 4;
constexpr uint32_t kFytPointerController0 = 10;  // the remote's first pointer
// Controllers whose sticks and triggers are stored (15 is no controller).
constexpr int kFytAnalogControllers = 16;

struct FytTriggerValues {
    float fLeft;
    float fRight;
};

class FytAnimationTarget {
public:
    explicit FytAnimationTarget(const FytTargetInitParams* params);
    ~FytAnimationTarget();
    FytAnimationTarget(const FytAnimationTarget&) = delete;
    FytAnimationTarget& operator=(const FytAnimationTarget&) = delete;

    static void SetupStaticData(const FytInitParmsT& params);
    static void CleanupStaticData();
    // A clip kept as a zombie leaves the removed-clip list before its
    // references are moved to its replacement, so the list keeps no live clip.
    static void TakeZombieFromRemList(FytCIH* clip);

    void PreDestroy();
    // Runs as many whole frames of the levels in the mask as the time allows;
    // whether one ran.
    bool _tick(unsigned long elapsedMs, FytAnimLevelE levels);
    // The loaded movie on the first root entry, or null.
    FytCharacterAnimationInst* GetRootMovie() const;
    void TickIntervalTimers(long ms);
    void RunActions();
    static void TickNewInsts();
    void ProcessInputs();

    // Input: words queued by the entry points, turned into script work once a frame.
    bool AddInput(unsigned long word);
    bool AddInput(FytInputType type, FytInputState state, FytInputController controller);
    bool AddInput(int x, int y, unsigned char pointer);
    void AddAnalogInput(const FytAnalogStickInfo& info);
    void ProcessFytInput(unsigned word, bool first);
    void ProcessInputSet(long type, long state, unsigned word, long controller, bool first);
    void ProcessListenerEvents(long type, long state, unsigned word, long controller);
    void AddListenerToQueue(FytValue* listener, long eventFlags, unsigned word);
    void ProcessDPDState(bool pressed, bool released, unsigned word);
    void ProcessButtonState(FytInputState state, unsigned word);
    void DoButtonActions(FytCIH* button, int conditionFlags, FytInputController controller);
    static long ActionConditionFlagToActionEventFlags(long flags);
    // The topmost button of the last frame under the point, or null.
    static FytCIH* GetButton(int x, int y);
    static bool IsPointInButtonHitTestRegion(const FytCharacterButton* button, FytMatrix* matrix, long x, long y);
    static bool PointHits(FytCIH* clip, int pointer);
    bool IsInputMasked(FytCIH* clip) const;
    void DragMovieClip();
    static void AddToRemList(FytCIH* clip);
    static void CleanRemList();
    void RemoveTimerFunctions(FytCIH* clip);
    void RegisterReferences();
    void RemoveCIHReferences();
    // A removed clip leaves every per-pointer entry, set and list that names it.
    void ForgetClip(FytCIH* clip);

    // The new-instance list; false when it is full. The list takes a reference.
    static bool AddNewInstance(FytCIH* clip);
    static void AppendButtonToBIL(FytCIH* clip, const FytMatrix& matrix);
    static void ClearButtonInstanceList();
    static void RemoveFromButtonInstanceList(const FytCIH* clip);

    FytCIH* mpInputMask = nullptr;
    long miMaxIntervalTimers = 0;
    long miMaxQueuedInputs = 0;
    FytActionQueueC* mpFytActionPool = nullptr;
    FytValueSet<FytValue> mListenerSet;
    FytValueSet<FytValue> mInputSet;
    FytDisplayList mDisplayList;
    FytIntervalTimer* maIntervalTimers = nullptr;
    long mnQueuedInputs = 0;
    uint32_t* maQueuedInputs = nullptr;
    FytValue* mpOnPress[kFytPointers];
    FytValue* mpOnRollOver[kFytPointers];
    FytValue* mpTopMostSprite[kFytPointers];
    FytValue* mpDragMC[kFytPointers];
    FytMatrix mDragPos[kFytPointers];
    FytCIH* mpFocusButton[kFytPointers];
    FytValue* mpOnPressButton[kFytPointers];
    bool mbButtonDown = false;
    FytValueSet<FytValue> mButtonSet;
    FytValueSet<FytValue> mMouseListenerSet;

    static ButtonHitTestRecord* saButtonInstanceList;
    static long siButtonInstanceListSize;
    static long snBILCount;
    static FytCIH** sapNewInsts;
    static long snNewInsts;
    static long siMaxNewMovieClips;
    static FytCIH** sapDelayedReleaseList;
    static long snDelayedReleaseCount;
    static int snXMousePos[kFytPointers];
    static int snYMousePos[kFytPointers];
    static FytAnalogStickInfo sgAStickLeft[kFytAnalogControllers];
    static FytAnalogStickInfo sgAStickRight[kFytAnalogControllers];
    static FytTriggerValues sgATriggers[kFytAnalogControllers];

private:
    // Releases the removed clips; with forceDelete, a clip still held after
    // every value dropped its references is deleted all the same.
    static void FlushRemList(bool forceDelete);
    void CancelTimer(FytIntervalTimer& timer);
    // Gives back the press, drag and focus entries of every pointer.
    void ReleasePointerEntries();
    void RunEntry(FytActionPool* entry);
};

// The stored values of a stick (side 501 left, 502 right) and the triggers of
// a controller; at rest for a controller outside the stored range.
void FytStoredStickAxes(long side, long controller, float* x, float* y);
void FytStoredTriggers(long controller, float* left, float* right);

// The simulation target's player state, or null.
FytAnimationTarget* FytSimAnimationTarget();
// The simulation target's root list of levels, or null.
FytDisplayList* FytTargetRootDisplayList();

// The simulation target's sets, for clips joining or leaving them (nothing without a target).
void FytTargetAddToButtonSet(FytCIH* clip);
void FytTargetAddToInputSet(FytCIH* clip);
void FytTargetRemoveFromInputSet(FytCIH* clip);
void FytTargetForgetClip(FytCIH* clip);
void FytRemoveTimerFunctions(FytCIH* clip);

// Runs a stream to its end in the clip, as a top-level caller: the script
// function state is saved around it.
void FytRunClipStream(const unsigned char* stream, FytCIH* clip);
