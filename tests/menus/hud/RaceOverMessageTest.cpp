// The race-over message on a whole HUD: its text for the way the race ended,
// the wait for the driving camera, and the results five seconds later.
#include "menus/hud/HudElementFixture.h"

#include <cmath>

#include "events/generated/EventClasses.h"
#include "main/TimeManager.h"
#include "menus/hud/FEngHud.h"
#include "menus/hud/GenericMessage.h"
#include "menus/hud/RaceOverMessage.h"
#include "support/DataIdOverride.h"
#include "support/LanguageStrings.h"
#include "support/ScriptTestSupport.h"

namespace {

constexpr int kIdRaceTime = 1007;
constexpr int kIdDrivingCamera = 2037;
constexpr int kIdEngineBlown = 2040;
constexpr int kIdTimeLimit = 3004;
constexpr int kIdTimeLimited = 3016;
constexpr int kIdEventHash = 3018;

// Counts the pending events that are an E or derived from it. No test here empties the queue, so a
// count covers everything posted since the test began.
template <typename E>
int Posted()
{
    int n = 0;
    for (const EventSys::Event* e : ScriptTest::PendingEvents(0)) n += dynamic_cast<const E*>(e) != nullptr ? 1 : 0;
    return n;
}

// The HUD is built from the race's player, so race has to be declared before hud. The results
// delay runs on the global world timer, which the fixture saves, sets to 100 seconds and puts
// back.
struct RaceOverMessageTest : HudElementTest {
    RaceOverMessageTest() : HudElementTest(false)
    {
        AddLanguageString(0x76BF0A11u, "FINISHED");
        AddLanguageString(0x01AC073Cu, "TIME");
        AddLanguageString(0x83802176u, "BLOWN");
        AddLanguageString(0x381B2A32u, "OUT OF TIME");
        race.PlayerOf(0).mHud = &hud;
        hud.pRaceOverMessage->Toggle(HUD_RACE_OVER_MESSAGE);
        // The driving camera is on unless a test turns it off, so a request can be answered on the
        // next update.
        ids.SetInt(kIdDrivingCamera, 1, 0);
        ids.SetFloat(kIdRaceTime, 65.25f, 0);
        mSavedWorld = TimeManager::WorldTimer;
        SetWorldSeconds(100.0f);
    }
    ~RaceOverMessageTest() override
    {
        // The HUD is destroyed before the race, so the player's pointer to it is cleared while
        // both still exist.
        race.PlayerOf(0).mHud = nullptr;
        TimeManager::WorldTimer = mSavedWorld;
    }
    static void SetWorldSeconds(float seconds)
    {
        // The timer counts 60,750,000 ticks a second, so 100 seconds are 6,075,000,000 ticks. That
        // is too many for 32 bits and for a float's precision, hence the product in double and the
        // 64-bit rounding.
        TimeManager::WorldTimer.mOSTime = std::llround(static_cast<double>(seconds) * 60750000.0);
    }
    IRaceOverMessage& Interface() { return *UCOM::QueryInterface<IRaceOverMessage>(static_cast<IHud*>(&hud)); }
    void Update() { hud.pRaceOverMessage->Update(&race.PlayerOf(0)); }
    const GenericMessageData& Shown() const { return hud.pGenericMessage->mPrimaryMessages[0]; }

    DataIdRace::Race race{1, 2};
    DataIdOverride ids;
    FEngHud hud{PHT_DRAG, kPackage, &race.PlayerOf(0), 0};
    Timer mSavedWorld;
};

TEST_F(RaceOverMessageTest, TheTextTellsHowTheRaceEnded)
{
    char clock[32] = {};
    Timer(65.25f).PrintToString(clock, 0);
    struct Case {
        const char* name;
        bool blown, limited;
        float limit;
        std::string text;
    };
    // Finishing exactly at the limit is finishing.
    const Case cases[] = {
        {"finished", false, false, 0.0f, std::string("FINISHED\nTIME ") + clock},
        {"engine blown", true, true, 60.0f, "BLOWN"},
        {"limited, at the limit", false, true, 65.25f, "FINISHED"},
        {"limited, past it", false, true, 65.0f, "OUT OF TIME"},
    };
    // The blown engine comes first: its case is also past a 60 second limit at 65.25, yet reads
    // BLOWN. A limited race that ends in time reads FINISHED without the time line, which only the
    // unlimited one adds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ids.SetInt(kIdEngineBlown, c.blown ? 1 : 0, 0);
        ids.SetInt(kIdTimeLimited, c.limited ? 1 : 0);
        ids.SetInt(kIdEventHash, 77);
        // The limit is stored under the event hash set just above, 77, so it is found only by a
        // lookup that goes through that hash.
        ids.SetFloat(kIdTimeLimit, c.limit, 77);
        // Empties the slot that Shown reads, so a message from the case before cannot pass for
        // this one.
        hud.pGenericMessage->FlushGenericMessages(MESSAGE_PLACEMENT_PRIMARY);
        Interface().RequestRaceOverMessage(&race.PlayerOf(0), false);
        Update();
        EXPECT_EQ(Shown().mState, MESSAGE_STATE_PENDING);
        EXPECT_EQ(std::string(Shown().mString), c.text);
        EXPECT_EQ(Shown().mScript, 0xA2B7D07Cu);
        EXPECT_EQ(Shown().mMode, MESSAGE_MODE_LOOP);
        EXPECT_EQ(Shown().mPriority, MESSAGE_PRIORITY_ONE);
    }
}

TEST_F(RaceOverMessageTest, WaitsForTheDrivingCameraAndPostsOneMessageForTwoRequests)
{
    // Both requests arrive while the camera is away. They must outlast the two updates below and
    // still end in a single message.
    ids.SetInt(kIdDrivingCamera, 0, 0);
    Interface().RequestRaceOverMessage(&race.PlayerOf(0), false);
    Interface().RequestRaceOverMessage(&race.PlayerOf(0), false);
    Update();
    Update();
    EXPECT_EQ(Posted<EFlasherGeneric>(), 0) << "a cut-away camera is on";
    ids.SetInt(kIdDrivingCamera, 1, 0);
    Update();
    // The second update with the camera back would post again if the request were not used up by
    // the first.
    Update();
    EXPECT_EQ(Posted<EFlasherGeneric>(), 1);
    EXPECT_EQ(Shown().mState, MESSAGE_STATE_PENDING);
    // This is 100 seconds after the message, far past the delay, so only the false in the requests
    // keeps the results closed.
    SetWorldSeconds(200.0f);
    Update();
    EXPECT_EQ(Posted<EShowResults>(), 0) << "no results were asked for";
}

TEST_F(RaceOverMessageTest, TheResultsOpenOnceFiveSecondsOfWorldTimeAfterTheMessage)
{
    Interface().RequestRaceOverMessage(&race.PlayerOf(0), true);
    Update();  // posted at 100 s
    // Both times are less than five seconds after the message at 100, while 105.0 below is exactly
    // five and already opens the results.
    for (const float t : {101.0f, 104.9f}) {
        SetWorldSeconds(t);
        Update();
    }
    EXPECT_EQ(Posted<EShowResults>(), 0);
    SetWorldSeconds(105.0f);
    Update();
    EXPECT_EQ(Posted<EShowResults>(), 1);
    SetWorldSeconds(120.0f);
    Update();
    EXPECT_EQ(Posted<EShowResults>(), 1) << "once";
}

}  // namespace
