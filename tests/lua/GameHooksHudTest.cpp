// The HUD hooks as a race script calls them: messages in single and split
// screen play, the spoken countdown, requirement texts of world events and
// the fades.
#include <gtest/gtest.h>

#include <string>

#include "attrib/AttribHash.h"
#include "camera/Camera.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "lua/GameHooksHud.h"
#include "main/LoadingMonitor.h"
#include "render/RenderFrameServices.h"
#include "render/ScreenEffects.h"
#include "support/PickupSounds.h"
#include "ScriptRaceFixture.h"
#include "support/ScopedFEProfiles.h"

namespace {

using ScriptRace::Car;

// One form for both kinds of flasher, so that a single list can check which kind was used and in
// what order. The player is the index from the event, which counts from 0, while the scripts count
// from 1.
struct Shown {
    std::string kind;
    int player;
    std::string text;
    int script;
    int mode;
};

bool operator==(const Shown& a, const Shown& b)
{
    // The kind is compared too: a quick flasher in place of a generic one fails even when player,
    // text and mode agree.
    return a.kind == b.kind && a.player == b.player && a.text == b.text && a.script == b.script && a.mode == b.mode;
}

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << s.kind << "{" << s.player << ", \"" << s.text << "\", " << s.script << ", " << s.mode << "}";
}

class GameHooksHudTest : public ScriptRace::Fixture {
protected:
    // The options the data interfaces read.
    ScopedFEProfiles mProfiles;
    // Language strings, recorded sounds and queued events are emptied after the base set-up, so
    // the counts in the tests start from zero.
    void SetUp() override
    {
        Fixture::SetUp();
        ClearLanguageStrings();
        mSounds.Clear();
        EventSys::ClearQueues(0);
    }
    void TearDown() override
    {
        ClearLanguageStrings();
        // The unit setting is global and one test switches it to miles, so it goes back to metric
        // here whatever row ran last.
        gTheDALManager.SetInt(DALManager::kMetricUnits, 1);
        Fixture::TearDown();
    }
    // The flashers waiting to be shown, oldest first (quick ones have no script).
    static std::vector<Shown> Flashers()
    {
        std::vector<Shown> out;
        for (const EventSys::Event* e : ScriptTest::PendingEvents()) {
            const std::string kind = e->GetEventName();
            // The event's name decides the cast, which is itself unchecked. Events with other
            // names are left out, so these lists say nothing about them. A null text is recorded
            // as an empty one.
            if (kind == "EFlasherGeneric") {
                const auto* f = static_cast<const EFlasherGeneric*>(e);
                out.push_back({kind, f->fPlayerIndex, f->fString != nullptr ? f->fString : "", f->fScript, f->fMessageMode});
            } else if (kind == "EFlasherQuick") {
                const auto* f = static_cast<const EFlasherQuick*>(e);
                out.push_back({kind, f->fPlayerIndex, f->fString != nullptr ? f->fString : "", 0, f->fMessageMode});
            }
        }
        return out;
    }
    void LocalRacers(int n) { gTheDALManager.SetInt(DALManager::kNumLocalRacers, n); }
    PickupSounds mSounds;
};

constexpr int kDefault = GameHooksHud::kScriptDefaultFlasher;
constexpr int kTimed = GameHooksHud::kScriptTimedMessage;

// One local racer gets the message and two get none, for the same call. 'LANGUAGE_X' is shown as
// "X", while a text without the prefix is shown unchanged. Game.ShowOverlay takes a player number,
// so 2 becomes index 1.
TEST_F(GameHooksHudTest, HudMessagesShowOnlyInSinglePlayerPlayWithoutTheLanguagePrefix)
{
    const struct {
        int localRacers;
        const char* call;
        std::vector<Shown> shown;
    } cases[] = {
        {1, "HUD.ShowMessage('LANGUAGE_X')", {{"EFlasherGeneric", 0, "X", kDefault, 1}}},
        {1, "HUD.ShowMessage('PLAIN')", {{"EFlasherGeneric", 0, "PLAIN", kDefault, 1}}},
        {1, "HUD.ShowMessage('')", {}},
        {2, "HUD.ShowMessage('LANGUAGE_X')", {}},
        {1, "Debug.ShowScreenMessage('DBG', 3)", {{"EFlasherGeneric", 0, "DBG", kDefault, 1}}},
        {1, "Game.ShowOverlay(2, 'OVER')", {{"EFlasherQuick", 1, "OVER", 0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        LocalRacers(c.localRacers);
        EventSys::ClearQueues(0);
        Run(c.call);
        EXPECT_EQ(Flashers(), c.shown);
    }
}

TEST_F(GameHooksHudTest, TimedMessagesInSinglePlayerAndQuickOnesInSplitScreen)
{
    LocalRacers(1);
    Run("Game.ShowMessage(2, 'HURRY', 3.0, nil)");
    EXPECT_EQ(Flashers(), std::vector<Shown>({{"EFlasherGeneric", 1, "HURRY", kTimed, 2}}));
    EXPECT_TRUE(Race().mShouldHideFlasher[1]);
    EXPECT_EQ(Race().mDelayHideFlasher[1], 3.0f);
    // The delay is 3.0, so a single step of 3.5 is enough to run it out.
    Run("Game.UpdateHideFlasher(3.5)");
    EXPECT_FALSE(Race().mShouldHideFlasher[1]) << "hidden once the delay runs out";

    // A number beyond the local players shows a message but times nothing.
    EventSys::ClearQueues(0);
    // Both numbers lie outside the local players, one above and one below. An empty assertion text
    // together with two flashers shows that the messages are still sent and that no assertion is
    // raised.
    EXPECT_EQ(AssertionOf("Game.ShowMessage(7, 'FAR', 3.0, nil) Game.ShowMessage(0, 'NONE', 3.0, nil)"), "");
    EXPECT_EQ(Flashers().size(), 2u);

    LocalRacers(2);
    Race().mShouldHideFlasher[1] = false;
    EventSys::ClearQueues(0);
    Run("Game.ShowMessage(2, 'HURRY', 3.0, nil)");
    EXPECT_EQ(Flashers(), std::vector<Shown>({{"EFlasherQuick", 1, "HURRY", 0, 1}}));
    EXPECT_FALSE(Race().mShouldHideFlasher[1]) << "the duration is not used";
}

// Racer 0 has finished, so only racers 1 and 2 get the text. The voice is played once and not per
// racer, on the car of the last one, and its key is "general_countdown_" followed by the text.
TEST_F(GameHooksHudTest, TheCountdownGoesToTheRacersStillDrivingWithItsVoice)
{
    AddPlayerCar();
    AddAICar();
    Car& last = AddAICar();
    Racer(0).SetFinishReason(kFinishReason_Completed);

    Run("Game.ShowCoutdownToPlayersWhoHaveNotFinished('3', 1.0, nil)");
    EXPECT_EQ(Flashers(), std::vector<Shown>({{"EFlasherGeneric", 1, "3", kTimed, 2}, {"EFlasherGeneric", 2, "3", kTimed, 2}}));
    ASSERT_EQ(mSounds.Count(), 1);
    EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringHash32("general_countdown_3"));
    EXPECT_EQ(mSounds.Newest(0).car, &last);

    Run("Game.ShowCoutdownToPlayersWhoHaveNotFinished('GO', 1.0, nil)");
    // The recorded sounds are not cleared in between, so a count that stays at 1 means this call
    // added none. The same holds for the last check, where nobody is left driving.
    EXPECT_EQ(mSounds.Count(), 1) << "no voice for other texts";

    Racer(1).SetFinishReason(kFinishReason_Completed);
    Racer(2).SetFinishReason(kFinishReason_Completed);
    EventSys::ClearQueues(0);
    Run("Game.ShowCoutdownToPlayersWhoHaveNotFinished('3', 1.0, nil)");
    EXPECT_TRUE(Flashers().empty());
    EXPECT_EQ(mSounds.Count(), 1);
}

// Language entries are data: only the conversions the hook fills are used.
TEST_F(GameHooksHudTest, RequirementTextsAreFormattedOnlyThroughTheCheckedFormatter)
{
    const struct {
        const char* format;
        int metric;
        const char* call;
        const char* text;
    } cases[] = {
        {"Beat %d cars", 1, "Game.ShowWERequirement('REQ', 7)", "Beat 7 cars"},
        {"Within %d:%02d", 1, "Game.ShowWETimeRequirement('REQ', 125)", "Within 2:05"},
        {"Reach %s", 0, "Game.ShowWESpeedRequirement('REQ', 100)", "Reach 62 MPH"},
        {"Reach %s", 1, "Game.ShowWESpeedRequirement('REQ', 100)", "Reach 100 KM/H"},
        {"Beat %s cars %n", 1, "Game.ShowWERequirement('REQ', 7)", "Beat %s cars %n"},
        {"%d %d %d", 1, "Game.ShowWETimeRequirement('REQ', 61)", "%d %d %d"},
        {"Reach %d", 1, "Game.ShowWESpeedRequirement('REQ', 100)", "Reach %d"},
    };
    LocalRacers(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ClearLanguageStrings();
        AddLanguageString(GameHooksHud::kTextUnitKmh, "KM/H");
        AddLanguageString(GameHooksHud::kTextUnitMph, "MPH");
        // Stored under the hash of the label the scripts pass, which is how the hook finds the
        // format. The strings are cleared for each row, so the format of the row before cannot be
        // found instead.
        AddLanguageString(FEHashUpper("REQ"), c.format);
        gTheDALManager.SetInt(DALManager::kMetricUnits, c.metric);
        EventSys::ClearQueues(0);
        Run(c.call);
        // 125 seconds are 2 minutes and 5 seconds, padded to "2:05". 100 km/h is about 62.1 mph,
        // shown as 62. A format whose conversions do not match what the hook fills, such as %d
        // where the speed goes in as %s, is shown as it stands, with its percent signs.
        EXPECT_EQ(Flashers(), std::vector<Shown>({{"EFlasherGeneric", 0, c.text, kTimed, 2}}));
        EXPECT_EQ(Race().mDelayHideFlasher[0], 4.0f);
    }
    EventSys::ClearQueues(0);
    Run("Game.ShowWERequirement('', 7) Game.ShowWERequirement(nil, 7)");
    EXPECT_TRUE(Flashers().empty());
}

TEST_F(GameHooksHudTest, FadesFlashesAndTheLoadingScreen)
{
    // Starts the second camera fully faded to white, so that the zeros checked below can only come
    // from Game.FadeOff(2).
    Player2Camera.SetFadeColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Game.FadeToBlack(5) is expected to act on the first player, in the camera as well as in the
    // event. Game.FadeOff(99) still fires an event that carries the 99.
    Run("Game.FadeToBlack(5) Game.FadeOff(2) Game.FadeOff(99) Game.HideLoadingScreen(3)");
    EXPECT_EQ(Player1Camera.CurrentKey.FadeColor.w, 1.0f);
    EXPECT_EQ(Player1Camera.CurrentKey.FadeColor.x, 0.0f);
    EXPECT_EQ(Player2Camera.CurrentKey.FadeColor.w, 0.0f);
    EXPECT_EQ(Player2Camera.CurrentKey.FadeColor.x, 0.0f);
    std::vector<std::string> fired;
    for (const EventSys::Event* e : ScriptTest::PendingEvents()) {
        std::string text = e->GetEventName();
        // An event matches at most one of these three casts, and its number is appended to its
        // name. The list therefore checks the order of the events along with their arguments.
        if (const auto* on = dynamic_cast<const EHudFadeToBlackOn*>(e)) text += std::to_string(on->fPlayerIndex);
        if (const auto* off = dynamic_cast<const EHudFadeToBlackOff*>(e)) text += std::to_string(off->fPlayerIndex);
        if (const auto* l = dynamic_cast<const ELoadingScreenOff*>(e)) text += std::to_string(l->fLoadingState);
        fired.push_back(text);
    }
    const std::vector<std::string> expected = {"EHudFadeToBlackOn1", "EHudFadeToBlackOff2", "EHudFadeToBlackOff99",
                                               "ELoadingScreenOff" + std::to_string(LoadingMonitor::eLOADING_RESET_ALL)};
    EXPECT_EQ(fired, expected);

    // Remembers whether the fades already existed, so that the end of the test shuts them down
    // only if they were created here.
    const bool hadFades = FullScreenFade::Get(0) != nullptr;
    FullScreenFade::Init();
    // A fade to black is set going first; without it there would be nothing for
    // Game.ClearScreenFade to undo, and the checks for a full tint and an inactive fade would
    // prove little.
    FullScreenFade::Get(0)->FadeScreenTo({0.0f, 0.0f, 0.0f}, 2.0f, 1.0f);
    IVisualTreatmentPlat::Init();
    Run("Game.ClearScreenFade() Game.WhiteFlash() Render.EnableCrashVisualTreatment(true) Game.Fade()");
    EXPECT_EQ(FullScreenFade::Get(0)->GetCurrentTint().r, 255);
    EXPECT_FALSE(FullScreenFade::Get(0)->IsActive());
    EXPECT_EQ(IVisualTreatment::Get()->mWhiteFlash, 255);
    EXPECT_TRUE(IVisualTreatment::Get()->mUVESOverCliffEnabled);
    // The visual treatment is shared and TearDown does not touch it, so the flash and the cliff
    // effect are switched off by hand before the test ends.
    IVisualTreatment::Get()->mWhiteFlash = 0;
    IVisualTreatment::Get()->mUVESOverCliffEnabled = false;
    if (!hadFades) FullScreenFade::Shutdown();
}

}  // namespace
