// The pursued racer on the test car: threat levels and their hold times,
// heat decay by race position, heat only where the event has police, the
// race-leader notice, causality, skill, catch-up and the think offsets.
#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "activities/LocalPlayer.h"
#include "ai/AIPerpVehicle.h"
#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "events/Dudaza.h"
#include "events/EventQueue.h"
#include "events/EventSys.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GVehicleDamage.h"
#include "gameplay/GRaceStatus.h"
#include "physics/SimableType.h"
#include "sim/InterfaceStubs.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICopMgr.h"
#include "support/PickupSounds.h"
#include "support/PickupStates.h"
#include "support/CopsOnDuty.h"
#include "support/RaceCar.h"
#include "support/RaceKinds.h"
#include "support/ScriptTestSupport.h"
#include "support/RunningRace.h"

namespace {

class PerpUnderTest : public AIPerpVehicle {
public:
    using AIPerpVehicle::AIPerpVehicle;
    float HoldLeft() const { return mHeatDelayTimer; }
    void SetBaseSkill(float skill) { fBaseSkill = skill; }
};
Behavior* MakePerp(const BehaviorParams& bp) { return new (kMemCategory_AI, "AIPerpVehicle", 0) PerpUnderTest(bp); }
Behavior::Prototype gPerp(UCrc32("AIPerpVehicleUnderTest"), MakePerp);


// Something the car hits: its kind and the cause it was marked with.
struct HitThingOwner {
    UCOM::Object mObject{1};
};
struct HitThing : HitThingOwner, Stubs::StubSimable {
    explicit HitThing(SimableType type) : Stubs::StubSimable(&mObject), mType(type) {}
    SimableType GetSimableType() const override { return mType; }
    void SetCausality(HCAUSE cause, float time) override
    {
        mCause = cause;
        mCauseTime = time;
    }
    HCAUSE GetCausality() const override { return mCause; }
    float GetCausalityTime() const override { return mCauseTime; }
    SimableType mType;
    HCAUSE mCause = nullptr;
    float mCauseTime = -1.0f;
};

class PerpExplosion : public UCOM::Object, public IExplosion {
public:
    explicit PerpExplosion(float time) : UCOM::Object(1), IExplosion(this), mTime(time) {}
    const UMath::Vector3& GetOrigin() const override { return UMath::Vector3::kZero; }
    float GetExpansionSpeed() const override { return 0.0f; }
    float GetMaximumRadius() const override { return 0.0f; }
    float GetRadius() const override { return 0.0f; }
    HCAUSE GetCausality() const override { return nullptr; }
    float GetCausalityTime() const override { return mTime; }
    bool HasDamage() const override { return false; }
    unsigned int GetTargets() const override { return 0; }
    HMODEL GetSource() const override { return nullptr; }
    float mTime;
};

int LeaderNotices(const PickupSounds& sounds) { return sounds.CountOf(Attrib::Hash::audio_pickup::key_race_leader); }

class AIPerpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mCars.Loaded());
        GRaceStatus::Init();
        DALManager::Get().Reset();
        mSounds.Clear();
    }
    void TearDown() override
    {
        if (mCar != nullptr) mCar->DetachEntity();
        RaceCar::DeleteCars();
        mRace.reset();
        GRaceStatus::Shutdown();
        DALManager::Get().Reset();
    }

    // A racer in the race status at `ranking`; a human one is a local player's.
    PerpUnderTest* MakeRacer(int ranking, DriverClass driver = DRIVER_RACER)
    {
        mCar = mCars.Make({60, 0.5f, 18.0f + 12.0f * GRaceStatus::fObj->GetNumRacers()}, {1, 0, 0}, driver);
        if (mCar == nullptr) return nullptr;
        mCar->Activate();
        if (driver == DRIVER_HUMAN) {
            auto* player = dynamic_cast<LocalPlayer*>(Sim::IEntity::CreateInstance(UCrc32("LocalPlayer"), Sim::Param()));
            if (player == nullptr) return nullptr;
            player->SetSettings(0);
            mCar->AttachEntity(player);
        }
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("AIPerpVehicleUnderTest"));
        mCar->CommitBehaviorOverrides();
        auto* perp = dynamic_cast<PerpUnderTest*>(mCar->GetAIVehiclePtr());
        if (perp == nullptr) return nullptr;
        GRacerInfo* racer = GRaceStatus::fObj->AddSimablePlayer(mCar);
        if (racer == nullptr) return nullptr;
        perp->SetRacerInfo(racer);
        racer->mRanking = ranking;
        return perp;
    }
    // Puts a race with or without police in the race status.
    void SetCops(int value)
    {
        mRace.reset();
        mRace = std::make_unique<RunningRace>("circuit", value == 1);
    }
    std::unique_ptr<RunningRace> mRace;

    RaceCar mCars;
    PickupSounds mSounds;
    PVehicle* mCar = nullptr;
};

TEST_F(AIPerpTest, ThreatLevelIsTheHighestWhoseEntryHeatIsReached)
{
    PerpUnderTest* perp = MakeRacer(0);
    ASSERT_NE(perp, nullptr);
    ASSERT_NE(perp->GetRacerInfo(), nullptr);
    const struct {
        float heat;
        int level;
    } cases[] = {{0.55f, 1}, {0.6f, 2}, {0.29f, 0}, {1.0f, 2}, {0.3f, 1}};
    for (const auto& c : cases) {
        perp->SetHeat(c.heat);
        perp->UpdateHeat(0.1f);
        EXPECT_EQ(perp->GetCurrentPursuitLevel(), c.level) << c.heat;
        EXPECT_EQ(perp->GetThreatLevel(), c.level) << c.heat;
        const Attrib::Gen::pursuitlevels want(Attrib::StringToKey(("level" + std::to_string(c.level)).c_str()), 0);
        EXPECT_EQ(perp->GetPursuitLevelAttrib().GetConstCollection(), want.GetConstCollection()) << c.heat;
    }
    // Once the hold is over, a racer not ranked yet still keeps its heat.
    for (int i = 0; i < 3; ++i) perp->UpdateHeat(5.0f);
    EXPECT_FLOAT_EQ(perp->GetHeat(), 0.3f);
    // Police cars by whole units of heat, the top band for anything above.
    for (const auto& [heat, cops] : {std::pair{0.9f, 1}, {1.0f, 2}, {4.5f, 5}, {9.0f, 5}, {-2.0f, 1}}) {
        perp->SetHeat(heat);
        EXPECT_EQ(perp->GetNumCops(), cops) << heat;
    }
}

TEST_F(AIPerpTest, LevelChangesTellThePursuitAndHoldTheHeat)
{
    PerpUnderTest* perp = MakeRacer(3);
    ASSERT_NE(perp, nullptr);
    AIPursuit pursuit{Sim::Param()};
    perp->AttachPursuit(&pursuit);
    // The pursuit re-chooses its formation on a change it hears; while a
    // finisher runs it hears only drops.
    auto heard = [&](float heat, float dt, bool finisher) {
        pursuit.mActiveFormationTime = 5.0f;
        pursuit.mBreakerTimer = finisher ? 0.0f : -1.0f;
        perp->SetHeat(heat);
        perp->UpdateHeat(dt);
        return pursuit.mActiveFormationTime == 0.0f;
    };
    EXPECT_TRUE(heard(0.4f, 0.0f, false)) << "level 0 to 1";

    // Level 1 to 2: raised, then heat holds for level 2's hold time.
    EXPECT_FALSE(heard(0.7f, 0.5f, true)) << "a rise is not heard during a finisher";
    EXPECT_EQ(perp->GetCurrentPursuitLevel(), 2);
    EXPECT_FLOAT_EQ(perp->HoldLeft(), AITuning::kHeatHoldTime[2] - 0.5f);
    for (int i = 0; i < 5; ++i) perp->UpdateHeat(0.5f);
    EXPECT_FLOAT_EQ(perp->GetHeat(), 0.7f) << "no decay during the hold";
    EXPECT_LE(perp->HoldLeft(), 0.0f);
    EXPECT_FALSE(heard(0.7f, 0.5f, false)) << "no change, no call";
    EXPECT_FLOAT_EQ(perp->GetHeat(), 0.7f - AITuning::DecreasingRate()[2] * 0.5f);

    // Dropping to level 0 takes level 1's hold time.
    EXPECT_TRUE(heard(0.1f, 0.0f, true)) << "a drop is heard even during a finisher";
    EXPECT_EQ(perp->GetCurrentPursuitLevel(), 0);
    EXPECT_FLOAT_EQ(perp->HoldLeft(), AITuning::kHeatHoldTime[1]);
    perp->AttachPursuit(nullptr);
}

TEST_F(AIPerpTest, HeatDecaysByRankingDownToTheLeadersFloors)
{
    PerpUnderTest* leader = MakeRacer(1);
    PerpUnderTest* second = MakeRacer(2);
    PerpUnderTest* third = MakeRacer(3);
    ASSERT_TRUE(leader != nullptr && second != nullptr && third != nullptr);
    leader->SetHeat(0.1f);
    second->SetHeat(0.1f);
    third->SetHeat(0.1f);
    leader->UpdateHeat(0.5f);
    second->UpdateHeat(0.5f);
    third->UpdateHeat(0.5f);
    EXPECT_FLOAT_EQ(leader->GetHeat(), 0.4f) << "the floor lifts a lower heat";
    EXPECT_FLOAT_EQ(second->GetHeat(), 0.2f);
    EXPECT_FLOAT_EQ(third->GetHeat(), 0.1f - AITuning::DecreasingRate()[2] * 0.5f);
    for (int i = 0; i < 20; ++i) third->UpdateHeat(1.0f);
    EXPECT_FLOAT_EQ(third->GetHeat(), 0.0f);

    // Without a racer record the update does nothing at all.
    GRaceStatus::fObj->ClearRacers();
    third->SetHeat(0.9f);
    third->UpdateHeat(1.0f);
    EXPECT_FLOAT_EQ(third->GetHeat(), 0.9f);
    EXPECT_EQ(third->GetCurrentPursuitLevel(), 0);
}

TEST_F(AIPerpTest, HeatIsAddedOnlyWhereTheEventHasPoliceAndStaysInRange)
{
    PerpUnderTest* perp = MakeRacer(1);
    ASSERT_NE(perp, nullptr);
    perp->SetHeat(0.5f);
    for (int cops : {-1, 0, 2}) {
        if (cops >= 0) SetCops(cops);
        perp->AddHeat(0.3f);
        EXPECT_FLOAT_EQ(perp->GetHeat(), 0.5f) << cops;
    }
    SetCops(1);
    perp->AddHeat(0.3f);
    EXPECT_FLOAT_EQ(perp->GetHeat(), 0.8f);
    perp->AddHeat(0.5f);
    EXPECT_FLOAT_EQ(perp->GetHeat(), 1.0f);
    perp->AddHeat(-3.0f);
    EXPECT_FLOAT_EQ(perp->GetHeat(), 0.0f);
}

TEST_F(AIPerpTest, RaceLeaderNoticeFiresOncePerStayInFirstPlace)
{
    CopsOnDuty cops;
    PerpUnderTest* perp = MakeRacer(1, DRIVER_HUMAN);
    ASSERT_NE(perp, nullptr);
    ASSERT_TRUE(mCar->IsPlayer());
    GRacerInfo* racer = perp->GetRacerInfo();
    const auto stayInFirst = [&](float seconds) {
        racer->mRanking = 1;
        for (float t = 0.0f; t < seconds; t += 0.5f) perp->UpdateHeat(0.5f);
    };

    const struct {
        const char* kind;
        int activeCops;
        int notices;
    } cases[] = {{"speedtrap", 2, 0}, {"driftchallenge", 2, 0}, {"timeattack", 2, 0}, {"circuit", 0, 0}, {"circuit", 2, 1}};
    for (const auto& c : cases) {
        const RaceKinds::Kind kind(c.kind);
        GRaceStatus::fObj->mRaceParms = kind.Parms();
        cops.mActive = c.activeCops;
        mSounds.Clear();
        racer->mRanking = 2;
        perp->UpdateHeat(0.5f);
        stayInFirst(1.5f);
        EXPECT_EQ(LeaderNotices(mSounds), 0) << "not before 2 s in first place";
        stayInFirst(10.0f);
        EXPECT_EQ(LeaderNotices(mSounds), c.notices) << c.kind << " " << c.activeCops;
        GRaceStatus::fObj->mRaceParms = nullptr;
    }
    // Leaving first place and coming back brings it again.
    racer->mRanking = 3;
    perp->UpdateHeat(0.5f);
    stayInFirst(3.0f);
    EXPECT_EQ(LeaderNotices(mSounds), 2);
    // A finished racer gets none.
    racer->SetFinishReason(kFinishReason_Completed);
    racer->mRanking = 2;
    perp->UpdateHeat(0.5f);
    stayInFirst(3.0f);
    EXPECT_EQ(LeaderNotices(mSounds), 2);
}

TEST_F(AIPerpTest, PlayersHeatNeverSinksBelowTheLeastOnceACopSpawned)
{
    CopsOnDuty cops;
    PerpUnderTest* perp = MakeRacer(5, DRIVER_HUMAN);
    ASSERT_NE(perp, nullptr);
    perp->SetHeat(0.05f);
    perp->UpdateHeat(0.1f);
    EXPECT_LT(perp->GetHeat(), AITuning::kMinHeatForPlayer);
    cops.mSpawned = true;
    perp->UpdateHeat(0.1f);
    EXPECT_FLOAT_EQ(perp->GetHeat(), AITuning::kMinHeatForPlayer);
}

TEST_F(AIPerpTest, SmashedPropsAreMarkedAndCostThePlayerHeat)
{
    SetCops(1);
    PerpUnderTest* perp = MakeRacer(2, DRIVER_HUMAN);
    ASSERT_NE(perp, nullptr);
    const HCAUSE cause = static_cast<ICause*>(perp)->GetInstanceHandle();
    EXPECT_FALSE(perp->OnClearCausality(-100.0f)) << "the car stays its own cause";
    perp->SetHeat(0.3f);

    // A movable prop hit by the car itself.
    HitThing prop(SIMABLE_SMACKABLE);
    Sim::Collision::Info info;
    info.objA = mCar->GetInstanceHandle();
    info.objB = prop.GetInstanceHandle();
    perp->OnCausedCollision(info, mCar, &prop);
    EXPECT_EQ(prop.mCause, cause);
    EXPECT_FLOAT_EQ(prop.mCauseTime, Sim::GetTime());
    EXPECT_FLOAT_EQ(perp->GetHeat(), 0.3f + AITuning::kHeatPenaltySmackable);
    ASSERT_GT(mSounds.Count(), 0);
    EXPECT_EQ(mSounds.Newest(0).key, Attrib::Hash::audio_pickup::key_criminal_damage);

    // An immobile prop is not even marked.
    HitThing post(SIMABLE_SMACKABLE);
    info.objB = post.GetInstanceHandle();
    info.objBImmobile = 1;
    perp->OnCausedCollision(info, mCar, &post);
    EXPECT_EQ(post.mCause, nullptr);

    // Through something the car set going more than 2 s ago: marked, no heat.
    HitThing thrown(SIMABLE_SMACKABLE), late(SIMABLE_SMACKABLE);
    thrown.SetCausality(cause, Sim::GetTime() - 2.5f);
    info.objA = thrown.GetInstanceHandle();
    info.objB = late.GetInstanceHandle();
    info.objBImmobile = 0;
    const float before = perp->GetHeat();
    perp->OnCausedCollision(info, &thrown, &late);
    EXPECT_EQ(late.mCause, cause);
    EXPECT_FLOAT_EQ(late.mCauseTime, Sim::GetTime() - 2.5f);
    EXPECT_FLOAT_EQ(perp->GetHeat(), before);

    // Another car is marked but costs no heat; nor does a prop in a speed trap.
    HitThing car(SIMABLE_VEHICLE);
    info.objB = car.GetInstanceHandle();
    perp->OnCausedCollision(info, mCar, &car);
    EXPECT_EQ(car.mCause, cause);
    const RaceKinds::Kind speedTrap("speedtrap");
    GRaceStatus::fObj->mRaceParms = speedTrap.Parms();
    HitThing trapProp(SIMABLE_SMACKABLE);
    info.objB = trapProp.GetInstanceHandle();
    perp->OnCausedCollision(info, mCar, &trapProp);
    EXPECT_EQ(trapProp.mCause, cause);
    EXPECT_FLOAT_EQ(perp->GetHeat(), before);

    // What the car blows up takes the explosion's time.
    PerpExplosion blast(7.5f);
    HitThing blown(SIMABLE_SMACKABLE);
    perp->OnCausedExplosion(&blast, &blown);
    EXPECT_EQ(blown.mCause, cause);
    EXPECT_FLOAT_EQ(blown.mCauseTime, 7.5f);
    GRaceStatus::fObj->mRaceParms = nullptr;
}

// How many events of a kind waited in queue 0, which is emptied.
int DrainedEvents(const char* name)
{
    int n = 0;
    EventSys::Internal::Queue* q = EventSys::Internal::Queues[0];
    while (q->mDeletionPoint != q->mCreationPoint) {
        const EventSys::Event* e = reinterpret_cast<const EventSys::Event*>(q->mDeletionPoint);
        n += std::string(e->GetEventName()) == name ? 1 : 0;
        EventSys::Pop(0);
    }
    return n;
}

int QueuedMessagesOf(const char* kind)
{
    int n = 0;
    for (const Dudaza::Message* m : ScriptTest::QueuedMessages()) n += m->mKind == EventSys::Hash32(kind) ? 1 : 0;
    return n;
}

GVehicleDamage& DamageOf(PVehicle* car) { return *car->GetArcadeStatus().GetVehicleDamage(); }

// A player's car ramming a cop with its front, or hitting traffic, where the
// event has police: a heat message and the hit's own pick-up sound; not
// again while the heat penalty holds. Rammed by a cop of its own pursuit it
// earns nothing, and the rival that called the police in is told its
// attack worked.
TEST_F(AIPerpTest, HitsOnCopsAndTrafficShowTheHeatAndTheCopsOwnPursuitTellsTheAttacker)
{
    SetCops(1);
    PerpUnderTest* perp = MakeRacer(2, DRIVER_HUMAN);
    ASSERT_NE(perp, nullptr);
    PVehicle* me = mCar;
    const struct {
        DriverClass other;
        const char* sound;
    } cases[] = {{DRIVER_COP, "hit_cop"}, {DRIVER_TRAFFIC, "hit_traffic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        PVehicle* other = mCars.Make({68, 0.5f, 18}, {-1, 0, 0}, c.other);
        ASSERT_NE(other, nullptr);
        EventSys::ClearQueues(-1);
        mSounds.Clear();
        perp->SetVehicleHeatPenaltyTimer(0.0f);
        DamageOf(me).DoVehicularDamage(&DamageOf(other), false, false, 100.0f, {64, 0.5f, 18});
        ASSERT_EQ(mSounds.Count(), 1);
        EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringHash32(c.sound));
        EXPECT_EQ(mSounds.Newest(0).car, static_cast<ISimable*>(me));
        EXPECT_EQ(DrainedEvents("EFlasherGeneric"), 1);
        perp->SetVehicleHeatPenaltyTimer(1.0f);
        DamageOf(me).DoVehicularDamage(&DamageOf(other), false, false, 100.0f, {64, 0.5f, 18});
        EXPECT_EQ(mSounds.Count(), 1) << "the penalty holds";
        delete other;
    }

    PVehicle* rival = mCars.Make({60, 0.5f, 60}, {1, 0, 0}, DRIVER_RACER);
    PVehicle* cop = mCars.Make({68, 0.5f, 18}, {-1, 0, 0}, DRIVER_COP);
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(cop, nullptr);
    auto* pursuit = dynamic_cast<AIPursuit*>(Sim::IActivity::CreateInstance(UCrc32("AIPursuit"), Sim::Param()));
    ASSERT_NE(pursuit, nullptr);
    perp->AttachPursuit(pursuit);
    ASSERT_EQ(pursuit->GetTargetSimable(), static_cast<ISimable*>(me));
    cop->GetAIVehiclePtr()->GetTarget()->Aquire(me);
    perp->SetAttacker(rival->GetInstanceHandle());
    perp->SetVehicleHeatPenaltyTimer(0.0f);
    EventSys::ClearQueues(-1);
    mSounds.Clear();
    DamageOf(me).DoVehicularDamage(&DamageOf(cop), false, false, 100.0f, {64, 0.5f, 18});
    EXPECT_EQ(QueuedMessagesOf("MNotifyAttackSuccess"), 1);
    EXPECT_EQ(perp->GetAttacker(), nullptr);
    EXPECT_EQ(mSounds.Count(), 0) << "no heat from the car's own pursuit";
    me->Detach(static_cast<IAttachable*>(pursuit));
    static_cast<Sim::IActivity*>(pursuit)->Release();
    Sim::Activity::Garbage::_mCollector.Collect();
}

// The hit's sound reaches the sound system: a pick-up state takes the demo
// disc's one-shot for the player's car.
TEST_F(AIPerpTest, AHitsSoundIsTakenByAPickUpStateOfTheSoundSystem)
{
    PickupStates states;
    PickupSounds served{&zyl::Audio::PickupEvent::Play};  // heard first, then played by the sound system
    SetCops(1);
    PerpUnderTest* perp = MakeRacer(2, DRIVER_HUMAN);
    ASSERT_NE(perp, nullptr);
    const struct {
        DriverClass other;
        const char* sound;
        int qums;  // the demo disc's sound-module id
    } cases[] = {{DRIVER_COP, "hit_cop", 38}, {DRIVER_TRAFFIC, "hit_traffic", 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        PVehicle* other = mCars.Make({68, 0.5f, 18}, {-1, 0, 0}, c.other);
        ASSERT_NE(other, nullptr);
        perp->SetVehicleHeatPenaltyTimer(0.0f);
        DamageOf(mCar).DoVehicularDamage(&DamageOf(other), false, false, 100.0f, {64, 0.5f, 18});
        const zyl::Audio::PickupEvent* sound = states.Held(c.sound);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->mParams.pPickupOwner, static_cast<ISimable*>(mCar));
        EXPECT_EQ(sound->mType, zyl::Audio::eAudioPickupEventType_SingleShot);
        EXPECT_EQ(sound->mQumsId, c.qums);
        EXPECT_EQ(sound->mRefCount, 1) << "the state's alone";
        states.EndAll();
        EventSys::ClearQueues(-1);
        delete other;
    }
}

TEST_F(AIPerpTest, SkillCatchUpAndThinkOffsets)
{
    // Each racer made here is two drivers, each a step further: the car's
    // own racer driver and then the test's.
    AIPerpVehicle::mStagger = 0.0f;
    const float want[] = {0.0f, 1.0f, 0.5f, 0.0f, 1.0f};
    PerpUnderTest* perp = nullptr;
    for (float offset : want) {
        EXPECT_FLOAT_EQ(AIPerpVehicle::mStagger, offset);
        perp = MakeRacer(1);
        ASSERT_NE(perp, nullptr);
    }
    // An AI racer takes its profile's speed skill; with no catch-up yet.
    EXPECT_FLOAT_EQ(perp->GetBaseSkill(), perp->GetSkill(kAISkill_SpeedSkill, false));
    perp->SetCatchupCheatOverride(0.25f);
    EXPECT_FLOAT_EQ(perp->GetCatchupCheat(), 0.25f);
    perp->SetCatchupCheatOverride(-1.0f);
    perp->SetBaseSkill(0.7f);
    EXPECT_FLOAT_EQ(perp->GetCatchupCheat(), 0.0f);
    EXPECT_FLOAT_EQ(perp->GetSkill(), 0.7f);
    perp->SetBaseSkill(1.4f);
    EXPECT_FLOAT_EQ(perp->GetSkill(), 1.0f);
    EXPECT_FLOAT_EQ(perp->GetCatchupCheat(), 0.2f) << "the skill above 1 times the table's 0.5";
    EXPECT_FLOAT_EQ(perp->GetPercentRaceComplete(), perp->GetRacerInfo()->mPctRaceComplete);

    // A player's car has no base skill.
    PerpUnderTest* human = MakeRacer(2, DRIVER_HUMAN);
    ASSERT_NE(human, nullptr);
    EXPECT_FLOAT_EQ(human->GetBaseSkill(), 0.0f);

    float hidden = 1.0f;
    EXPECT_FALSE(human->IsPartiallyHidden(hidden));
    EXPECT_EQ(hidden, 0.0f);
    EXPECT_FALSE(human->IsBeingPursued());
    AIPursuit pursuit{Sim::Param()};
    pursuit.GetTarget()->Aquire(mCar);
    EXPECT_TRUE(human->IsBeingPursued());
    EXPECT_FALSE(perp->IsBeingPursued());
}

}  // namespace
