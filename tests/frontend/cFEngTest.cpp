// The engine binding: package pops, port masks, messages, resource handles,
// what is drawn and in which colour, error screens and the frame's ticks.
#include <gtest/gtest.h>

#include <string>

#include "core/hash/bStringHash.h"
#include "database/DALPauseStates.h"
#include "frontend/FEPackageManagerInterim.h"
#include "frontend/FEngJoyInputInterim.h"
#include "frontend/cFEng.h"
#include "frontend/cFEngGameInterface.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEPackageFile.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSTime.h"
#include "platform/startup/ConsoleShell.h"
#include "sound/SoundPause.h"
#include "support/ScopedFEng.h"

namespace {

struct BindingFixture : ::testing::Test {
    BindingFixture()
    {
        mSavedJoy = cFEngJoyInput::mInstance;
        cFEngJoyInput::mInstance = &joy;
        DALPauseStates::mPauseRequest = 0;
    }
    ~BindingFixture() override
    {
        cFEngJoyInput::mInstance = mSavedJoy;
        DALPauseStates::mPauseRequest = 0;
    }
    ScopedFEng feng{"A.fng", "B.fng", "C.fng", "Overlay.fng", "DiscError.fng", "Error.fng"};
    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
};

TEST_F(BindingFixture, APopOfNoneAllOrTooManyPopsEveryScreenButTheOverlays)
{
    for (int n : {0, -1, 9}) {
        SCOPED_TRACE(n);
        feng->PushNoControlPackage("Overlay.fng", 100);
        for (const char* name : {"A.fng", "B.fng", "C.fng"}) feng->QueuePackagePush(name, 0);
        feng.Frame();
        ASSERT_EQ(feng.Count(), 4);
        EXPECT_TRUE(joy.IsJoyEnabled(12)) << "entering a screen enables the all-ports input";
        feng->QueuePackagePop(n);
        feng.Frame();
        EXPECT_EQ(feng.Count(), 1);
        EXPECT_TRUE(feng->IsPackagePushed("Overlay.fng"));
        EXPECT_FALSE(joy.IsJoyEnabled(12)) << "no screen left to take input";
        feng->PopNoControlPackage("Overlay.fng");
        ASSERT_EQ(feng.Count(), 0);
    }
    feng->QueuePackagePush("A.fng", 0);
    feng->QueuePackagePush("B.fng", 0);
    feng.Frame();
    feng->QueuePackagePop(1);
    feng.Frame();
    EXPECT_TRUE(feng->IsPackageInControl("A.fng")) << "a counted pop takes the top screen only";
}

TEST(BindingMasks, PortsAndControlMasksMapBothWays)
{
    const struct {
        int mask;
        int port;
    } toPort[] = {{0, 12}, {0x0F, 1}, {0x10, 4}, {0x8, 3}, {0x1, 0}, {0xFFF, 4}, {0x806, 11}};
    for (const auto& c : toPort) EXPECT_EQ(cFEng::MapControlMaskToJoyport(c.mask), c.port) << c.mask;
    const struct {
        int port;
        int mask;
    } toMask[] = {{0, 1}, {5, 0x20}, {11, 0x800}, {12, 0xFFF}, {-1, 0xFFF}};
    for (const auto& c : toMask) EXPECT_EQ(cFEng::MapJoyportToControlMask(c.port), c.mask) << c.port;
}

TEST_F(BindingFixture, ABroadcastCarriesNoParameterAndANamedMessageItsOwn)
{
    feng->QueuePackagePush("A.fng", 0);
    feng->QueuePackagePush("B.fng", 0);
    feng.Frame();
    feng->mFEng->MsgQ.Purge();
    feng->QueueGameMessage(0x1234, nullptr, 77);
    int broadcast = 0;
    for (FEMinNode* n = feng->mFEng->MsgQ.GetHead(); n != nullptr; n = n->GetNext()) {
        EXPECT_EQ(static_cast<FEMessageNode*>(n)->ControlMask, 0u);
        ++broadcast;
    }
    EXPECT_EQ(broadcast, 2) << "one to each loaded package";
    feng->mFEng->MsgQ.Purge();
    feng->QueueGameMessage(0x1234, "B.fng", 77);
    ASSERT_NE(feng->mFEng->MsgQ.GetHead(), nullptr);
    EXPECT_EQ(static_cast<FEMessageNode*>(feng->mFEng->MsgQ.GetHead())->ControlMask, 77u);
    feng->mFEng->MsgQ.Purge();
    feng->QueueGameMessage(0x1234, "Unknown.fng", 77);
    EXPECT_EQ(feng->mFEng->MsgQ.GetHead(), nullptr) << "an unknown package gets nothing";
}

TEST_F(BindingFixture, ResourceNamesBecomeHandlesAndMovieNamesCopiesFreedOnUnload)
{
    const std::string longMovie(300, 'm');
    FEResourceRequest requests[] = {
        {1, "dir\\Sub\\pic.tga", 1, 0, 0, 9},
        {2, "a.b\\c", 2, 0, 0, 9},
        {3, "movies/intro.thp", kMovieResourceType, 0, 0, 9},
    };
    ASSERT_TRUE(feng.mInterface.LoadResources(nullptr, 3, requests));
    EXPECT_EQ(requests[0].Handle, bStringHash("PIC"));
    EXPECT_EQ(requests[1].Handle, bStringHash("")) << "the only '.' is in a folder name";
    ASSERT_NE(requests[2].Handle, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(requests[2].Handle), "INTRO");
    for (const FEResourceRequest& r : requests) EXPECT_EQ(r.UserParam, 0u);
    feng.mInterface.UnloadResources(nullptr, 3, requests);
    EXPECT_EQ(requests[2].Handle, 0u);

    // A movie name the copy cannot hold refuses the package, not the game.
    FEResourceRequest tooLong[] = {
        {1, "movies/ok.thp", kMovieResourceType, 0, 0, 0},
        {2, longMovie.c_str(), kMovieResourceType, 0, 0, 0},
    };
    EXPECT_FALSE(feng.mInterface.LoadResources(nullptr, 2, tooLong));
    EXPECT_EQ(tooLong[0].Handle, 0u) << "the copies already made are freed";

    // A package the manager does not know fails its push softly.
    unsigned char* bytes = nullptr;
    bool owns = true;
    unsigned long size = 0;
    EXPECT_FALSE(feng.mInterface.GetPackageData("Missing.fng", &bytes, owns, size));
    EXPECT_EQ(bytes, nullptr);
    feng->QueuePackagePush("Missing.fng", 0);
    feng.Frame();
    EXPECT_EQ(feng.Count(), 0);
}

TEST(BindingPointer, ThePointerSpansTheWideScreenOrTheNarrowOne)
{
    const struct {
        float pointing;
        bool wide;
        long x;
    } cases[] = {{-1.0f, true, -107}, {-1.0f, false, 0}, {1.0f, true, 747}, {1.0f, false, 640}, {0.0f, true, 320},
                 {-3.0f, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(FEngPointerX(c.pointing, c.wide), c.x) << c.pointing << " " << c.wide;
    EXPECT_EQ(FEngPointerY(-1.0f), 0);
    EXPECT_EQ(FEngPointerY(2.0f), 480);
}

TEST_F(BindingFixture, ADiscErrorDrawsOnlyItsScreenAndFlaggedObjectsTakeTheGameModeColour)
{
    ScopedFEng::AddScreen("Tinted.fng", 1);
    feng->PushNoControlPackage("Tinted.fng", 0);
    feng->PushNoControlPackage("DiscError.fng", 0);
    FEPackage* tinted = feng->FindPackage("Tinted.fng");
    FEPackage* disc = feng->FindPackage("DiscError.fng");
    ASSERT_TRUE(tinted != nullptr && disc != nullptr);
    EXPECT_EQ(FEHashUpper("DiscError.fng"), kDiscErrorPackageHash);
    const s32 savedError = g_discErrorOccured;
    g_discErrorOccured = 1;
    feng.mInterface.BeginPackageRendering(tinted);
    EXPECT_FALSE(feng.mInterface.RenderThisPackage);
    feng.mInterface.BeginPackageRendering(disc);
    EXPECT_TRUE(feng.mInterface.RenderThisPackage);
    g_discErrorOccured = 0;
    feng.mInterface.BeginPackageRendering(tinted);
    EXPECT_TRUE(feng.mInterface.RenderThisPackage);
    g_discErrorOccured = savedError;

    FEObject* obj = static_cast<FEObject*>(tinted->Objects.GetHead());
    ASSERT_NE(obj, nullptr);
    obj->Flags |= kFEObjectGameModeColourFlag;
    const struct {
        int mode;
        unsigned int argb;
    } cases[] = {{1, 0xFFFFAF41u}, {0, 0xFFE6E6C8u}, {2, 0xFFAAE646u}};
    for (const auto& c : cases) {
        feng.mInterface.iGameMode = c.mode;
        feng.mInterface.RenderObject(obj);
        const FEColor expected = FEColorFromARGB(c.argb);
        const FEColor& got = obj->GetObjData()->Col;
        EXPECT_EQ(got.r, expected.r) << c.mode;
        EXPECT_EQ(got.g, expected.g) << c.mode;
        EXPECT_EQ(got.b, expected.b) << c.mode;
        EXPECT_EQ(got.a, expected.a) << c.mode;
    }
    EXPECT_EQ(gTint.r, 0xFF);
    EXPECT_EQ(gTint.g, 0xAF);
    EXPECT_EQ(gTint.b, 0x41);
}

TEST_F(BindingFixture, AnErrorScreenPausesTheGameUntilTheLastOneGoesUnlessItCannotBePushed)
{
    zyl::Audio::SoundPause& sound = zyl::Audio::SoundPause::Instance();
    feng->QueuePackagePush("A.fng", 0);
    feng.Frame();
    const int flushes = joy.mFlushes;

    feng->PushErrorPackage("Missing.fng", 4, 0);
    EXPECT_FALSE(DALPauseStates::IsPaused()) << "no screen could be pushed, so nothing holds the pause";
    EXPECT_FALSE(feng->bWasPaused);
    EXPECT_FALSE(feng->IsErrorState());

    feng->PushErrorPackage("Error.fng", 4, 0);
    EXPECT_TRUE(feng->IsErrorState());
    EXPECT_TRUE(DALPauseStates::IsPaused());
    EXPECT_TRUE(feng->bWasPaused);
    EXPECT_TRUE(sound.IsPaused(ePAUSE_ERROR));
    feng->PopErrorPackage();
    EXPECT_FALSE(DALPauseStates::IsPaused());
    EXPECT_FALSE(feng->bWasPaused);
    EXPECT_FALSE(sound.IsPaused(ePAUSE_ERROR));
    EXPECT_GT(joy.mFlushes, flushes) << "input is flushed";
    feng.Frame();

    DALPauseStates::RequestPause(true);
    feng->PushErrorPackage("Error.fng", 4, 0);
    EXPECT_FALSE(feng->bWasPaused) << "an error over a paused game leaves the pause alone";
    feng->PopErrorPackage();
    EXPECT_TRUE(DALPauseStates::IsPaused());
}

TEST(BindingService, EveryFrameOfTheVirtualClockGivesTwentyTicks)
{
    const long long frame = static_cast<long long>(OS_TIMER_CLOCK) / 60;
    EXPECT_EQ(FEngTicksFromOSTime(frame), 20);
    EXPECT_EQ(FEngTicksFromOSTime(frame * 3), 60);
    EXPECT_EQ(FEngTicksFromOSTime(frame - 1), 19) << "truncated";
    EXPECT_EQ(FEngTicksFromOSTime(0), 0);
}

}  // namespace
