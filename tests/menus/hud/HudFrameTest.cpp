// A whole HUD on the demo package: its elements made, hidden and switched by
// the frame's mask, its HUD actions turned into events, the wait for every
// player at the start, and what it leaves behind.
#include "menus/hud/HudElementFixture.h"

#include "core/memory/MemCategory.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/FEManager.h"
#include "main/Startup.h"
#include "menus/hud/FEPickUp.h"
#include "menus/hud/FeCountdownTimer.h"
#include "menus/hud/FeHeatMeter.h"
#include "menus/hud/FeHudMetrics.h"
#include "menus/hud/FeHudPickupHelp.h"
#include "menus/hud/FeHudReady.h"
#include "menus/hud/FeSpeedTrapInfo.h"
#include "menus/hud/FeStylePoints.h"
#include "menus/hud/GenericMessage.h"
#include "menus/hud/NitrousGauge.h"
#include "menus/hud/Minimap.h"
#include "menus/hud/RaceOverMessage.h"
#include "menus/hud/Tachometer.h"
#include "menus/hud/TargetedIndi.h"
#include "menus/hud/WrongWIndi.h"
#include "platform/input/ActionData.h"
#include "support/DataIdOverride.h"
#include "support/RaceKinds.h"
#include "support/ScriptTestSupport.h"

namespace {

// Filters the pending events by dynamic_cast, so an event of a class derived from E counts too and
// other kinds are skipped. Nothing is taken off the queue: the queue test asks twice in a row for
// the same EShowSMS and finds it both times. The pointers belong to the queue, so use them before
// the next frame runs.
template <typename E>
std::vector<const E*> PostedEvents()
{
    std::vector<const E*> out;
    for (const EventSys::Event* e : ScriptTest::PendingEvents(0))
        if (const auto* event = dynamic_cast<const E*>(e)) out.push_back(event);
    return out;
}

// Counts queued messages whose kind and port both match, since either alone could belong to
// another message. The count is a running total that is not reset between checks: the start test
// sees 0, then 1, then 2.
int PlayersReadyMessages()
{
    int n = 0;
    for (const Dudaza::Message* m : ScriptTest::QueuedMessages(0))
        n += m->mKind == EventSys::Hash32("MPlayersReady") && m->mPort == EventSys::Hash32("Gameplay") ? 1 : 0;
    return n;
}

// Each test makes its own HUD, because what happens before the textures arrive is part of what is
// checked. The fixture only prepares the race, the players' settings and the options that the
// HUD's mask depends on.
struct HudFrameTest : HudElementTest {
    HudFrameTest() : HudElementTest(false)
    {
        // The race status holds a pointer into `sprint`, which as a member is already built when
        // this body runs.
        GRaceStatus::fObj->mRaceParms = sprint.Parms();
        // The gauge and score options are stored per player, so both local players need them; the
        // split-screen test builds a HUD for each.
        for (int p = 0; p < 2; ++p) {
            race.PlayerOf(p).mSettings = &FEManager::mInstance->GetUserProfile(p)->mOptionsSettings;
            gTheDALManager.SetInt(5023, 1, p);  // gauges
            gTheDALManager.SetInt(5026, 1, p);  // score
        }
    }
    ~HudFrameTest() override
    {
        // This body runs before the members are destroyed, so the global status drops its pointer
        // while `sprint` still exists. Left in place, it would dangle into the next test.
        GRaceStatus::fObj->mRaceParms = nullptr;
        // The flag is static and shared by the HUDs. A failed ASSERT leaves a test early, so it is
        // cleared here and not only at the end of the test that sets it.
        FEngHud::mIsWaitingForPlayers = false;
    }
    // The shared textures (and the minimap's) have arrived.
    static void TexturesArrive()
    {
        // Completes by hand the loading that a HUD's constructor began, so call it after the HUD
        // is made. Until then the frame's mask is 0.
        TheHudResourceManager.LoadingCompleteCallback();
        TheHudResourceManager.LoadingMinimapCompleteCallback();
    }
    // Puts the action straight into this HUD's own queue; nothing acts on it before that HUD's
    // next Update.
    void Queue(FEngHud& hud, int action) { hud.mActionQ.fQueue.enqueue(ActionData(static_cast<ActionID>(action), 1.0f, 0)); }
    IPlayer* Player(int p) { return &race.PlayerOf(p); }

    // Two local players among four racers. Declared before `sprint`, so it is built first and
    // destroyed last.
    DataIdRace::Race race{2, 4};
    RaceKinds::Kind sprint{"p2p"};
};

TEST_F(HudFrameTest, EveryElementStartsHiddenAndTheMaskShowsTheRacesOnesOnceTheTexturesArrive)
{
    FEngHud hud(PHT_STANDARD, kPackage, Player(0), 0);
    // Making the first player's HUD starts the load by itself; the test has asked for nothing.
    EXPECT_EQ(TheHudResourceManager.mHudResourcesState, HRM_LOADING_IN_PROGRESS);
    ASSERT_NE(hud.pMinimap, nullptr) << "the first player's layout has the minimap";
    ASSERT_NE(Object("ZYL09_SPEED"), nullptr);
    EXPECT_NE(Object("ZYL09_SPEED")->Flags & FF_Hidden, 0u) << "registered objects start hidden";
    EXPECT_NE(Object("HELP_BOX_BKG")->Flags & FF_Hidden, 0u);

    // The speed is set before the frame without textures, so the "0" read after it proves that the
    // speedometer was not updated, not that the car stood still.
    race.CarOf(0).mSpeed = 20.0f;
    race.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = 0;
    hud.Update(Player(0), 1.0f / 60.0f);
    EXPECT_FALSE(hud.IsHudVisible()) << "no textures yet";
    EXPECT_EQ(Text("ZYL09_SPEED"), "0") << "nothing is updated";

    TexturesArrive();
    hud.Update(Player(0), 1.0f / 60.0f);
    // The ready prompt's bit, 0x400, is clear in this mask: its third digit from the right is A,
    // which is 0x800 and 0x200 only. That is why HELP_BOX_BKG stays hidden below.
    EXPECT_EQ(hud.CurrentHudFeatures, 0x13AFEu) << "the sprint's elements";
    EXPECT_EQ(Object("ZYL09_SPEED")->Flags & FF_Hidden, 0u);
    EXPECT_NE(Object("HELP_BOX_BKG")->Flags & FF_Hidden, 0u) << "the ready prompt stays hidden";
    // 20 m/s is about 44.7 miles per hour, so the fraction is dropped, not rounded up to 45.
    EXPECT_EQ(Text("ZYL09_SPEED"), "44") << "20 m/s in miles per hour";
    for (const char* shown : {"NOS_FILL_BAR_0", "STYLE_VALUE", "PICKUP_OIL", "WRONGWAY_TEXT", "LOCKED_ON_WARNING", "METRIC_AIR_VALUE"})
        EXPECT_EQ(Object(shown)->Flags & FF_Hidden, 0u) << shown;
    for (const char* hidden : {"HEAT_METER_LVL_0", "COUNTDOWN_TIMER", "SPEED_TRAP_VALUE", "METRIC_CTK_TIME_DIFF"})
        EXPECT_NE(Object(hidden)->Flags & FF_Hidden, 0u) << hidden << ": not in a sprint";

    // A staging car wants the ready prompt alone.
    race.CarOf(0).mStaging = 1;
    // The mask goes from 0x13AFE to 0x400. The two share no bit, so this one frame has to switch
    // the sprint's elements off and the prompt on.
    hud.Update(Player(0), 1.0f / 60.0f);
    EXPECT_EQ(hud.CurrentHudFeatures, 0x400u);
    EXPECT_NE(Object("ZYL09_SPEED")->Flags & FF_Hidden, 0u);
    EXPECT_EQ(Object("HELP_BOX_BKG")->Flags & FF_Hidden, 0u);
}

// Each element the race's mask switches on is updated by the frame.
TEST_F(HudFrameTest, TheFrameUpdatesEveryElementOfTheRacesMask)
{
    FEngHud hud(PHT_STANDARD, kPackage, Player(0), 0);
    TexturesArrive();
    DataIdRace::Car& car = race.CarOf(0);
    // One flag for each of three elements: the wrong-way sign, the targeting warning and the drift
    // counter. They are set before the frame because the elements read the car during Update.
    car.mWrongWay = car.mTargeted = car.mPowersliding = true;
    car.mNos[0].fill = 0.5f;
    // Sent after the HUD is made, as its pick-up elements have to be listening by then.
    MNotifyGotPickUp(car.GetInstanceHandle(), ePickUpType_Nitro).Send(EventSys::Hash32("Gameplay"));
    hud.Update(Player(0), 1.0f / 60.0f);
    EXPECT_EQ(hud.pNitrous->mCurrBarState[0], NS_FILLING);
    EXPECT_EQ(hud.pWrongWIndi->mIsWrongWay, 1);
    EXPECT_TRUE(hud.pTargetedIndi->mWasTargeted);
    // A single frame has run since the pick-up, so the bottle has filled by one step. Another
    // Update before this line would break the equality.
    EXPECT_FLOAT_EQ(hud.pPickUp->mNos, FEPickUp::kNitroFillPerFrame);
    EXPECT_TRUE(hud.pHudMetrics->mDriftCounter.mIsCounterVisible);
    EXPECT_FALSE(hud.pStylePoints->mInitStylePoints);

    // A repair with no nitrous left brings the reminder.
    car.mNos[0].available = car.mNos[1].available = false;
    MNotifyGotPickUp(car.GetInstanceHandle(), ePickUpType_Repair).Send(EventSys::Hash32("Gameplay"));
    hud.Update(Player(0), 1.0f / 60.0f);
    EXPECT_TRUE(hud.pPickupHelp->mIsVisible);

    // The elements of other race kinds.
    DataIdOverride ids;
    // Heat belongs to a race with cops. The sprint so far had none, and the first test finds the
    // heat meter hidden in such a race.
    ids.SetInt(DALManager::kIsCopsInRace, 1);
    car.mPolice.mHeat = 0.5f;
    RaceKinds::Kind elimination{"eliminationrace"};
    // The race kind changes under a living HUD. The mask is worked out anew in the frame, so the
    // elements follow without the HUD being rebuilt.
    GRaceStatus::fObj->mRaceParms = elimination.Parms();
    hud.Update(Player(0), 1.0f / 60.0f);
    // A heat of 0.5 gives level 3, on a meter with five HEAT_METER_LVL objects.
    EXPECT_EQ(hud.pHeatMeter->mCurrentHeatLevel, 3);
    EXPECT_TRUE(ScriptIs("COUNTDOWN_TIMER_GROUP", "SHOW"));
    RaceKinds::Kind speedTrap{"speedtrap"};
    GRaceStatus::fObj->mRaceParms = speedTrap.Parms();
    hud.Update(Player(0), 1.0f / 60.0f);
    EXPECT_TRUE(ScriptIs("SPEED_TRAP_GROUP", "SHOW"));
    EXPECT_NE(hud.pCountdownTimer->mInitialRaceTime, -999.0f) << "a timed event's start";
    // `elimination` and `speedTrap` are locals that die at the end of this body, before the
    // fixture's destructor runs. The status goes back to `sprint`, which outlives them.
    GRaceStatus::fObj->mRaceParms = sprint.Parms();
}

// The demo disc's package holds every object the built elements look for.
TEST_F(HudFrameTest, TheDemoPackageHoldsEveryObjectTheElementsFind)
{
    FEngHud hud(PHT_STANDARD, kPackage, Player(0), 0);
    const char* const names[] = {
        "MAIN_GROUP", "FADE_TO_BLACK", "ZYL09_SPEEDO_GROUP", "ZYL09_KMH", "ZYL09_SPEED", "ZYL09_SPEED_SHADOW",
        "ZYL09_SPEED_FLASHER", "ZYL09_SPEED_GROUP", "RPM_SWEETSPOT", "ZYL09_RPM_NEEDLE", "RPM_GROUP", "RPM_NEEDLE",
        "RPM_SHIFT_INDICATOR", "RPM_ENGINE_HEAT_INDICATOR", "RPM_GEAR_NUMBER", "ZYL09_TIMER_TEXT", "ZYL09_POSITION_GROUP",
        "ZYL09_RACE_GROUP", "RACE_INFO_GROUP", "FINAL_LAP_GROUP", "LAP_GROUP", "RACE_INFO_CURRENT_LAP_GROUP",
        "RACE_INFO_BEST_LAP_GROUP", "BEST_LAP_STAR_GROUP", "RACE_POSITION_NUM", "RACE_POSITION_TEXT",
        "RACE_INFO_CURRENT_LAP_TEXT", "RACE_INFO_CURRENT_LAP_TIME", "RACE_INFO_CURRENT_LAP_TIME_SHADOW",
        "RACE_INFO_BEST_LAP_TEXT", "RACE_INFO_BEST_LAP_TIME", "RACE_INFO_BEST_LAP_TIME_SHADOW", "LAP_TEXT",
        "ZYL09_RACE_INFO", "LAP_NUMBER_TEXT", "RACE_POSITION_NUM_ANIM", "RACE_POSITION_TEXT_ANIM", "POS_BOX_ANIM",
        "EVT_COMPLETE_FINISH_GROUP", "EVT_COMPLETE_FINISH", "EVT_COMPLETE_LINE1", "EVT_COMPLETE_LINE2",
        "GENERICMESSAGEPRIMARY1", "HEADER1", "SUBHEADER_1", "FLASHER_ICON1", "MAINFLASHER_PULSE1",
        "MASTER_FLASHER_ICON_GROUP", "GENERICMESSAGESECONDARY1", "HEADERSECONDARY1", "SUBHEADERSECONDARY_1",
        "FLASHER_ICON2", "MAINFLASHER_PULSE2", "SECONDARY_FLASHER_ICON_GROUP", "321_GO", "COUNTDOWN_ICON_GROUP",
        "COUNTDOWN_ICON", "LIFT_WIIMOTE_GROUP", "MAIN_TICK_GROUP", "COUNTDOWN_GO_LIGHT_GROUP", "CONFIRM",
        "HELP_BOX_BKG", "BUTTON_A", "CONFIRM_TUTORIAL", "TUTORIAL_BUTTON_A_BKG", "TUTORIAL_BUTTON_A", "TUTORIAL_TEXT",
        "MINIMAP_ICON_FINISHLINE", "MINIMAP_ICON_SPEEDTRAP_0", "MINIMAP_ICON_SPEEDTRAP_1", "MINIMAP_ICON_SPEEDTRAP_2",
    };
    // EXPECT and not ASSERT, so one run names each missing object instead of stopping at the
    // first.
    for (const char* name : names) EXPECT_NE(Object(name), nullptr) << name;
    // The nitrous, wrong-way, targeting, pick-up, stunt, style, speed-trap, timer and heat objects.
    const char* const more[] = {
        "ZYL09_NOS_GROUP", "WRONGWAY_CONTROLLER", "RESET_CAR_BUTTON", "LOCKED_ON_TARGET", "LOCKED_ON_TARGET_NAME",
        "LOCKED_ON_TARGET_ICON", "TARGET_HEAT_INDICATOR_FLASHER", "LOCKED_ON_WARNING", "ZYL09_PICKUP_GROUP",
        "PICKUP_NITRO_BOTTLE", "PICKUP_NITRO_FILL", "PICKUP_OIL", "PICKUP_OFFROADTIRE", "PICKUP_ROCKET", "PICKUP_VIRUS",
        "PICKUP_EMP", "PICKUP_WARPSPEED", "PICKUP_SMOKEVISION", "PICKUP_LONGRANGEROCKET", "PICKUP_REPAIR",
        "PICKUP_PROTECTIVESHELL", "PICKUP_ADDHEAT", "PICKUP_LOSEHEAT", "PICKUP_RANDOM", "INFO_PICKUP",
        "ARROW_THICK_PICKUP", "METRIC_DRIFT_CHAIN_IMAGE", "METRIC_CTK_GROUP", "METRIC_CTK_VALUE_UNIT",
        "METRIC_CTK_VALUE_UNIT_SHADOW", "METRIC_CTK_TIME_DIFF", "STYLE_POINT_GROUP", "STYLE_TXT", "STYLE_VALUE",
        "STYLE_VALUE_SHADOW", "STYLE_TARGET_GROUP", "STYLE_TARGET_VALUE", "STYLE_TARGET_VALUE_SHADOW", "STYLE_STAR_GROUP",
        "STYLE_STAR_IMAGE", "SPEED_TRAP_GROUP", "SPEED_TRAP_TARGET_GROUP", "SPEED_TRAP_VALUE", "SPEED_TRAP_VALUE_SHADOW",
        "SPEED_TRAP_TARGET_VALUE", "SPEED_TRAP_TARGET_VALUE_SHADOW", "COUNTDOWN_TIMER_GROUP", "COUNTDOWN_TIMER",
        "COUNTDOWN_TIMER_SHADOW", "HEAT_INDICATOR_GROUP", "HEAT_INDICATOR_FLASHER",
    };
    for (const char* name : more) EXPECT_NE(Object(name), nullptr) << name;
    // Patterns, not names: HashString fills in the number before hashing, so the lookup is for
    // NOS_FILL_BAR_0 and NOS_FILL_BAR_1.
    const char* const numbered[] = {"NOS_FILL_BAR_%d", "NOS_FILL_BACK_%d", "NOS_FILL_CONTOUR_%d", "NOS_FILL_DAMAGE_%d",
                                    "NOS_BACK_GROUP_%d", "TARGET_HEAT_METER_LVL_%d", "HEAT_METER_LVL_%d"};
    // Paired with `numbered` by index, so a pattern added there needs its count at the same place
    // here and a higher bound in the loop. For n = 4, NOS_BACK_GROUP_%d has 4, which checks _0 to
    // _3.
    const int counts[] = {2, 2, 2, 2, 4, 5, 5};
    for (int n = 0; n < 7; ++n)
        for (int i = 0; i < counts[n]; ++i) EXPECT_NE(FE::Object::FindObject(kPackage, FE::String::HashString(numbered[n], i)), nullptr) << numbered[n] << i;
    // Four kinds times five parts make 20 lookups, METRIC_AIR_VALUE among them.
    for (const char* kind : {"NITRO", "DRIFT", "DRAFT", "AIR"})
        for (const char* part : {"METRIC_%s_GROUP_MOVER", "METRIC_%s_GROUP", "METRIC_%s_VALUE", "METRIC_%s_VALUE_SHADOW", "METRIC_%s_VALUE_UNIT"})
            EXPECT_NE(FE::Object::FindObject(kPackage, FE::String::HashString(part, kind)), nullptr) << part << " " << kind;
    EXPECT_NE(hud.pMainGroup, nullptr);
    EXPECT_NE(hud.pTachometer->mRpmEngineHeat, nullptr) << "found as its kind";
    EXPECT_NE(FEngHud::p321Go[0]->pMessage, nullptr);
    // Index 2 is the last of the three speed-trap icons, MINIMAP_ICON_SPEEDTRAP_0 to _2.
    EXPECT_NE(hud.pMinimap->mSpeedTraps[2], nullptr);
}

TEST_F(HudFrameTest, OnlyTheFrontActionOfAFrameActsAndAnEmptyMaskKeepsTheQueue)
{
    FEngHud hud(PHT_STANDARD, kPackage, Player(0), 0);
    Queue(hud, HUDACTION_PAUSEREQUEST);
    hud.Update(Player(0), 1.0f / 60.0f);  // no textures: the HUD shows nothing and reads no input
    EXPECT_FALSE(hud.mActionQ.IsEmpty());
    EXPECT_TRUE(PostedEvents<EPause>().empty());

    TexturesArrive();
    hud.Update(Player(0), 1.0f / 60.0f);  // the mask changes: what was queued is flushed
    EXPECT_TRUE(hud.mActionQ.IsEmpty());
    EXPECT_TRUE(PostedEvents<EPause>().empty());

    // The mask was settled by the frame before and does not change in the next one, so these two
    // actions are read and not flushed.
    Queue(hud, HUDACTION_PAUSEREQUEST);
    Queue(hud, HUDACTION_PAD_RIGHT);
    hud.Update(Player(0), 1.0f / 60.0f);
    const std::vector<const EPause*> pauses = PostedEvents<EPause>();
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0]->fPlayerIndex, 0);
    EXPECT_FALSE(pauses[0]->fForcePause);
    EXPECT_TRUE(PostedEvents<EShowSMS>().empty()) << "the second action is dropped";
    EXPECT_TRUE(hud.mActionQ.IsEmpty());

    // The same action now stands at the front and does post its event, which shows that it was
    // dropped before for its place in the queue and not for its kind.
    Queue(hud, HUDACTION_PAD_RIGHT);
    hud.Update(Player(0), 1.0f / 60.0f);
    ASSERT_EQ(PostedEvents<EShowSMS>().size(), 1u);
    EXPECT_EQ(PostedEvents<EShowSMS>()[0]->fShowMsg, -1);
}

TEST_F(HudFrameTest, TheRaceStartWaitsUntilEveryLocalPlayerHasPressed)
{
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 2);
    gTheDALManager.SetInt(DALManager::kSplitScreen, 1);
    // Each HUD gets a package of its own, so both can hold a CONFIRM object and be checked apart.
    HudTestPackage::AddDemoHud("HUD_Player1.fng");
    HudTestPackage::AddDemoHud("HUD_Player2.fng");
    FEngHud first(PHT_SPLIT1, "HUD_Player1.fng", Player(0), 0);
    FEngHud second(PHT_SPLIT2, "HUD_Player2.fng", Player(1), 1);
    // One arrival serves both HUDs: with two local racers the second split layout borrows the pack
    // loaded for the first.
    TexturesArrive();
    // The HUDs run before the race start asks for the wait (their first
    // frames in split screen start their elements afresh).
    for (FEngHud* hud : {&first, &second}) hud->Update(Player(hud->PlayerNumber), 1.0f / 60.0f);
    // The wait flag is shared, but readiness is kept per player, so each HUD is told to wait.
    first.WaitForPlayers();
    second.WaitForPlayers();
    ASSERT_TRUE(FEngHud::mIsWaitingForPlayers);
    EXPECT_FALSE(FEngHud::pReady[0]->IsPlayerReady());
    // This frame changes the mask to 0x400, and a change of mask flushes the queue. The presses
    // are therefore queued only after it.
    for (FEngHud* hud : {&first, &second}) hud->Update(Player(hud->PlayerNumber), 1.0f / 60.0f);
    EXPECT_EQ(first.CurrentHudFeatures, 0x400u) << "the ready prompt alone";
    EXPECT_TRUE(HudTestPackage::ScriptIs("HUD_Player2.fng", "CONFIRM", "SHOW"));

    Queue(second, HUDACTION_SKIPNIS);
    second.Update(Player(1), 1.0f / 60.0f);
    EXPECT_TRUE(FEngHud::pReady[1]->IsPlayerReady());
    EXPECT_TRUE(HudTestPackage::ScriptIs("HUD_Player2.fng", "CONFIRM", "HIDE"));
    EXPECT_EQ(PlayersReadyMessages(), 0) << "the first player has not pressed";
    Queue(first, HUDACTION_SKIPNIS);
    first.Update(Player(0), 1.0f / 60.0f);
    // The second press completes the set, whichever player it comes from, and sends one message
    // for the race, not one for each player.
    EXPECT_EQ(PlayersReadyMessages(), 1);
    EXPECT_FALSE(FEngHud::mIsWaitingForPlayers);

    // With the wait switched off the race goes on at once.
    DisableWaitForButtonPressAtRaceStart = true;
    first.WaitForPlayers();
    DisableWaitForButtonPressAtRaceStart = false;
    // One message from the presses and one from this call, which waited for nobody.
    EXPECT_EQ(PlayersReadyMessages(), 2);
    EXPECT_FALSE(FEngHud::mIsWaitingForPlayers);
    gTheDALManager.SetInt(DALManager::kSplitScreen, 0);
}

TEST_F(HudFrameTest, TheMessageInterfacesAreTheHudsAndAReleasedHudTakesItsPackageAndTexturesAlong)
{
    // Made with new, unlike the HUDs of the other tests, because Release ends its life; a HUD on
    // the stack would be destroyed twice.
    auto* hud = new (kMemCategory_FE, "FEngHUD", 0) FEngHud(PHT_STANDARD, kPackage, Player(0), 0);
    IHud* asHud = hud;
    // The query on the HUD hands out its element, not the HUD itself. The cast moves the element's
    // pointer to its interface base so that the two addresses can be compared.
    EXPECT_EQ(UCOM::QueryInterface<IGenericMessage>(asHud), static_cast<IGenericMessage*>(hud->pGenericMessage));
    EXPECT_EQ(UCOM::QueryInterface<IRaceOverMessage>(asHud), static_cast<IRaceOverMessage*>(hud->pRaceOverMessage));
    EXPECT_NE(UCOM::QueryInterface<ICountdown>(asHud), nullptr);
    UCOM::QueryInterface<ICountdown>(asHud)->BeginCountdown(1);
    EXPECT_TRUE(FEngHud::p321Go[0]->IsActive());

    TexturesArrive();
    // Fades have to be checked before the release, which takes MAIN_GROUP away with the package.
    hud->FadeAll(false);
    EXPECT_TRUE(ScriptIs("MAIN_GROUP", "FADEOUT"));
    // Neither `hud` nor `asHud` may be used after this; the checks below read only globals and
    // statics.
    asHud->Release();
    EXPECT_EQ(feng->FindPackage(kPackage), nullptr) << "the package is popped";
    // Loading asserts that the state is HRM_NOT_LOADED, so the next HUD could not ask for its
    // textures if this one left them marked as loaded.
    EXPECT_EQ(TheHudResourceManager.mHudResourcesState, HRM_NOT_LOADED);
    EXPECT_EQ(TheHudResourceManager.mMinimapResourcesState, HRM_NOT_LOADED);
    EXPECT_TRUE(FEngHud::p321Go[0]->IsActive()) << "the countdown outlives the HUD";
}

}  // namespace
