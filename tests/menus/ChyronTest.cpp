// The chyrons: the banner queue and its timing, the banner size by the text's
// width, the icon cycle, the music banner's track text and the screens' memory
// reserved once at start-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEString.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "menus/MenuFixtures.h"
#include "menus/ingame/FeChyron.h"
#include "support/ThrowingAsserts.h"

namespace {

// Builds a banner package in memory, pushes it and drives the banner screen by sending it tick
// messages while the test moves the real-time clock by hand. Messages are queued first; a tick
// then decides whether to show one, swap it, take the banner down or change the icon. Results are
// read from the text widget, the icons' scripts and the queued package messages. The clock, the
// game-flow state and the memory blocks of the two banner screens are global, so the fixture sets
// them before each test.
constexpr unsigned long kTick = 0xC98356BAu;
constexpr unsigned long kSmall = 0x57521F29u, kMiddle = 0x57520493u, kLarge = 0x73D17048u;
const char* const kIcons[] = {"Chyron_Connection_Icon", "Chyron_noConnection_Icon", "Chyron_Message_Icon",
                              "Chyron_Game_Icon", "Chyron_Chat_Icon", "Chyron_NoChat_Icon", "Chyron_Reward_Icon"};

fng::Object Icon(const char* name)
{
    // Each icon carries both scripts because the banner switches between them, and Active asks
    // which one is set.
    return menutest::Obj(name, FE_Image, 0, 0, 10, 10, {FEHashUpper("HIDE"), FEHashUpper("ACTIVE")});
}

struct ChyronTest : menutest::PackageFixture {
    ChyronTest()
    {
        // The blocks outlive a single test and a second Initialize fails its assert, so they are
        // reserved just once per process.
        if (FeChyron::ChyronScreenPtr == nullptr) FeChyron::Initialize();
        if (FeMusicChyron::MusicChyronScreenPtr == nullptr) FeMusicChyron::Initialize();
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
        // Starting at 1000 s leaves room behind the clock for a queue timer that begins 20 s in
        // the past.
        TimeManager::RealTimer.mOSTime = OSSecondsToTicks(1000);
        fe.mFE.mChyronEnabled = true;
    }
    ~ChyronTest() override { TheGameFlowManager = GameFlowManager(); }
    // The banner's package with its text, scroll region and icons.
    void PushBanner(const char* name)
    {
        fng::Object text = menutest::Text("TEXT", u"", 0, 0);
        // The objects are found by fixed hashes, so the hash derived from the name is replaced
        // here and for the three objects below.
        text.nameHash = 0xA6D27C83u;
        // The track's text keeps the room it was authored with.
        std::vector<fng::Object> objects = {text, menutest::Text("TRACK", u"--------------------------------", 0, 0),
                                            menutest::Obj("DATA", FE_String, 0, 0, 1, 1),
                                            menutest::Obj("REGION", FE_Image, 0, 0, 400, 20)};
        objects[1].nameHash = 0xF5387816u;
        objects[2].nameHash = 0x74D409DFu;
        objects[3].nameHash = 0x4B9E7C57u;
        for (const char* icon : kIcons) objects.push_back(Icon(icon));
        fng::Package p;
        p.name = name;
        p.objects = objects;
        ScopedFEng::AddPackage(fng::WritePackage(p));
        const std::string file = std::string(name) + ".fng";
        feng->PushNoControlPackage(file.c_str(), 0);
        // The push is carried out by a frame; before it there is no text object to find and give
        // the test font to.
        feng.Frame();
        if (FEString* measured = FE::String::FindString(file.c_str(), 0xA6D27C83u)) measured->Handle = FEHashUpper("chyronfont");
    }
    FeChyronBase* Banner(const char* package)
    {
        // An unchecked cast: the caller must name a package whose screen is a chyron. A screen
        // that is not found comes back as null.
        return static_cast<FeChyronBase*>(FEPackageManager::Get()->FindScreen(package));
    }
    // Moves the clock and nothing else; the banner notices at its next tick.
    static void After(int ms) { TimeManager::RealTimer.mOSTime += OSMillisecondsToTicks(ms); }
    std::string Shown(FeChyronBase* banner) { return banner->mAnimatedTextWidget.m_szOrgText; }
    bool Active(const char* package, const char* icon)
    {
        return FE::Object::IsScriptSet(package, FEHashUpper(icon), FEHashUpper("ACTIVE"));
    }

    TestFont font{"chyronfont", 5};  // a text of n characters is 5n wide
};

TEST_F(ChyronTest, TheFirstMessageShowsAtOnceAndTheNextWhenTheWaitingOneHasHadItsTime)
{
    PushBanner("FeChyron");
    FeChyronBase* banner = Banner("FeChyron.fng");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(static_cast<void*>(banner), FeChyron::ChyronScreenPtr) << "built in the block reserved at start-up";
    banner->QueueMessage("FIRST", 10.0f, CHYRON_MESSAGE);
    banner->QueueMessage("SECOND", 2.0f, CHYRON_GAME);
    // FIRST asks for 10 s, and the 20 s already on the queue timer cover it, so it shows on the
    // very first tick.
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_EQ(Shown(banner), "FIRST") << "the queue timer starts 20 s in the past";
    EXPECT_TRUE(banner->mShowingChyron);
    EXPECT_TRUE(Active("FeChyron.fng", "Chyron_Message_Icon"));
    // SECOND asks for 2 s: at 1.9 s FIRST still stands, at 2.1 s it is replaced.
    After(1900);
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_EQ(Shown(banner), "FIRST");
    After(200);
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_EQ(Shown(banner), "SECOND") << "after the waiting message's 2 s, not the shown one's 10";
    EXPECT_TRUE(Active("FeChyron.fng", "Chyron_Game_Icon"));
    EXPECT_FALSE(Active("FeChyron.fng", "Chyron_Message_Icon"));
    // With the queue empty the banner stays up for SECOND's own 2 s, counted from when it
    // appeared: still showing at 1.9 s, gone at 2.1 s.
    After(1900);
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_TRUE(banner->mShowingChyron);
    After(200);
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_FALSE(banner->mShowingChyron) << "the last one's time is up";

    // Out of the front end a message waits for the delay timer.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    banner->QueueMessage("RACE", 1.0f, CHYRON_MESSAGE);
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_FALSE(banner->mShowingChyron) << "no delay timer";
    // Starting the timer now gives an elapsed time of zero, which already meets a 0 s delay.
    // Showing the message clears the timer again.
    banner->mDelayTimer = TimeManager::RealTimer;
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_EQ(Shown(banner), "RACE") << "FeChyron waits 0 s";
    EXPECT_FALSE(banner->mDelayTimer.IsSet());
}

TEST_F(ChyronTest, TheTextsWidthChoosesTheBannerSize)
{
    PushBanner("FeChyron");
    FeChyronBase* banner = Banner("FeChyron.fng");
    struct Case {
        int characters;
        unsigned long message;
    };
    // At 5 units a character the cases are 185, 190, 200, 250 and 255 wide: 185 is still small,
    // 190 to 250 are middle and 255 is large.
    for (const Case c : {Case{37, kSmall}, Case{38, kMiddle}, Case{40, kMiddle}, Case{50, kMiddle}, Case{51, kLarge}}) {
        // Drops what earlier pushes and cases queued, so that the size message found below belongs
        // to this case.
        TakeQueued();
        banner->QueueMessage(std::string(static_cast<size_t>(c.characters), 'A').c_str(), 0.0f, CHYRON_MESSAGE);
        // A banner still marked as showing would go through the replace path; clearing the mark
        // makes every case a first showing, and the 0 s length leaves nothing to wait for.
        banner->mShowingChyron = false;
        banner->NotificationMessage(kTick, nullptr, 0, 0);
        const std::vector<unsigned long> queued = TakeQueued();
        EXPECT_TRUE(Has(queued, c.message)) << 5 * c.characters << " wide";
        EXPECT_TRUE(Has(queued, FEHashUpper("TRAX_POS_2")));
        EXPECT_TRUE(Has(queued, FEHashUpper("NORMAL_MODE")));
    }
}

TEST_F(ChyronTest, WithTwoIconsSetTheyAlternateEveryThreeSecondsWhileNoMessageShows)
{
    PushBanner("FeChyron");
    FeChyronBase* banner = Banner("FeChyron.fng");
    // The icons are bit flags, so several can be set at once and the banner has to take turns.
    banner->mIcons = CHYRON_CONNECTING | CHYRON_MESSAGE;
    std::vector<std::string> seen;
    // Each pass ticks at the start of a period and again 2.9 s later, when the icon must be
    // unchanged. The last 0.1 s makes exactly 3 s, so the next pass's first tick finds the other
    // icon.
    for (int i = 0; i < 4; ++i) {
        banner->NotificationMessage(kTick, nullptr, 0, 0);
        seen.push_back(Active("FeChyron.fng", "Chyron_Message_Icon") ? "message"
                       : Active("FeChyron.fng", "Chyron_Connection_Icon") ? "connection" : "none");
        After(2900);
        banner->NotificationMessage(kTick, nullptr, 0, 0);
        EXPECT_EQ(Active("FeChyron.fng", "Chyron_Message_Icon"), seen.back() == "message") << "not before 3 s";
        After(100);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"message", "connection", "message", "connection"}));
    EXPECT_FALSE(banner->mIconRemoved);
    banner->mIcons = 0;
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_TRUE(banner->mIconRemoved);
}

TEST_F(ChyronTest, TheMusicBannerPrintsTheTracksTextAsItStandsAndWaitsForTheSwitch)
{
    PushBanner("QX_TRAX");
    auto* banner = static_cast<FeMusicChyron*>(Banner("QX_TRAX.fng"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(static_cast<void*>(banner), FeMusicChyron::MusicChyronScreenPtr);
    // The 5 s delay does not hold the message back in this test, because the game-flow state is
    // the front end, where the delay timer is not consulted.
    EXPECT_FLOAT_EQ(banner->mDelayLength, 5.0f);
    fe.mFE.mChyronEnabled = false;
    // The text holds format specifiers on purpose: passed on as a format string it would read
    // arguments that do not exist, so the banner has to print it as plain data.
    banner->QueueMusicMessage("DJ 100% %s%n live", 4.0f);
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    EXPECT_FALSE(banner->mShowingChyron) << "the banners are switched off";
    fe.mFE.mChyronEnabled = true;
    // The message queued while the banners were off has not been lost; it shows on the first tick
    // after they are on again.
    banner->NotificationMessage(kTick, nullptr, 0, 0);
    FEString* track = FE::String::FindString("QX_TRAX.fng", 0xF5387816u);
    ASSERT_NE(track, nullptr);
    const short* text = track->string.GetString();
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), u"DJ 100% %s%n live") << "a '%' is text";
    // A music message occupies an entry in both queues, and showing it must take one from each or
    // later tracks would appear with the wrong message.
    EXPECT_TRUE(banner->mMessageQueue.IsEmpty() && banner->mMusicMessageQueue.IsEmpty()) << "one of each";
}

TEST_F(ChyronTest, DismissTakesTheBannerDownAndItsBlockIsKeptForTheNextPush)
{
    PushBanner("FeChyron");
    ASSERT_TRUE(feng->IsPackagePushed("FeChyron.fng"));
    FeChyron::Dismiss();
    feng.Frame();
    EXPECT_FALSE(feng->IsPackagePushed("FeChyron.fng"));
    FeChyron::Dismiss();  // not up: nothing
    // The package is still registered after the dismissal, so it can be pushed again without being
    // added, and the new screen is built at the same address.
    feng->PushNoControlPackage("FeChyron.fng", 0);
    feng.Frame();
    EXPECT_EQ(static_cast<void*>(Banner("FeChyron.fng")), FeChyron::ChyronScreenPtr);
    // While this is in scope a failed assert can be caught, and FailureOf hands back its text.
    // Both blocks are already reserved, so both calls must fail.
    ThrowingAsserts asserts;
    EXPECT_NE(FailureOf([] { FeChyron::Initialize(); }).find("ChyronScreenPtr == NULL"), std::string::npos);
    EXPECT_NE(FailureOf([] { FeMusicChyron::Initialize(); }).find("MusicChyronScreenPtr == NULL"), std::string::npos);
}

}  // namespace
