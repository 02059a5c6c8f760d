// The world map's items gathered from a race as it stands: the player's car
// in its colour, the police that came within range (cars numbered past the
// helicopters), the siren's colour cycle and the helicopter's pulsing cone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Timer.h"
#include "core/com/UCOM.h"
#include "frontend/FEManager.h"
#include "frontend/feng/FEHash.h"
#include "main/TimeManager.h"
#include "menus/worldmap/WorldMapFixture.h"
#include "physics/VehicleClass.h"
#include "sim/InterfaceStubs.h"

namespace {

// A police vehicle on the police list, at a place, with its pursuit driver.
struct MapCop : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle, Stubs::StubPursuitAI {
    // One object plays the vehicle, its simable and its pursuit driver, so whichever interface the
    // map goes through, it gets the values given here. With police false the car stays off the
    // police list and AddCops does not meet it.
    MapCop(const UMath::Vector3& at, bool engaged, bool active = true, const UCrc32& kind = VehicleClass::CAR,
           bool police = true)
        : UCOM::Object(3), StubSimable(this), StubVehicle(this), StubPursuitAI(this), mAt(at), mEngaged(engaged),
          mActive(active), mClass(kind)
    {
        if (police) AddToList(VEHICLE_AICOPS);
    }
    const UMath::Vector3& GetPosition() const override { return mAt; }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    bool IsActive() const override { return mActive; }
    // Returned by reference, so the class is kept as a member copy that lives as long as the car.
    const UCrc32& GetVehicleClass() const override { return mClass; }
    bool WasWithinEngagementRadius() const override { return mEngaged; }
    UMath::Vector3 mAt;
    bool mEngaged, mActive;
    UCrc32 mClass;
};

// The local player, through whom the map finds the player's car. It only points to the car, so the
// car has to be declared first and outlive it.
struct MapPlayer : UCOM::Object, Stubs::StubPlayer {
    explicit MapPlayer(ISimable* car) : UCOM::Object(1), Stubs::StubPlayer(this), mCar(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return mCar; }
    ISimable* mCar;
};

struct WorldMapItemsTest : worldmaptest::MapScreenTest {
    // An item without an icon gives a name that matches no expected one, so the test fails with a
    // readable message instead of reading through a null pointer.
    std::string IconName(const MapItem* item) const { return item->pIcon != nullptr ? item->pIcon->pName : "<none>"; }
    static unsigned long Colour(FEObject* o) { return static_cast<unsigned long>(FE::Object::GetObjectColor(o)); }
};

TEST_F(WorldMapItemsTest, EngagedPoliceAreShownCarsNumberedPastTheHelicopter)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    // Opening the screen has already gathered items. They are removed so that the list holds only
    // what AddCops adds.
    map->TheMapItems.DeleteAllElements();
    // The order of declaration is the order in which the items are expected. The helicopter comes
    // first and takes no number, so the cars behind it still begin at 0.
    MapCop heli({10, 0, 10}, true, true, VehicleClass::CHOPPER);
    MapCop first({100, 0, 50}, true);
    MapCop neverClose({20, 0, 20}, false);
    MapCop second({30, 0, 30}, true);
    MapCop parked({40, 0, 40}, true, false);
    // The result is the next free car number: two cars from 0 give 2, and from 5 they give 7. The
    // helicopter is not counted.
    EXPECT_EQ(map->AddCops(0), 2);
    std::vector<MapItem*> items;
    for (MapItem* i = map->TheMapItems.GetHead(); i != map->TheMapItems.EndOfList(); i = i->GetNext()) items.push_back(i);
    ASSERT_EQ(items.size(), 3u) << "neither the car never in range nor the inactive one";
    EXPECT_EQ(items[0]->TheType, WMIT_COP_HELI);
    EXPECT_EQ(IconName(items[0]), "HELICOPTER_ICON_GROUP");
    EXPECT_NE(static_cast<HeliItem*>(items[0])->pViewCone, nullptr);
    EXPECT_EQ(IconName(items[1]), "MMICON_COPCAR_0");
    EXPECT_EQ(IconName(items[2]), "MMICON_COPCAR_1");
    EXPECT_EQ(items[1]->TheType, WMIT_COP_CAR);
    EXPECT_EQ(map->AddCops(5), 7) << "the numbering starts where it is asked to";

    // Placed by the track's calibration: the map plane is (z, -x) of the simulation.
    const TrackInfo* demo = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);
    ASSERT_NE(demo, nullptr);
    const float w = demo->TrackMapCalibrationMapWidthMetres;
    ASSERT_GT(w, 0.0f);
    // The car checked stands at x = 100, z = 50. Its z gives the horizontal share and its x the
    // vertical one, since the conversion undoes the minus of -x. Both are divided by the same
    // width because the calibrated map is square.
    const float nx = (50.0f - demo->TrackMapCalibrationUpperLeft.x) / w;
    const float ny = (100.0f - demo->TrackMapCalibrationUpperLeft.y) / w;
    EXPECT_NEAR(items[1]->InitialPos.x, map->MapTopLeft.x + nx * map->MapSize.x, 1e-3f);
    EXPECT_NEAR(items[1]->InitialPos.y, map->MapTopLeft.y + ny * map->MapSize.y, 1e-3f);
}

TEST_F(WorldMapItemsTest, ThePlayersCarIsTheFirstItemInItsColour)
{
    MapCop car({0, 0, 0}, false, true, VehicleClass::CAR, false);  // the player's car, off the police list
    // The car and the player have to exist before Open, because the items are gathered while the
    // screen is being made.
    MapPlayer player(&car);
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->TheMapItems.IsEmpty());
    MapItem* item = map->TheMapItems.GetHead();
    EXPECT_EQ(item->TheType, WMIT_PLAYER_CAR);
    EXPECT_EQ(IconName(item), "PLAYERCARINDICATOR");
    EXPECT_EQ(Colour(item->pIcon), 0xFF039DD8ul);
    // The car and the player end with this body, but the screen stays until the fixture's
    // destructor. The items made from them are therefore removed now, and the selection is cleared
    // so that it cannot point at a deleted item.
    map->TheMapItems.DeleteAllElements();
    map->SelectedItem = nullptr;
}

TEST_F(WorldMapItemsTest, TheSirenShowsBlueForFourFramesThenCyclesInPairs)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    bVector2 at(0.0f, 0.0f);
    // Kept out of the map's list, so that the colour advances only with the Draw calls made here.
    CopItem cop(Object("MMICON_COPCAR_4"), at, 0.0f, 0, WMIT_COP_CAR);
    const unsigned long B = 0xFF0000FFul, R = 0xFFA00000ul, O = 0xFFCCCCCCul;
    // From frame 4 a round takes eight draws: two each of grey, red, grey and blue. Frames 6 and
    // 14 are both the first red of their round, and frame 18 is blue as frame 10 was.
    const unsigned long expected[] = {B, B, B, B, O, O, R, R, O, O, B, B, O, O, R, R, O, O, B};
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        cop.Draw();
        EXPECT_EQ(Colour(cop.pIcon), expected[frame]) << frame;
    }
    cop.Hide();
    // A colour outside the siren's cycle, so that any write by Draw would show.
    FE::Object::SetColor(cop.pIcon, 0xFF123456u);
    cop.Draw();
    EXPECT_EQ(Colour(cop.pIcon), 0xFF123456ul) << "a hidden icon is left alone";
}

TEST_F(WorldMapItemsTest, TheHelicoptersConeSwingsBetweenNothingAndSixtyFourWithRealTime)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    bVector2 at(0.0f, 0.0f);
    FEImage* cone = static_cast<FEImage*>(Object(0x21390E47u));
    HeliItem heli(cone, Object("HELICOPTER_ICON_GROUP"), at, 0.0f, 0);
    heli.Show();
    // The real timer is shared by the whole program, so it is put back once the cases have run.
    const Timer saved = TimeManager::RealTimer;
    const float pi = 3.14159265f;
    // The widths follow 32 + 32 x sin(t): 64 at a quarter turn, 32 at half, 0 at three quarters.
    // The last case is one full turn after the first and gives the same width.
    const struct {
        float seconds, width;
    } cases[] = {{pi / 2, 64.0f}, {3 * pi / 2, 0.0f}, {pi, 32.0f}, {2 * pi + pi / 2, 64.0f}};
    for (const auto& c : cases) {
        // The time is set outright, so a single Draw per case shows that the width follows the
        // clock and not the number of draws.
        TimeManager::RealTimer = Timer(c.seconds);
        heli.Draw();
        EXPECT_NEAR(FE::Object::GetSizeX(cone), c.width, 0.5f) << c.seconds;
    }
    TimeManager::RealTimer = saved;
}

}  // namespace
