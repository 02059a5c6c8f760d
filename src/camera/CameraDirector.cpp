// A view's camera director: picks the camera action by its rules (cinematics,
// cut-away timers, race-start and debug requests), makes it through the
// action factory, parks the drive action during a short cut-away and runs
// the action every frame.
#include <cstddef>

#include "camera/CameraAI.h"
#include "camera/CameraMover.h"
#include "camera/KIVManager.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "events/messages/Messages.h"
#include "main/GameFlowManager.h"
#include "render/eMath.h"
#include "sim/interfaces/INIS.h"
#include "sound/SndCamera.h"

namespace CameraAI {

namespace {

// Chooses and runs one view's camera action. Update counts the cut-away timers down, lets
// SelectAction settle the wanted mode and swap the action if it differs, then updates whichever
// action is running. SetAction switches at once, outside that frame step. The director owns both
// the running action and a parked drive action, and ownership moves between the two pointers on a
// cut-away and on the return.
const Attrib::StringKey kDrive("CDActionDrive");
const Attrib::StringKey kTrackCar("CDActionTrackCar");
const Attrib::StringKey kTrackCop("CDActionTrackCop");
const Attrib::StringKey kTrackRival("CDActionTrackRival");
const Attrib::StringKey kTrackChopper("CDActionTrackChopper");
const Attrib::StringKey kRaceStart("CDActionRaceStart");
const Attrib::StringKey kKiv("CDActionKiv");
const Attrib::StringKey kFE("CDActionFE");
const Attrib::StringKey kDebug("CDActionDebug");
const Attrib::StringKey kShowcase("CDActionShowcase");
const Attrib::StringKey kDebugWatchCar("CDActionDebugWatchCar");

// The track-cop test starts its cut once per switching on.
bool sTrackCopTestStarted = false;

bool IsRunning(const Action* action, const Attrib::StringKey& name)
{
    return action != nullptr && action->GetName() == name;
}

bool InFrontEnd() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND; }

void CountDown(float* timer, float dt)
{
    // The last step normally takes the timer below zero, which SelectAction reads as finished:
    // 0.01 less 0.016 gives -0.006. A timer at zero is idle and stays there.
    if (*timer > 0.0f) *timer -= dt;
}

void EnqueueOnGameplay(Dudaza::Message& message) { message.Enqueue(EventSys::Hash32("Gameplay"), 0); }

}  // namespace

// The drive mode is wanted while no action exists yet, so the first Update creates the drive
// camera unless a rule asks for another.
Director::Director(EVIEW_ID view)
    : mViewID(view), mCarHandle(nullptr), mCarHandleOverride(nullptr), mDesiredMode(kDrive), mAction(nullptr),
      mDriveAction(nullptr), mInputQ(5, Attrib::StringHash32("debug"), "CameraAI", false), mPrepareToEnableKiv(false),
      mPursuitStartTime(0.0f), mRivalStartTime(0.0f), mTrackCarTime(0.0f), mTrackCarWait(0.0f),
      mIsCinematicMomement(false), mCinematicSlowdownSeconds(0.0f), mStartPosition(0.0f, 0.0f, 0.0f), mStartAngle(0)
{
    eIdentity(&mCachedCameraMatrix);
}

Director::~Director()
{
    delete mAction;
    delete mDriveAction;
}

CameraMover* Director::GetMover() { return mAction != nullptr ? mAction->GetMover() : nullptr; }

Action* Director::CreateAction(const Attrib::StringKey& mode)
{
    return Action::CreateInstance(UCrc32(mode.GetHash32()), this);
}

// Timers run before the selection so that a cut ending in this frame is seen at once. The two
// pairs stop under different pause tests.
void Director::Update(float dt)
{
    if (!TheGameFlowManager.IsPaused()) {
        CountDown(&mTrackCarTime, dt);
        CountDown(&mTrackCarWait, dt);
    }
    if (!DALPauseStates::ShouldPause()) {
        CountDown(&mPursuitStartTime, dt);
        CountDown(&mRivalStartTime, dt);
    }
    SelectAction();
    if (IsRunning(mAction, kDrive)) mAction->SetSpecial(mCinematicSlowdownSeconds);
    if (mAction != nullptr) mAction->Update(dt);
}

// The rules run from weakest to strongest, each overwriting mDesiredMode: timers, race start,
// cinematic, debug request, and last the running action's own GetNext.
void Director::SelectAction()
{
    const bool kiv = MaybeDoKIVCam(mViewID);

    // A finished cut-away returns to the driving camera as a cinematic moment.
    if (mTrackCarTime < 0.0f) {
        mTrackCarTime = 0.0f;
        mTrackCarWait = 5.0f;
        mDesiredMode = kDrive;
        mIsCinematicMomement = true;
    }
    if (mRivalStartTime < 0.0f) {
        mRivalStartTime = 0.0f;
        mDesiredMode = kDrive;
        mIsCinematicMomement = true;
    }
    if (mPursuitStartTime < 0.0f) {
        mPursuitStartTime = 0.0f;
        mDesiredMode = kDrive;
        mIsCinematicMomement = true;
    }
    // Sent on every frame inside this window, so at 1/60 s steps receivers can get it about four
    // times.
    if (mRivalStartTime > 0.0f && mRivalStartTime < 0.07f) {
        MRivalCameraFinished finished;
        EnqueueOnGameplay(finished);
    }
    if (Tweak_TrackCopTest) {
        if (!sTrackCopTestStarted) {
            sTrackCopTestStarted = true;
            mPursuitStartTime = 2.5f;
        } else if (mPursuitStartTime <= 0.0f) {
            Tweak_TrackCopTest = false;
            sTrackCopTestStarted = false;
        }
    }
    // A timer started above 2 seconds delays the cut: the test's 2.5 waits half a second before
    // the cop camera is wanted.
    if (mPursuitStartTime > 0.0f && mPursuitStartTime < 2.0f) mDesiredMode = kTrackCop;
    if (mRivalStartTime > 0.0f && mRivalStartTime < 2.0f) mDesiredMode = kTrackRival;

    if (IsRunning(mAction, kRaceStart) && TheRaceStartCamOff) {
        TheRaceStartCamOn = TheRaceStartCamOff = false;
        mDesiredMode = kDrive;
    } else if (TheRaceStartCamOn) {
        TheRaceStartCamOn = TheRaceStartCamOff = false;
        mDesiredMode = kRaceStart;
    }

    if (!kiv && IsRunning(mAction, kKiv)) {
        mDesiredMode = InFrontEnd() ? kFE : kDrive;
        MKIVCameraFinished finished;
        EnqueueOnGameplay(finished);
    }
    if (kiv) {
        mDesiredMode = kKiv;
        if (INIS* nis = INIS::mInstance; nis != nullptr && nis->IsPlaying()) mIsCinematicMomement = nis->IsWorldMomement();
        // Zero rather than a negative value, so these cuts are dropped without being treated as
        // finished.
        mTrackCarTime = 0.0f;
        mPursuitStartTime = 0.0f;
    }

    const Attrib::StringKey debug = SelectDebugAction();
    if (debug.IsNotEmpty()) mDesiredMode = debug;
    if (mAction != nullptr) {
        const Attrib::StringKey next = mAction->GetNext();
        if (next.IsNotEmpty()) mDesiredMode = next;
    }
    // The running action is not restarted when it is already the wanted one.
    if (mDesiredMode.IsEmpty() || IsRunning(mAction, mDesiredMode)) return;

    // Set before the action is made, because a new action receives this director and can ask it
    // for the car.
    mCarHandle = mCarHandleOverride != nullptr ? mCarHandleOverride : FindPlayerCarHandle(mViewID);

    Action* action = nullptr;
    if (mDesiredMode == kDrive && mDriveAction != nullptr) {
        action = mDriveAction;
        mDriveAction = nullptr;
        action->Reset();
    } else {
        action = CreateAction(mDesiredMode);
    }
    // The current action keeps running, and since mDesiredMode is unchanged the creation is tried
    // again next frame.
    if (action == nullptr) return;

    Action* old = mAction;
    // The old mover must be reached here, before its action is deleted or parked below.
    if (old != nullptr && mDesiredMode == kDrive) {
        CameraMover* mover = old->GetMover();
        if (mover != nullptr && mover->GetCamera() != nullptr) mover->GetCamera()->ResetCameraBlender(0.0f);
    }
    mIsCinematicMomement = false;
    mCinematicSlowdownSeconds = 0.0f;
    // A short cut-away keeps the chase camera to come back to.
    if (IsRunning(old, kDrive) &&
        (mDesiredMode == kTrackCop || mDesiredMode == kTrackRival || mDesiredMode == kTrackChopper)) {
        bAssert(!mDriveAction);
        delete mDriveAction;
        // The parked action is neither updated nor deleted. If another camera follows the
        // cut-away, it stays parked until the drive mode is wanted again.
        mDriveAction = old;
    } else {
        delete old;
    }
    mAction = action;
    mCarHandleOverride = nullptr;
    SetNewSndCamAction(mDesiredMode, mViewID);
}

Attrib::StringKey Director::SelectDebugAction()
{
    int splitScreen = 0;
    // Split screen ignores the debug switches and requests altogether.
    if (gTheDALManager.GetInt(DALManager::kSplitScreen, splitScreen) && splitScreen != 0) return Attrib::StringKey();

    Attrib::StringKey request;
    if (bShowcaseTest && mAction != nullptr) request = kShowcase;
    // Empties the queue in one frame; if several debug presses are waiting, the last one to set a
    // request decides.
    while (!mInputQ.IsEmpty()) {
        const ActionData* input = mInputQ.GetAction();
        if (input->id == CAMERAACTION_DEBUG && !Tweak_EnableRoadEditor) {
            if (!Tweak_EnableKIVAuthoring) {
                if (mPrepareToEnableKiv)
                    Tweak_EnableKIVAuthoring = true;
                else
                    request = kDebug;
            } else {
                Tweak_EnableKIVAuthoring = false;
                request = InFrontEnd() ? kFE : kDrive;
            }
        }
        mInputQ.PopAction();
    }
    if (!Tweak_EnableRoadEditor) {
        if (Tweak_ForceKIVReplay) {
            request = kKiv;
            mTrackCarTime = 0.0f;
            mTrackCarWait = 0.0f;
            mPursuitStartTime = 0.0f;
        }
        if (Tweak_CameraDebugWatchCar && mAction != nullptr) request = kDebugWatchCar;
    }
    return request;
}

// The running action's GetNext still beats the requested key. Unlike SelectAction, this leaves the
// car handle as it is and deletes the old action instead of parking it.
void Director::SetAction(Attrib::StringKey key)
{
    mDesiredMode = key;
    if (mAction != nullptr) {
        const Attrib::StringKey next = mAction->GetNext();
        if (next.IsNotEmpty()) mDesiredMode = next;
    }
    if (mDesiredMode.IsEmpty() || IsRunning(mAction, mDesiredMode)) return;
    Action* action = CreateAction(mDesiredMode);
    if (action == nullptr) return;
    delete mAction;
    mAction = action;
    SetNewSndCamAction(mDesiredMode, mViewID);
}

void Director::Reset()
{
    mCarHandleOverride = nullptr;
    mPrepareToEnableKiv = false;
    mPursuitStartTime = 0.0f;
    mTrackCarTime = 0.0f;
    mTrackCarWait = 0.0f;
    mIsCinematicMomement = false;
    mCinematicSlowdownSeconds = 0.0f;
    SetAction(kDrive);
    // SetAction does nothing if the drive camera is already running, so the action is reset
    // explicitly.
    if (mAction != nullptr) mAction->Reset();
    delete mDriveAction;
    mDriveAction = nullptr;
}

// The 2 second timer brings the view back: once it drops below zero, SelectAction asks for the
// drive camera.
void Director::TotaledStart()
{
    mDesiredMode = kTrackCar;
    mTrackCarTime = 2.0f;
    SetAction(mDesiredMode);
}

void Director::JumpEnd()
{
    // A negative timer makes the next SelectAction end the cut; CountDown leaves it alone because
    // it only lowers positive values.
    if (mTrackCarTime < 33.0f) mTrackCarTime = -1.0f;
}

void Director::PursuitEnd()
{
    // A timer still at 2 seconds or more belongs to a cut that has not begun, so it is left to
    // run.
    if (mPursuitStartTime < 2.0f) mPursuitStartTime = -1.0f;
}

}  // namespace CameraAI
