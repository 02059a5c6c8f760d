// The lock-on marker over the target of a held rocket: its range, the
// camera's direction, its place in each player's part of the package, the
// target's heat steps, the grace after the rocket is gone; and the warning
// while the player's own car is targeted.
#include "menus/hud/HudRaceFixture.h"

#include <cstdio>

#include "camera/Camera.h"
#include "events/messages/Messages.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GPickUpSpawner.h"
#include "menus/hud/TargetedIndi.h"
#include "render/View.h"
#include "render/eMath.h"

namespace {

// A held pick-up of a targeting kind aimed at a chosen car.
struct Aimed : GTargettingPickUp {
    Aimed(GPickUpManager& manager, GPickUpSpawner& spawner, ePickUpType type)
        : GTargettingPickUp(manager, spawner, type, kTaskRate[type])
    {
    }
    float getTimeSinceLostSightOfTarget() const override { return 0.0f; }
    IVehicle* getTargetVehicle() const override { return mTarget; }
    void LoseTarget() override {}
    void UpdateTargeting(float) override {}
    bool SomethingInTheWay(const UMath::Vector3&, const UMath::Vector3&) override { return false; }
    IVehicle* mTarget = nullptr;
};

// The simulation place of a point given in render axes: render (x, y, z)
// is simulation (-y, z, x).
UMath::Vector3 AtRender(float x, float y, float z) { return {-y, z, x}; }

struct TargetedIndiTest : HudRaceTest {
    TargetedIndiTest()
    {
        StartRace("circuit", 1, 3);
        // A full-screen view whose camera looks down render x, with plain
        // matrices: a point lands at the centre plus x / -z of the half screen.
        SetScreenBuffers();
        mView = View::Get(EVIEW_PLAYER1);
        mSavedView = mView->PlatInfo->WorldViewMatrix;
        mSavedScreen = mView->PlatInfo->ViewScreenMatrix;
        mSavedKey = mView->pCamera->CurrentKey;
        eIdentity(&mView->PlatInfo->WorldViewMatrix);
        eIdentity(&mView->PlatInfo->ViewScreenMatrix);
        Look(1.0f);
        Car(0).mForward = {0.0f, 0.0f, 1.0f};  // render x
        rocket.mTarget = &Car(1);
        Car(1).AddToList(VEHICLE_ALL);  // a live car of the race, as a real vehicle lists itself
        Car(1).mPosition = AtRender(0.0f, 0.0f, -10.0f);
        std::snprintf(Racer(1).mName, sizeof(Racer(1).mName), "%s", "VEXA");
        indicator = std::make_unique<TargetedIndi>(kPackage, Player());
        indicator->Toggle(HUD_TARGETED);
        Play(0.01f);  // the objects settle into their first scripts
    }
    ~TargetedIndiTest() override
    {
        mView->PlatInfo->WorldViewMatrix = mSavedView;
        mView->PlatInfo->ViewScreenMatrix = mSavedScreen;
        mView->pCamera->CurrentKey = mSavedKey;
        Racer().mPickUp = nullptr;
        Car(1).UnList();
    }
    // The camera's direction in render axes: `along` the car's heading, `aside` across it.
    void Look(float along, float aside = 0.0f) { mView->pCamera->CurrentKey.Direction = bVector3(along, aside, 0.0f); }
    void Got(ePickUpType type, int car = 0)
    {
        MNotifyGotPickUp(Car(car).GetInstanceHandle(), type).Send(EventSys::Hash32("Gameplay"));
    }
    void Used(ePickUpType type) { MNotifyPickUpUsed(Car().GetInstanceHandle(), type).Send(EventSys::Hash32("Gameplay")); }
    // Holding the rocket, as the racer's record and the messages tell.
    void HoldRocket()
    {
        Racer().mPickUp = &rocket;
        Got(ePickUpType_Rocket);
    }
    void Update(float dt = 1.0f / 60.0f) { indicator->Update(Player(), dt); }
    static bool Marker(const char* script) { return ScriptIs("LOCKED_ON_TARGET", script); }

    GPickUpManager manager;
    GFixedPickUpSpawner spawner;
    Aimed rocket{manager, spawner, ePickUpType_Rocket};
    std::unique_ptr<TargetedIndi> indicator;
    View* mView = nullptr;
    bMatrix4 mSavedView, mSavedScreen;
    CameraParams mSavedKey;
};

TEST_F(TargetedIndiTest, TheMarkerFollowsATargetInRangeAheadOfTheCamera)
{
    struct Case {
        const char* name;
        UMath::Vector3 target;
        float look, aside;
        bool shown;
        float x;  // package x when placed
    };
    const Case cases[] = {
        {"ahead", AtRender(0.0f, 0.0f, -10.0f), 1.0f, 0.0f, true, 0.0f},
        {"just in range", AtRender(0.0f, 0.0f, -149.9f), 1.0f, 0.0f, true, 0.0f},
        {"150 m away", AtRender(0.0f, 0.0f, -150.0f), 1.0f, 0.0f, false, 0.0f},
        {"to the right", AtRender(5.0f, 0.0f, -10.0f), 1.0f, 0.0f, true, 160.0f},
        {"past the left edge", AtRender(-20.0f, 0.0f, -10.0f), 1.0f, 0.0f, false, -320.0f},
        {"looking back", AtRender(0.0f, 0.0f, -10.0f), -1.0f, 0.0f, false, 0.0f},
        {"looking aside and a little back", AtRender(0.0f, 0.0f, -10.0f), -0.1f, 0.995f, false, 0.0f},
        {"looking aside and a little ahead", AtRender(0.0f, 0.0f, -10.0f), 0.1f, 0.995f, true, 0.0f},
    };
    HoldRocket();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car(1).mPosition = c.target;
        Look(c.look, c.aside);
        indicator->mTargetFEngPos = bVector3(999.0f, 999.0f, 0.0f);
        Update();
        EXPECT_TRUE(Marker(c.shown ? "SHOW" : "HIDE"));
        if (c.shown || c.x != 0.0f) {
            EXPECT_FLOAT_EQ(indicator->mTargetFEngPos.x, c.x);
            EXPECT_FLOAT_EQ(Object("LOCKED_ON_TARGET")->GetObjData()->Pos.x, c.x);
        }
    }
    EXPECT_TRUE(indicator->mTargetingActive);
    EXPECT_EQ(Text("LOCKED_ON_TARGET_NAME"), Racer(1).GetName());
}

TEST_F(TargetedIndiTest, EachPlayersViewHasItsPlaceInThePackage)
{
    const float W = TargetedIndi::kWidescreenOffset;
    EXPECT_FLOAT_EQ(W, 53.5f);
    struct Case {
        int player, racers;
        float x, y;  // in 4:3
        float wideX;
    };
    // The point (100, 50) of each player's view.
    const Case cases[] = {
        {0, 1, 100 - 320, 50 - 240, 100 - 320}, {0, 2, 100 - 320, 50 - 240, 100 - 320},
        {0, 4, 100 - 320, 50 - 240, 100 - 320 - W}, {1, 2, 100 - 320, 50, 100 - 320},
        {1, 3, 100 - 320, 50, 100 - 320 - W},   {1, 4, 100, 50 - 240, 100 + W},
        {2, 3, 100, 50, 100 + W},               {2, 4, 100 - 320, 50, 100 - 320 - W},
        {3, 4, 100, 50, 100 + W},
    };
    for (const Case& c : cases) {
        const bVector3 narrow = TargetedIndi::ToPackagePosition(100.0f, 50.0f, c.player, c.racers, false);
        EXPECT_FLOAT_EQ(narrow.x, c.x) << c.player << " of " << c.racers;
        EXPECT_FLOAT_EQ(narrow.y, c.y) << c.player << " of " << c.racers;
        const bVector3 wide = TargetedIndi::ToPackagePosition(100.0f, 50.0f, c.player, c.racers, true);
        EXPECT_FLOAT_EQ(wide.x, c.wideX) << c.player << " of " << c.racers << " in widescreen";
        EXPECT_FLOAT_EQ(wide.y, c.y);
    }
}

TEST_F(TargetedIndiTest, TheTargetsHeatRisesInStepsWithOneFlash)
{
    HoldRocket();
    Car(1).mPolice.mHeat = 0.4f;  // two steps
    Update();
    Play(0.5f);  // the flash is over
    ASSERT_TRUE(ScriptIs("TARGET_HEAT_INDICATOR_FLASHER", "SHOW"));
    Car(1).mPolice.mHeat = 0.8f;  // four steps
    Update();
    for (int i = 0; i < 5; ++i) {
        const std::string step = "TARGET_HEAT_METER_LVL_" + std::to_string(i);
        EXPECT_TRUE(ScriptIs(step.c_str(), i < 4 ? "SHOW" : "HIDE")) << i;
    }
    EXPECT_TRUE(ScriptIs("TARGET_HEAT_INDICATOR_FLASHER", "HEAT_GAIN"));
    FE::Object::SetScript(Object("TARGET_HEAT_INDICATOR_FLASHER"), FEHashUpper("SHOW"), true);
    Update();
    EXPECT_TRUE(ScriptIs("TARGET_HEAT_INDICATOR_FLASHER", "SHOW")) << "once for the rise";
    EXPECT_EQ(indicator->mCurrentTargetingHeatLevel, 4);
    // A flash still playing is not cut short by the next change.
    FE::Object::SetScript(Object("TARGET_HEAT_INDICATOR_FLASHER"), FEHashUpper("HEAT_LOSS"), true);
    Car(1).mPolice.mHeat = 1.0f;
    Update();
    EXPECT_TRUE(ScriptIs("TARGET_HEAT_INDICATOR_FLASHER", "HEAT_LOSS"));
    EXPECT_TRUE(ScriptIs("TARGET_HEAT_METER_LVL_4", "SHOW")) << "the steps follow all the same";
}

TEST_F(TargetedIndiTest, AfterTheRocketIsUsedTheMarkerStaysAWhileAndOnceHiddenDoesNotReturn)
{
    HoldRocket();
    Update();
    ASSERT_TRUE(Marker("SHOW"));
    Used(ePickUpType_Rocket);
    Racer().mPickUp = nullptr;
    for (int frame = 0; frame < 4; ++frame) {
        Update(0.5f);
        EXPECT_TRUE(Marker("SHOW")) << "within the grace: " << frame;
    }
    Update(0.5f);
    EXPECT_TRUE(Marker("HIDE")) << "2.0 s after use";

    // Hidden once during the grace, the marker stays hidden.
    HoldRocket();
    Update();
    Used(ePickUpType_Rocket);
    Racer().mPickUp = nullptr;
    Update(0.5f);
    Look(-1.0f);
    Update(0.5f);
    Look(1.0f);
    Update(0.5f);
    EXPECT_TRUE(Marker("HIDE"));
    EXPECT_GT(indicator->mTargetTimer, 0.0f);
}

// The target removed from the race during the grace after the rocket: the
// marker lets it go and hides, and reads nothing of the car that is gone.
TEST_F(TargetedIndiTest, ATargetRemovedDuringTheGraceIsLetGo)
{
    HoldRocket();
    Update();
    ASSERT_TRUE(Marker("SHOW"));
    Used(ePickUpType_Rocket);
    Racer().mPickUp = nullptr;
    Update(0.5f);
    ASSERT_TRUE(Marker("SHOW"));
    Car(1).UnList();
    Update(0.5f);
    EXPECT_TRUE(Marker("HIDE"));
    EXPECT_EQ(indicator->mTargetVehicle, nullptr);
}

TEST_F(TargetedIndiTest, OnlyTheOwnPlayersPickUpsCountAndOtherKindsDoNotTarget)
{
    Racer().mPickUp = &rocket;
    Got(ePickUpType_Rocket, 1);
    Update();
    EXPECT_FALSE(indicator->mTargetingActive) << "another racer's rocket";
    EXPECT_TRUE(Marker("HIDE"));

    // Told of a rocket while the racer holds something else: nothing is aimed.
    Aimed oil(manager, spawner, ePickUpType_OilSlick);
    Racer().mPickUp = &oil;
    Got(ePickUpType_Rocket);
    Update();
    EXPECT_EQ(indicator->mCurrentPickUp, ePickUpType_Total);
    EXPECT_TRUE(Marker("HIDE"));

    // A finished racer aims at nothing.
    HoldRocket();
    Racer().SetFinishReason(kFinishReason_Completed);
    Update();
    EXPECT_FALSE(indicator->mTargetingActive);
    EXPECT_TRUE(Marker("HIDE"));
}

TEST_F(TargetedIndiTest, TheWarningComesInOnceWhileTargetedAndGoesOnceAfter)
{
    for (const bool targeted : {true, false}) {
        SCOPED_TRACE(targeted);
        Car().mTargeted = targeted;
        Update();
        EXPECT_TRUE(ScriptIs("LOCKED_ON_WARNING", targeted ? "INTRO" : "OUTRO"));
        FE::Object::SetScript(Object("LOCKED_ON_WARNING"), FEHashUpper("Init"), true);
        Update();
        EXPECT_TRUE(ScriptIs("LOCKED_ON_WARNING", "Init")) << "played once";
    }
}

}  // namespace
