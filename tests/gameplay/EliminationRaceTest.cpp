// The elimination race: who goes out when a round runs out, how the race
// ends, the spoken countdown, and what becomes of an eliminated human with
// and without police.
#include <memory>
#include <string>
#include <vector>

#include "RaceStatusFixture.h"
#include "attrib/AttribHash.h"
#include "support/TestRenderConn.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "gameplay/GManager.h"
#include "render/ScreenEffects.h"
#include "support/PickupSounds.h"
#include "support/ThrowingAsserts.h"

namespace {

using RaceTest::RacerCar;
using State = GEliminationRace::eState;

// The police tests compare a car's mAttached pointer with the address of one of these, to see
// which car the player was last handed to.
struct Player : UCOM::Object, Stubs::StubPlayer {
    Player() : UCOM::Object(1), StubPlayer(this) {}
};

// A racer (or police) car that answers for its AI driver, world id, body
// and the player attached to it, with a render connection for its fade.
struct EliminationCar : RacerCar {
    // The connection is reported loaded as soon as the car is built, so a fade can be read through
    // Alpha() from the first step.
    EliminationCar(bool human, unsigned int worldID) : RacerCar(human), mWorldID(worldID), mConn(worldID) { mConn.Loaded(); }
    // The car is its own AI driver. The getter is const but has to hand out a mutable interface,
    // hence the cast, which is well defined because the tests create their cars non-const.
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<EliminationCar*>(this); }
    // Counting the calls, rather than keeping a flag, lets a test tell one unspawn from two.
    void UnSpawn() override { ++mUnspawns; }
    void SetSpawned() override { ++mSpawns; }
    unsigned int GetWorldID() const override { return mWorldID; }
    bool Attach(UCOM::IUnknown* object) override
    {
        // Keeps the bare pointer of the last object attached and takes no reference. Nothing in
        // this struct clears it, so it tells who was attached last, not who is attached now.
        mAttached = object;
        return true;
    }
    unsigned int GetExclusionMask() const override { return mMask; }
    void SetExclusionMask(unsigned int mask) override { mMask = mask; }
    void SetDriverClass(DriverClass driver) override { mDriver = driver; }
    // 1.0 is a car that has not faded; the value falls while the race fades the car out.
    float Alpha() const { return mConn.mRenderInfo->mAlphaFade; }

    unsigned int mWorldID;
    TestRenderConn mConn;
    int mUnspawns = 0;
    int mSpawns = 0;
    UCOM::IUnknown* mAttached = nullptr;
    // Starts with the low eight bits set so that a cleared bit shows. The police test expects
    // 0x7F, which is 0x80 removed and the other bits kept.
    unsigned int mMask = 0xFFu;
    DriverClass mDriver = DRIVER_RACER;
};

// SetUp registers the test's own texts under these three keys, so the message checks hold as long
// as the race looks its messages up under the same keys.
constexpr unsigned int kTextRacerOut = 0xddd1bc65u;
constexpr unsigned int kTextYouAreOut = 0xd4ccbe1fu;
constexpr unsigned int kTextNowPolice = 0x8a0c8299u;
// The value is above INT_MAX, so it becomes a negative int, the same signed form in which
// Flasher::script holds it.
constexpr int kScriptMessage = static_cast<int>(0x8ab83edbu);
constexpr int kScriptEliminated = static_cast<int>(0xa2b7d07cu);

struct Flasher {
    int player;
    // An owned copy, so the text can still be read after the event it came from is gone.
    std::string text;
    int script;
    int mode;
};

// Picks the on-screen messages out of the pending events, in queue order. Start() empties the
// queues first, so the result begins with what the rounds themselves posted.
std::vector<Flasher> Flashers()
{
    std::vector<Flasher> out;
    for (const EventSys::Event* e : ScriptTest::PendingEvents())
        if (bStrCmp(e->GetEventName(), "EFlasherGeneric") == 0) {
            // The name check above has to come first, because static_cast does not verify the
            // event's type. A null string is turned into "" below, since building a std::string
            // from null is undefined.
            const auto* f = static_cast<const EFlasherGeneric*>(e);
            out.push_back({f->fPlayerIndex, f->fString != nullptr ? f->fString : "", f->fScript, f->fMessageMode});
        }
    return out;
}

// The recorder keeps sounds by key, so an expected name is hashed before it is compared.
unsigned long Sound(const std::string& name) { return Attrib::StringHash32(name.c_str()); }

class EliminationRaceTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        // Noted before Init, so that TearDown shuts the fades down only if they did not exist
        // before this test.
        mHadFades = FullScreenFade::Get(0) != nullptr;
        FullScreenFade::Init();
        mSounds.Clear();
        // The %s takes the racer's name; the round test builds the same text from GetName().
        AddLanguageString(kTextRacerOut, "%s IS OUT");
        AddLanguageString(kTextYouAreOut, "YOU ARE OUT");
        AddLanguageString(kTextNowPolice, "NOW CATCH THEM");
        mParms.mRaceTypeName = "eliminationrace";
        // The lambda captures the fixture and reads mCops when it runs, not here. A derived
        // fixture therefore sets mCops before it calls this SetUp.
        mParms.mRaceFields = [this](VaultWriter::CollectionBuilder& c) { RaceRecords::Bool(c, "CopsInRace", mCops); };
        StartRacing(1000.0f, 1000.0f, 3000.0f);
    }
    void TearDown() override
    {
        // Racers() changes this count in a global manager, so it is put back to one for the tests
        // that follow.
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        ClearLanguageStrings();
        // The manager outlives the fixture, and its view targets may point at cars the fixture
        // owns. Clearing all four keeps it from holding pointers to destroyed cars.
        for (int i = 0; i < 4; ++i) GManager::Get().SetTargetVehicleSimable(i, nullptr);
        RaceStatusTest::TearDown();
        if (!mHadFades) FullScreenFade::Shutdown();
    }
    bool mCops = false;
    // Racers in racer order, humans first; rankings[i] is racer i's place.
    void Racers(int humans, const std::vector<int>& rankings)
    {
        for (size_t i = 0; i < rankings.size(); ++i) {
            const bool human = static_cast<int>(i) < humans;
            // The race is given raw pointers, and unique_ptr keeps each car at its address while
            // the vector grows. World ids run from 100, so racer 2 has id 102.
            mOwn.push_back(std::make_unique<EliminationCar>(human, 100u + static_cast<unsigned int>(i)));
            // There are four player objects, so at most four humans may be asked for. The player
            // is linked before the car joins the race.
            if (human) mOwn.back()->mPlayer = &mPlayers[i];
            Race().AddSimablePlayer(mOwn.back().get());
            // Car i and racer i have to be the same entry, which holds when mOwn is empty at the
            // start of Racers(). Racers(1, {1, 3, 3}) gives a leading human and two AI cars that
            // share third place.
            Racer(static_cast<int>(i)).SetRanking(rankings[i]);
        }
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, humans);
    }
    GEliminationRace& Start(float round)
    {
        // Sets up the race with the given round length in seconds, then starts its counter.
        // Racers() has to come first, since the entries are made from the racers present. The
        // returned reference belongs to the current race status, so take a new one after
        // NewRace().
        Race().InitEliminationRace(round);
        Race().StartEliminationRaceCounter();
        EventSys::ClearQueues(-1);
        return *Race().mEliminationRace;
    }
    static void Run(GEliminationRace& race, int steps, float dt)
    {
        // Many small steps rather than one large one, so the timer, countdown and fade pass
        // through their stages as they would in play.
        for (int i = 0; i < steps; ++i) race.Update(dt);
    }
    // A fresh race status for the next case of a table.
    void NewRace()
    {
        // The old status goes before the cars it listed are released. Clearing mOwn matters too:
        // otherwise Car(0) would still be the first car of the previous case.
        GRaceStatus::Shutdown();
        GRaceStatus::Init();
        StartRacing(1000.0f, 1000.0f, 3000.0f);
        mOwn.clear();
    }
    EliminationCar& Car(int i) { return *mOwn[static_cast<size_t>(i)]; }
    static FullScreenFade& Fade(int player) { return *FullScreenFade::Get(player); }

    std::vector<std::unique_ptr<EliminationCar>> mOwn;
    Player mPlayers[4];
    bool mHadFades = false;
    // The pick-up sounds played, oldest first.
    std::vector<unsigned long> Sounds() const
    {
        std::vector<unsigned long> out;
        for (int i = 0; i < mSounds.Count(); ++i) out.push_back(mSounds.Oldest(i).key);
        return out;
    }
    PickupSounds mSounds;
};

TEST_F(EliminationRaceTest, TwoRacersWithoutPoliceTheLastIsOutAndTheRaceEnds)
{
    Racers(1, {1, 2});
    GEliminationRace& race = Start(30.0f);
    // 299 steps of 0.1 s make 29.9 s, just short of the 30 s round.
    Run(race, 299, 0.1f);
    EXPECT_EQ(race.mNumPlayersStillInRace, 2) << "the round is not over";
    // Two more steps reach 30.1 s. The extra step keeps float rounding in the summed time from
    // deciding whether the round is over.
    Run(race, 2, 0.1f);
    EXPECT_EQ(race.mNumPlayersStillInRace, 1);
    EXPECT_EQ(race.mPlayers[1].NbRounds, 0) << "out in the first round";
    // With two entries the leader gets 2 - 1 = 1 and the last gets 2 - 2 = 0.
    EXPECT_EQ(race.mPlayers[0].NbRounds, 1) << "mNumTotalPlayers - ranking";
    for (int i : {0, 1}) EXPECT_TRUE(Racer(i).IsFinishReason(kFinishReason_CrossedFinish)) << i;
    EXPECT_EQ(Car(0).mProfile, GRace::kAIRacerProfile_AfterRace) << "the human's car drives on under AI";
    EXPECT_EQ(Car(1).mProfile, -1);

    const float timer = race.mTimer;
    // A step this long would visibly move a running timer, so an exact match with the saved value
    // shows that it stands still.
    race.Update(5.0f);
    EXPECT_EQ(race.mTimer, timer) << "a finished race runs no more rounds";
}

TEST_F(EliminationRaceTest, ARoundFadesOutTheLastCarAndRemovesIt)
{
    // Racers 1 and 2 share last place: the lower entry goes.
    Racers(1, {1, 3, 3});
    GEliminationRace& race = Start(20.0f);
    Run(race, 201, 0.1f);  // 0.1 s into the fade
    // Holds the index of the entry being faded out and goes back to -1 when the fade is done.
    EXPECT_EQ(race.mRacerToEliminate, 1);
    // 0.2 of the alpha is gone after 0.1 s, which fits a fade of about half a second. The five
    // steps further down carry the car past its end.
    EXPECT_NEAR(Car(1).Alpha(), 0.8f, 0.02f);
    EXPECT_EQ(Car(2).Alpha(), 1.0f);
    const std::vector<Flasher> shown = Flashers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].player, 0);
    EXPECT_EQ(shown[0].text, std::string(Racer(1).GetName()) + " IS OUT");
    EXPECT_EQ(shown[0].script, kScriptMessage);
    EXPECT_EQ(shown[0].mode, MESSAGE_MODE_ONE_OFF);
    EXPECT_EQ(Sounds().back(), Sound("racer_eliminated"));

    Run(race, 5, 0.1f);  // past the fade
    EXPECT_EQ(race.mPlayers[1].State, GEliminationRace::eState_ArcadeRacerEliminated);
    EXPECT_EQ(Car(1).mUnspawns, 1);
    EXPECT_TRUE(Racer(1).IsEliminated());
    EXPECT_FALSE(Racer(2).IsEliminated());
    EXPECT_EQ(race.mRacerToEliminate, -1);
    EXPECT_EQ(race.mCurrentRound, 2);
    // About 0.6 s have passed since the round ended. A timer restarted at that moment would read
    // about 19.4 and fail, so the new round has to begin when the fade is over.
    EXPECT_NEAR(race.mTimer, 20.0f, 0.2f) << "the next round starts";
    EXPECT_EQ(Flashers().size(), 1u) << "one message a round";
}

TEST_F(EliminationRaceTest, TheOnlyHumanOutEndsTheRaceWhateverIsLeft)
{
    for (int ai : {1, 2, 5}) {
        SCOPED_TRACE(ai);
        std::vector<int> rankings;
        // Puts the human last and the AI cars in order ahead: with two AI cars the rankings are
        // {3, 1, 2}.
        for (int i = 0; i <= ai; ++i) rankings.push_back(i == 0 ? ai + 1 : i);
        Racers(1, rankings);
        GEliminationRace& race = Start(10.0f);
        Run(race, 101, 0.1f);
        EXPECT_EQ(race.mNumHumanStillInRace, 0);
        EXPECT_EQ(race.mNumPlayersStillInRace, ai);
        EXPECT_EQ(race.mPlayers[0].NbRounds, 0);
        // There are ai + 1 entries and the leader's ranking is 1, so the result is ai + 1 - 1 =
        // ai. The human's ranking is ai + 1, which gives 0.
        EXPECT_EQ(race.mPlayers[1].NbRounds, ai) << "the leader";
        EXPECT_TRUE(Racer(1).IsFinishReason(kFinishReason_CrossedFinish));
        const float timer = race.mTimer;
        race.Update(1.0f);
        EXPECT_EQ(race.mTimer, timer);
        NewRace();
    }
}

TEST_F(EliminationRaceTest, TheCountdownSpeaksEachSecondFromTenForAPlayerAtTheBack)
{
    const struct {
        const char* who;
        std::vector<int> rankings;  // racer 0 is the human
        bool spoken;
    } cases[] = {
        {"the human is last", {3, 1, 2}, true},
        {"the human is just ahead of the last", {2, 1, 3}, true},
        {"the human leads", {1, 2, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Racers(1, c.rankings);
        GEliminationRace& race = Start(15.0f);
        // Cleared after Start(), so that the list holds just what the round plays.
        mSounds.Clear();
        // 38 steps of 0.4 s make 15.2 s. The timer goes from 10.2 to 9.8 and so crosses ten
        // without landing on it; as a step is shorter than a second, no number may be skipped.
        Run(race, 38, 0.4f);  // to 0.2 s past the end of the round
        std::vector<unsigned long> expected;
        // Zero is spoken as well, which makes eleven sounds, from countdown_10 to countdown_0.
        if (c.spoken)
            for (int t = 10; t >= 0; --t) expected.push_back(Sound("countdown_" + std::to_string(t)));
        std::vector<unsigned long> spoken;
        // The run goes past the end of the round, so the elimination sound is played too and has
        // to be left out of the comparison.
        for (unsigned long s : Sounds())
            if (s != Sound("racer_eliminated")) spoken.push_back(s);
        EXPECT_EQ(spoken, expected);
        NewRace();
    }
}

TEST_F(EliminationRaceTest, AForcedWinStopsTheRoundsAndRanksByRacerOrder)
{
    Racers(1, {3, 1, 2});
    GEliminationRace& race = Start(5.0f);
    race.ForcePlayerWon();
    // 10 s is twice the round length, yet the timer has to stay at exactly 5.
    Run(race, 100, 0.1f);
    EXPECT_EQ(race.mTimer, 5.0f);
    EXPECT_EQ(race.mRacerToEliminate, -1);
    // The rankings {3, 1, 2} play no part here: entry 0 gets 2 although it was placed third, and
    // entry 2 gets 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(race.mPlayers[i].NbRounds, 2 - i) << i;
}

TEST_F(EliminationRaceTest, AnEntrysStateDecidesWhatOthersSeeOfIt)
{
    Racers(0, {1, 2});
    GEliminationRace& race = Start(30.0f);
    const struct {
        State state;
        bool eliminated, cop, playableCop, onMinimap;
    } cases[] = {
        {GEliminationRace::eState_Racer, false, false, false, true},
        {GEliminationRace::eState_ArcadeRacerEliminated, true, false, false, false},
        {GEliminationRace::eState_Cop, true, true, false, false},
        {GEliminationRace::eState_PlayableCop, true, true, true, true},
        {GEliminationRace::eState_Num, true, false, false, true},
    };
    for (const auto& c : cases) {
        // The state is written directly, without running a round, so each query is tested on the
        // state alone. The eState_Num row shows how a value outside the four real states is
        // treated: eliminated, not police, but still on the minimap.
        race.mPlayers[0].State = c.state;
        EXPECT_EQ(race.HasPlayerBeenEliminated(&Racer(0)), c.eliminated) << c.state;
        EXPECT_EQ(race.IsEliminationRaceCop(&Racer(0)), c.cop) << c.state;
        EXPECT_EQ(race.IsEliminationRacePlayableCop(&Racer(0)), c.playableCop) << c.state;
        EXPECT_EQ(race.ShouldDisplayOnMinimap(&Racer(0)), c.onMinimap) << c.state;
    }
    // This racer was not added to the race, so no entry is found for it and both queries answer
    // false.
    GRacerInfo stranger;
    EXPECT_FALSE(race.HasPlayerBeenEliminated(&stranger));
    EXPECT_FALSE(race.ShouldDisplayOnMinimap(&stranger));
}

TEST_F(EliminationRaceTest, EntriesAndPoliceSlotsAreBounded)
{
    Racers(0, {1, 2, 3, 4, 5, 6, 7, 8});
    GEliminationRace& race = Start(30.0f);
    ASSERT_EQ(race.mNumTotalPlayers, 8);
    // Eight entries fill the table. FailureOf returns the text of the failed assertion, and the
    // search checks that it was this condition that stopped the call.
    EXPECT_NE(FailureOf([&] { race.AddPlayer(&Racer(0)); }).find("mNumTotalPlayers < MAX_RACING_CARS"),
              std::string::npos);
    // The count is unchanged, so the check comes before the entry is counted.
    EXPECT_EQ(race.mNumTotalPlayers, 8);
    // The last valid index is 7; 8 is the first one past the end.
    EXPECT_NE(FailureOf([&] { race.SetCopPlayable(8); }).find("index < mNumTotalPlayers"), std::string::npos);

    // Slots are filled in order, 0 to 3, and the fifth car finds none left.
    for (int i = 0; i < 5; ++i) race.SetCopSpawned(&Car(i));
    EXPECT_EQ(race.mSpawnedCops[3].CopSimable, &Car(3));
    // No slot is in use by a racer yet, so the first one is offered. Once every slot is marked
    // used, the answer is -1.
    EXPECT_EQ(race.GetNextAvailableCopIndex(), 0);
    for (auto& slot : race.mSpawnedCops) EXPECT_NE(slot.CopSimable, &Car(4)) << "a fifth police car is not kept";
    for (auto& slot : race.mSpawnedCops) slot.IsUsedByRacer = true;
    EXPECT_EQ(race.GetNextAvailableCopIndex(), -1);
}

class EliminationPoliceTest : public EliminationRaceTest {
protected:
    void SetUp() override
    {
        mCops = true;  // the race has police
        EliminationRaceTest::SetUp();
        // Two humans; the second runs last and goes out first.
        Racers(2, {1, 3, 2});
    }
    // Round over and the fade done: the second human is police now.
    void EliminateSecondHuman(GEliminationRace& race)
    {
        // Needs a race started with 10 s rounds: 101 steps make 10.1 s, just inside the fade. The
        // five steps at the end then finish it.
        Run(race, 101, 0.1f);
        EXPECT_EQ(race.mIsScreenFaded[1], true) << "black while the car fades";
        EXPECT_EQ(Fade(1).mFadeToColor.x, 0.0f);
        Run(race, 5, 0.1f);
    }
    // Its id is well clear of the racers' ids from 100 up. It is not a racer itself; a test offers
    // it to the race through SetCopSpawned.
    EliminationCar mCop{false, 900u};
};

TEST_F(EliminationPoliceTest, AnEliminatedHumanTakesAFreePoliceCarAndMayDriveIt)
{
    GEliminationRace& race = Start(10.0f);
    // Offered before the round ends, so slot 0 is free when the second human goes out.
    race.SetCopSpawned(&mCop);
    EliminateSecondHuman(race);
    // The change takes two stages. In this first one the human has a police car and watches it,
    // but does not drive it until SetCopPlayable is called.
    EXPECT_EQ(race.mPlayers[1].State, GEliminationRace::eState_Cop);
    EXPECT_EQ(race.mPlayers[1].CopSimable, &mCop);
    EXPECT_TRUE(race.mSpawnedCops[0].IsUsedByRacer);
    EXPECT_EQ(GManager::Get().GetTargetVehicleSimable(1), &mCop);
    EXPECT_FALSE(race.mIsScreenFaded[1]);
    EXPECT_EQ(Fade(1).mFadeFromColor.x, 0.0f) << "from black";
    EXPECT_EQ(Fade(1).mFadeToColor.x, 255.0f) << "back to the picture";
    EXPECT_EQ(Car(1).mUnspawns, 1) << "the racer car leaves";
    EXPECT_EQ(race.mNbVehicleChanged, 1);
    bool told = false;
    // Other messages may be queued as well, so it is enough that one of them matches in player,
    // text and mode.
    for (const Flasher& f : Flashers())
        if (f.player == 1 && f.text == "YOU ARE OUT\nNOW CATCH THEM" && f.mode == MESSAGE_MODE_LOOP) told = true;
    EXPECT_TRUE(told);

    // The racer is named by its old car, not by the police car. The call swaps the racer's simable
    // for the police car and keeps the old one in OldRacerSimable, which the restart below needs.
    Race().SetCopPlayable(Car(1).GetSimable());
    EXPECT_EQ(race.mPlayers[1].State, GEliminationRace::eState_PlayableCop);
    EXPECT_EQ(race.mPlayers[1].OldRacerSimable, &Car(1));
    EXPECT_EQ(Racer(1).GetSimable(), &mCop);
    EXPECT_EQ(mCop.mDriver, DRIVER_HUMAN);
    EXPECT_EQ(mCop.mAttached, static_cast<UCOM::IUnknown*>(&mPlayers[1]));
    EXPECT_EQ(mCop.mMask, 0x7Fu);

    // A restart hands the racer its own car and view back.
    const int spawns = Car(1).mSpawns;
    Race().RestartEliminationRace();
    EXPECT_EQ(Racer(1).GetSimable(), &Car(1));
    EXPECT_EQ(Car(1).mAttached, static_cast<UCOM::IUnknown*>(&mPlayers[1]));
    EXPECT_EQ(Car(1).mSpawns, spawns + 1);
    EXPECT_EQ(GManager::Get().GetTargetVehicleSimable(1), &Car(1));
    // The car had been faded out when it was eliminated, so the restart has to make it opaque
    // again.
    EXPECT_EQ(Car(1).Alpha(), 1.0f);
}

TEST_F(EliminationPoliceTest, WithNoPoliceCarFreeTheHumanWatchesTheRaceUntilOneComes)
{
    GEliminationRace& race = Start(10.0f);
    EliminateSecondHuman(race);
    EXPECT_EQ(race.mPlayers[1].State, GEliminationRace::eState_Cop);
    EXPECT_EQ(race.mPlayers[1].CopSimable, nullptr);
    EXPECT_FALSE(race.mIsScreenFaded[1]) << "not left behind a black screen";
    EXPECT_EQ(Fade(1).mFadeToColor.x, 255.0f);
    EXPECT_EQ(GManager::Get().GetTargetVehicleSimable(1), &Car(0)) << "the view follows the leader";

    // No Update follows, so SetCopSpawned itself must find the waiting human and give it the car.
    race.SetCopSpawned(&mCop);
    EXPECT_EQ(race.mPlayers[1].CopSimable, &mCop);
    EXPECT_TRUE(race.mSpawnedCops[0].IsUsedByRacer);
    EXPECT_EQ(GManager::Get().GetTargetVehicleSimable(1), &mCop);
}

}  // namespace
