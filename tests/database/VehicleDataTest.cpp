// The vehicle ids of a local player's car, and the play-state interfaces:
// career cursor and grand-prix points, players, pursuit and pauses.
#include <gtest/gtest.h>

#include <memory>

#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/DALPursuit.h"
#include "frontend/FrontendServices.h"
#include "main/GameFlowManager.h"
#include "support/DataIdRace.h"

namespace {

// Checks the values that gTheDALManager answers by numeric id for a local player's car and for the
// play state. Float and Int ask for one id and turn a refused call into the fallback, so -99 in an
// expectation means that the id was not answered. The fixture owns a race whose cars and racers
// the tests change directly before they ask. The manager is global, so it is reset before each
// test.
float Float(int id, int p1 = -1, float fallback = -99.0f)
{
    float v = fallback;
    return gTheDALManager.GetFloat(id, v, p1) ? v : fallback;
}
// A refused call gives the fallback even if the manager has written to v. A test that cares about
// the written value has to call the manager itself.
int Int(int id, int p1 = -1, int fallback = -99)
{
    int v = fallback;
    return gTheDALManager.GetInt(id, v, p1) ? v : fallback;
}

class VehicleDataTest : public ::testing::Test {
protected:
    void SetUp() override { gTheDALManager.Reset(); }
    void TearDown() override { gTheDALManager.Reset(); }
    // As a member the race is built before SetUp and lives until after TearDown. Cars 0 and 1
    // belong to local players, car 2 to the AI.
    DataIdRace::Race mRace{2, 3};
    DataIdRace::Car& Car(int i) { return mRace.CarOf(i); }
};

TEST_F(VehicleDataTest, SpeedInThePlayersUnitsAndTheDriftCap)
{
    Car(1).mSpeed = 10.0f;
    // mSpeed is in metres per second: setting 1 gives 10 * 3.6 = 36 km/h, setting 0 gives 10 *
    // 2.23699 = 22.3699 mph.
    mRace.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = 1;
    EXPECT_FLOAT_EQ(Float(2000, 1), 36.0f);
    mRace.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = 0;
    EXPECT_FLOAT_EQ(Float(2000, 1), 22.3699f);
    Car(1).mSpeed = 50.0f;
    EXPECT_FLOAT_EQ(Float(2017, 1), 1.0f);
    EXPECT_EQ(Float(2000, 2), -99.0f) << "the AI car is no player's";
    EXPECT_EQ(Float(2016, 3), 100.0f) << "a constant, player or not";
    // The fallback 5 differs from the expected 0, so a refused call could not pass for an answer.
    EXPECT_EQ(Int(2038, 3, 5), 0) << "no player: answered with 0";
}

TEST_F(VehicleDataTest, ShiftWindowLaunchRangeAndControl)
{
    Car(0).mGear = Car(0).mTopGear;
    EXPECT_EQ(Float(2020, 0), 0.0f) << "no shift from top gear";
    Car(0).mGear = G_THIRD;
    EXPECT_EQ(Float(2020, 0), 6000.0f);
    Car(0).mStaging = 1;
    // Here the fallback itself is expected: the id is refused even with mStaging set.
    EXPECT_EQ(Int(2031, 0, 5), 5) << "the car has no racing engine: not answered";

    // Of these stop values only 0 and 3 leave the player in control, and 0 no longer does once the
    // car is blocked. As 3 counts, a plain test for non-zero would be wrong.
    struct Case {
        char stop;
        bool blocked;
        int controlling;
    } cases[] = {{0, false, 1}, {3, false, 1}, {1, false, 0}, {2, false, 0}, {16, false, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        Car(0).mForceStop = c.stop;
        Car(0).mBlocked = c.blocked;
        EXPECT_EQ(Int(2036, 0), c.controlling) << int(c.stop) << " " << c.blocked;
    }
}

TEST_F(VehicleDataTest, NitrousFollowsTheStartUpRace)
{
    EXPECT_EQ(Int(2045), 1);
    EXPECT_EQ(Int(2046), 1);
    float v = 2.0f;
    // Called without the Float helper because the refusal also overwrites v, from 2 to 0, which
    // the helper would hide.
    EXPECT_FALSE(gTheDALManager.GetFloat(2008, v, 0)) << "this car has no NOS";
    EXPECT_EQ(v, 0.0f);
}

TEST(PlayStateData, CareerCursorsAndGrandPrixPoints)
{
    gTheDALManager.Reset();
    // The range is applied to the low byte: 3 is too large, while 258 is 0x102 and passes as 2.
    EXPECT_FALSE(gTheDALManager.SetInt(6000, 3));
    EXPECT_EQ(Int(6000), 0);
    EXPECT_TRUE(gTheDALManager.SetInt(6000, 258));
    EXPECT_EQ(Int(6000), 2) << "the low byte";
    EXPECT_FALSE(gTheDALManager.SetInt(6001, 5));
    EXPECT_TRUE(gTheDALManager.SetInt(6002, 7));
    EXPECT_TRUE(gTheDALManager.SetInt(6003, 4, 2));
    // 4 - 10 would be -6; the sum is held at 0 and the call still reports success.
    EXPECT_TRUE(gTheDALManager.IncrementInt(6003, -10, 2));
    EXPECT_EQ(Int(6003, 2), 0) << "points never fall below 0";
    // Racers outside the eight answer false and nothing is written.
    for (const int racer : {-1, 8, 0x10000}) {
        // 0x10000 would turn into racer 0 if it were cut to 8 or 16 bits, so the range has to be
        // tested on the full value.
        EXPECT_FALSE(gTheDALManager.SetInt(6003, 9, racer)) << racer;
        EXPECT_FALSE(gTheDALManager.IncrementInt(6003, 9, racer)) << racer;
        EXPECT_EQ(Int(6003, racer), -99) << racer;
    }
    gTheDALManager.Reset();
}

TEST(PlayStateData, TeamsAreValidOnlyWhenBothHaveTheLocalRacers)
{
    gTheDALManager.Reset();
    gTheDALManager.SetInt(3009, 2);
    // The pair goes to local players 0 and 1. Only 1 with 2 puts a racer in both teams; 1 with 1
    // and 2 with 0 each leave one team empty.
    struct Case {
        int first, second, valid;
    } cases[] = {{1, 2, 1}, {1, 1, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        gTheDALManager.SetInt(10001, c.first, 0);
        gTheDALManager.SetInt(10001, c.second, 1);
        EXPECT_EQ(Int(10003), c.valid) << c.first << " " << c.second;
    }
    EXPECT_FALSE(gTheDALManager.SetInt(10001, 1, 4)) << "four local players at most";
    EXPECT_EQ(Int(10002, 3), -99) << "three teams";
    gTheDALManager.Reset();
}

TEST_F(VehicleDataTest, WhoWonDependsOnTheContext)
{
    GRacerInfo& first = mRace.Racer(0);
    first.mFinishReason = kFinishReason_CrossedFinish;
    // Third place counts as a win in the career but not in a quick race. First place wins there,
    // but only if the racer has crossed the finish.
    first.mRanking = 3;
    GRaceStatus::fObj->SetRaceContext(GRace::kRaceContext_Career);
    EXPECT_EQ(Int(10000), 1) << "a career podium";
    GRaceStatus::fObj->SetRaceContext(GRace::kRaceContext_QuickRace);
    EXPECT_EQ(Int(10000), 0);
    first.mRanking = 1;
    EXPECT_EQ(Int(10000), 1);
    first.mFinishReason = kFinishReason_DidNotFinish;
    EXPECT_EQ(Int(10000), 0);
}

// A police car at a place on the road.
struct Cop : UCOM::Object, Stubs::StubVehicle {
    // Joining the VEHICLE_AICOPS list is what lets the search for cops find this car.
    explicit Cop(const UMath::Vector3& at) : UCOM::Object(1), StubVehicle(this), mAt(at) { AddToList(VEHICLE_AICOPS); }
    const UMath::Vector3& GetPosition() const override { return mAt; }
    bool IsActive() const override { return true; }
    UMath::Vector3 mAt;
};
// The player's car, with its body away from the origin.
struct BodyCar : DataIdRace::Car {
    // The cops in the test share x = 10, so their distance lies along z alone. Measured from the
    // origin, the near one would be about 150.33 away and the share would not be exactly 0.5.
    BodyCar() { mPosition = {10.0f, 0.0f, 0.0f}; }
};

TEST(PlayStateData, TheNearestCopIsAShareOfTheRadarRange)
{
    gTheDALManager.Reset();
    BodyCar car;
    DataIdRace::Player player(0, car);
    float v = -1.0f;
    EXPECT_FALSE(gTheDALManager.GetFloat(11002, v)) << "no cop";
    Cop far({10.0f, 0.0f, 400.0f});
    EXPECT_FALSE(gTheDALManager.GetFloat(11002, v)) << "beyond the radar";
    Cop near({10.0f, 0.0f, 150.0f});
    ASSERT_TRUE(gTheDALManager.GetFloat(11002, v));
    // 150 is half of the range, so the radar reaches 300 and the cop at 400 stays out, although it
    // is still in the list.
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(Int(11003), 0) << "no pursuit";
    EXPECT_EQ(Float(11000), -99.0f);
}

TEST(PlayStateData, PauseRequestsAndWhenPausingIsPossible)
{
    gTheDALManager.Reset();
    // The flow manager is global, so a full copy is kept and put back at the end; later tests
    // would otherwise start in the racing state.
    const GameFlowManager saved = TheGameFlowManager;
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    EXPECT_FALSE(DALPauseStates::IsPausePossible());
    EXPECT_FALSE(DALPauseStates::RequestPause(false));
    EXPECT_TRUE(DALPauseStates::RequestPause(true)) << "forced in the front end";
    EXPECT_TRUE(DALPauseStates::ShouldPause());
    DALPauseStates::RequestUnPause();
    // Only one request was accepted, so this second release is one too many and shows that the
    // counter stops at 0.
    DALPauseStates::RequestUnPause();
    EXPECT_EQ(DALPauseStates::mPauseRequest, 0) << "never below 0";

    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    EXPECT_TRUE(DALPauseStates::IsPausePossible());
    FEMemcardStateManager memcard(nullptr, MCENTRY_LOAD_PROFILES);
    // The pointer is set by hand to a local object, so it has to be cleared before that object
    // goes out of scope.
    FEMemcardStateManager::sInstance = &memcard;
    EXPECT_FALSE(DALPauseStates::IsPausePossible()) << "a save dialogue is up";
    FEMemcardStateManager::sInstance = nullptr;
    DALPauseStates::SetDisablePause(true);
    EXPECT_FALSE(DALPauseStates::IsPausePossible());
    DALPauseStates::SetDisablePause(false);
    EXPECT_TRUE(DALPauseStates::RequestPause(false));
    EXPECT_FALSE(DALPauseStates::IsPausePossible()) << "one request pending";
    TheGameFlowManager = saved;
    gTheDALManager.Reset();
}

}  // namespace
