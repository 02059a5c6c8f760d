// Camera directors: one per local player's view, picking the camera action by
// its rules, timers and requests. The actions of the chase, track-car and
// cinematic cameras stand in here under their names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "camera/CameraAI.h"
#include "camera/CameraMover.h"
#include "camera/CameraTestSupport.h"
#include "camera/KIVManager.h"
#include "KIVTestSupport.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "events/messages/Messages.h"
#include "sim/SimInternal.h"
#include "sound/SndCamera.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

namespace {

using CameraTestSupport::Car;
using CameraTestSupport::Player;

constexpr float kDirectorStep = 1.0f / 60.0f;

// A stand-in for an action built later: it follows the director's car, as
// those do, so it cannot be made without one.
template <const char* kName, CameraMoverTypes kMover>
class StandIn : public CameraAI::Action {
public:
    // The cinematic flag is copied at construction because the director clears it once the new
    // action runs; reading it from the director afterwards would give false.
    explicit StandIn(CameraAI::Director* director)
        : mMover(director->GetViewID(), kMover), mBornInMoment(director->IsCinematicMomement())
    {
    }
    static CameraAI::Action* Construct(CameraAI::Director* director)
    {
        // Returning null leaves the director without an action, which is how a view whose player
        // has no car is tested.
        if (director->GetCarHandle() == nullptr) return nullptr;
        return new (kMemCategory_Camera, kName, 0) StandIn(director);
    }
    void Update(float) override { ++mUpdates; }
    void Reset() override { ++mResets; }
    const Attrib::StringKey& GetName() const override
    {
        // GetName returns a reference, so the key has to outlive the call. Each instantiation of
        // the template has its own static, and so its own name.
        static const Attrib::StringKey name(kName);
        return name;
    }
    Attrib::StringKey GetNext() const override { return Attrib::StringKey(); }
    CameraMover* GetMover() override { return &mMover; }
    void SetSpecial(float value) override { mSpecial = value; }

    // The mover lives inside the action, so it attaches to the view when the action is made and
    // goes away with it.
    CameraMover mMover;
    bool mBornInMoment;
    int mUpdates = 0;
    int mResets = 0;
    // Starts at a value the tests don't expect, so a recorded 0 proves that SetSpecial was called.
    float mSpecial = -1.0f;
};

// These are named arrays because a string literal can't be a template argument, while the address
// of a static array can.
constexpr char kDriveName[] = "CDActionDrive";
constexpr char kTrackCarName[] = "CDActionTrackCar";
constexpr char kTrackCopName[] = "CDActionTrackCop";
using Drive = StandIn<kDriveName, CM_DRIVE_CUBIC>;
using TrackCar = StandIn<kTrackCarName, CM_TRACK_CAR>;
using TrackCop = StandIn<kTrackCopName, CM_TRACK_COP>;
// Registered on first use, after every static registration, so the newest
// prototype under the drive camera's name is this stand-in.
void RegisterStandIns()
{
    // The statics are built on the first call only, so calling this from every SetUp does not
    // register the names again.
    static CameraAI::Action::Prototype drive(kDriveName, &Drive::Construct);
    static CameraAI::Action::Prototype trackCar(kTrackCarName, &TrackCar::Construct);
    static CameraAI::Action::Prototype trackCop(kTrackCopName, &TrackCop::Construct);
}

// Gives an empty string when there is no director or no action, so a test can compare names
// without checking pointers first.
std::string Running(CameraAI::Director* director)
{
    CameraAI::Action* action = director != nullptr ? director->GetAction() : nullptr;
    return action != nullptr ? action->GetName().GetString() : "";
}

// Counts the messages of one kind waiting in queue 0 without removing them, so the same message
// may be seen by several calls.
int QueuedOf(unsigned int kind)
{
    int n = 0;
    for (const Dudaza::Message* message : ScriptTest::QueuedMessages(0)) n += message->mKind.Value == kind;
    return n;
}

class CameraDirectorTest : public ::testing::Test {
protected:
    // The flush drops messages left by an earlier test, so that counts start from nothing. The car
    // needs a nonzero world id, since a director does not follow a car whose id is 0.
    void SetUp() override
    {
        RegisterStandIns();
        ScriptTest::StartEventSys();
        EventSys::Flush(0);
        CameraAI::Init();
        mCar.mWorldID = 7;
        mPlayer.mCar = &mCar;
    }
    // Shutdown has to come before the next SetUp, because Init asserts that no avoidable list
    // exists yet. The rest puts back globals that single tests change and that would otherwise
    // steer the directors of later ones.
    void TearDown() override
    {
        CameraAI::Shutdown();
        EventSys::Flush(0);
        gTheDALManager.Reset();
        TheKIVManager.SetGenericCameraToPlay("", -1);
        Tweak_TrackCopTest = false;
        Tweak_EnableKIVAuthoring = false;
        Sim::Internal::mUserMode = Sim::USER_SINGLE;
    }
    // The director of view 1 after its first frame.
    CameraAI::Director* Director()
    {
        // This single update both makes the director and, if the player's car can be followed,
        // gives it the drive action, so that action has already been updated once on return.
        CameraAI::Update(kDirectorStep);
        return CameraAI::FindDirector(EVIEW_PLAYER1);
    }

    // The car is declared before the player that points to it, so it is destroyed after the
    // player.
    Car mCar;
    Player mPlayer{EVIEW_PLAYER1};
};

TEST_F(CameraDirectorTest, AViewGetsItsDriveCameraOnceItsPlayerHasACar)
{
    mPlayer.mCar = nullptr;
    // Switched off beforehand so that finding it on after the update shows that making the
    // director turned it on.
    Player1Camera.mEnableBlender = false;
    CameraAI::Director* director = Director();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->GetAction(), nullptr) << "no car: no action";
    EXPECT_EQ(CameraAI::GetMover(EVIEW_PLAYER1), nullptr);
    EXPECT_TRUE(Player1Camera.mEnableBlender);
    EXPECT_EQ(CameraAI::FindDirector(EVIEW_PLAYER2), nullptr) << "no player on view 2";

    mCar.mWorldID = 0;
    mPlayer.mCar = &mCar;
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(director->GetAction(), nullptr) << "a car with world id 0 is not followed";

    mCar.mWorldID = 7;
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(Running(director), "CDActionDrive");
    EXPECT_EQ(director->GetCarHandle(), mCar.GetInstanceHandle());
    EXPECT_EQ(CameraAI::GetMover(EVIEW_PLAYER1), View::Get(View::PLAYER1)->GetGameCameraMover());
    // This lookup goes by the car's world id, 7, where the ones above go by view.
    EXPECT_EQ(CameraAI::FindDirector(7u), director);
    EXPECT_EQ(SndCamera::m_NewCamAction[0], Attrib::StringKey("CDActionDrive"));
    EXPECT_EQ(static_cast<Drive*>(director->GetAction())->mSpecial, 0.0f) << "the drive camera gets the slowdown";
    // The action was made and updated in the same frame; it does not wait for the next one.
    EXPECT_EQ(static_cast<Drive*>(director->GetAction())->mUpdates, 1);

    // Once the player is off the list the next update removes the director, so the pointer held
    // above must not be used from here on.
    mPlayer.UnList();
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(CameraAI::FindDirector(EVIEW_PLAYER1), nullptr) << "the player left: so did the director";
    EXPECT_EQ(View::Get(View::PLAYER1)->GetGameCameraMover(), nullptr);
}

TEST_F(CameraDirectorTest, ATotalledFinishCutsToTheTrackCarForTwoSeconds)
{
    CameraAI::Director* director = Director();
    Sim::Internal::mUserMode = Sim::USER_SPLIT_SCREEN;
    CameraAI::MaybeDoTotaledCam(&mPlayer);
    EXPECT_EQ(Running(director), "CDActionDrive") << "not in split screen";

    Sim::Internal::mUserMode = Sim::USER_SINGLE;
    // The cut happens inside this call; the test sees the new action without running another
    // update.
    CameraAI::MaybeDoTotaledCam(&mPlayer);
    EXPECT_EQ(Running(director), "CDActionTrackCar");
    EXPECT_EQ(director->mTrackCarTime, 2.0f);
    int frames = 0;
    // Two seconds at 60 steps a second are about 120 updates, so the limit of 200 is reached only
    // if the cut never ends.
    while (Running(director) == "CDActionTrackCar" && frames < 200) {
        CameraAI::Update(kDirectorStep);
        ++frames;
    }
    EXPECT_EQ(Running(director), "CDActionDrive");
    EXPECT_NEAR(frames * kDirectorStep, 2.0f, 2 * kDirectorStep) << "back once the time has run out";
    EXPECT_EQ(director->mTrackCarWait, 5.0f) << "five seconds before the next cut";
    EXPECT_TRUE(static_cast<Drive*>(director->GetAction())->mBornInMoment) << "as a cinematic moment";
}

TEST_F(CameraDirectorTest, AJumpEndReturnsToTheDriveCameraAsACinematicMoment)
{
    CameraAI::Director* director = Director();
    director->TotaledStart();
    // 40 is not below 33, so JumpEnd leaves the time alone. With 10 it takes effect, and the next
    // update returns to driving.
    director->mTrackCarTime = 40.0f;
    director->JumpEnd();
    EXPECT_EQ(director->mTrackCarTime, 40.0f) << "only below 33";
    director->mTrackCarTime = 10.0f;
    director->JumpEnd();
    // A slowdown is planted here so that the zero checked at the end shows it was cleared along
    // with the cinematic moment.
    director->mCinematicSlowdownSeconds = 0.5f;
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(Running(director), "CDActionDrive");
    EXPECT_EQ(director->mTrackCarWait, 5.0f);
    EXPECT_TRUE(static_cast<Drive*>(director->GetAction())->mBornInMoment) << "made during a cinematic moment";
    EXPECT_FALSE(director->IsCinematicMomement()) << "cleared once it runs";
    EXPECT_EQ(director->mCinematicSlowdownSeconds, 0.0f);
}

TEST_F(CameraDirectorTest, ThePursuitCutAwayKeepsTheDriveCameraToComeBackTo)
{
    CameraAI::Director* director = Director();
    CameraAI::Action* drive = director->GetAction();
    Tweak_TrackCopTest = true;
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(director->mPursuitStartTime, 2.5f);
    EXPECT_EQ(director->GetAction(), drive) << "the first half second stays on the car";
    // The update that started the timer counts as frame 1. Half a second is 30 steps, so the cut
    // is expected near frame 31, give or take two.
    int frames = 1;
    while (Running(director) == "CDActionDrive" && frames < 200) {
        CameraAI::Update(kDirectorStep);
        ++frames;
    }
    EXPECT_EQ(Running(director), "CDActionTrackCop");
    EXPECT_NEAR(frames * kDirectorStep, 0.5f + kDirectorStep, 2 * kDirectorStep);
    EXPECT_EQ(director->mDriveAction, drive) << "parked, not deleted";
    // With the drive action parked, its mover still exists, so the view has to be holding the
    // mover of the action that now runs.
    EXPECT_EQ(View::Get(View::PLAYER1)->GetGameCameraMover(), director->GetMover());

    director->PursuitEnd();  // the track-cop camera is done early
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(director->GetAction(), drive) << "the same drive action comes back";
    // The parked action comes back through Reset instead of being built again, so the pointer is
    // the same and the count is 1.
    EXPECT_EQ(static_cast<Drive*>(drive)->mResets, 1);
    EXPECT_EQ(director->mDriveAction, nullptr);
    EXPECT_EQ(View::Get(View::PLAYER1)->GetGameCameraMover(), &static_cast<Drive*>(drive)->mMover);
    // The switch need not go off in the very frame the drive camera returns; three more updates
    // are allowed for it.
    for (int frame = 0; frame < 3; ++frame) CameraAI::Update(kDirectorStep);
    EXPECT_FALSE(Tweak_TrackCopTest) << "the test switch goes off once its cut is over";
}

TEST_F(CameraDirectorTest, WhenACinematicReleasesTheCameraTheViewReturnsToDriving)
{
    CameraAI::Director* director = Director();
    EXPECT_FALSE(CameraAI::MaybeDoKIVCam(EVIEW_PLAYER2)) << "no director there";
    TheKIVManager.Init();
    KIVTestSupport::LoadedChunk set =
        KIVTestSupport::CameraSet(eKIV_GENERIC, {{bStringHash("Challenge"), {KIVTestSupport::MovingTake(60.0f)}}});
    TheKIVManager.LoadCameraSet(set.Chunk());
    TheKIVManager.SetGenericCameraToPlay("Challenge", 0);
    // This only accepts the request. The cinematic action is looked for after the next update, and
    // the camera to play has been chosen before it.
    EXPECT_TRUE(CameraAI::MaybeDoKIVCam(EVIEW_PLAYER1));
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(Running(director), "CDActionKiv");
    EXPECT_EQ(director->GetMover()->GetType(), CM_KIV);
    EXPECT_EQ(QueuedOf(MKIVCameraFinished::kKind), 0);

    // Clearing the choice makes the action release the camera. The drive action is back after one
    // update, and the finished message is counted after a second one, exactly once.
    TheKIVManager.SetGenericCameraToPlay("", -1);
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(Running(director), "CDActionDrive");
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(QueuedOf(MKIVCameraFinished::kKind), 1);
    EXPECT_EQ(TheKIVManager.GetCameraTake(), nullptr) << "the action gave the take back";
    // The chunk is unloaded while the set it came from is still in scope.
    TheKIVManager.UnloadCameraSet(set.Chunk());
}

TEST_F(CameraDirectorTest, ActionsWithoutAClassLeaveTheRunningOneInPlace)
{
    CameraAI::Director* director = Director();
    CameraAI::Action* drive = director->GetAction();
    // The flag is a one-shot request: the update clears it and stores the wanted name in
    // mDesiredMode, even though no action could be made and the running one stays.
    CameraAI::TheRaceStartCamOn = true;
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(director->GetAction(), drive);
    EXPECT_STREQ(director->mDesiredMode.GetString(), "CDActionRaceStart");
    EXPECT_FALSE(CameraAI::TheRaceStartCamOn);

    for (const char* name : {"CDActionRaceStart", "CDActionTrackChopper", "CDActionFE", "NoSuchAction"}) {
        CameraAI::SetAction(EVIEW_PLAYER1, name);
        // Comparing pointers, not names, shows that the drive action was neither replaced nor
        // rebuilt by the failed request.
        EXPECT_EQ(director->GetAction(), drive) << name;
    }
    // SetAction, like Reset below, switches within the call, so no update is needed before
    // checking.
    CameraAI::SetAction(EVIEW_PLAYER1, "CDActionTrackCar");
    EXPECT_EQ(Running(director), "CDActionTrackCar");
    EXPECT_EQ(SndCamera::m_NewCamAction[0], Attrib::StringKey("CDActionTrackCar"));
    CameraAI::Reset();
    EXPECT_EQ(Running(director), "CDActionDrive");
    EXPECT_EQ(static_cast<Drive*>(director->GetAction())->mResets, 1);
}

TEST_F(CameraDirectorTest, TheDebugCameraButtonDoesNothingInASplitScreenEvent)
{
    CameraAI::Director* director = Director();
    director->mPrepareToEnableKiv = true;
    const ActionData press(CAMERAACTION_DEBUG, 1.0f, 5);

    gTheDALManager.SetInt(DALManager::kSplitScreen, 1);
    director->mInputQ.fQueue.enqueue(press);
    CameraAI::Update(kDirectorStep);
    EXPECT_FALSE(Tweak_EnableKIVAuthoring);
    EXPECT_EQ(Running(director), "CDActionDrive");

    gTheDALManager.SetInt(DALManager::kSplitScreen, 0);
    // Empties the queue so that exactly one press is waiting, whatever the split-screen frame did
    // with the first.
    director->mInputQ.fQueue.reset();
    director->mInputQ.fQueue.enqueue(press);
    CameraAI::Update(kDirectorStep);
    EXPECT_TRUE(Tweak_EnableKIVAuthoring) << "the button switches cinematic authoring on";
    EXPECT_TRUE(director->mInputQ.IsEmpty());
}

TEST_F(CameraDirectorTest, CarOverrideServesExactlyOneAction)
{
    Car other;
    other.mWorldID = 12;
    CameraAI::Director* director = Director();
    CameraAI::SetCarHandleOverride(EVIEW_PLAYER1, other.GetInstanceHandle());
    director->TotaledStart();
    // A negative time means the track-car cut has already run out, so the next update has to
    // choose an action again, and the override is used up in doing so.
    director->mTrackCarTime = -1.0f;
    CameraAI::Update(kDirectorStep);
    EXPECT_EQ(director->GetCarHandle(), other.GetInstanceHandle());
    EXPECT_EQ(director->mCarHandleOverride, nullptr);
}

TEST_F(CameraDirectorTest, AvoidablesAreListedOnceAndNeedTheList)
{
    CameraTestSupport::AvoidedBody body(bVector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f);
    CameraAI::AddAvoidable(&body);
    // The second add of the same body changes nothing, so a single removal is enough to empty the
    // list.
    CameraAI::AddAvoidable(&body);
    EXPECT_EQ(CameraAI::TheAvoidables->size(), 1);
    CameraAI::RemoveAvoidable(&body);
    EXPECT_EQ(CameraAI::TheAvoidables->size(), 0);

    // While this object lives, a failed assertion arrives as an AssertionThrown exception, so the
    // test can read its text and carry on.
    ThrowingAsserts asserts;
    struct Case {
        void (*call)(IBody*);
        IBody* body;
        const char* text;
    } cases[] = {{&CameraAI::AddAvoidable, nullptr, "body"}, {&CameraAI::RemoveAvoidable, nullptr, "body"}};
    for (const Case& c : cases) {
        try {
            c.call(c.body);
            ADD_FAILURE() << c.text;
        } catch (const AssertionThrown& failure) {
            EXPECT_NE(std::strstr(failure.what(), c.text), nullptr) << failure.what();
        }
    }
    try {
        // SetUp has already created the list, so a second Init has to stop at its assertion. The
        // first list stays for TearDown to shut down.
        CameraAI::Init();
        ADD_FAILURE() << "a second list";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::strstr(failure.what(), "TheAvoidables==NULL"), nullptr) << failure.what();
    }
}

}  // namespace
