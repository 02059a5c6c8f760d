// Tests of driving-style scoring: the 0.1 s update, runs that score from
// their second update, the capped drift chain, the double boost, the pause
// after a wall hit and the time-attack prop penalty.
#include <gtest/gtest.h>

#include "support/RaceRecords.h"
#include "RaceExtrasFixture.h"
#include "support/PropScene.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "physics/SimableType.h"
#include "sim/interfaces/ISceneryModel.h"
#include "vehicle/StyleIdentifier.h"
#include "world/SceneryGroup.h"

namespace {

using namespace RaceExtrasFixture;

// Drafting, the nitrous tanks and reverse, as the test sets them.
class StyleEngine : public VehicleBehavior, public Stubs::StubEngine, public Stubs::StubTransmission {
public:
    explicit StyleEngine(const BehaviorParams& bp)
        : VehicleBehavior(bp, 2), Stubs::StubEngine(InterfaceHost(bp, this)), Stubs::StubTransmission(InterfaceHost(bp, this))
    {
    }
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "StyleEngine", 0) StyleEngine(bp);
    }
    void Reset() override {}
    using Stubs::StubEngine::IsPowerslideNOSEngaged;
    bool IsPowerslideNOSEngaged(int tank) const override { return tank >= 0 && tank < 2 && mTanks[tank]; }
    bool IsDrafting() override { return mDrafting; }
    bool IsReversing() const override { return mReversing; }
    bool mTanks[2] = {};
    bool mDrafting = false, mReversing = false;
};
Behavior::Prototype gStyleEngine(UCrc32("StyleEngine"), StyleEngine::Construct);

// Points a metre: drift 10 (the steering curve 1 throughout, chains +0.5 each),
// draft 2, boost 3 (double boost +1), air 4; a time-attack hit costs 5 s and
// shields 2 s.
class StyleTest : public RaceExtrasTest {
protected:
    void SetUp() override
    {
        RaceExtrasTest::SetUp();
        VaultWriter::VaultBuilder v("styletest");
        v.AddClass("pvehicle");
        // "x_jumps" pays for air as well.
        for (const char* name : {"x_style", "x_jumps"}) {
            VaultWriter::CollectionBuilder* points = v.AddCollection("stylepoints", name);
            const std::pair<const char*, float> values[] = {
                {"Drift", 10.0f}, {"DriftChainBonus", 0.5f}, {"Draft", 2.0f}, {"Boost", 3.0f}, {"DoubleBoostBonus", 1.0f},
                {"Jump", std::string(name) == "x_jumps" ? 4.0f : 0.0f}, {"TimeAttackHitCooldown", 2.0f},
                {"TimeAttackHitPenalty", 5.0f}};
            for (const auto& [field, value] : values) points->SetFloat(field, value);
            points->Set("DriftScale", 0, PhysicsCars::Value(CurveOf(1.0f, 1.0f, 1.0f, 1.0f)));
        }
        VaultWriter::CollectionBuilder* car = AddTestCar(v, "x_stylecar", "EngineTestSuspension");
        car->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "StyleEngine");
        mStylePack = VaultWriter::BuildVaultPack({&v});
        mStyleVault = LoadAttributeVaultFromPack("STYLE.BIN", "styletest", mStylePack.data(),
                                                 static_cast<unsigned int>(mStylePack.size()));
        ASSERT_NE(mStyleVault, nullptr);
        mRecords = std::make_unique<RaceRecords::Database>(
            std::vector<RaceRecords::Record>{
                RaceRecords::Race("plain", "1.1", ""),
                RaceRecords::Race("attack", "1.2", "timeattack",
                                  [](VaultWriter::CollectionBuilder& c) { RaceRecords::Text(c, "EnableSelectionSet", "SET_A"); })},
            false);
        mPlain = std::make_unique<GRaceParameters>(GameplayVault::Key("plain"), nullptr);
        mAttack = std::make_unique<GRaceParameters>(GameplayVault::Key("attack"), nullptr);
        mRecords->ShowOtherDatabase();
        GRaceStatus::Init();
        RUrTheZone::Init();
        RUrTheZone::Enable(true);
        mZone = RUrTheZone::Get(0);
        mZone->mStyleAttribs = Attrib::Gen::stylepoints(Attrib::StringToKey("x_style"), 0);
    }
    void TearDown() override
    {
        mPlayer.reset();
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        RUrTheZone::Shutdown();
        GRaceStatus::Shutdown();
        VaultTest::UnloadVault("styletest", mStyleVault, false);
        mPlain.reset();
        mAttack.reset();
        mRecords.reset();
        RaceExtrasTest::TearDown();
    }

    // The player's car at 10 m/s, racer 0 of the race, on the ground unless told.
    StyleIdentifier* MakeStyleCar()
    {
        mCar = Make("x_stylecar");
        if (mCar == nullptr) return nullptr;
        mCar->SetOwnerObject(mCar);
        mPlayer = std::make_unique<ExtrasPlayer>();
        mPlayer->Enter(mCar);
        mCar->SetSpeed(10.0f);
        GRaceStatus* race = GRaceStatus::fObj;
        race->mRacerCount = 1;
        race->mRacerInfo[0].mIsimable = mCar;
        race->mRaceParms = mPlain.get();
        mEngineOf = Find<StyleEngine>(*mCar, BEHAVIOR_MECHANIC_ENGINE);
        mWheelsOf = Find<EngineTestSuspension>(*mCar, BEHAVIOR_MECHANIC_SUSPENSION);
        return Find<StyleIdentifier>(*mCar, BEHAVIOR_MECHANIC_STYLE);
    }
    static GRacerInfo& GraceRacer() { return GRaceStatus::fObj->mRacerInfo[0]; }
    // Runs n updates of 0.1 s (six steps of 1/60 s each).
    void Updates(StyleIdentifier* style, int n) { Step(style, 6 * n, 1.0f / 60.0f); }

    std::vector<uint8_t> mStylePack;
    Attrib::Vault* mStyleVault = nullptr;
    RUrTheZone* mZone = nullptr;
    // A race of no type, and a time attack with the selection set "SET_A".
    std::unique_ptr<RaceRecords::Database> mRecords;
    std::unique_ptr<GRaceParameters> mPlain, mAttack;
    std::unique_ptr<ExtrasPlayer> mPlayer;
    StyleEngine* mEngineOf = nullptr;
    EngineTestSuspension* mWheelsOf = nullptr;
};

// Updates come every sixth step of 1/60 s with 0.1 s; a draft at 10 m/s scores
// 2 points a metre from its second update, and its end reports its distance.
TEST_F(StyleTest, StylesUpdateEveryTenthOfASecondAndScoreFromTheRunsSecondUpdate)
{
    StyleIdentifier* style = MakeStyleCar();
    ASSERT_NE(style, nullptr);
    mEngineOf->mDrafting = true;
    Updates(style, 1);
    EXPECT_EQ(mZone->mStylePoints, 0.0f) << "the first update only starts the run";
    Step(style, 5, 1.0f / 60.0f);
    EXPECT_EQ(mZone->mStylePoints, 0.0f) << "no update before the sixth step";
    Step(style, 1, 1.0f / 60.0f);
    EXPECT_NEAR(mZone->mStylePoints, 2.0f, 1e-4f);
    Updates(style, 1);
    EXPECT_NEAR(mZone->mStylePoints, 4.0f, 1e-4f);
    mEngineOf->mDrafting = false;
    Updates(style, 1);
    EXPECT_NEAR(GRaceStatus::fObj->mRacerInfo[0].mfTotalDraftDistance, 2.0f, 1e-4f);
    EXPECT_EQ(mZone->mStylesArraySize, 1);
}

// Three chained slides with a bonus of 0.5 a chain: multiplier 2 (capped), not 2.5.
TEST_F(StyleTest, AChainedDriftScoresWithACappedMultiplier)
{
    StyleIdentifier* style = MakeStyleCar();
    ASSERT_NE(style, nullptr);
    mWheelsOf->mSliding = true;
    mWheelsOf->mPowerslideInfo.chainTimes = 3;
    Updates(style, 2);
    EXPECT_NEAR(mZone->mDriftPoints, 1.0f * 10.0f * 2.0f, 1e-3f);
    EXPECT_NEAR(mZone->mTempDriftPoints, 20.0f, 1e-3f);
    // Going the wrong way ends the run.
    mEngineOf->mReversing = true;
    Updates(style, 1);
    EXPECT_EQ(mZone->mTempDriftPoints, 0.0f);
    EXPECT_NEAR(GRaceStatus::fObj->mRacerInfo[0].mfTotalDriftDistance, 1.0f, 1e-4f);
}

// Both tanks pay Boost x (1 + DoubleBoostBonus) a metre; one tank stopping
// ends the double boost and reports its distance.
TEST_F(StyleTest, ADoubleBoostPaysTheBonusAndReportsItsDistance)
{
    StyleIdentifier* style = MakeStyleCar();
    ASSERT_NE(style, nullptr);
    mEngineOf->mTanks[0] = true;
    Updates(style, 2);
    EXPECT_NEAR(mZone->mStylePoints, 3.0f, 1e-4f);
    mEngineOf->mTanks[1] = true;
    Updates(style, 2);
    EXPECT_NEAR(mZone->mStylePoints, 3.0f + 2.0f * 6.0f, 1e-3f);
    mEngineOf->mTanks[1] = false;
    Updates(style, 1);
    EXPECT_NEAR(GRaceStatus::fObj->mRacerInfo[0].mfTotalDoubleBoostDistance, 2.0f, 1e-4f);
    EXPECT_NEAR(mZone->mStylePoints, 3.0f + 12.0f + 3.0f, 1e-3f);
}

TEST_F(StyleTest, AnAirborneCarScoresJumpPoints)
{
    mZone = RUrTheZone::Get(0);
    StyleIdentifier* style = MakeStyleCar();
    ASSERT_NE(style, nullptr);
    ASSERT_FALSE(mCar->IsVehicleOnGround());
    mZone->mStyleAttribs = Attrib::Gen::stylepoints(Attrib::StringToKey("x_jumps"), 0);
    Updates(style, 3);
    EXPECT_NEAR(mZone->mStylePoints, 2.0f * 4.0f, 1e-3f);
}

// A wall hit pauses scoring for 1.5 s and turns the flasher off until the next update.
TEST_F(StyleTest, AWallHitStopsScoringForOneAndAHalfSeconds)
{
    StyleIdentifier* style = MakeStyleCar();
    ASSERT_NE(style, nullptr);
    mEngineOf->mDrafting = true;
    Updates(style, 2);
    const float before = mZone->mStylePoints;
    Sim::Collision::Info wall;
    wall.type = Sim::Collision::Info::WORLD;
    wall.objA = mCar->GetInstanceHandle();
    style->OnCollision(wall);
    EXPECT_FALSE(mZone->mEnableFlasher);
    EXPECT_FLOAT_EQ(style->GetDisabledTimer(), 1.5f);
    Updates(style, 14);
    EXPECT_EQ(mZone->mStylePoints, before);
    EXPECT_FALSE(mZone->mEnableFlasher);
    Updates(style, 2);
    EXPECT_GT(mZone->mStylePoints, before) << "the draft run goes on after the pause";
    EXPECT_TRUE(mZone->mEnableFlasher);
    Sim::Collision::Info ground = wall;
    ground.type = Sim::Collision::Info::GROUND;
    style->OnCollision(ground);
    EXPECT_LE(style->GetDisabledTimer(), 0.0f) << "ground contacts are no hits";
}

// A prop of the scenery with its override number, and the simable it became.
class SceneryProp : public PropScene::PropModel, public ISceneryModel {
public:
    explicit SceneryProp(unsigned int number)
        : PropScene::PropModel(nullptr, "none", nullptr, {0.0f, 0.0f, 0.0f}, UCrc32("prop"), 1),
          ISceneryModel(this),
          mNumber(number)
    {
    }
    void GetSceneryTransform(UMath::Matrix4& transform) const override { transform = UMath::Matrix4::kIdentity; }
    void RestoreScene() override {}
    unsigned int GetSpawnerID() const override { return 0; }
    unsigned int GetOverrideInfoNumber() const override { return mNumber; }
    void WakeUp() override {}
    int GetWakeCount() const override { return 0; }
    unsigned int mNumber;
};
struct PropSimable : UCOM::Object, Stubs::StubSimable {
    explicit PropSimable(unsigned int number) : UCOM::Object(1), Stubs::StubSimable(this), mModel(number) {}
    SimableType GetSimableType() const override { return SIMABLE_SMACKABLE; }
    bool SetSmackableHit() override
    {
        const bool first = !mHit;
        mHit = true;
        return first;
    }
    IModel* GetModel() override { return &mModel; }
    SceneryProp mModel;
    bool mHit = false;
};

// In time attack a hit prop of an enabled selection set costs 5 s once; for
// the 2 s after, other props cost nothing.
TEST_F(StyleTest, InTimeAttackAHitPropOfTheSelectionCostsOnePenalty)
{
    StyleIdentifier* style = MakeStyleCar();
    ASSERT_NE(style, nullptr);
    GRaceStatus::fObj->mRaceParms = mAttack.get();
    alignas(4) unsigned char record[32] = {};
    SceneryGroup* group = reinterpret_cast<SceneryGroup*>(record);
    group->NameHash = bStringHash("SET_A");
    group->NumObjects = 2;
    group->OverrideInfoNumbers[0] = 7;
    reinterpret_cast<unsigned short*>(record + SceneryGroup::kHeaderSize)[1] = 8;
    SceneryGroupList.AddTail(group);

    // A translation longer than the flasher's text, with format marks in it.
    const std::string longText = "%s%n%x " + std::string(100, 'x');
    AddLanguageString(StyleIdentifier::kPenaltyText, longText.c_str());
    PropSimable first(7), second(8), other(9);
    // A penalty moves the racer's running race clock on (the simulation
    // clock stands still here).
    GraceRacer().mRaceTimer.Reset(0.0f);
    GraceRacer().mRaceTimer.Start();
    const auto penalty = [] { return GraceRacer().mRaceTimer.GetTime(); };
    DrainEvents();
    style->TimeAttackCollideWithSmackable(&other);
    EXPECT_EQ(penalty(), 0.0f) << "not a prop of the selection";
    style->TimeAttackCollideWithSmackable(&first);
    style->TimeAttackCollideWithSmackable(&first);
    EXPECT_FLOAT_EQ(penalty(), 5.0f) << "one penalty a prop";
    EXPECT_FLOAT_EQ(style->GetTimeAttackDisabledTimer(), 2.0f);
    EXPECT_EQ(Posted("EFlasherGeneric"), 1);
    // A second prop hit within the cooldown costs nothing.
    Sim::Collision::Info hit;
    hit.type = Sim::Collision::Info::OBJECT;
    hit.objA = mCar->GetInstanceHandle();
    hit.objB = second.GetInstanceHandle();
    style->OnCollision(hit);
    EXPECT_FLOAT_EQ(penalty(), 5.0f);
    EXPECT_FALSE(second.mHit);
    group->Remove();
    ClearLanguageStrings();
}

}  // namespace
