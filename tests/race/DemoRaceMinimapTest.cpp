// The minimap of the demo race, run as zyl --skip-fe --virtual-clock runs it:
// once racing, the map shows the track's streamed chop, the player's icon
// stands where the front end's world-to-map conversion puts the player's car,
// and each of the three AI racers has one icon at its own car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "menus/hud/ChoppedMiniMapManager.h"
#include "menus/hud/Minimap.h"
#include "render/TexturePack.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kMinimapMaxFrames = 3000;
// Frames of racing before looking: the map and its icons are in.
constexpr int kMinimapRacingFrames = 90;

int gMinimapRacingFrames = 0;
void MinimapCountingFrame()
{
    MainRunFrame();
    const char* state = RaceActivityState();
    if (state != nullptr && std::string(state) == "racing") ++gMinimapRacingFrames;
}
bool MinimapRacingAWhile() { return gMinimapRacingFrames >= kMinimapRacingFrames; }

// Where the minimap should show a car: its map-plane point (z, -x) through
// the front end's conversion, on the map image from the map layout's place.
bVector2 MinimapPointOf(const Minimap& m, const UMath::Vector3& p)
{
    float x = p.z, y = -p.x;
    ConvertWorldSpaceToNormalizedSpace(x, y);
    const FEObject* layout = FE::Object::FindObject(m.pPackageName, FEHashUpper("TRACK_MAP"));
    const float width = FE::Object::GetSizeX(FE::Object::FindObject(m.pPackageName, FEHashUpper("TRACK_MAP1")));
    return bVector2(x * width + layout->GetObjData()->Pos.x, y * width + layout->GetObjData()->Pos.y);
}

bVector2 MinimapIconCentre(FEObject* icon)
{
    float x = 0, y = 0;
    FE::Object::GetCenter(icon, x, y);
    return bVector2(x, y);
}

class DemoRaceMinimap : public HeadlessDemoRaceTest {
protected:
    DemoRaceMinimap() : HeadlessDemoRaceTest("demo_race_minimap") {}
};

TEST_F(DemoRaceMinimap, ThePlayerAndEachAiRacerHaveTheirIconAtTheirCarsMapPosition)
{
    gMinimapRacingFrames = 0;
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MinimapCountingFrame, MinimapRacingAWhile, kMinimapMaxFrames, &stats)) << "racing after " << stats.frames;
    const Minimap* m = Minimap::sInstance;
    ASSERT_NE(m, nullptr) << "the player's HUD has the minimap";
    ASSERT_TRUE(m->IsElementActive());

    // The map: its texture is the streamed chop, loaded.
    FEObject* art = FE::Object::FindObject(m->pPackageName, FEHashUpper("TRACK_MAP1"));
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->Handle, bStringHash("MINI_MAP_CHOP0"));
    EXPECT_EQ(art->Flags & FF_Hidden, 0u);
    EXPECT_NE(GetTextureInfo(bStringHash("MINI_MAP_CHOP0"), 0, 0), nullptr);
    EXPECT_TRUE(gChoppedMiniMapManager != nullptr && gChoppedMiniMapManager->ChopsLoaded[0]);

    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    ASSERT_TRUE(player != nullptr && player->GetSimable() != nullptr);
    const bVector2 want = MinimapPointOf(*m, player->GetSimable()->GetPosition());
    const bVector2 got = MinimapIconCentre(m->mPlayerCarIndicator);
    EXPECT_LE(std::fabs(got.x - want.x), 1.0f) << got.x << " against " << want.x;
    EXPECT_LE(std::fabs(got.y - want.y), 1.0f) << got.y << " against " << want.y;
    EXPECT_EQ(m->mPlayerCarIndicator->Flags & FF_Hidden, 0u);
    // On the map image, not parked off it: the track's calibration was found.
    const FEVector3& corner = FE::Object::FindObject(m->pPackageName, FEHashUpper("TRACK_MAP"))->GetObjData()->Pos;
    EXPECT_TRUE(got.x > corner.x && got.x < corner.x + m->mChoppedSectionSize && got.y > corner.y &&
                got.y < corner.y + m->mChoppedSectionSize)
        << got.x << ", " << got.y;

    // One shown icon of the AI racers' picture for each active AI racer, at its car.
    int aiIcons = 0;
    for (FEObject* icon : m->mIcons)
        aiIcons += icon != nullptr && (icon->Flags & FF_Hidden) == 0 && icon->Handle == bStringHash("MINIMAP_ICON_P1AVATAR");
    EXPECT_EQ(aiIcons, 3);
    int racers = 0;
    for (IVehicle* racer : IVehicle::GetList(VEHICLE_AIRACERS)) {
        if (!racer->IsActive()) continue;
        const bVector2 at = MinimapPointOf(*m, racer->GetSimable()->GetPosition());
        int near = 0;
        for (FEObject* icon : m->mIcons) {
            if (icon == nullptr || (icon->Flags & FF_Hidden) != 0) continue;
            const bVector2 c = MinimapIconCentre(icon);
            near += std::fabs(c.x - at.x) <= 1.0f && std::fabs(c.y - at.y) <= 1.0f;
        }
        EXPECT_GE(near, 1) << "AI racer " << racers;
        ++racers;
    }
    EXPECT_EQ(racers, 3);
}

}  // namespace
