// The loading screens' shared behaviour and the plain screen: the wait for
// a press on press-to-continue tips, the background colour kept through a
// loading sequence, the home-menu lock and the blocks kept for the run.
#include "menus/loading/LoadingFixture.h"

#include "core/random/bRandom.h"
#include "frontend/feng/FEObject.h"
#include "main/LoadingMonitor.h"
#include "platform/startup/WiiHomeMenu.h"

namespace {

// Drives the loading screens by setting the clock with At and sending messages straight to
// NotificationMessage, then reads the flags they leave behind. mDoneLoading and
// mAllowLoadingScreenToExit are static, as is the monitor that tells whether a loading sequence is
// under way, so each test sets the ones it depends on. The later tests open and pop screens to see
// what lasts from one to the next: the colour, the other home-menu locks and the reserved block.
constexpr unsigned long kTick = 0xC98356BAu, kButtonPressed = 0x0C407210u, kAccept = 0x406415E3u;

struct LoadingScreenTest : loadingtest::LoadingTest {
    LoadingScreenTest()
    {
        LoadingMonitor::Initialize();
        // The monitor's instance is shared between tests; clearing the flag makes the next screen
        // the start of a new sequence.
        LoadingMonitor::mInstance->mIsAlreadyLoading = false;
    }
    static void Send(LoadingScreenBase* screen, unsigned long message) { screen->NotificationMessage(message, nullptr, 0, 0); }
    unsigned int Background() const
    {
        const FEColor c = FE::Object::GetObjectColor(Object("BKG"));
        // Packed with alpha in the top byte, then red, green and blue, to match the colour table:
        // 0xFF5789A6 is alpha FF, red 57, green 89, blue A6.
        return static_cast<unsigned int>(c.a) << 24 | static_cast<unsigned int>(c.r) << 16 |
               static_cast<unsigned int>(c.g) << 8 | static_cast<unsigned int>(c.b);
    }
};

TEST_F(LoadingScreenTest, APressToContinueTipWaitsForLoadingAndFiveSecondsThenOnePressReleasesIt)
{
    // The screen opens at 1 s, so its five seconds are over only once the clock has passed 6 s.
    At(1.0f);
    LoadingScreenBase* screen = Open<LoadingScreenBase>("Loading", GAME_TIP_INTRO_TIP);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsButtonPressToContinueRequired());
    EXPECT_FALSE(LoadingScreenBase::mAllowLoadingScreenToExit);
    EXPECT_FALSE(LoadingScreenBase::mDoneLoading);

    // Nine seconds have gone by here, so only the unfinished load can hold the prompt back.
    At(10.0f);
    Send(screen, kTick);
    Send(screen, kAccept);
    EXPECT_FALSE(screen->mPressAcceptMsgIsShown) << "loading is not done";
    EXPECT_FALSE(LoadingScreenBase::mAllowLoadingScreenToExit);

    LoadingScreenBase::mDoneLoading = true;
    // The clock is set back to exactly five seconds after opening, which tests the limit itself
    // now that loading is done.
    At(6.0f);
    Send(screen, kTick);
    Send(screen, kButtonPressed);
    EXPECT_FALSE(screen->mPressAcceptMsgIsShown) << "5.0 s is not more than 5 s";
    EXPECT_FALSE(LoadingScreenBase::mAllowLoadingScreenToExit);

    At(6.01f);
    Send(screen, kTick);
    EXPECT_TRUE(screen->mPressAcceptMsgIsShown);
    EXPECT_TRUE(screen->IsUnplugMessageAllowed());
    EXPECT_FALSE(LoadingScreenBase::mAllowLoadingScreenToExit) << "still waiting for the press";
    // The prompt has to be shown before a press counts: the same message changed nothing at 6.0 s.
    Send(screen, kButtonPressed);
    EXPECT_TRUE(LoadingScreenBase::mAllowLoadingScreenToExit);
    EXPECT_FALSE(screen->IsUnplugMessageAllowed());
}

TEST_F(LoadingScreenTest, ATipWithoutTheFlagMayLeaveFromTheStartAndPressesChangeNothing)
{
    // Starts at false, so the true below must have been set by opening the screen.
    LoadingScreenBase::mAllowLoadingScreenToExit = false;
    LoadingScreenBase* screen = Open<LoadingScreenBase>("Loading", GAME_TIP_SIMPLE);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(LoadingScreenBase::mAllowLoadingScreenToExit);
    LoadingScreenBase::mDoneLoading = true;
    // That is 100 s after opening with loading done, so both waits are over and only the tip's
    // missing flag keeps the prompt away.
    At(200.0f);
    Send(screen, kTick);
    Send(screen, kAccept);
    EXPECT_FALSE(screen->mPressAcceptMsgIsShown);
    EXPECT_FALSE(screen->IsUnplugMessageAllowed());
}

TEST_F(LoadingScreenTest, OneLoadingSequenceKeepsItsColourAndANewOneDrawsOne)
{
    const unsigned int colours[4] = {0xFF5789A6u, 0xFFE1601Du, 0xFFAEB747u, 0xFFDEBA20u};
    bDefaultSeed = 12345u;
    unsigned int copy = bDefaultSeed;
    // Predicts the draw from a copy of the seed, so the screen still draws from the original; the
    // result is an index into the four colours.
    const int first = bRandom(4, &copy);
    ASSERT_NE(Open<LoadingScreen>("Loading"), nullptr);
    EXPECT_EQ(FELoadingScreenSelector::mLoadingColor, first);
    EXPECT_EQ(Background(), colours[first]);
    Pop();

    // Marks the sequence as still running. The next screens come from another package and find
    // other seeds, yet must keep the first colour.
    LoadingMonitor::mInstance->mIsAlreadyLoading = true;
    for (unsigned int seed : {1u, 2u, 3u, 4u}) {
        bDefaultSeed = seed;
        ASSERT_NE(Open<LoadingScreen>("Loading_First"), nullptr);
        EXPECT_EQ(Background(), colours[first]) << "the sequence goes on: seed " << seed;
        Pop();
    }
}

TEST_F(LoadingScreenTest, TheHomeMenuIsLockedWhileALoadingScreenIsUp)
{
    if (WiiHomeMenu::mObj == nullptr) WiiHomeMenu::Init();
    // Bit 1 stands for a lock held by someone else. The screen adds bit 2, giving 3, and popping
    // it must clear only that bit.
    WiiHomeMenu::mObj->mLockoutFlags = 1;
    ASSERT_NE(Open<LoadingScreen>("Loading"), nullptr);
    EXPECT_EQ(WiiHomeMenu::mObj->mLockoutFlags, 1 | 2);
    Pop();
    EXPECT_EQ(WiiHomeMenu::mObj->mLockoutFlags, 1) << "other locks stay";
}

TEST_F(LoadingScreenTest, EachLoadingScreenIsBuiltInItsOwnBlockAgainAndAgain)
{
    // The second round shows that popping a screen leaves its block reserved and ready to be built
    // in again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(static_cast<void*>(Open<LoadingScreen>("Loading")), LoadingScreen::mLoadingScreenPtr);
        Pop();
    }
    EXPECT_EQ(static_cast<void*>(Open<LoadingTips>("Loading_Tips", 5)), LoadingTips::mLoadingTipsScreenPtr);
    Pop();
    void* saved = LoadingScreen::mLoadingScreenPtr;
    LoadingScreen::mLoadingScreenPtr = nullptr;
    ScreenConstructorData data;
    EXPECT_EQ(CreateLoadingScreen(&data), nullptr) << "never reserved";
    // The pointer must be put back, or the next fixture would find null and reserve another block.
    LoadingScreen::mLoadingScreenPtr = saved;
}

}  // namespace
