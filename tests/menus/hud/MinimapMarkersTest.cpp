// The race's static markers on the minimap: the finish line of the races
// that end at a line of their own, and at most three speed-trap gates, each
// world vector (x, y, z) placed at (z, -x) of the map's plane.
#include "menus/hud/HudElementFixture.h"

#include <string>

#include "core/hash/bStringHash.h"

#include "gameplay/GRaceCustom.h"
#include "gameplay/GRaceDatabase.h"
#include "menus/hud/Minimap.h"
#include "support/RaceRecords.h"
#include "support/RaceSetup.h"

namespace {

// Start must run before a Minimap is built: the tests check the markers straight after
// construction, with no Update between.
struct MinimapMarkersTest : HudElementTest {
    // A race of this kind in the race database, with a finish line and these
    // speed-trap markers (game positions), run by the race status.
    void Start(const char* type, const std::vector<UMath::Vector3>& traps)
    {
        setup.mRaceTypeName = type;
        setup.mHasFinishLine = true;
        setup.mFinishPosition = {40.0f, 2.0f, 300.0f};
        setup.mFinishDirection = {1.0f, 0.0f, 0.0f};
        for (size_t i = 0; i < traps.size(); ++i) {
            const std::string name = "trap" + std::to_string(i);
            const UMath::Vector3 p = traps[i];
            // The marker is stored as (z, -x, y) of the game position, so the trap at (10, 0, 50)
            // is written as (50, -10, 0). The position is captured by value, so the function stays
            // good after the caller's list of traps is gone.
            setup.mCharacters.push_back({name, "marker", [p](VaultWriter::CollectionBuilder& c) {
                                             RaceRecords::Vector3(c, "Position", p.z, -p.x, p.y);
                                             RaceRecords::Float(c, "Rotation", 90.0f);
                                         }});
            setup.mSpeedTrapList.push_back(name);
        }
        // Bind comes last, once the setup holds its characters and its trap list. The race status
        // only points at the race; custom keeps the pointer that is needed to free it.
        custom = GRaceDatabase::Get().AllocCustomRace(setup.Bind());
        GRaceStatus::fObj->mRaceParms = custom;
    }
    ~MinimapMarkersTest() override
    {
        // The status lets go of the race before it is freed, so that it never points at a freed
        // race.
        GRaceStatus::fObj->mRaceParms = nullptr;
        GRaceDatabase::Get().FreeCustomRace(custom);
    }
    static bVector2 OnPlane(const UMath::Vector3& v) { return bVector2(v.z, -v.x); }
    static void ExpectAt(const bVector2& at, const bVector2& expected, const char* what)
    {
        EXPECT_FLOAT_EQ(at.x, expected.x) << what;
        EXPECT_FLOAT_EQ(at.y, expected.y) << what;
    }

    DataIdRace::Race race{1, 2};
    RaceSetup::Race setup;
    GRaceCustom* custom = nullptr;
};

TEST_F(MinimapMarkersTest, ASpeedTrapRaceShowsItsFinishLineAndItsFirstThreeGates)
{
    // Four traps: the minimap has room for three, the fourth is left out.
    Start("speedtrap", {{10.0f, 0.0f, 50.0f}, {-20.0f, 1.0f, 80.0f}, {5.0f, 0.0f, -30.0f}, {7.0f, 0.0f, 7.0f}});
    // With four markers really in the race, the limit of three below is the minimap's own and not
    // a shortage of traps.
    ASSERT_EQ(custom->GetNumSpeedTrapMarkers(), 4);
    Minimap minimap(kPackage, 0);
    EXPECT_EQ(minimap.mLoadedTrackEventType, GRace::kRaceType_SpeedTrap);
    ASSERT_NE(minimap.mRaceRouteFinishLine, nullptr);
    EXPECT_EQ(Object("MINIMAP_ICON_FINISHLINE")->Flags & FF_Hidden, 0u) << "shown";
    UMath::Vector3 finish{}, direction{};
    custom->GetFinishPosition(finish);
    custom->GetFinishDirection(direction);
    ExpectAt(minimap.mRaceRouteFinishLinePos, OnPlane(finish), "finish line");
    ExpectAt(minimap.mRaceRouteFinishLineDir, OnPlane(direction), "its direction");
    // The expected places are read back from the race instead of repeating the numbers passed to
    // Start, so only the step from world to map plane is under test here.
    for (int i = 0; i < Minimap::kNumSpeedTraps; ++i) {
        UMath::Vector3 p{}, d{};
        custom->GetSpeedTrapMarkerPosition(i, p);
        custom->GetSpeedTrapMarkerDirection(i, d);
        ExpectAt(minimap.mMinimapSpeedTraps[i].SpeedTrapPos, OnPlane(p), "gate");
        ExpectAt(minimap.mMinimapSpeedTraps[i].SpeedTrapDir, OnPlane(d), "gate direction");
    }
    // Guards against gates that all hold the same place: traps 0 and 1 differ in z, 50 against 80,
    // which is the map's x.
    EXPECT_NE(minimap.mMinimapSpeedTraps[0].SpeedTrapPos.x, minimap.mMinimapSpeedTraps[1].SpeedTrapPos.x);
}

TEST_F(MinimapMarkersTest, ADriftChallengeShowsTheFinishLineButNoGatesAndACircuitNeither)
{
    Start("driftchallenge", {{10.0f, 0.0f, 50.0f}});
    Minimap drift(kPackage, 0);
    EXPECT_EQ(Object("MINIMAP_ICON_FINISHLINE")->Flags & FF_Hidden, 0u);
    // The race does have a trap in its list, so a gate still at (0, 0) comes from the race type.
    ExpectAt(drift.mMinimapSpeedTraps[0].SpeedTrapPos, bVector2(0.0f, 0.0f), "no gate");

    // The first minimap has shown the icon in the shared package. Hiding it by hand means that it
    // can only be visible below if the circuit's minimap shows it.
    FE::Object::SetVisibility(Object("MINIMAP_ICON_FINISHLINE"), false);
    // Start overwrites custom and appends to the setup's lists. The first race is therefore freed
    // here, since the destructor frees only the last one, and the lists are emptied so that the
    // old trap does not carry over.
    GRaceStatus::fObj->mRaceParms = nullptr;
    GRaceDatabase::Get().FreeCustomRace(custom);
    setup.mCharacters.clear();
    setup.mSpeedTrapList.clear();
    Start("circuit", {});
    Minimap circuit(kPackage, 0);
    EXPECT_NE(Object("MINIMAP_ICON_FINISHLINE")->Flags & FF_Hidden, 0u) << "a circuit finishes where it starts";
    EXPECT_EQ(circuit.mLoadedTrackEventType, GRace::kRaceType_Circuit);
}

TEST(MinimapSpeedTrapGate, WorldVectorsLieAtZAndMinusXOnThePlane)
{
    MinimapSpeedTraps gate;
    // The height is dropped: the place (1, 2, 3) becomes (3, -1) and the direction (-4, 5, 6)
    // becomes (6, 4).
    gate.AddGate(bVector3(1.0f, 2.0f, 3.0f), bVector3(-4.0f, 5.0f, 6.0f));
    EXPECT_FLOAT_EQ(gate.SpeedTrapPos.x, 3.0f);
    EXPECT_FLOAT_EQ(gate.SpeedTrapPos.y, -1.0f);
    EXPECT_FLOAT_EQ(gate.SpeedTrapDir.x, 6.0f);
    EXPECT_FLOAT_EQ(gate.SpeedTrapDir.y, 4.0f);
    // Set by the HUD's start-up.
    EXPECT_FLOAT_EQ(Minimap::TRAIL_DEFAULT_POS.x, -1000000.0f);
    EXPECT_FLOAT_EQ(Minimap::TRAIL_DEFAULT_DIR.y, 1.0f);
    EXPECT_EQ(Minimap::kGameplayIconInfo[GRace::kRaceType_TimedCircuit].WorldIconTextureHash,
              bStringHash("MODE_ICON_TIMEDCIRCUIT"));
}

}  // namespace
