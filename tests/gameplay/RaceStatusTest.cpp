// The running race: the step without a race, racer queries, the time limit
// and its expiry, the flashers, the vehicle cache, the weighted progress and
// the racer table's capacity.
#include "RaceStatusFixture.h"
#include "database/DALManager.h"
#include "events/generated/EventClasses.h"
#include "support/LanguageStrings.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GTrigger.h"
#include "core/math/bCoordSys.h"
#include "world/WorldModel.h"
#include "platform/input/KeyboardManager.h"
#include "render/ShaperLights.h"
#include "support/ScopedFEProfiles.h"
#include "support/StubPlayer.h"

namespace {

using RaceTest::RaceStatusTest;
using RaceTest::RacerCar;

TEST_F(RaceStatusTest, WithoutRaceParametersTheStepPostsNoRaceTime)
{
    AddCar(true);
    AddCar();
    // The race is put into racing mode without a call to Rebind, so the step runs with no race
    // parameters.
    Race().mPlayMode = kPlayMode_Racing;
    Race().mScriptWaitingForLoad = true;
    Race().Update(0.1f);
    EXPECT_EQ(Queued("MNotifyRaceTime"), 0);
    EXPECT_EQ(Queued("MNotifyRaceTimeSecTick"), 0);
    EXPECT_EQ(Queued("MLoadingComplete"), 1) << "the load wait still answers";
    EXPECT_EQ(Race().mCurrentBestHuman, 0) << "the leading human is still found";
    EXPECT_EQ(Racer(0).mRanking, 0) << "no ranking without a race";
}

TEST_F(RaceStatusTest, EachRacingStepPostsTheTimeAndEachWholeSecondOnce)
{
    AddCar(true);
    StartRacing(100.0f, 100.0f, 100.0f);
    // The timer is set by hand before each step. 0.5 has no whole second, 1.2 reaches the first
    // one, and 1.9 is still within it, so three steps give three time messages but one tick. The
    // queue is not cleared in between, which is why the later counts are totals.
    Race().mRaceMasterTimer.SetTime(0.5f);
    Race().Update(0.1f);
    EXPECT_EQ(Queued("MNotifyRaceTime"), 1);
    EXPECT_EQ(Queued("MNotifyRaceTimeSecTick"), 0);
    Race().mRaceMasterTimer.SetTime(1.2f);
    Race().Update(0.1f);
    Race().mRaceMasterTimer.SetTime(1.9f);
    Race().Update(0.1f);
    EXPECT_EQ(Queued("MNotifyRaceTime"), 3);
    EXPECT_EQ(Queued("MNotifyRaceTimeSecTick"), 1);
}

TEST_F(RaceStatusTest, RacerAtRankingIsNullPastTheCountAndTheLowerIndexOnATie)
{
    AddCar();
    AddCar();
    AddCar();
    // Racers 1 and 2 share rank 1, so the search returns the lower index. No racer holds rank 3
    // although there are three racers, and 4 is past the count; both give null.
    Racer(0).mRanking = 2;
    Racer(1).mRanking = 1;
    Racer(2).mRanking = 1;
    EXPECT_EQ(Race().GetRacerInfoAtRanking(1), &Racer(1));
    EXPECT_EQ(Race().GetRacerInfoAtRanking(2), &Racer(0));
    EXPECT_EQ(Race().GetRacerInfoAtRanking(3), nullptr);
    EXPECT_EQ(Race().GetRacerInfoAtRanking(4), nullptr);
    EXPECT_EQ(Race().GetRaceLeader(), &Racer(1));
    EXPECT_EQ(Race().GetRacerInfo(mCars[2].get()), &Racer(2));
    EXPECT_EQ(Race().GetRacerIndex(nullptr), -1);
}

TEST_F(RaceStatusTest, TimeLimitWithBonus)
{
    // Remaining time is limit plus bonus less elapsed, never below 0: 60 + 15 - 10 = 65, while 75
    // - 80 gives 0. A bonus alone is enough to make a race limited: 0 + 15 - 5 = 10.
    struct Case {
        float limit, bonus, elapsed;
        bool limited;
        float remaining;
    } cases[] = {
        {0.0f, 0.0f, 10.0f, false, 0.0f},
        {60.0f, 15.0f, 10.0f, true, 65.0f},
        {60.0f, 15.0f, 80.0f, true, 0.0f},
        {0.0f, 15.0f, 5.0f, true, 10.0f},
    };
    StartRacing(100.0f, 100.0f, 100.0f);
    for (const Case& c : cases) {
        mParms.mTimeLimit = c.limit;
        Rebind();
        // Cleared so that the award below is the only bonus in this case.
        Race().mBonusTime = 0.0f;
        Race().AwardBonusTime(c.bonus);
        Race().mRaceMasterTimer.SetTime(c.elapsed);
        EXPECT_EQ(Race().GetIsTimeLimited(), c.limited) << c.limit << "+" << c.bonus;
        EXPECT_FLOAT_EQ(Race().GetRaceTimeRemaining(), c.remaining) << c.limit << "+" << c.bonus << " at " << c.elapsed;
    }
    // Without parameters the queries must still answer. The elapsed time reads 0 even though the
    // timer was last set to 5 seconds.
    Race().mRaceParms = nullptr;
    EXPECT_FALSE(Race().GetIsTimeLimited());
    EXPECT_EQ(Race().GetRaceTimeRemaining(), 0.0f);
    EXPECT_EQ(Race().GetRaceTimeElapsed(), 0.0f);
}

TEST_F(RaceStatusTest, AnExpiredLimitIsAnnouncedOnceAndStopsTheHumans)
{
    // An ordinary circuit announces the expiry and takes the human out. A timed circuit announces
    // it too but leaves the human running. The never-finish switch suppresses both.
    struct Case {
        const char* type;
        bool neverFinish;
        int messages;
        bool humanOut;
    } cases[] = {
        {"circuit", false, 1, true},
        {"circuit", true, 0, false},
        {"timedcircuit", false, 1, false},
        {"timedcircuit", true, 0, false},
    };
    for (const Case& c : cases) {
        // A new status per case forgets that an expiry was already announced. The old one is shut
        // down before the cars are cleared, because it holds pointers to them.
        GRaceStatus::Shutdown();
        GRaceStatus::Init();
        mCars.clear();
        EventSys::ClearQueues(-1);
        RacerCar& human = AddCar(true);
        AddCar();
        StartRacing(100.0f, 100.0f, 100.0f);
        mParms.mRaceTypeName = c.type;
        mParms.mTimeLimit = 30.0f;
        // StartRacing bound the race before this case's type and limit were set, so they need a
        // second Rebind.
        Rebind();
        bRaceNeverFinish = c.neverFinish;
        Race().mRaceMasterTimer.SetTime(31.0f);
        // One step past the limit would be enough for the message; the other four show that it is
        // not repeated.
        for (int step = 0; step < 5; ++step) Race().Update(0.1f);
        EXPECT_EQ(Queued("MNotifyRaceTimeExpired"), c.messages) << c.type << " " << c.neverFinish;
        // A finish reason of 0 means the racer has not finished.
        EXPECT_EQ(Racer(0).GetFinishReason(), c.humanOut ? kFinishReason_DidNotFinish : 0) << c.type;
        EXPECT_EQ(human.mForceStop != 0, c.humanOut) << c.type;
        EXPECT_EQ(Racer(1).GetFinishReason(), 0) << "AI racers run on";
    }
}

TEST_F(RaceStatusTest, FlashersHideOnTheUpdateThatEndsTheDelay)
{
    // Two calls for the same flasher raise its count to 2 but do not add their delays together.
    // After 0.3 + 0.3 = 0.6 seconds the 0.5 second delay is over, whereas a summed delay of 1.0
    // would still be running.
    Race().DelayHideFlasher(1, 0.5f);
    Race().DelayHideFlasher(1, 0.5f);
    Race().UpdateHideFlasher(0.3f);
    // The first update leaves 0.2 seconds of the delay, so no event of any kind may be pending
    // yet.
    EXPECT_TRUE(ScriptTest::PendingEvents().empty());
    Race().UpdateHideFlasher(0.3f);
    int hides = 0;
    for (const EventSys::Event* e : ScriptTest::PendingEvents())
        if (dynamic_cast<const EHideLoopingFlasherGeneric*>(e) != nullptr) ++hides;
    EXPECT_EQ(hides, 2) << "one per counted flasher";
    EXPECT_FALSE(Race().mShouldHideFlasher[1]);
    EXPECT_EQ(Race().mNumFlashers[1], 0);
    // A later update must not hide the flashers again: the total stays at the two events already
    // posted.
    Race().UpdateHideFlasher(1.0f);
    EXPECT_EQ(ScriptTest::PendingEvents().size(), 2u);
}

// A vehicle cache that asks in another manager's name.
struct Asker : UCOM::Object, IVehicleCache {
    explicit Asker(const char* name) : UCOM::Object(1), IVehicleCache(this), mName(name) {}
    const char* GetCacheName() const override { return mName; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle*, const IVehicleCache*) const override { return VCR_DONTCARE; }
    void OnRemovedVehicleCache(IVehicle*) override {}
    const char* mName;
};

TEST_F(RaceStatusTest, RoamingRacerCarsAreRecycledOnlyFarAndLongOffScreen)
{
    RacerCar& racer = AddCar();
    // Never added to the race, so it stands for a vehicle that is not a racer.
    RacerCar stranger;
    const Asker traffic("AITrafficManager"), cops("AICopManager"), other("Somebody");
    // Both limits must be reached before a roaming racer car is released, and both include their
    // own value: 4.0 seconds off screen and a distance of 100.0. At 3.9 seconds even 500.0 away is
    // not enough, nor is 99.9 at 4.0 seconds.
    struct Case {
        float offscreen, distance;
        eVehicleCacheResult expected;
    } cases[] = {
        {3.9f, 500.0f, VCR_WANT},
        {4.0f, 99.9f, VCR_WANT},
        {4.0f, 100.0f, VCR_DONTCARE},
    };
    Race().mPlayMode = kPlayMode_Roaming;
    for (const Case& c : cases) {
        racer.mOffscreen = c.offscreen;
        racer.mCameraDistance = c.distance;
        EXPECT_EQ(Race().OnQueryVehicleCache(&racer, &traffic), c.expected) << c.offscreen << " " << c.distance;
        EXPECT_EQ(Race().OnQueryVehicleCache(&racer, &cops), c.expected) << c.offscreen << " " << c.distance;
        // While roaming, only the traffic and cop managers are told to leave a racer car alone;
        // another asker gets don't-care whatever the distance.
        EXPECT_EQ(Race().OnQueryVehicleCache(&racer, &other), VCR_DONTCARE);
    }
    // With no time off screen an active racer would be wanted, so the two don't-care answers below
    // come from not being a racer and from being inactive.
    racer.mOffscreen = 0.0f;
    EXPECT_EQ(Race().OnQueryVehicleCache(&stranger, &traffic), VCR_DONTCARE) << "not a racer";
    racer.mActive = false;
    EXPECT_EQ(Race().OnQueryVehicleCache(&racer, &traffic), VCR_DONTCARE) << "inactive";

    Race().mPlayMode = kPlayMode_Racing;
    // The car is still inactive from the lines above, yet during a race it is wanted, and by an
    // asker that got don't-care while roaming.
    EXPECT_EQ(Race().OnQueryVehicleCache(&racer, &other), VCR_WANT);
    EXPECT_EQ(Race().OnQueryVehicleCache(&stranger, &other), VCR_DONTCARE);
    EXPECT_STREQ(Race().GetCacheName(), "GRaceStatus");
}

TEST_F(RaceStatusTest, AverageProgressWeighsEachHumanAsAllAIRacers)
{
    RacerCar& human = AddCar(true);
    RacerCar& a = AddCar();
    RacerCar& b = AddCar();
    RacerCar& c = AddCar();
    StartRacing(100.0f, 100.0f, 100.0f);
    // The lap is 100 m and the race one lap long, so these metres are also percentages.
    human.mLapDistance = 40.0f;
    a.mLapDistance = 10.0f;
    b.mLapDistance = 20.0f;
    c.mLapDistance = 30.0f;
    Race().Update(0.1f);
    // (3 x 40 + 10 + 20 + 30) / (3 + 3)
    EXPECT_NEAR(Race().fAveragePercentComplete, 30.0f, 1e-4f);
    EXPECT_EQ(Race().GetRacerInfoAtRanking(1), &Racer(0));
    // The AI ranking counts AI cars only: at 10 m this one is last of three. The human takes no
    // place in it and keeps 0.
    EXPECT_EQ(Racer(1).mAiRanking, 3);
    EXPECT_EQ(Racer(0).mAiRanking, 0);
}

TEST_F(RaceStatusTest, InitRacersMakesEveryActivePlayerVehicleARacer)
{
    RacerCar first(true), second(true), parked(true), ai(false);
    // This call also binds the race parameters, which InitRacers then works with.
    first.mVehicleRecord = &PlayerCarRecord();
    parked.mActive = false;
    // The AI car is on the players' list but does not report itself as a player, and the parked
    // one is inactive. Both are skipped, and the two remaining cars get indexes 0 and 1 without
    // gaps.
    for (RacerCar* car : {&first, &ai, &parked, &second}) car->AddToList(VEHICLE_PLAYERS);
    GCharacter marker(0x57a27);
    // Starts from a different rig, so the check below sees that InitRacers changed it.
    ShaperLightCarInGameID = InGameCarShaperRigID3;
    Race().InitRacers(&marker);
    EXPECT_EQ(ShaperLightCarInGameID, InGameCarShaperRigID1) << "racers are lit by the first in-game rig";
    ASSERT_EQ(Race().GetNumRacers(), 2);
    EXPECT_EQ(Race().GetRacerInfo(&first), &Racer(0));
    EXPECT_EQ(Race().GetRacerInfo(&second), &Racer(1));
    EXPECT_EQ(Racer(1).GetIndex(), 1);
    EXPECT_EQ(Race().mCurrentBestHuman, 0);
    // The cars are locals and are destroyed before TearDown shuts the race down, so the race must
    // drop its pointers here.
    Race().ClearRacers();
    EXPECT_EQ(Race().GetNumRacers(), 0);
    EXPECT_EQ(Race().GetRacerInfo(&first), nullptr);
}

// A local player on a settings slot of the test's choosing.
struct SlotPlayer : UCOM::Object, StubPlayer {
    explicit SlotPlayer(int slot) : UCOM::Object(1), StubPlayer(this), mSlot(slot) {}
    int GetSettingsIndex() const override { return mSlot; }
    int mSlot;
};

// A human racer is named after the profile of the player who drives it; a
// player without one (no front end, no slot, a slot never named) gets the
// localised player name, and split-screen players are numbered instead.
TEST_F(RaceStatusTest, AHumanRacerTakesItsPlayersProfileName)
{
    ScopedFEProfiles profiles;
    std::snprintf(profiles.User(1).mName, sizeof profiles.User(1).mName, "%s", "Kim");
    profiles.mFE.SetPlayerProfileIndex(1, 1);  // player 1 drives on slot 1
    // The first string is the fallback name, the second the one expected for the second
    // split-screen player.
    AddLanguageString(0x393CA814u, "Driver");
    AddLanguageString(0x7B070985u, "Player 2");
    const std::string fallback = "Driver", second = "Player 2";
    // Only slot 1 has been given a name. Slot 0 exists but is unnamed, and split screen wins over
    // the name even on slot 1.
    const struct {
        int slot;
        bool frontEnd, splitScreen;
        std::string name;
    } cases[] = {
        {1, true, false, "Kim"},      {0, true, false, fallback},  {-1, true, false, fallback},
        {1, false, false, fallback}, {1, true, true, second},
    };
    for (const auto& c : cases) {
        // Racers are cleared before the cars, since the racer table points at them.
        Race().ClearRacers();
        mCars.clear();
        gTheDALManager.SetInt(DALManager::kSplitScreen, c.splitScreen ? 1 : 0);
        // The front end is missing only while the racer is being added and is back before the name
        // is compared, so the name must have been settled at that moment.
        if (!c.frontEnd) FEManager::mInstance = nullptr;
        SlotPlayer player(c.slot);
        // Takes racer index 0, which leaves index 1 and the number 2 to the car under test.
        AddCar(true);  // the first split-screen player
        RacerCar car(true);
        car.mPlayer = &player;
        Race().AddSimablePlayer(&car);
        FEManager::mInstance = &profiles.mFE;
        EXPECT_EQ(std::string(Racer(1).GetName()), c.name) << c.slot << c.frontEnd << c.splitScreen;
        // The car and the player go out of scope at the end of each pass, so the race has to let
        // go of them first.
        Race().ClearRacers();
    }
    // The split-screen value and the language strings are global and the fixture does not reset
    // them, so the test does.
    gTheDALManager.SetInt(DALManager::kSplitScreen, 0);
    Race().ClearRacers();
    ClearLanguageStrings();
}

// The marker model stands over the next checkpoint while the race shows its
// checkpoints, moves with it, and goes when there is none.
TEST_F(RaceStatusTest, TheCheckpointMarkerStandsOverTheNextCheckpointOfAShowingRace)
{
    mParms.mCharacters.push_back({"t_next", "", [](VaultWriter::CollectionBuilder& c) {
                                      RaceRecords::Vector3(c, "Position", 10.0f, 20.0f, 30.0f);
                                  }});
    mParms.mCharacters.push_back({"t_later", "", [](VaultWriter::CollectionBuilder& c) {
                                      RaceRecords::Vector3(c, "Position", -5.0f, 0.0f, 7.0f);
                                  }});
    bool visible = false;
    // The flag is captured by reference and read again whenever the record is built, so changing
    // it and calling Rebind is enough to change the race's setting.
    mParms.mRaceFields = [&visible](VaultWriter::CollectionBuilder& c) {
        RaceRecords::Bool(c, "CheckpointsVisible", visible);
    };
    Rebind();
    {
        // The race remembers the checkpoint even when it shows no marker. It is set back to null
        // before this trigger is destroyed, and new triggers are made after the next Rebind.
        GTrigger next(GameplayVault::Key("t_next"));
        Race().SetNextCheckpointPos(&next);
        EXPECT_EQ(Race().GetNextCheckpoint(), &next);
        EXPECT_EQ(Race().mCheckpointModel, nullptr) << "the race hides its checkpoints";
        Race().SetNextCheckpointPos(nullptr);
    }

    visible = true;
    Rebind();
    GTrigger next(GameplayVault::Key("t_next")), later(GameplayVault::Key("t_later"));
    // Compares the marker's translation row with the trigger's position converted from simulation
    // to render coordinates. It reads through the model pointer, so it may be called only while a
    // marker exists.
    const auto markerAt = [this](const GTrigger& trigger) {
        UMath::Vector3 at;
        EXPECT_TRUE(trigger.GetPosition(at));
        bVector3 render;
        CoordSys::SimToRender(render, bVector3(at.x, at.y, at.z));
        const bMatrix4* m = Race().mCheckpointModel->GetMatrix();
        return m->v3.x == render.x && m->v3.y == render.y && m->v3.z == render.z;
    };

    Race().SetNextCheckpointPos(&next);
    // A fatal check, because the comparison below would otherwise follow a null pointer.
    ASSERT_NE(Race().mCheckpointModel, nullptr);
    EXPECT_EQ(WorldModelList.GetTail(), Race().mCheckpointModel) << "drawn with the world models";
    EXPECT_TRUE(markerAt(next));
    // The address is kept to show that a move to another checkpoint reuses the model and does not
    // build a second one.
    const WorldModel* model = Race().mCheckpointModel;
    Race().SetNextCheckpointPos(&later);
    EXPECT_EQ(Race().mCheckpointModel, model) << "made once";
    EXPECT_TRUE(markerAt(later));

    Race().SetNextCheckpointPos(nullptr);
    EXPECT_EQ(Race().GetNextCheckpoint(), nullptr);
    EXPECT_EQ(Race().mCheckpointModel, nullptr);
}

TEST_F(RaceStatusTest, ANinthRacerIsRefused)
{
    // Fills the table to its limit. The next car is added directly and not through AddCar, so that
    // the null result can be seen.
    for (int i = 0; i < GRaceStatus::kMaxRacers; ++i) AddCar();
    RacerCar extra;
    EXPECT_EQ(Race().AddSimablePlayer(&extra), nullptr);
    EXPECT_EQ(Race().GetNumRacers(), GRaceStatus::kMaxRacers);
    EXPECT_EQ(Race().GetRacerInfo(&extra), nullptr);
    EXPECT_EQ(GRaceStatus::GetNumStillRacing(), GRaceStatus::kMaxRacers);
}

TEST_F(RaceStatusTest, DebugKeysFlipTheRacesDisplaysAndTheRubberBand)
{
    using KM = KeyboardManager;
    const struct {
        KM::eKey key;
        KM::eKeyboardMode mode;
        const char* desc;
        // Each entry points at the live switch, so the same pointer shows its value before and
        // after the key's function runs.
        const bool* value;
    } cases[] = {{KM::eKey_R, KM::eKeyboardMode_Normal, "Disable/Enable Rubber Banding", &GRacerInfo::IsRubberbandingEnable},
                 {KM::eKey_S, KM::eKeyboardMode_Gameplay, "Disable/Enable Surface Info", &Race().PrintSurfaceInfo},
                 {KM::eKey_N, KM::eKeyboardMode_Gameplay, "Disable/Enable Display NOS levels", &Race().mDisplayNOSLevels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const auto& bindings = KM::mMaps[c.mode].NormalMap;
        const sKeyboardMapping* mapping = nullptr;
        for (int i = 0; i < bindings.Size(); ++i)
            if (bindings.At(i).key == c.key) mapping = &bindings.At(i).value;
        // Fatal checks, because the mapping and its function are used right below.
        ASSERT_NE(mapping, nullptr);
        ASSERT_NE(mapping->func, nullptr);
        EXPECT_STREQ(mapping->desc, c.desc);
        const bool before = *c.value;
        // The function returns the new value, not the one it replaced.
        EXPECT_EQ(mapping->func(), !before);
        EXPECT_EQ(*c.value, !before);
        // The second call flips the switch back. Rubber banding is a static of the racer class and
        // would otherwise stay changed for later tests.
        mapping->func();
        EXPECT_EQ(*c.value, before);
    }
}

}  // namespace
