// The race-start countdown against a small HUD package and the world timer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEString.h"
#include "gameplay/RUrTheZone.h"
#include "main/TimeManager.h"
#include "menus/MenuFixtures.h"
#include "menus/hud/Countdown.h"
#include "sound/AudioNis.h"
#include "sound/SoundPause.h"
#include "support/TestSound.h"
#include "support/UiSounds.h"
#include "support/ScriptTestSupport.h"

namespace {

using namespace menutest;

fng::Object Child(fng::Object o, unsigned long parent)
{
    o.parent = parent;
    return o;
}

// The objects the countdown finds, with GUIDs so that children can name their group.
std::vector<fng::Object> CountdownObjects()
{
    std::vector<fng::Object> objects;
    fng::Object iconGroup = Obj("COUNTDOWN_ICON_GROUP", FE_Group, 0, 0, 1, 1);
    iconGroup.guid = 100;
    objects.push_back(iconGroup);
    objects.push_back(Child(Obj("COUNTDOWN_ICON", FE_Image, 0, 0, 1, 1), 100));
    fng::Object lift = Obj("LIFT_WIIMOTE_GROUP", FE_Group, 0, 0, 1, 1);
    lift.guid = 101;
    objects.push_back(lift);
    objects.push_back(Child(Obj("LIFT_ART", FE_Image, 0, 0, 1, 1), 101));
    // Authored with room for the numbers printed into it.
    objects.push_back(Text("321_GO", u"GO", 0, 0));
    return objects;
}

struct CountdownTest : PackageFixture {
    CountdownTest()
    {
        EventSys::ClearQueues(-1);
        Push("HUD_Count", CountdownObjects());
        // Made before the package was pushed: it finds its objects again, as for a new HUD.
        countdown.Refresh();
        mSavedWorld = TimeManager::WorldTimer;
        SetWorldSeconds(10.0f);
        RUrTheZone::Enable(false);
        zyl::Audio::SoundPause::Instance().SetSoundControlState(eSndState_Off, SNDSTATE_NIS_321, "test");
    }
    ~CountdownTest() override
    {
        TimeManager::WorldTimer = mSavedWorld;
        EventSys::ClearQueues(-1);
    }
    // The world clock counts whole ticks (60,750,000 a second), as the main loop advances it.
    static void SetWorldSeconds(float seconds)
    {
        TimeManager::WorldTimer.mOSTime = std::llround(static_cast<double>(seconds) * 60750000.0);
    }
    std::string Shown() const
    {
        std::string out;
        if (countdown.pMessage == nullptr) return out;
        for (const short* c = countdown.pMessage->string.GetString(); c != nullptr && *c != 0; ++c)
            out += static_cast<char>(*c);
        return out;
    }
    int GameplayCountdownsDone() const
    {
        int n = 0;
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages(0))
            if (m->mKind == EventSys::Hash32("MCountdownDone") && m->mPort == EventSys::Hash32("Gameplay")) ++n;
        return n;
    }
    std::vector<std::pair<std::string, long>> ArmTriggers() const
    {
        std::vector<std::pair<std::string, long>> out;
        for (const EventSys::Event* e : ScriptTest::PendingEvents(0))
            if (const auto* t = dynamic_cast<const ENISWorldAnimTrigger*>(e)) out.push_back({t->fAnimTreeName, t->fAnimPause});
        return out;
    }
    // Steps the world clock to `seconds` and updates the element once.
    void At(float seconds)
    {
        SetWorldSeconds(seconds);
        countdown.Update(nullptr);
    }

    TestSound mSound;  // the countdown's control state needs a sound system
    Countdown countdown{"HUD_Count.fng", 0};
    Timer mSavedWorld;
};

TEST_F(CountdownTest, StepsThroughThreeTwoOneGoAndIdleOnTheWorldClock)
{
    ASSERT_NE(countdown.pMessage, nullptr);
    countdown.Toggle(0x10);
    countdown.BeginCountdown(0);
    EXPECT_EQ(countdown.mCountdown, 4);
    EXPECT_TRUE(zyl::Audio::SoundPause::Instance().IsCtlStateOn(SNDSTATE_NIS_321));

    struct Step {
        float at;
        int countdown;
        const char* text;
        const char* texture;
    };
    const Step steps[] = {
        {10.0f, 3, "3", "COUNTDOWN_3"}, {10.5f, 3, "3", "COUNTDOWN_3"}, {11.0f, 2, "2", "COUNTDOWN_2"},
        {12.0f, 1, "1", "COUNTDOWN_1"}, {12.9f, 1, "1", "COUNTDOWN_1"}, {13.0f, 0, "1", "COUNTDOWN_GO"},
        {14.9f, 0, "1", "COUNTDOWN_GO"}, {15.0f, -1, "1", "COUNTDOWN_GO"},
    };
    for (const Step& s : steps) {
        At(s.at);
        EXPECT_EQ(countdown.mCountdown, s.countdown) << s.at;
        EXPECT_EQ(Shown(), s.text) << s.at;
        EXPECT_EQ(countdown.pCountdownTexture->Handle, bStringHashUpper(s.texture)) << s.at;
        // The cars are released at GO, once; the sound state ends there too.
        EXPECT_EQ(GameplayCountdownsDone(), s.countdown <= 0 ? 1 : 0) << s.at;
        EXPECT_EQ(zyl::Audio::SoundPause::Instance().IsCtlStateOn(SNDSTATE_NIS_321), s.countdown > 0) << s.at;
        EXPECT_EQ(RUrTheZone::mEnabled, s.countdown <= 0) << s.at;
    }
    // The arms are held at "3" and let go at GO.
    const std::vector<std::pair<std::string, long>> arms = ArmTriggers();
    ASSERT_EQ(arms.size(), 8u);
    EXPECT_EQ(arms[0], (std::pair<std::string, long>{"EN_TollBoothArm_01", 1}));
    EXPECT_EQ(arms[3], (std::pair<std::string, long>{"EN_TollBoothArm_04", 1}));
    EXPECT_EQ(arms[4], (std::pair<std::string, long>{"EN_TollBoothArm_01", 0}));
    EXPECT_EQ(arms[7], (std::pair<std::string, long>{"EN_TollBoothArm_04", 0}));
}

TEST_F(CountdownTest, HiddenCountdownReleasesTheCarsWithoutPicturesOrCountSounds)
{
    countdown.BeginCountdown(1);
    uisound::Listener ui;
    for (float t : {10.0f, 11.0f, 12.0f, 13.0f}) At(t);
    EXPECT_EQ(countdown.mCountdown, 0);
    EXPECT_EQ(Shown(), "GO");  // the authored text, never printed into
    EXPECT_EQ(countdown.pCountdownTexture->Handle, bStringHashUpper("COUNTDOWN_NONE"));
    EXPECT_TRUE(ui.heard.empty());
    EXPECT_EQ(GameplayCountdownsDone(), 1);
    EXPECT_EQ(ArmTriggers().size(), 8u);
    EXPECT_TRUE(RUrTheZone::mEnabled);
}

TEST_F(CountdownTest, SecondsBeforeRaceStart)
{
    EXPECT_EQ(countdown.GetSecondsBeforeRaceStart(), 0.0f);  // idle
    countdown.BeginCountdown(0);
    At(10.0f);
    At(11.0f);  // "2"
    SetWorldSeconds(11.25f);
    EXPECT_FLOAT_EQ(countdown.GetSecondsBeforeRaceStart(), 1.75f);
    At(12.0f);
    At(13.0f);  // GO
    EXPECT_EQ(countdown.GetSecondsBeforeRaceStart(), 0.0f);
    EXPECT_FALSE(countdown.IsActive());
}

TEST_F(CountdownTest, AStoppedWorldClockOrAStalledCarHoldsTheCountdown)
{
    countdown.BeginCountdown(0);
    At(10.0f);
    TimeManager::WorldTimer.Unset();
    countdown.Update(nullptr);
    EXPECT_EQ(countdown.mCountdown, 3);
    EXPECT_FALSE(countdown.mSecondTimer.IsSet());
    // The next running frame takes the next step at once, as the timer was cleared.
    At(10.1f);
    EXPECT_EQ(countdown.mCountdown, 2);
    countdown.Reset();
    EXPECT_EQ(countdown.mCountdown, -1);
    At(20.0f);
    EXPECT_EQ(countdown.mCountdown, -1);
}

TEST_F(CountdownTest, WithoutItsNumberTextTheCountdownDoesNothing)
{
    Countdown bare("NO_SUCH_HUD.fng", 1);
    bare.BeginCountdown(0);
    SetWorldSeconds(30.0f);
    bare.Update(nullptr);
    EXPECT_EQ(bare.mCountdown, 4);
    EXPECT_EQ(GameplayCountdownsDone(), 0);
}

}  // namespace
