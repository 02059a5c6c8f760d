// The headless stand-ins of the neighbour services behave as the kernel and physics expect.
#include <gtest/gtest.h>

#include "support/RaceRecords.h"
#include "cars/CarPartDatabase.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "platform/startup/WiiStrapScreen.h"
#include "sound/ZubSound.h"
#include "support/SurfaceDatabase.h"
#include "world/DamageZone.h"
#include "world/WTrigger.h"
#include "world/WorldFlow.h"
#include "world/WorldServices.h"

TEST(SeamsDAL, LocalRacersSplitScreenAndUnreadableEventInterface)
{
    gTheDALManager.Reset();
    int v = -7;
    ASSERT_TRUE(gTheDALManager.GetInt(3009, v, -1, -1, -1));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(gTheDALManager.GetInt(3015, v, -1, -1, -1));
    EXPECT_EQ(v, 0);
    // A recognisable value is placed in v to show that a failed read leaves the output argument
    // untouched.
    v = 42;
    EXPECT_FALSE(gTheDALManager.GetInt(3010, v, -1, -1, -1));
    EXPECT_EQ(v, 42);
    gTheDALManager.SetInt(3009, 2, -1, -1, -1);
    // The three trailing arguments can be left out, and the call still reads the value set with -1
    // for each.
    ASSERT_TRUE(gTheDALManager.GetInt(3009, v));
    EXPECT_EQ(v, 2);
    gTheDALManager.Reset();
}

TEST(SeamsWorld, DebugStartLocationWithoutRaceAndWithStartupRace)
{
    RaceRecords::Database records(
        {{"start", "marker",
          [](VaultWriter::CollectionBuilder& c) {
              // Stored axes are reordered on loading: game x is minus the stored y, game y is the
              // stored z and game z is the stored x.
              RaceRecords::Vector3(c, "Position", -3.0f, -10.0f, 2.0f);  // the game's (10, 2, -3)
              RaceRecords::Float(c, "Rotation", -90.0f);                 // facing +x
          }},
         RaceRecords::Race("race01", "1.1", "p2p",
                           [](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "racestart", "start"); })});
    GRaceDatabase& db = records.Races();
    // Both vectors start at non-zero values, so the zeros expected below prove that the function
    // writes its outputs even when no race is set.
    UMath::Vector3 p = {5, 5, 5}, d = {5, 5, 5};
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_FLOAT_EQ(d.x, 0.0f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    EXPECT_FLOAT_EQ(d.z, 1.0f);

    GRaceCustom* custom = db.AllocCustomRace(db.GetRaceFromKey(GameplayVault::Key("race01")));
    db.SetStartupRace(custom, GRace::kRaceContext_QuickRace);
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
    EXPECT_FLOAT_EQ(d.x, 1.0f);
    // Turning the angle into a direction leaves a small floating-point remainder, so this
    // component is compared with a tolerance.
    EXPECT_NEAR(d.z, 0.0f, 1e-6f);
    db.ClearStartupRace();
}

TEST(SeamsWorld, TriggerLayoutAndMatrix)
{
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {1, 2, 3, 1};
    WTrigger t(m, {1.0f, 2.0f, 3.0f}, nullptr, WTrigger::kEnabled | WTrigger::kOneShot);
    // The constructor takes half sizes (1, 2, 3), and the trigger stores full ones: width 2,
    // height 4 and length 6.
    EXPECT_FLOAT_EQ(t.fMatRow0Width.w, 2.0f);
    EXPECT_FLOAT_EQ(t.fHeight, 4.0f);
    EXPECT_FLOAT_EQ(t.fMatRow2Length.w, 6.0f);
    EXPECT_EQ(t.fShape, 1u);
    UMath::Matrix4 out;
    t.MakeMatrix(out, true, true);
    // The centre is at y = 2 and half the height is 2, so the bottom face lies at 0.
    EXPECT_FLOAT_EQ(out.v3.y, 0.0f);  // middle of the bottom face
    EXPECT_FLOAT_EQ(out.v1.y, 1.0f);
    t.FireEvents(0);  // no event data: only the one-shot disables it
    EXPECT_FALSE(t.IsEnabled(true));
}

TEST(SeamsWorld, ImpactStimulusTableAndLimit)
{
    EXPECT_EQ(DamageZone::GetImpactStimulus(0), 0x4867478bu);
    EXPECT_EQ(DamageZone::GetImpactStimulus(6), 0x89b3fb50u);
    // Valid indexes run from 0 to 6. The death test runs the call in a child process, and the
    // empty pattern accepts any output.
    EXPECT_DEATH(DamageZone::GetImpactStimulus(7), "");
}

namespace {
// The counter's address also serves as the callback parameter, so CountCallback can check that its
// argument arrived unchanged.
int gCallbackCount = 0;
void CountCallback(void* param)
{
    ++gCallbackCount;
    EXPECT_EQ(param, &gCallbackCount);
}
}  // namespace

TEST(SeamsSound, BankLoadsCallTheirCallback)
{
    gCallbackCount = 0;
    ZubSound::LoadQumsFrontEnd(CountCallback, &gCallbackCount);
    ZubSound::LoadQumsInGame(CountCallback, &gCallbackCount);
    // The count is read straight after the two loads without waiting, so each callback must have
    // run before its load returned.
    EXPECT_EQ(gCallbackCount, 2);
    ZubSound::UnloadQumsFrontEnd();
    ZubSound::UnloadQumsInGame();
}

TEST(SeamsCars, KnownCarTypeAndResourceCosts)
{
    const CarType type = CarPartDB.GetCarType(bStringHash("MKESTREL8"));
    EXPECT_LT(static_cast<int>(type), 86);
    EXPECT_EQ(CarPartDB.GetCarType(bStringHash("no such car")), CARTYPE_NONE);
    for (bool player : {false, true}) {
        for (bool lowRes : {false, true}) {
            const int cost = CarInfo_GetResourceCost(type, player, false, lowRes);
            EXPECT_GT(cost, 0);
            // Costs must be whole multiples of 1024 in all four combinations of player and low
            // resolution.
            EXPECT_EQ(cost % 1024, 0);
        }
    }
}

// These globals are shared by the whole process, so a test that sets one must put null back before
// this one runs.
TEST(SeamsSingletons, AbsentByDefault)
{
    EXPECT_EQ(WWorld::fgWorld, nullptr);
    EXPECT_EQ(pCurrentWorld, nullptr);
    EXPECT_EQ(WiiStrapScreen::mObj, nullptr);
    EXPECT_EQ(GRaceStatus::fObj, nullptr);
    EXPECT_EQ(g_pZubSound, nullptr);
}
