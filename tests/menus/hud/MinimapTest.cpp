// The minimap on the demo HUD package: icons placed at their cars' map
// positions through the track's calibration (a car at the origin parked far
// off the map), the pool of thirty clone icons for police and AI racers, the
// three-player layout's shift, the siren's colour steps, the map texture put
// on once its chop has arrived, and the chop manager's requests.
#include "menus/hud/HudElementFixture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "menus/hud/ChoppedMiniMapManager.h"
#include "menus/hud/Minimap.h"
#include "render/StreamPackLoader.h"
#include "support/DataIdOverride.h"
#include "world/TrackInfo.h"

namespace {

// A car of a vehicle list at a place of the world, active or not.
struct MapCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle {
    // The car puts itself on the vehicle list as it is built, and an Update that should see it has
    // to come after that.
    MapCar(eVehicleList list, const UMath::Vector3& at) : UCOM::Object(4), StubSimable(this), StubVehicle(this), mAt(at)
    {
        AddToList(list);
    }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    const UMath::Vector3& GetPosition() const override { return mAt; }
    // Lets a test take a car out of play while it stays alive and on its list.
    bool IsActive() const override { return mActive; }
    UMath::Vector3 mAt;
    bool mActive = true;
};

// The renderer's callbacks, held until the test delivers them.
std::vector<std::pair<void (*)(void*), void*>> gHeldCallbacks;
// Every pack name gets -1, and NoRead below drops its callback, so a pack read never completes in
// these tests. A test that needs the pack to have arrived must set that state by hand.
int NoPackFile(const char*) { return -1; }
void NoRead(void*, const char*, int, int, void (*)(void*, int, void*), void*, void*) {}
void HoldCallback(void (*callback)(void*), void* param) { gHeldCallbacks.emplace_back(callback, param); }
void DeliverCallbacks()
{
    // The list is moved out before the calls, so a callback that asks for another one adds to the
    // global list and not to the one being walked. Such a new callback waits for the next
    // delivery.
    auto held = std::move(gHeldCallbacks);
    gHeldCallbacks.clear();
    for (auto& [callback, param] : held) callback(param);
}
int TextureLoadsAsked()
{
    int n = 0;
    // 22 is the length of the text up to and including the bracket, so a call counts whatever its
    // arguments are. Each match adds 1. The log is cleared in the fixture's constructor, so the
    // count covers one test.
    for (int i = 0; i < CallLog::Count(); ++i) n += std::strncmp(CallLog::Get(i), "eLoadStreamingTexture(", 22) == 0;
    return n;
}

// The demo track's calibration: upper left (-750, -100), 1800 m wide.
struct MinimapTest : HudElementTest {
    MinimapTest()
    {
        // Two globals are replaced for the length of a test, the file service and the chop
        // manager. Both are saved first so that the destructor can put them back.
        mSavedFiles = gStreamPackFiles;
        gStreamPackFiles = {NoPackFile, NoRead, HoldCallback};
        gHeldCallbacks.clear();
        CallLog::Clear();
        mSavedManager = gChoppedMiniMapManager;
        gChoppedMiniMapManager = &manager;
        std::snprintf(manager.TexturePrefix, sizeof(manager.TexturePrefix), "MINI_MAP");
        track.TrackMapCalibrationUpperLeft = bVector2(-750.0f, -100.0f);
        track.TrackMapCalibrationMapWidthMetres = 1800.0f;
        ids.SetInt(DALManager::kEventInterface, 0);
    }
    ~MinimapTest() override
    {
        // The global points at a member of this fixture, so it must be restored here, before the
        // members are destroyed.
        gChoppedMiniMapManager = mSavedManager;
        gStreamPackFiles = mSavedFiles;
        gHeldCallbacks.clear();
    }
    std::unique_ptr<Minimap> Make()
    {
        // The track is set after construction and before the first Update, so positions are
        // converted with the test's calibration. Toggle then shows the minimap, without which
        // Update does nothing.
        auto minimap = std::make_unique<Minimap>(kPackage, 0);
        minimap->pTrackInfo = &track;
        minimap->Toggle(HUD_MINIMAP);
        return minimap;
    }
    // Where the icon of a world position should stand: the map-plane point
    // converted with the calibration, scaled by the map's width from the
    // layout's place.
    static void Expected(const Minimap& m, float mapX, float mapY, float& x, float& y)
    {
        // Overwrites mapX and mapY with their normalized values; the two lines below depend on
        // that. Both are copies, so the caller's numbers stay as they were.
        ConvertWorldSpaceToNormalizedSpace(mapX, mapY, -750.0f, -100.0f, 1800.0f);
        x = mapX * m.mChoppedSectionSize + m.mTrackMapCentre.x;
        y = mapY * m.mChoppedSectionSize + m.mTrackMapCentre.y;
    }
    // An object that is missing counts as not shown, so a positive check also proves that the
    // object exists.
    static bool Shown(FEObject* object) { return object != nullptr && (object->Flags & FF_Hidden) == 0; }
    IPlayer* Player() { return &race.PlayerOf(0); }

    DataIdRace::Race race{1, 1};
    DataIdOverride ids;
    TrackInfo track{};
    ChoppedMiniMapManager manager;
    ChoppedMiniMapManager* mSavedManager = nullptr;
    StreamPackFileService mSavedFiles{};
};

TEST_F(MinimapTest, IconsStandAtTheirCarsMapPositionsAndACarAtTheOriginIsParkedFarOff)
{
    auto m = Make();
    ASSERT_NE(m->TrackmapArt[0], nullptr);
    EXPECT_EQ(m->TrackmapArt[0]->GetTexture(0), bStringHash("MINIMAP_MASK")) << "the map is drawn through its mask";
    EXPECT_GT(m->mChoppedSectionSize, 0.0f);
    EXPECT_FLOAT_EQ(m->mTrackMapCentre.x, Object("TRACK_MAP")->GetObjData()->Pos.x);
    const struct {
        float x, y;
        bool parked;
    } cases[] = {{0.5f, -0.9f, true}, {-0.99f, 0.99f, true}, {0.0f, 0.0f, true},
                 {1.5f, 0.2f, false}, {0.2f, -1.5f, false}, {150.0f, -800.0f, false}};
    // A car is parked only when both coordinates lie within 1 of the origin: (-0.99, 0.99) is,
    // while (1.5, 0.2) and (0.2, -1.5) each have one outside and keep their place. The new place
    // is written back through the pointer, which is why pos itself is compared.
    for (const auto& c : cases) {
        bVector2 pos(c.x, c.y), dir(0.0f, 1.0f);
        m->UpdateElementArt(&pos, &dir, m->mPlayerCarIndicator, false, false, true);
        const bVector2 at = c.parked ? bVector2(-1000000.0f, -1000000.0f) : bVector2(c.x, c.y);
        EXPECT_EQ(pos.x, at.x) << c.x << ", " << c.y;
        EXPECT_EQ(pos.y, at.y) << c.x << ", " << c.y;
        float ex = 0, ey = 0, x = 0, y = 0;
        Expected(*m, at.x, at.y, ex, ey);
        FE::Object::GetCenter(m->mPlayerCarIndicator, x, y);
        // The allowance grows with the expected value, because a float near the parked place is
        // too coarse for a fixed 0.01.
        EXPECT_NEAR(x, ex, 0.01f + 1e-6f * std::fabs(ex)) << c.x << ", " << c.y;
        EXPECT_NEAR(y, ey, 0.01f + 1e-6f * std::fabs(ey)) << c.x << ", " << c.y;
        // A parked icon is moved away, not hidden.
        EXPECT_TRUE(Shown(m->mPlayerCarIndicator));
    }
}

// An icon's arrow (its texture points right) turns to where its car goes on
// the map: a heading up the map plane runs up the screen, as the icon's place
// moves, whose y runs down.
TEST_F(MinimapTest, AnIconPointsTheWayItsCarMovesOnTheScreen)
{
    auto m = Make();
    const struct {
        float x, y;
    } headings[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {0.6f, 0.8f}, {-0.8f, -0.6f}};
    // Each heading has length 1, and the car is moved 20 along it. The arrow is then compared with
    // the way the icon really went, so the test needs no knowledge of the screen's axes.
    for (const auto& h : headings) {
        bVector2 from(150.0f, -800.0f), to(150.0f + 20.0f * h.x, -800.0f + 20.0f * h.y), dir(h.x, h.y);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        m->UpdateElementArt(&from, &dir, m->mPlayerCarIndicator, false, false, true);
        FE::Object::GetCenter(m->mPlayerCarIndicator, x0, y0);
        m->UpdateElementArt(&to, &dir, m->mPlayerCarIndicator, false, false, true);
        FE::Object::GetCenter(m->mPlayerCarIndicator, x1, y1);
        const FEQuaternion& q = m->mPlayerCarIndicator->GetObjData()->Rot;
        // A turn by a about z has z = sin(a/2) and w = cos(a/2), hence the doubling. For a quarter
        // turn both are 0.707, atan2 gives 45 degrees and a is 90.
        const float a = 2.0f * std::atan2(q.z, q.w);  // the rows of a turn by a: (cos a, sin a) is where right goes
        const float moved = std::hypot(x1 - x0, y1 - y0);
        // Also keeps the divisions below from dividing by zero.
        ASSERT_GT(moved, 0.0f);
        // Cosine and sine are compared instead of the angle, so that two angles a full turn apart
        // count as equal.
        EXPECT_NEAR(std::cos(a), (x1 - x0) / moved, 1e-3f) << h.x << ", " << h.y;
        EXPECT_NEAR(std::sin(a), (y1 - y0) / moved, 1e-3f) << h.x << ", " << h.y;
    }
}

TEST_F(MinimapTest, ThePlayersIconFollowsItsCarWhileTheMinimapIsShown)
{
    auto m = Make();
    race.CarOf(0).mPosition = {400.0f, 0.0f, 120.0f};
    m->Update(Player(), 1.0f, 1.0f / 60.0f);
    float ex = 0, ey = 0, x = 0, y = 0;
    // The car at x 400, z 120 lies at (120, -400) on the map plane.
    Expected(*m, 120.0f, -400.0f, ex, ey);
    FE::Object::GetCenter(Object("PLAYERCARINDICATOR"), x, y);
    EXPECT_NEAR(x, ex, 0.01f);
    EXPECT_NEAR(y, ey, 0.01f);
    EXPECT_EQ(FE::Object::GetObjectColor(Object("PLAYERCARINDICATOR")).b, 0xA6) << "player 1's colour";

    // With no element switched on, the car's move from x 400 to 900 would change only the map's y.
    // That is why y alone is checked afterwards, against the old value.
    m->Toggle(0);
    race.CarOf(0).mPosition = {900.0f, 0.0f, 120.0f};
    m->Update(Player(), 1.0f, 1.0f / 60.0f);
    FE::Object::GetCenter(Object("PLAYERCARINDICATOR"), x, y);
    EXPECT_NEAR(y, ey, 0.01f) << "a hidden minimap updates nothing";
}

TEST_F(MinimapTest, ThirtyCloneIconsServeThePoliceAndAiRacersAndTheThirtyFirstGetsNone)
{
    auto m = Make();
    int clones = 0;
    for (FEObject* icon : m->mIcons) clones += icon != nullptr && icon->Type == Object("COP_AVATAR")->Type;
    // Stops the test here if a clone is missing, since the loops below use every icon by its
    // index.
    ASSERT_EQ(clones, Minimap::kNumIcons);
    EXPECT_EQ(m->GetNumObjects(), 44) << "8 named objects, 30 clones, 6 markers";
    std::vector<std::unique_ptr<MapCar>> cars;
    for (int i = 0; i < 15; ++i) cars.push_back(std::make_unique<MapCar>(VEHICLE_AICOPS, UMath::Vector3{10.0f * i + 5, 0, 7}));
    for (int i = 0; i < 16; ++i) cars.push_back(std::make_unique<MapCar>(VEHICLE_AIRACERS, UMath::Vector3{10.0f * i + 5, 0, 90}));
    // 15 police cars and 16 racers make 31, one more than the pool holds.
    m->Update(Player(), 1.0f, 0.0f);
    int shown = 0;
    for (FEObject* icon : m->mIcons) shown += Shown(icon);
    EXPECT_EQ(shown, 30);
    // The police come first, then the racers: the last racer has no icon.
    float ex = 0, ey = 0, x = 0, y = 0;
    // Icons are handed out in the order of the cars: police take 0 to 14 and racers 15 to 29. The
    // vector was filled in the same order, so icon i belongs to car i, and the last racer, car 30,
    // is left out of the loop.
    for (int i = 0; i < 30; ++i) {
        const UMath::Vector3& p = cars[static_cast<size_t>(i)]->mAt;
        Expected(*m, p.z, -p.x, ex, ey);
        FE::Object::GetCenter(m->mIcons[i], x, y);
        EXPECT_NEAR(x, ex, 0.01f) << i;
        EXPECT_NEAR(y, ey, 0.01f) << i;
    }
    EXPECT_EQ(m->mIcons[0]->Handle, bStringHash("MINIMAP_ICON_COP"));
    EXPECT_EQ(m->mIcons[15]->Handle, bStringHash("MINIMAP_ICON_P1AVATAR"));
    EXPECT_EQ(FE::Object::GetObjectColor(m->mIcons[15]).b, 0x51) << "an AI racer's colour";

    // Two police cars leave the race: their icons go to the next cars, the last two are hidden.
    cars[0]->mActive = cars[1]->mActive = false;
    // The icons are dealt out afresh on each Update. 13 police and 16 racers now need 29, so the
    // racer that had none gets icon 28 and icon 29 is left over.
    m->Update(Player(), 1.0f, 0.0f);
    shown = 0;
    for (FEObject* icon : m->mIcons) shown += Shown(icon);
    EXPECT_EQ(shown, 29);
    EXPECT_FALSE(Shown(m->mIcons[29]));
}

TEST_F(MinimapTest, ThreeLocalRacersMoveTheMapRightFurtherInWidescreen)
{
    // Read once, before a minimap is built. Each case is measured from this place, so a shift that
    // added up from case to case, 230 and then 330 making 560, would fail.
    const float base = Object("TRACK_MAP")->GetObjData()->Pos.x;
    const struct {
        int racers, widescreen;
        float shift;
    } cases[] = {{1, 0, 0.0f}, {2, 1, 0.0f}, {3, 0, 230.0f}, {3, 1, 330.0f}, {4, 1, 0.0f}};
    for (const auto& c : cases) {
        // The setting and the number of racers must be in place before Make, because the layout is
        // checked without an Update. The override lives for one case only.
        DataIdOverride screen;
        screen.SetInt(5057, c.widescreen);
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, c.racers);
        auto m = Make();
        EXPECT_FLOAT_EQ(m->mTrackMapCentre.x, base + c.shift) << c.racers << " racers, widescreen " << c.widescreen;
        // The player's icon must move along with the map, or it would stand off its place by the
        // shift.
        EXPECT_FLOAT_EQ(FE::Object::GetCenterX(Object("PLAYERCARINDICATOR")), base + c.shift);
        EXPECT_EQ(m->mNumberPlayers, c.racers);
    }
}

TEST_F(MinimapTest, TheSirenStepsEveryFiftiethOfASecondThroughBlueGreyRedGrey)
{
    auto m = Make();
    MapCar cop(VEHICLE_AICOPS, {300.0f, 0.0f, 50.0f});
    const struct {
        float dt;
        unsigned int colour;
    } steps[] = {{0.0f, 0xFF0000FF},  {0.05f, 0xFFCCCCCC}, {0.05f, 0xFFA00000}, {0.05f, 0xFFCCCCCC},
                 {0.05f, 0xFF0000FF}, {0.04f, 0xFF0000FF}, {0.04f, 0xFFCCCCCC}, {0.04f, 0xFFCCCCCC}};
    // The rows run in order on one minimap, and each builds on the time of the one before. A step
    // is due after 0.05 seconds and the surplus is dropped: after the return to blue, 0.04 stays
    // blue, 0.08 turns grey, and 0.04 more stays grey, where a kept 0.03 would have made 0.07 and
    // brought red.
    for (const auto& s : steps) {
        m->Update(Player(), 1.0f, s.dt);
        EXPECT_EQ(m->GetCurrCopElementColour(), s.colour);
        const FEColor c = FE::Object::GetObjectColor(m->mIcons[0]);
        // The icon's red, green and blue are packed like the table's numbers; alpha is masked out
        // of the comparison.
        EXPECT_EQ((static_cast<unsigned int>(c.r) << 16) | (static_cast<unsigned int>(c.g) << 8) | c.b, s.colour & 0xFFFFFF);
    }
    // The developer key hides the police.
    EXPECT_FALSE(Minimap::EnableCopOnMinimap());
    m->Update(Player(), 1.0f, 0.0f);
    EXPECT_FALSE(Shown(m->mIcons[0]));
    // Each call flips the setting and returns the new state. It belongs to the class and not to
    // one minimap, so it is switched on again here, or the police would stay hidden in later
    // tests.
    EXPECT_TRUE(Minimap::EnableCopOnMinimap());
}

TEST_F(MinimapTest, TheMapTextureGoesOnOnceItsChopHasArrivedAndTheMapShowsAfterTheStart)
{
    // Staging is on from the start, so the map has to stay hidden even after its texture has
    // arrived.
    ids.SetInt(DALManager::kRacerStaging, 1, 0);
    auto m = Make();
    m->Update(Player(), 1.0f, 0.0f);
    EXPECT_EQ(TextureLoadsAsked(), 1) << "chop 0 asked for";
    EXPECT_EQ(manager.ChopNumLoading, 0);
    // The load is still in flight, as its callback is being held; a second Update must not ask
    // again.
    m->Update(Player(), 1.0f, 0.0f);
    EXPECT_EQ(TextureLoadsAsked(), 1) << "asked once";
    EXPECT_FALSE(Shown(Object("TRACK_MAP")));
    EXPECT_FALSE(Shown(Object("TRACK_MAP1")));
    // Delivery only marks the chop as loaded. The minimap notices on its next Update, which sets
    // mInitialMapSetup, and puts the texture on in the one after, which clears it.
    DeliverCallbacks();
    EXPECT_TRUE(manager.ChopsLoaded[0]);
    m->Update(Player(), 1.0f, 0.0f);  // the first load has finished
    EXPECT_TRUE(m->mInitialMapSetup);
    m->Update(Player(), 1.0f, 0.0f);  // the texture goes on
    EXPECT_FALSE(m->mInitialMapSetup);
    // The texture's name is the manager's prefix, set in the fixture, followed by the chop's
    // number.
    EXPECT_EQ(Object("TRACK_MAP1")->Handle, bStringHash("MINI_MAP_CHOP0"));
    EXPECT_TRUE(Shown(Object("TRACK_MAP1")));
    m->Update(Player(), 1.0f, 0.0f);
    EXPECT_FALSE(Shown(Object("TRACK_MAP"))) << "still staging";
    EXPECT_FALSE(Shown(Object("RACE_ICONS_GROUP_FADER")));
    // Once staging is over a single Update shows the map and the icons' group, with no further
    // load.
    ids.SetInt(DALManager::kRacerStaging, 0, 0);
    m->Update(Player(), 1.0f, 0.0f);
    EXPECT_TRUE(Shown(Object("TRACK_MAP")));
    EXPECT_TRUE(Shown(Object("RACE_ICONS_GROUP_FADER")));
    EXPECT_EQ(TextureLoadsAsked(), 1);
}

TEST_F(MinimapTest, TheChopManagerIgnoresTheChopsItHasAndThePackItHasInAnyCase)
{
    short chop = 0;
    manager.LoadMaps(&chop, 1);
    // The chop is still on its way at this second request, which must not start another load. The
    // request after delivery covers the other case, a chop already there.
    manager.LoadMaps(&chop, 1);
    EXPECT_EQ(TextureLoadsAsked(), 1);
    DeliverCallbacks();
    EXPECT_TRUE(manager.ChopsLoaded[0]);
    EXPECT_FALSE(manager.IsLoading());
    manager.LoadMaps(&chop, 1);
    EXPECT_EQ(TextureLoadsAsked(), 1) << "the chop it has";
    EXPECT_TRUE(gHeldCallbacks.empty());

    // While the pack loads no chop is asked for; its arrival starts the chop.
    manager.SetMinimapName("TRACKS\\DEMO\\MINI_MAP.bin", "MINI_MAP");
    EXPECT_FALSE(manager.ChopsLoaded[0]) << "a new pack drops the chops";
    EXPECT_TRUE(manager.LoadingTexturePack);
    manager.LoadMaps(&chop, 1);
    // The request is made but not passed on to the renderer while LoadingTexturePack is set.
    EXPECT_EQ(TextureLoadsAsked(), 1);
    // Cleared by hand because NoRead never reports the pack as read.
    manager.LoadingTexturePack = false;  // as the pack's callback does, then it loads the chop:
    manager.LoadMaps(nullptr, 0);
    manager.LoadMaps(&chop, 1);
    // The empty request and the one for chop 0 add a single load between them, from 1 to 2.
    EXPECT_EQ(TextureLoadsAsked(), 2);
    DeliverCallbacks();
    EXPECT_TRUE(manager.ChopsLoaded[0]);

    // The path differs from the current one only in case, so the call changes nothing: the new
    // prefix is ignored as well, and the loaded chop stays.
    manager.SetMinimapName("tracks\\demo\\mini_map.BIN", "OTHER");
    EXPECT_STREQ(manager.Filename, "TRACKS\\DEMO\\MINI_MAP.bin") << "the same pack";
    EXPECT_STREQ(manager.TexturePrefix, "MINI_MAP");
    EXPECT_TRUE(manager.ChopsLoaded[0]);
    EXPECT_FALSE(manager.LoadingTexturePack);

    manager.UnloadEverything();
    EXPECT_FALSE(manager.ChopsLoaded[0]);
    EXPECT_EQ(manager.NumChopsNeeded, 0);
    // The emptied name means that no pack counts as the current one any longer.
    EXPECT_STREQ(manager.Filename, "");
}

}  // namespace
