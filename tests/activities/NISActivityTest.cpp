// The cinematic activity: one at a time, split screen and far moments that
// never play, skipping, the movies around a scene, the finish camera's audio
// delay, the completion message, and the car table and scene origin.
#include "activities/NISActivity.h"

#include "activities/AnimMomentScene.h"
#include "anim/AnimLocator.h"
#include "anim/AnimPlayer.h"
#include "cars/CarLoader.h"
#include "core/hash/bStringHash.h"
#include "devlink/GameLinkSupport.h"
#include "devlink/MoskInterface.h"
#include "events/Dudaza.h"
#include "events/messages/Messages.h"
#include "main/TimeManager.h"
#include "support/HeldAnimScene.h"
#include "sim/SimTask.h"
#include "sound/AudioNis.h"
#include "sound/SoundPause.h"
#include "tests/activities/RaceFixture.h"
#include "tests/support/RigidBodySetup.h"
#include "support/MomentMarkers.h"

using namespace RaceTest;

namespace {

// The handler is a plain function, so its results go into globals. SetUp clears only the count, so
// the type means something only after the count has gone up.
int gNISCompletes = 0;
int gLastCompleteType = -1;
void OnNISComplete(const MNISComplete& m)
{
    ++gNISCompletes;
    gLastCompleteType = m.fSceneType;
}

// Owns at most one activity at a time. A test calls Make, then loads a scene, by Load alone or
// through LoadReady, steps it with Tick, and calls Destroy before it makes another. TearDown
// destroys an activity that is still there.
class NISActivityTest : public RaceFixture {
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        StartSim(Sim::USER_SINGLE);
        gNISCompletes = 0;
        mHandler = Dudaza::Handler::Create(&OnNISComplete, EventSys::Hash32("Gameplay"), 0);
        // Real time starts at zero, so a test can set the clock to a plain number of seconds since
        // the start.
        TimeManager::RealTimer = Timer(0);
    }
    void TearDown() override
    {
        // The activity goes first, while the handler is still registered, so the completion
        // message that its destruction queues has somewhere to go.
        Destroy();
        // A countdown handed over stays the player's global scene; it goes
        // before the held scene data it reads.
        TheAnimPlayer.ResetGlobalAnims();
        Dudaza::Handler::Destroy(mHandler);
        RaceFixture::TearDown();
    }
    // Overwrites mActivity without releasing the old one, so Destroy must come first. The result
    // is null when the factory makes no activity.
    NISActivity* Make()
    {
        mActivity = dynamic_cast<NISActivity*>(Sim::IActivity::CreateInstance(UCrc32("NISActivity"), Sim::Param()));
        return mActivity;
    }
    // Deletes the activity now, as the kernel's next step would.
    void Destroy()
    {
        if (mActivity == nullptr) return;
        // Release only hands the activity to the garbage collector, and Collect is what deletes
        // it. The flush afterwards delivers the messages that the destruction queued, so a test
        // can check them as soon as Destroy returns.
        static_cast<Sim::IActivity*>(mActivity)->Release();
        Sim::Activity::Garbage::_mCollector.Collect();
        mActivity = nullptr;
        EventSys::Flush(0);
    }
    // Runs the cinematic's frame task once.
    void Tick(float dt = 1.0f / 60.0f)
    {
        // Walks the tasks on schedule 12 and runs only the one whose handler is this activity,
        // passing that task's own handle. Nothing happens if the activity has no task there.
        for (SimTask* t = SimTask::mRoot[12]; t != nullptr; t = t->mTail)
            if (t->mHandler == static_cast<Sim::ITaskable*>(mActivity)) mActivity->OnTask(t->mHandle, dt);
    }
    // Loads a scene and services it until it is ready to play.
    void LoadReady(CAnimChooser::eType type, const char* name)
    {
        // Loading takes several service calls, and the limit of four keeps a stuck load from
        // looping for ever. A failed ASSERT here leaves only this helper, not the test that called
        // it.
        mActivity->Load(type, name, 0, true);
        for (int i = 0; i < 4 && mActivity->GetState() != NISACTIVITY_READY_TO_PLAY; ++i) mActivity->ServiceLoads();
        ASSERT_EQ(mActivity->GetState(), NISACTIVITY_READY_TO_PLAY);
    }

    NISActivity* mActivity = nullptr;
    Dudaza::HHANDLER mHandler = nullptr;
    // The scenes the tests play, loaded; WORLD01 has no length.
    HeldAnimScene mWorld{"WORLD01", CAnimChooser::World, 0, false};
    // Both scenes are members of the fixture, so they stay loaded throughout TearDown and go only
    // when the fixture object itself is destroyed.
    HeldAnimScene mCountdown{"COUNTDOWN", CAnimChooser::Countdown, 90, false};
};

// A living activity is registered in INIS::mInstance, and Construct returns null as long as it is
// there. Deleting the activity clears the pointer, so a new one can be made.
TEST_F(NISActivityTest, OnlyOneCinematicAtATimeAndItIsTheSingleton)
{
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(INIS::mInstance, static_cast<INIS*>(mActivity));
    EXPECT_EQ(NISActivity::Construct(Sim::Param()), nullptr);
    Destroy();
    EXPECT_EQ(INIS::mInstance, nullptr);
}

TEST_F(NISActivityTest, SplitScreenCompletesEveryLoadAtOnce)
{
    // SetUp has already started a single-user simulation, so that one is shut down before the
    // split-screen one starts.
    Sim::Shutdown();
    StartSim(Sim::USER_SPLIT_SCREEN);
    for (CAnimChooser::eType type : {CAnimChooser::Intro, CAnimChooser::FinishCam, CAnimChooser::Countdown}) {
        ASSERT_NE(Make(), nullptr);
        mActivity->Load(type, "INTRO01", 0, true);
        EXPECT_EQ(mActivity->GetState(), NISACTIVITY_COMPLETE) << type;
        // The load is completed without fetching anything, so the scene must not have reached the
        // animation player.
        EXPECT_FALSE(TheAnimPlayer.IsLoaded(bStringHash("INTRO01")));
        Destroy();
    }
}

TEST_F(NISActivityTest, AMomentPlaysOnlyWithinRangeOfItsMarker)
{
    // The marker's score is its distance plus 25 a whole turn away from the
    // scene's heading; under 75 the moment plays there.
    struct Case {
        float distance;
        unsigned short angle;
        bool plays;
    };
    // A whole turn is 65536, so 16384 is a quarter turn and adds 25 / 4 = 6.25. The scores are 75,
    // which is not under the limit, 70 + 6.25 = 76.25, which is over it, and 60 + 6.25 = 66.25,
    // which plays.
    for (const Case& c : {Case{75.0f, 0, false}, Case{70.0f, 16384, false}, Case{60.0f, 16384, true}}) {
        MomentMarkers moments;
        moments.AddMoment("MOMENT01", 0);
        moments.AddMarker(0, bVector3(c.distance, 0.0f, 0.0f), c.angle);
        ASSERT_NE(Make(), nullptr);
        // The scene's place and heading must be set before Load, because Load itself measures the
        // distance to the marker and decides whether the moment plays.
        mActivity->StartLocationInRenderCoords(bVector3(0.0f, 0.0f, 0.0f), 0);
        mActivity->Load(CAnimChooser::Moment, "MOMENT01", 0, true);
        EXPECT_EQ(mActivity->GetState(), c.plays ? NISACTIVITY_PLAYING : NISACTIVITY_COMPLETE) << c.distance;
        if (c.plays) {
            ASSERT_NE(mActivity->GetScene(), nullptr);
            EXPECT_TRUE(mActivity->GetScene()->IsControllingCamera());
            // The scene was placed with heading 0, so 16384 can only have come from the marker.
            EXPECT_EQ(gNISSceneAngle, 16384) << "the scene plays at the marker";
            // The start location is in simulation coordinates, where z is the render x. A marker
            // at render (60, 0, 0) therefore gives z = 60.
            EXPECT_FLOAT_EQ(mActivity->GetStartLocation().z, c.distance);
        } else {
            EXPECT_EQ(mActivity->GetScene(), nullptr) << c.distance;
        }
        Destroy();
    }
}

TEST_F(NISActivityTest, SkippingIsRefusedForCountdownsFinishCamerasAndMovies)
{
    struct Case {
        CAnimChooser::eType type;
        const char* name;
    };
    for (const Case& c : {Case{CAnimChooser::Countdown, "COUNTDOWN"}, Case{CAnimChooser::FinishCam, "FINISHCAMWIN"},
                          Case{CAnimChooser::FinishCam, "FINISHCAMLOSE"}, Case{CAnimChooser::FinishCam, "FINISHCAMLOSE02"}}) {
        ASSERT_NE(Make(), nullptr);
        mActivity->Load(c.type, c.name, 0, true);
        // A refusal must also leave the state alone: the scene goes on and is not marked complete.
        EXPECT_FALSE(mActivity->SkipOverNIS()) << c.name;
        EXPECT_NE(mActivity->GetState(), NISACTIVITY_COMPLETE) << c.name;
        Destroy();
    }

    ASSERT_NE(Make(), nullptr);
    // With a movie set, the first tick of a ready scene enters the movie state and the scene
    // itself does not start yet.
    mActivity->SetPreMovie("intro.vp6");
    LoadReady(CAnimChooser::World, "WORLD01");
    Tick();
    ASSERT_EQ(mActivity->GetState(), NISACTIVITY_PRE_MOVIE);
    EXPECT_TRUE(mActivity->InMovie());
    EXPECT_FALSE(mActivity->SkipOverNIS());
}

TEST_F(NISActivityTest, AnEmptyPostMovieEndsTheCinematicRightAfterTheScene)
{
    ASSERT_NE(Make(), nullptr);
    // An empty name counts as no movie, so the state goes straight to complete and never waits for
    // a movie to finish.
    mActivity->SetPostMovie("");
    LoadReady(CAnimChooser::World, "WORLD01");
    Tick();  // plays; the scene has no length, so it ends at once
    EXPECT_EQ(mActivity->GetState(), NISACTIVITY_COMPLETE);

    Destroy();
    ASSERT_NE(Make(), nullptr);
    mActivity->SetPostMovie("outro.vp6");
    LoadReady(CAnimChooser::World, "WORLD01");
    Tick();
    EXPECT_EQ(mActivity->GetState(), NISACTIVITY_POST_MOVIE);
    // The activity stays in the movie state until this message arrives. Send delivers it at once,
    // without a flush, so the new state can be checked on the next line.
    MNotifyMovieFinished().Send(EventSys::Hash32("Gameplay"));
    EXPECT_EQ(mActivity->GetState(), NISACTIVITY_COMPLETE);
}

TEST_F(NISActivityTest, MovieNamesThatAreNotPlainFileNamesAreRefused)
{
    ASSERT_NE(Make(), nullptr);
    // The list covers an absolute path, parent folders with either kind of slash, a drive prefix,
    // a plain subfolder and an overlong name without separators. A refused name reads back as the
    // empty string, which the activity treats as no movie.
    for (const char* bad : {"/etc/passwd", "..\\..\\save", "movies/../../x", "C:intro", "movies/intro.vp6",
                            "a123456789012345678901234567890123456789012345678901234567890123"}) {
        mActivity->SetPreMovie(bad);
        EXPECT_STREQ(mActivity->GetPreMovie(), "") << bad;
        mActivity->SetPostMovie(bad);
        EXPECT_STREQ(mActivity->GetPostMovie(), "") << bad;
    }
    // Earlier refusals leave nothing behind: the same activity still takes a plain file name.
    mActivity->SetPreMovie("intro.vp6");
    EXPECT_STREQ(mActivity->GetPreMovie(), "intro.vp6");
}

TEST_F(NISActivityTest, FinishCameraAudioWaitsHalfASecondOfRealTime)
{
    ASSERT_NE(Make(), nullptr);
    // A finish camera is playing as soon as Load returns, with no service calls or tick, so its
    // audio delay counts from real time 0.
    mActivity->Load(CAnimChooser::FinishCam, "FINISHCAMWIN", 0, true);
    ASSERT_EQ(mActivity->GetState(), NISACTIVITY_PLAYING);
    auto* scene = dynamic_cast<CAnimMomentScene*>(mActivity->GetScene());
    ASSERT_NE(scene, nullptr);
    scene->mTotalTime = 5.0f;  // no camera take is loaded, so give the scene a length
    // A started scene's audio holds the sound paused for the scene.
    zyl::Audio::SoundPause& pause = zyl::Audio::SoundPause::Instance();
    // Lifts this pause beforehand, so that a pause seen later can only come from the scene's audio
    // starting.
    pause.Resume(eSNDPAUSE_NIS_ON, "test");
    // The clock is set by hand and the length of the tick plays no part: at 0.49 seconds the audio
    // still waits, and at exactly 0.5 it starts.
    TimeManager::RealTimer = Timer(0.49f);
    Tick();
    EXPECT_FALSE(pause.IsPaused(eSNDPAUSE_NIS_ON));
    TimeManager::RealTimer = Timer(0.5f);
    Tick();
    EXPECT_TRUE(pause.IsPaused(eSNDPAUSE_NIS_ON));
    // The pause is lifted once more with the delay long past. If the audio were started on every
    // tick, the next one would bring the pause back.
    pause.Resume(eSNDPAUSE_NIS_ON, "test");
    Tick();
    EXPECT_FALSE(pause.IsPaused(eSNDPAUSE_NIS_ON)) << "it starts once";
}

TEST_F(NISActivityTest, DestructionReportsCompletionUnlessHandedToTheCountdown)
{
    ASSERT_NE(Make(), nullptr);
    // The message is sent by the destruction itself, whether or not the scene has played, and it
    // carries the type given to Load.
    mActivity->Load(CAnimChooser::Ending, "ENDING01", 0, true);
    Destroy();
    EXPECT_EQ(gNISCompletes, 1);
    EXPECT_EQ(gLastCompleteType, CAnimChooser::Ending);

    ASSERT_NE(Make(), nullptr);
    LoadReady(CAnimChooser::Countdown, "COUNTDOWN");
    // Handing the countdown over completes the activity, but its destruction then sends no
    // message, so the count stays at the 1 left by the ending scene.
    mActivity->StartRaceCountdown(true);
    EXPECT_EQ(mActivity->GetState(), NISACTIVITY_COMPLETE);
    Destroy();
    EXPECT_EQ(gNISCompletes, 1);
}

// The scene is not ready while the car loader still loads its cars.
TEST_F(NISActivityTest, TheSceneWaitsForTheCarLoader)
{
    HeldAnimScene intro("INTRO01", CAnimChooser::Intro, 60, false);
    ASSERT_NE(Make(), nullptr);
    // A non-zero value holds the scene back however often it is serviced. Four calls are as many
    // as LoadReady allows, and once the value is zero a single call makes the scene ready.
    TheCarLoader.LoadingInProgress = 1;
    mActivity->Load(CAnimChooser::Intro, "INTRO01", 0, true);
    for (int i = 0; i < 4; ++i) mActivity->ServiceLoads();
    EXPECT_NE(mActivity->GetState(), NISACTIVITY_READY_TO_PLAY);
    TheCarLoader.LoadingInProgress = 0;
    mActivity->ServiceLoads();
    EXPECT_EQ(mActivity->GetState(), NISACTIVITY_READY_TO_PLAY);
}

// ---- Cars and placement -----------------------------------------------------------------------

class NISCarsTest : public NISActivityTest {
protected:
    // A ghost goes into the same two vehicle lists as a racer, so the lists alone do not tell them
    // apart; only the driver class does.
    Car* AddRacer(DriverClass driver)
    {
        const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
        VehicleParams params(nullptr, driver, 0u, zero, zero);
        Car* car = new Car(params);
        Cars().push_back(car);
        car->AddToList(VEHICLE_ALL);
        car->AddToList(VEHICLE_RACERS);
        return car;
    }
};

TEST_F(NISCarsTest, AtMostTenRaceCarsAndNeverGhosts)
{
    // Eleven racers are one more than the table takes. Channels are numbered from one, so "car10"
    // is the last that exists, and asking for "car11" gives null.
    for (int i = 0; i < 11; ++i) AddRacer(DRIVER_RACER);
    AddRacer(DRIVER_GHOST);
    ASSERT_NE(Make(), nullptr);
    mActivity->AddRaceCars(CAnimChooser::Intro, "INTRO01");
    EXPECT_EQ(mActivity->GetNumNISCars(), 10);
    for (int i = 0; i < mActivity->GetNumNISCars(); ++i)
        EXPECT_NE(mActivity->GetCarByIndex(i)->GetDriverClass(), DRIVER_GHOST);
    EXPECT_EQ(mActivity->GetCar(UCrc32(stringhash32("car11"))), nullptr);
    EXPECT_NE(mActivity->GetCar(UCrc32(stringhash32("car10"))), nullptr);
}

TEST_F(NISCarsTest, AChannelKeepsItsLastCarAndTheCacheKeepsTableCars)
{
    Car* first = AddRacer(DRIVER_RACER);
    Car* second = AddRacer(DRIVER_RACER);
    Car* other = AddRacer(DRIVER_RACER);
    ASSERT_NE(Make(), nullptr);
    const UCrc32 channel(stringhash32("car1"));
    // Adding to a channel that is already taken replaces its car and does not add an entry, so the
    // count stays at 1 and the second car is the one found.
    mActivity->AddCar(channel, first, false);
    mActivity->AddCar(channel, second, false);
    EXPECT_EQ(mActivity->GetNumNISCars(), 1);
    EXPECT_EQ(mActivity->GetCar(channel), second);
    // The activity asks the vehicle cache to keep a car that is in its table and has no opinion on
    // any other car.
    EXPECT_EQ(mActivity->OnQueryVehicleCache(second, nullptr), VCR_WANT);
    EXPECT_EQ(mActivity->OnQueryVehicleCache(other, nullptr), VCR_DONTCARE);
}

TEST_F(NISCarsTest, AQuarterTurnIsAnOriginAngleOf16384)
{
    ASSERT_NE(Make(), nullptr);
    // The heading is given in turns and stored in 65536ths of a turn: 0.25 x 65536 = 16384. The
    // position (1, 2, 3) becomes (3, -1, 2) in render coordinates.
    mActivity->StartLocation(UMath::Vector3{1.0f, 2.0f, 3.0f}, 0.25f);
    EXPECT_EQ(gNISSceneAngle, 16384);
    // Simulation (x, y, z) is render (z, -x, y).
    EXPECT_FLOAT_EQ(gNISSceneOrigin.x, 3.0f);
    EXPECT_FLOAT_EQ(gNISSceneOrigin.y, -1.0f);
    EXPECT_FLOAT_EQ(gNISSceneOrigin.z, 2.0f);
}

// A scene may name more race cars than its list holds: the first eight are made.
TEST_F(NISCarsTest, ASceneNamingTenRaceCarsGetsTheFirstEight)
{
    // Builds a small database whose "intro09" collection names ten race cars, "racer0" to
    // "racer9", each under its own index of the same attribute.
    RigidBodyScene::Setup scene([](VaultWriter::VaultBuilder& db) {
        db.AddClass("nis");
        VaultWriter::CollectionBuilder* nis = db.AddCollection("nis", "intro09");
        for (unsigned int i = 0; i < 10; ++i) nis->SetStringKey("RaceCar", "racer" + std::to_string(i), i);
    });
    ASSERT_TRUE(scene.Loaded());
    ASSERT_NE(Make(), nullptr);
    mActivity->Load(CAnimChooser::Intro, "INTRO09", 0, true);
    int count = 0;
    const unsigned int* keys = mActivity->GetSceneRaceCars(&count);
    EXPECT_EQ(count, 8);
    // Keys count from zero and channels from one, so the eighth and last car made is keys[7] here
    // and channel "car8" below. The two names beyond the limit are dropped, and no channel is made
    // for them.
    EXPECT_EQ(keys[7], Attrib::StringToKey("racer7"));
    EXPECT_EQ(mActivity->GetNumNISCars(), 8);
    EXPECT_NE(mActivity->GetCar(UCrc32(stringhash32("car8"))), nullptr);
    EXPECT_EQ(mActivity->GetCar(UCrc32(stringhash32("car9"))), nullptr);
    Destroy();  // before the scene's database goes
}

// A scene that starts playing is named to a connected developer link, as an
// asset and as an event; without the link nothing is sent.
TEST_F(NISActivityTest, APlayingSceneIsReportedToAConnectedLink)
{
    Mosk::TelemetryPlugin plugin;
    plugin.mEnabled = true;
    for (const bool connected : {false, true}) {
        ASSERT_NE(Make(), nullptr);
        LoadReady(CAnimChooser::World, "WORLD01");
        // The link is set only around the tick, after loading has finished, so whatever is
        // recorded comes from the scene starting to play. It is cleared straight afterwards
        // because the global pointer must not outlive the local plugin.
        Mosk::MoskInterface::mHostTelemetry = connected ? &plugin : nullptr;
        Tick();  // plays
        Mosk::MoskInterface::mHostTelemetry = nullptr;
        EXPECT_NE(mActivity->GetState(), NISACTIVITY_READY_TO_PLAY);
        if (connected) {
            EXPECT_STREQ(plugin.mLastAssetName, "WORLD01");
            EXPECT_STREQ(plugin.mLastEventText1, "WORLD01");
        }
        Destroy();
    }
    // The scene played twice, once without the link and once with it, so a count of 1 shows that
    // the first run sent nothing.
    EXPECT_EQ(plugin.mAssets, 1) << "only while connected";
    EXPECT_STREQ(plugin.mLastAssetCategory, "NIS");
    EXPECT_EQ(plugin.mEvents, 1);
    EXPECT_STREQ(plugin.mLastEventCategory, "NIS");
    EXPECT_STREQ(plugin.mLastEventName, "NIS");
}

// Over the real link, the tool receives a playing scene as the asset "NIS"
// and the event "NIS", both naming the scene.
TEST_F(NISActivityTest, APlayingSceneReachesTheLinksTool)
{
    ConnectedLink link;
    link.Connect();
    // A failed ASSERT inside Connect returns only from Connect, so this check is needed to stop
    // the test as well.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Make(), nullptr);
    LoadReady(CAnimChooser::World, "WORLD01");
    Mosk::TelemetryPlugin* telemetry = &link.owner->mTelemetryPlugin;
    // Message 4 carries the asset and message 5 the event. Loading alone must send neither.
    EXPECT_TRUE(link.Sent(telemetry, 4).empty() && link.Sent(telemetry, 5).empty()) << "nothing before it plays";
    Tick();  // plays

    const std::vector<LinkMessage> assets = link.Sent(telemetry, 4);
    ASSERT_EQ(assets.size(), 1u);
    // Fields are read in sequence and each read moves on to the next, so these checks must keep
    // the order of the message. The last one compares the position with the payload's size, to
    // show that nothing follows the final word.
    Fields asset{assets[0].payload};
    EXPECT_EQ(asset.Text(), "NIS");
    EXPECT_EQ(asset.Text(), "WORLD01");
    EXPECT_EQ(asset.Text(), "") << "no version";
    EXPECT_EQ(asset.Word(), 1u);
    EXPECT_EQ(asset.at, assets[0].payload.size());

    const std::vector<LinkMessage> events = link.Sent(telemetry, 5);
    ASSERT_EQ(events.size(), 1u);
    const TelemetryEvent e = TelemetryEvent::Read(events[0]);
    EXPECT_TRUE(e.logged);
    EXPECT_EQ(e.category, "NIS");
    EXPECT_EQ(e.name, "NIS");
    EXPECT_EQ(e.time, 0.0f);
    EXPECT_EQ(e.text[0], "WORLD01");
    // A scene fills only the first of the event's four texts, and the others must arrive empty.
    for (int t = 1; t < 4; ++t) EXPECT_EQ(e.text[t], "") << t;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(e.coord1[c] + e.coord2[c], 0.0f) << c;
    // The activity is destroyed while the link is still connected, and only then is the link taken
    // down.
    Destroy();
    link.Disconnect();
}

}  // namespace
