// The front-end vehicle ids over the global profile's car stable: the
// players' quick-race picks, custom cars made and deleted, the stable's cars,
// ratings, the supercharger list and the quick race's car name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CarStableFixture.h"
#include "database/DALFeVehicle.h"
#include "database/DALManager.h"
#include "main/GameFlowManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "support/ThrowingAsserts.h"

namespace {

using StableFixture::CarStableTest;

// Drives the numbered front-end ids through gTheDALManager and checks the effect on the stable and
// the profile. Picks are written by id but read back from the profile, so a setter and a getter
// that are wrong in the same way cannot agree unnoticed. A refused call returns false, while some
// ids that do not support an operation raise an assertion, which ThrowingAsserts turns into an
// exception. The manager is reset around each test so that values set by id do not carry over.
class FeVehicleDataTest : public CarStableTest {
protected:
    void SetUp() override
    {
        CarStableTest::SetUp();
        gTheDALManager.Reset();
    }
    // The manager is reset before the fixture beneath it is taken down, the reverse of SetUp.
    void TearDown() override
    {
        gTheDALManager.Reset();
        CarStableTest::TearDown();
    }
    // Folds the result and the value into one number: a refused read gives the fallback, -99
    // unless another is passed. A test expecting a real -99 would need a different fallback.
    static int Int(int id, int p1 = -1, int p2 = -1, int fallback = -99)
    {
        int v = fallback;
        return gTheDALManager.GetInt(id, v, p1, p2) ? v : fallback;
    }
    // Reads the profile directly, past the ids under test. The player must be 0 to 3, as the index
    // is not checked here.
    static unsigned int Pick(int player)
    {
        return FEManager::mInstance->GetGlobalProfile()->mQuickRaceSettings[DAL_EVENT_TYPE_CIRCUIT].SelectedCar[player];
    }
    static int NumCustomCars() { return Stable().GetNumQuickRaceCars(FECarRecord::kProfileMask); }
};

TEST_F(FeVehicleDataTest, EachPlayerHasAQuickRacePickAndOnlyFourPlayersExist)
{
    // 100 to 103 are accepted without any such car being made first: setting a pick does not look
    // the handle up.
    for (int player = 0; player < 4; ++player) EXPECT_TRUE(gTheDALManager.SetInt(7000, 100 + player, player));
    EXPECT_EQ(Int(7000, -1), Int(7000, 0));
    EXPECT_EQ(Int(7000, 0), 100);
    EXPECT_EQ(Int(7000, 3), 103);
    EXPECT_EQ(Pick(2), 102u) << "the pick is the profile's circuit quick-race setting";
    EXPECT_TRUE(gTheDALManager.SetInt(7000, 7, -1));
    EXPECT_EQ(Pick(0), 7u) << "-1 means player 0";
    // UI scripts pass the player: one outside 0 to 3 is refused and changes nothing.
    for (int player : {4, -2, 1000}) {
        EXPECT_FALSE(gTheDALManager.SetInt(7000, 55, player)) << player;
        EXPECT_EQ(Int(7000, player), -99) << player;
        EXPECT_FALSE(gTheDALManager.SetInt(7001, static_cast<int>(StockCar()), player)) << player;
    }
    // Id 7001 makes a car and then picks it, so the player has to be checked before the car is
    // made, or a refused call would use up a place.
    EXPECT_EQ(NumCustomCars(), 0) << "a refused player makes no car";
    EXPECT_EQ(Int(7004, 12345), 1);
    EXPECT_EQ(Int(7005), 20);
    EXPECT_EQ(Int(7003, 0), -99);
    EXPECT_EQ(Int(7013, 0), -99);
}

TEST_F(FeVehicleDataTest, ACustomCarBecomesThePickUntilTheStableIsFull)
{
    ASSERT_TRUE(gTheDALManager.SetInt(7001, static_cast<int>(StockCar()), 1));
    const unsigned int first = Pick(1);
    const FECarRecord* made = Stable().GetCarRecordByHandle(first);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->FilterBits & FECarRecord::kQuickRaceCustom, 0u);
    // Tried while there is still room for more cars, so the refusal can only come from the missing
    // source.
    EXPECT_FALSE(gTheDALManager.SetInt(7001, 0x12345678, 1)) << "no such source car";
    EXPECT_EQ(Pick(1), first);
    while (NumCustomCars() < FEPlayerCarDB::kMaxQuickRaceCars) ASSERT_NE(Stable().CreateNewCustomCar(StockCar()), nullptr);
    // The source is valid this time, so the full stable is the reason for the refusal. The old
    // pick has to survive both failures.
    EXPECT_FALSE(gTheDALManager.SetInt(7001, static_cast<int>(StockCar()), 1)) << "eight custom cars already";
    EXPECT_EQ(Pick(1), first);
}

TEST_F(FeVehicleDataTest, DeletingPlayerZerosPickFallsBackToTheDefaultCar)
{
    ASSERT_TRUE(gTheDALManager.SetInt(7001, static_cast<int>(StockCar()), 0));
    const unsigned int custom = Pick(0);
    // Players 0 and 2 now share the car, which shows later whose pick the delete changes.
    ASSERT_TRUE(gTheDALManager.SetInt(7000, static_cast<int>(custom), 2));
    EXPECT_TRUE(gTheDALManager.SetInt(7006, -1));
    EXPECT_EQ(Pick(0), custom) << "-1 changes nothing";
    // Id 7007 refuses a handle that 7006 would delete, so the car is still there for the next
    // step.
    EXPECT_FALSE(gTheDALManager.SetInt(7007, static_cast<int>(custom)));
    EXPECT_NE(Stable().GetCarRecordByHandle(custom), nullptr) << "career cars are not deleted here";

    EXPECT_TRUE(gTheDALManager.SetInt(7006, static_cast<int>(custom)));
    EXPECT_EQ(Pick(0), Stable().GetDefaultCar());
    EXPECT_EQ(Int(7008), static_cast<int>(Stable().GetDefaultCar()));
    // Player 2's pick now names a car that no longer exists, so a pick must be looked up and
    // tested for null before use.
    EXPECT_EQ(Pick(2), custom) << "only player 0's pick moves";
    EXPECT_EQ(Stable().GetCarRecordByHandle(custom), nullptr);
    EXPECT_EQ(NumCustomCars(), 0);
    // True from 7006 does not mean that a car was deleted; look the handle up to find out.
    EXPECT_TRUE(gTheDALManager.SetInt(7006, static_cast<int>(StockCar()))) << "not a custom car: kept, still true";
    EXPECT_NE(Stable().GetCarRecordByHandle(StockCar()), nullptr);
}

TEST_F(FeVehicleDataTest, TheStablesCarsByIndexFilterAndHandle)
{
    const int stock = static_cast<int>(StockCar());
    // Id 7002 takes a position in the table, and a stock car's handle is not its position, so the
    // table is searched for it.
    int index = 0;
    while (index < FEPlayerCarDB::kNumCarRecords && Stable().CarTable[index].Handle != StockCar()) ++index;
    ASSERT_LT(index, FEPlayerCarDB::kNumCarRecords);
    // The filter must match the kind as well as the class: the stock car passes with the shown
    // stock bit and is left out with the career bit.
    EXPECT_EQ(Int(7002, index, static_cast<int>(FECarRecord::kClassMask | FECarRecord::kStockShown)), stock);
    EXPECT_EQ(Int(7002, index, static_cast<int>(FECarRecord::kClassMask | FECarRecord::kCareer)), -99)
        << "filtered out";
    EXPECT_EQ(Int(7002, FEPlayerCarDB::kNumCarRecords - 1, -1), -99) << "a free record";
    EXPECT_EQ(Int(7002, -1, -1), -99);
    EXPECT_EQ(Int(7002, FEPlayerCarDB::kNumCarRecords, -1), -99);

    const FECarRecord* car = Stable().GetCarRecordByHandle(StockCar());
    EXPECT_EQ(Int(7009, stock), static_cast<int>(car->GetNameHash()));
    // Id 7009 takes a car handle and 7010 a vehicle key, and both lead to the same name hash.
    EXPECT_EQ(Int(7010, static_cast<int>(Attrib::StringHash32("xcar"))), static_cast<int>(car->GetNameHash()));
    EXPECT_EQ(Int(7010, 0), -99);
    EXPECT_EQ(Int(7011, stock), car->GetCost());
    // The same number as the car's tier, which comes from its class bit.
    EXPECT_EQ(Int(7012, stock), 2);
    for (int id : {7009, 7011, 7012}) EXPECT_EQ(Int(id, 0x0BADF00D), -99) << id;

    char name[8];
    EXPECT_TRUE(gTheDALManager.GetString(7019, name, sizeof name, static_cast<int>(Attrib::StringHash32("xcar"))));
    // Eight bytes hold seven characters and the terminator, so "xcar_debug" becomes "xcar_de".
    EXPECT_STREQ(name, "xcar_de") << "cut and always terminated within the buffer";
    EXPECT_FALSE(gTheDALManager.GetString(7019, name, sizeof name, 0x0BADF00D));
    // A failed read empties the buffer here, whereas the quick race's name leaves it untouched on
    // failure.
    EXPECT_STREQ(name, "");
}

TEST_F(FeVehicleDataTest, RatingsNeedAKindAHandleAndTheThirdArgument)
{
    float v = -1.0f;
    EXPECT_TRUE(gTheDALManager.GetFloat(7017, v, 1, 0x0BADF00D, 0));
    EXPECT_FLOAT_EQ(v, 0.2f) << "a handle with no record rates 0.2";
    // Each row has -1 in one argument and usable values in the other two, so each is shown to be
    // required by itself.
    const struct {
        int kind, handle, p3;
    } refused[] = {{-1, 0x0BADF00D, 0}, {1, 0x0BADF00D, -1}, {1, -1, 0}};
    for (const auto& c : refused) {
        v = -1.0f;
        EXPECT_FALSE(gTheDALManager.GetFloat(7017, v, c.kind, c.handle, c.p3)) << c.kind << " " << c.handle;
        EXPECT_EQ(v, -1.0f);
    }
    EXPECT_FALSE(gTheDALManager.GetFloat(7018, v, 0));
    // Declared after the plain refusals: kind -1 just returns false, but kind 3 is an assertion
    // and has to be caught as an exception.
    ThrowingAsserts asserts;
    EXPECT_THROW(gTheDALManager.GetFloat(7017, v, 3, 0x0BADF00D, 0), AssertionThrown) << "no such kind";
}

TEST_F(FeVehicleDataTest, TheSuperchargerListIsComparedExactlyForTheCarBeingTuned)
{
    FECarRecord tuned;
    // The answer is 1 for a listed vehicle while the manager is active. A similar name gives 0,
    // and so does a listed one once the manager is inactive.
    const struct {
        const char* vehicle;
        bool active;
        int answer;
    } cases[] = {{"xcar_blown", true, 1}, {"xcar_near", true, 0}, {"xcar", true, 0}, {"xcar_blown", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle);
        tuned.VehicleKey = Attrib::StringHash32(c.vehicle);
        // The manager points at a local record, so the pointer is cleared below before the record
        // goes out of scope.
        gCarCustomizeManager.TuningCar = &tuned;
        CarCustomizeManager::isCustomizeManagerActive = c.active;
        EXPECT_EQ(Int(7015), c.answer);
    }
    CarCustomizeManager::isCustomizeManagerActive = false;
    gCarCustomizeManager.TuningCar = nullptr;
    EXPECT_EQ(Int(7015), 0) << "nothing being tuned";
}

TEST_F(FeVehicleDataTest, TheQuickRacesCarNameIsReadOnlyWhileRacing)
{
    const std::string name64(64, 'n');
    const std::string name65(65, 'm');
    char buffer[80] = "untouched";
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    EXPECT_TRUE(gTheDALManager.SetString(7020, "Kestrel GT", 10));
    // The size passed is what counts, not the real 80 bytes: 63 is refused even though the stored
    // name would fit.
    EXPECT_FALSE(gTheDALManager.GetString(7020, buffer, 63)) << "the buffer must hold 64";
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_TRUE(gTheDALManager.GetString(7020, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Kestrel GT");
    EXPECT_FALSE(gTheDALManager.SetString(7020, name65.c_str(), 65));
    EXPECT_TRUE(gTheDALManager.GetString(7020, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Kestrel GT") << "a refused name keeps the old one";
    EXPECT_TRUE(gTheDALManager.SetString(7020, name64.c_str(), 64));
    EXPECT_TRUE(gTheDALManager.GetString(7020, buffer, sizeof buffer));
    // A name of 64 characters is accepted but comes back as 63, even into 80 bytes. One of 65 is
    // refused outright, so the longest name that returns whole has 63.
    EXPECT_EQ(std::string(buffer), name64.substr(0, 63));
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    std::strcpy(buffer, "untouched");
    EXPECT_FALSE(gTheDALManager.GetString(7020, buffer, sizeof buffer)) << "outside the racing state";
    EXPECT_STREQ(buffer, "untouched");
}

TEST_F(FeVehicleDataTest, IdsNotAnsweredAreReported)
{
    ThrowingAsserts asserts;
    int v = 0;
    // 7001, 7006 and 7007 are answered by SetInt and 7017 by GetFloat, so reading them as integers
    // is reported.
    for (int id : {7001, 7006, 7007, 7017}) EXPECT_THROW(gTheDALManager.GetInt(id, v), AssertionThrown) << id;
    EXPECT_THROW(gTheDALManager.SetInt(7002, 1), AssertionThrown);
    EXPECT_THROW(gTheDALManager.GetString(7000, nullptr, 0), AssertionThrown);
    // These two decline by returning false. An assertion would throw while the guard is in place
    // and fail the test.
    EXPECT_FALSE(gTheDALManager.SetFloat(7017, 1.0f));
    EXPECT_FALSE(gTheDALManager.IncrementInt(7000, 1));
}

}  // namespace
