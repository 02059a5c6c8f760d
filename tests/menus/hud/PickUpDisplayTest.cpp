// The held pick-up's icons and the repair reminder, told by the pick-up
// messages: which icon comes in and goes, the nitrous bottle's fill, the
// reminder's condition, sound and button, and other racers' messages.
#include "menus/hud/HudRaceFixture.h"

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "events/messages/Messages.h"
#include "frontend/FEManager.h"
#include "frontend/feng/FEImage.h"
#include "menus/hud/FEPickUp.h"
#include "menus/hud/FeHudPickupHelp.h"
#include "menus/hud/HudHelpers.h"

namespace {

namespace pickup_keys = Attrib::Hash::audio_pickup;

// Each pick-up type's icon; the camera jammer shows the long-range rocket's.
const char* const kIcons[ePickUpType_Total] = {
    "PICKUP_NITRO_BOTTLE", "PICKUP_OIL",         "PICKUP_OFFROADTIRE",    "PICKUP_ROCKET",
    "PICKUP_VIRUS",        "PICKUP_EMP",         "PICKUP_WARPSPEED",      "PICKUP_SMOKEVISION",
    "PICKUP_LONGRANGEROCKET", "PICKUP_REPAIR",   "PICKUP_PROTECTIVESHELL", "PICKUP_ADDHEAT",
    "PICKUP_LOSEHEAT",     "PICKUP_LONGRANGEROCKET", "PICKUP_RANDOM",
};

struct PickUpDisplayTest : HudRaceTest {
    PickUpDisplayTest()
    {
        StartRace("circuit", 1, 2);
        icons = std::make_unique<FEPickUp>(kPackage, Player());
        help = std::make_unique<FeHudPickupHelp>(kPackage, Player());
        icons->Toggle(HUD_PICKUP);
        help->Toggle(HUD_PICKUP_HELP);
        Play(0.01f);  // the icons settle hidden
    }
    void Got(ePickUpType type, int car = 0)
    {
        MNotifyGotPickUp(Car(car).GetInstanceHandle(), type).Send(EventSys::Hash32("Gameplay"));
    }
    void Used(ePickUpType type, int car = 0)
    {
        MNotifyPickUpUsed(Car(car).GetInstanceHandle(), type).Send(EventSys::Hash32("Gameplay"));
    }
    void Update()
    {
        icons->Update(Player());
        help->Update(Player());
    }
    // Every icon hidden but the one named, which runs the script.
    static void ExpectOnly(const char* shown, const char* script)
    {
        for (const char* icon : kIcons) {
            if (std::string(icon) == shown) continue;
            EXPECT_TRUE(ScriptIs(icon, "HIDE")) << icon << " beside " << shown;
        }
        EXPECT_TRUE(ScriptIs(shown, script)) << shown;
    }

    // Made for the race's player.
    std::unique_ptr<FEPickUp> icons;
    std::unique_ptr<FeHudPickupHelp> help;
};

TEST_F(PickUpDisplayTest, ANewPickUpHidesEveryIconAndShowsOnlyItsOwn)
{
    for (int type = ePickUpType_OilSlick; type < ePickUpType_Total; ++type) {
        // The last icon is still up when the next pick-up arrives.
        Got(static_cast<ePickUpType>(type));
        EXPECT_EQ(icons->mCurrentPickUp, type);
        ExpectOnly(kIcons[type], type == ePickUpType_Random ? "LOOP" : "INTRO");
        EXPECT_TRUE(ScriptIs("PICKUP_NITRO_FILL", "HIDE"));
    }
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_repair_appear), 1) << "the repair's own sound";
    EXPECT_EQ(icons->IconOf(ePickUpType_CameraJammer), icons->mLongRangeRocketPickUp);

    Got(ePickUpType_CameraJammer);
    Used(ePickUpType_CameraJammer);
    EXPECT_TRUE(ScriptIs("PICKUP_LONGRANGEROCKET", "OUTRO"));
    EXPECT_EQ(icons->mCurrentPickUp, ePickUpType_CameraJammer) << "using leaves the held type";
}

TEST_F(PickUpDisplayTest, TheNitrousBottleFillsAFortiethAFrameAndLeavesByItself)
{
    Got(ePickUpType_Nitro);
    EXPECT_TRUE(ScriptIs("PICKUP_NITRO_BOTTLE", "INTRO"));
    EXPECT_TRUE(ScriptIs("PICKUP_NITRO_FILL", "INTRO"));
    Used(ePickUpType_Nitro);  // nitrous is not put away by its use
    // The frame of the pick-up, then 39 more: still filling.
    for (int frame = 0; frame < 40; ++frame) {
        Update();
        EXPECT_FALSE(ScriptIs("PICKUP_NITRO_BOTTLE", "OUTRO")) << frame;
    }
    EXPECT_NEAR(icons->mNos, 1.0f, 1e-5f);
    FEVector2 topLeft, bottomRight;
    icons->mNitroFillPickUpImg->GetUVs(0, topLeft, bottomRight);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-5f) << "the fill slides up to the top";
    // 40 frames after the pick-up.
    Update();
    EXPECT_TRUE(ScriptIs("PICKUP_NITRO_BOTTLE", "OUTRO"));
    EXPECT_TRUE(ScriptIs("PICKUP_NITRO_FILL", "OUTRO"));
    EXPECT_FALSE(icons->mIsDisplayingNitroAnim);
    EXPECT_EQ(icons->mCurrentPickUp, ePickUpType_Total);
}

TEST_F(PickUpDisplayTest, OtherRacersPickUpMessagesChangeNothing)
{
    Got(ePickUpType_Repair);
    Got(ePickUpType_Rocket, 1);
    Used(ePickUpType_Repair, 1);
    EXPECT_EQ(icons->mCurrentPickUp, ePickUpType_Repair);
    EXPECT_EQ(help->mCurrentPickUp, ePickUpType_Repair);
    ExpectOnly("PICKUP_REPAIR", "INTRO");
}

TEST_F(PickUpDisplayTest, TheIconsComeInOnceTheCarHasLeftTheStagingLine)
{
    Car().mStaging = 1;
    Update();
    EXPECT_TRUE(ScriptIs("ZYL09_PICKUP_GROUP", "Init"));
    Car().mStaging = 0;
    Update();
    EXPECT_TRUE(ScriptIs("ZYL09_PICKUP_GROUP", "SHOW"));
}

// A repair held with no nitrous bar left brings the reminder in once; using
// it or finishing takes it out.
TEST_F(PickUpDisplayTest, TheRepairReminderShowsOnlyWithoutNitrousLeft)
{
    const auto reminders = [this] { return SoundsPlayed(pickup_keys::key_repair_reminder); };
    Got(ePickUpType_Repair);
    Update();
    EXPECT_FALSE(help->mIsVisible) << "a bar is left";
    Car().mNos[0].available = Car().mNos[1].available = false;
    for (int frame = 0; frame < 3; ++frame) Update();
    EXPECT_TRUE(help->mIsVisible);
    EXPECT_TRUE(ScriptIs("INFO_PICKUP", "INTRO"));
    EXPECT_EQ(reminders(), 1);
    Used(ePickUpType_Repair);
    Update();
    EXPECT_TRUE(ScriptIs("INFO_PICKUP", "OUTRO"));

    Got(ePickUpType_Repair);
    Update();
    EXPECT_EQ(reminders(), 2) << "a new showing";
    Racer().SetFinishReason(kFinishReason_Completed);
    Update();
    EXPECT_TRUE(ScriptIs("INFO_PICKUP", "OUTRO"));
    EXPECT_FALSE(help->mIsVisible);
}

TEST_F(PickUpDisplayTest, TheRemindersButtonFollowsTheControllerAndAWheelKeepsIt)
{
    Car().mNos[0].available = Car().mNos[1].available = false;
    Got(ePickUpType_Repair);
    struct Step {
        int controller;
        const char* picture;
    };
    const Step steps[] = {{eFE_CC_RIZORIRERA_WIIMOTE, "DPAD_DOWN"},    {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, "DPAD_UP"},
                          {eFE_CC_RIZORIRERA_NUNCHUCK, "R1"},          {eFE_CC_RIZORIRERA_WHEEL, "R1"},
                          {eFE_CC_RIZORIRERA_CLASSIC, "CLASSIC_A"},    {eFE_CC_GAMECUBE, "GC_A"}};
    for (const Step& s : steps) {
        ids.SetInt(HudUtil::kIdControllerType, s.controller);
        Update();
        EXPECT_EQ(Texture("ARROW_THICK_PICKUP"), bStringHash(s.picture)) << s.controller;
    }
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_repair_reminder), 1) << "one showing";
}

}  // namespace
