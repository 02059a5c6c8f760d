// The engine binding: package pops, port masks, messages, resource handles,
// what is drawn and in which colour, error screens and the frame's ticks.
#include <gtest/gtest.h>

#include <string>

#include "core/hash/bStringHash.h"
#include "database/DALPauseStates.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEngRender.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/cFEngGameInterface.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEPackageFile.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZylRpc.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "lib/FngWriter.h"
#include "host/os/OSTime.h"
#include "host/sc/SC.h"
#include "platform/InputTestDevice.h"
#include "platform/input/IOModule.h"
#include "platform/startup/ConsoleShell.h"
#include "sim/InterfaceStubs.h"
#include "sound/SoundPause.h"
#include "support/PickupSounds.h"
#include "support/ScopedFEng.h"
#include "support/ThrowingAsserts.h"

namespace {

// A running cinematic that counts its pauses.
struct CountingCinematic : UCOM::Object, Stubs::StubNIS {
    // UCOM::Object is listed first among the bases, so it is already built when the stub receives
    // the address of its owner.
    CountingCinematic() : UCOM::Object(1), Stubs::StubNIS(this) {}
    void Pause() override { ++pauses; }
    void UnPause() override { ++resumes; }
    int pauses = 0;
    int resumes = 0;
};

// Gives each test its own engine and its own joy input, and clears the global pause request on
// both sides, so a test neither inherits a pause nor leaves one behind.
struct BindingFixture : ::testing::Test {
    BindingFixture()
    {
        // The body runs after the members are built, so joy already exists when the global pointer
        // is turned to it.
        mSavedJoy = cFEngJoyInput::mInstance;
        cFEngJoyInput::mInstance = &joy;
        DALPauseStates::mPauseRequest = 0;
    }
    ~BindingFixture() override
    {
        // This runs before the members are destroyed, so the global pointer has left joy by the
        // time joy goes.
        cFEngJoyInput::mInstance = mSavedJoy;
        DALPauseStates::mPauseRequest = 0;
    }
    // Declared before joy and therefore destroyed after it. Screens pushed by a test must be
    // listed here or added with ScopedFEng::AddScreen or AddPackage.
    ScopedFEng feng{"A.fng", "B.fng", "C.fng", "Overlay.fng", "DiscError.fng", "Error.fng"};
    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
};

TEST_F(BindingFixture, APopOfNoneAllOrTooManyPopsEveryScreenButTheOverlays)
{
    // Zero, a negative count and a count above the three screens must all act alike. Each round
    // goes from four packages to one, because the overlay was pushed without control and is not
    // counted as a screen.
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
        // The overlay survives every queued pop, so it has to be removed by name before the next
        // round can start from an empty engine.
        feng->PopNoControlPackage("Overlay.fng");
        ASSERT_EQ(feng.Count(), 0);
    }
    feng->QueuePackagePush("A.fng", 0);
    feng->QueuePackagePush("B.fng", 0);
    feng.Frame();
    // With A below B, a count of 1 removes B and hands control back to A.
    feng->QueuePackagePop(1);
    feng.Frame();
    EXPECT_TRUE(feng->IsPackageInControl("A.fng")) << "a counted pop takes the top screen only";
}

TEST(BindingMasks, PortsAndControlMasksMapBothWays)
{
    // A mask of one bit gives the number of that bit: 0x10 is bit 4, so port 4. With several bits
    // the answer follows no simple lowest or highest rule: 0x0F gives 1 and 0xFFF gives 4, yet
    // 0x806 gives its top bit, 11. An empty mask means all ports, 12.
    const struct {
        int mask;
        int port;
    } toPort[] = {{0, 12}, {0x0F, 1}, {0x10, 4}, {0x8, 3}, {0x1, 0}, {0xFFF, 4}, {0x806, 11}};
    for (const auto& c : toPort) EXPECT_EQ(cFEng::MapControlMaskToJoyport(c.mask), c.port) << c.mask;
    // A real port becomes 1 shifted left by its number, so 5 gives 0x20. Both 12 and -1 give the
    // twelve low bits. The two mappings are not inverses for that value: 12 becomes 0xFFF, which
    // maps back to 4.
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
    // Entering the screens may have queued messages of its own; they must go, or the count below
    // would include them.
    feng->mFEng->MsgQ.Purge();
    feng->QueueGameMessage(0x1234, nullptr, 77);
    int broadcast = 0;
    for (FEMinNode* n = feng->mFEng->MsgQ.GetHead(); n != nullptr; n = n->GetNext()) {
        // The 77 passed in is dropped when no package is named; only a named target receives it.
        EXPECT_EQ(static_cast<FEMessageNode*>(n)->ControlMask, 0u);
        ++broadcast;
    }
    EXPECT_EQ(broadcast, 2) << "one to each loaded package";
    // Emptied again so that the head of the queue can only be the message sent next.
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
    // UserParam starts at a nonzero 9, so the check for zero after loading proves that the load
    // clears it.
    FEResourceRequest requests[] = {
        {1, "dir\\Sub\\pic.tga", 1, 0, 0, 9},
        {2, "a.b\\c", 2, 0, 0, 9},
        {3, "movies/intro.thp", kMovieResourceType, 0, 0, 9},
    };
    ASSERT_TRUE(feng.mInterface.LoadResources(nullptr, 3, requests));
    // The handle is the hash of the bare file name in upper case: the folders and the extension
    // are cut off, so dir\Sub\pic.tga becomes PIC.
    EXPECT_EQ(requests[0].Handle, bStringHash("PIC"));
    EXPECT_EQ(requests[1].Handle, bStringHash("")) << "the only '.' is in a folder name";
    ASSERT_NE(requests[2].Handle, 0u);
    // For a movie the handle is no hash but the address of the copied name, stored as an integer.
    // That is why such a handle has to be freed on unload and set back to zero.
    EXPECT_STREQ(reinterpret_cast<const char*>(requests[2].Handle), "INTRO");
    for (const FEResourceRequest& r : requests) EXPECT_EQ(r.UserParam, 0u);
    // A playing movie reads its name from the copy: it cannot be freed under it.
    MoviePlayer movie;
    movie.fStatus = MoviePlayer::kStatusPlaying;
    gMoviePlayer = &movie;
    // FailureOf gives the text of the assertion that was raised, or an empty string if none was.
    // The refused unload must leave the handle as it was, so that the second attempt can still
    // free it.
    EXPECT_NE(FailureOf([&] { feng.mInterface.UnloadResources(nullptr, 3, requests); }), "");
    EXPECT_NE(requests[2].Handle, 0u);
    movie.fStatus = MoviePlayer::kStatusStopped;
    feng.mInterface.UnloadResources(nullptr, 3, requests);
    // The player is a local of this test, so the global must stop pointing at it before the test
    // ends.
    gMoviePlayer = nullptr;
    EXPECT_EQ(requests[2].Handle, 0u);

    // A movie name the copy cannot hold refuses the package, not the game.
    FEResourceRequest tooLong[] = {
        {1, "movies/ok.thp", kMovieResourceType, 0, 0, 0},
        {2, longMovie.c_str(), kMovieResourceType, 0, 0, 0},
    };
    // The first name fits and is copied, then the 300 characters of the second make the whole load
    // fail. The first handle must be back at zero, since a refused package gets no later unload
    // here.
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
    // Pointing runs from -1 to 1 around the centre, 320. The half width is 427 on a wide screen
    // and 320 on a narrow one, so -1 gives 320 - 427 = -107 or 320 - 320 = 0. Values beyond the
    // range stop at the edge, as -3 does.
    const struct {
        float pointing;
        bool wide;
        long x;
    } cases[] = {{-1.0f, true, -107}, {-1.0f, false, 0}, {1.0f, true, 747}, {1.0f, false, 640}, {0.0f, true, 320},
                 {-3.0f, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(FEngPointerX(c.pointing, c.wide), c.x) << c.pointing << " " << c.wide;
    // The vertical range is 0 to 480 and takes no screen shape; 2 is past the end and stops at
    // 480.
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
    // The constant has to stay equal to the upper-case hash of the file name, or the disc error
    // screen would no longer be told apart from the others.
    EXPECT_EQ(FEHashUpper("DiscError.fng"), kDiscErrorPackageHash);
    const s32 savedError = g_discErrorOccured;
    // While this flag is set, BeginPackageRendering turns drawing off for every package tried here
    // but the disc error screen. The answer is left in RenderThisPackage, so it must be read
    // before the next call.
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
    // Without this flag the object would not be expected to take the colour of the game mode.
    obj->Flags |= kFEObjectGameModeColourFlag;
    // The values are in alpha, red, green, blue order: 0xFFFFAF41 is alpha FF, red FF, green AF,
    // blue 41.
    const struct {
        int mode;
        unsigned int argb;
    } cases[] = {{1, 0xFFFFAF41u}, {0, 0xFFE6E6C8u}, {2, 0xFFAAE646u}};
    for (const auto& c : cases) {
        feng.mInterface.iGameMode = c.mode;
        feng.mInterface.RenderObject(obj);
        const FEColor expected = FEColorFromARGB(c.argb);
        // Drawing writes the colour into the object's own data, so each round overwrites the one
        // before.
        const FEColor& got = obj->GetObjData()->Col;
        EXPECT_EQ(got.r, expected.r) << c.mode;
        EXPECT_EQ(got.g, expected.g) << c.mode;
        EXPECT_EQ(got.b, expected.b) << c.mode;
        EXPECT_EQ(got.a, expected.a) << c.mode;
    }
    // The tint still equals the colour of mode 1 although mode 2 was drawn last, so it is not a
    // record of the latest colour used.
    EXPECT_EQ(gTint.r, 0xFF);
    EXPECT_EQ(gTint.g, 0xAF);
    EXPECT_EQ(gTint.b, 0x41);
}

TEST_F(BindingFixture, AnErrorScreenPausesTheGameUntilTheLastOneGoesUnlessItCannotBePushed)
{
    zyl::Audio::SoundPause& sound = zyl::Audio::SoundPause::Instance();
    feng->QueuePackagePush("A.fng", 0);
    feng.Frame();
    // Something has to be held here, or the later check that the mask is zero would prove nothing
    // about the flush.
    MapJoyEventToFEPad[4].State[0] = 1;  // Accept held on port 0

    // A failed push must undo the pause completely: with no error screen up, no later
    // PopErrorPackage would come to release it.
    feng->PushErrorPackage("Missing.fng", 4, 0);
    EXPECT_FALSE(DALPauseStates::IsPaused()) << "no screen could be pushed, so nothing holds the pause";
    EXPECT_FALSE(feng->bWasPaused);
    EXPECT_FALSE(feng->IsErrorState());

    {
        // Created after the failed push and gone before the last one, so it counts exactly one
        // pause and one resume.
        CountingCinematic cinematic;
        feng->PushErrorPackage("Error.fng", 4, 0);
        EXPECT_TRUE(feng->IsErrorState());
        EXPECT_TRUE(DALPauseStates::IsPaused());
        EXPECT_TRUE(feng->bWasPaused);
        EXPECT_TRUE(sound.IsPaused(ePAUSE_ERROR));
        EXPECT_EQ(cinematic.pauses, 1) << "the running cinematic stops with the game";
        EXPECT_EQ(cinematic.resumes, 0);
        feng->PopErrorPackage();
        EXPECT_FALSE(DALPauseStates::IsPaused());
        EXPECT_FALSE(feng->bWasPaused);
        EXPECT_FALSE(sound.IsPaused(ePAUSE_ERROR));
        EXPECT_EQ(cinematic.resumes, 1);
    }
    EXPECT_EQ(joy.GetJoyPadMask(0), 0u) << "input is flushed";
    feng.Frame();

    // bWasPaused is true when the error screen itself paused the game, not when the game was
    // paused already. PopErrorPackage therefore releases only a pause that the error made, and the
    // one requested here outlives it until the fixture clears it.
    DALPauseStates::RequestPause(true);
    feng->PushErrorPackage("Error.fng", 4, 0);
    EXPECT_FALSE(feng->bWasPaused) << "an error over a paused game leaves the pause alone";
    feng->PopErrorPackage();
    EXPECT_TRUE(DALPauseStates::IsPaused());
}

TEST_F(BindingFixture, ALoadedScreenHidesOtherPlatformsObjectsAndHandsGroupFlagsDownAndItsUnloadDropsCachedDraws)
{
    fng::Package p;
    p.name = "Objects";
    fng::Object group;
    group.type = FE_Group;
    group.guid = 1;
    // The child below carries no flags of its own, so finding 0x4 on it later shows that the value
    // came from its group.
    group.flags = 0x4;
    fng::Object child;
    child.guid = 2;
    child.parent = 1;
    fng::Object pcOnly;
    pcOnly.guid = 3;
    // 0x1000 here and 0x8 on the next object are the two flags that get an object hidden on
    // loading. 0x10000000 marks a button and must be taken away as well, so that a hidden object
    // cannot be selected.
    pcOnly.flags = 0x1000 | 0x10000000;
    fng::Object otherPlatform;
    otherPlatform.guid = 4;
    otherPlatform.flags = 0x8;
    // The control case: with neither flag nor parent it must come through visible and without the
    // group's 0x4.
    fng::Object plain;
    plain.guid = 5;
    p.objects = {group, child, pcOnly, otherPlatform, plain};
    // The package has to be registered before the push, which looks it up by name with the
    // extension added.
    ScopedFEng::AddPackage(fng::WritePackage(p));
    cFEngRender render;
    cFEngRender* const savedRender = cFEngRender::mInstance;
    // The renderer is a local, so it must stay in place until the screen is unloaded, and the old
    // one must be put back before the test returns.
    cFEngRender::mInstance = &render;

    feng->QueuePackagePush("Objects.fng", 0);
    feng.Frame();
    FEPackage* pkg = feng->FindPackage("Objects.fng");
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(pkg->FindObjectByGUID(2)->Flags & 0x4, 0x4u) << "the group's flag reaches its child";
    for (unsigned long guid : {3ul, 4ul}) {
        const FEObject* hidden = pkg->FindObjectByGUID(guid);
        EXPECT_EQ(hidden->Flags & FF_Hidden, static_cast<unsigned long>(FF_Hidden)) << guid;
        EXPECT_EQ(hidden->Flags & 0x10000000, 0u) << guid << ": no longer a button";
    }
    EXPECT_EQ(pkg->FindObjectByGUID(5)->Flags & (FF_Hidden | 0x4), 0u);

    // Every object's cached draw is gone before the object itself goes.
    for (unsigned long guid = 1; guid <= 5; ++guid) cFEngRender::CreateCachedRender(pkg->FindObjectByGUID(guid), nullptr, 1);
    // These are static because the callback is a plain function pointer, and a lambda that
    // captures locals cannot become one. Static values outlive the test, hence the reset on the
    // next line for repeated runs.
    static int destroyed, destroyedWithDraw;
    destroyed = destroyedWithDraw = 0;
    const FEObjectDestructorCallback savedCallback = FEObject::pDestructorCallback;
    FEObject::pDestructorCallback = [](FEObject* obj) {
        ++destroyed;
        // A cached draw still attached at this moment would have missed its cleanup; the order is
        // wrong if this ever counts.
        if (obj->Cached != nullptr) ++destroyedWithDraw;
    };
    feng->QueuePackagePop(1);
    feng.Frame();
    FEObject::pDestructorCallback = savedCallback;
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(destroyedWithDraw, 0);
    cFEngRender::mInstance = savedRender;
}

TEST_F(BindingFixture, TheRepairReminderSoundsForTheFirstRacerOnlyInARace)
{
    PickupSounds sounds;
    sounds.Clear();
    // The same message is sent with and without a race, so the race alone decides whether anything
    // sounds.
    feng.mInterface.NotifySoundMessage(0x052A9A8F, nullptr, 0, 0);
    EXPECT_EQ(sounds.Count(), 0) << "no race";
    GRaceStatus race;
    // The reminder is played at a car, so the race needs one racer with a simable; the pickup must
    // name that same car.
    race.mRacerCount = 1;
    struct Car : UCOM::Object {
        Car() : UCOM::Object(1), simable(this) {}
        Stubs::StubSimable simable;
    } car;
    race.mRacerInfo[0].mIsimable = &car.simable;
    GRaceStatus::fObj = &race;
    feng.mInterface.NotifySoundMessage(0x1111, nullptr, 0, 0);
    EXPECT_EQ(sounds.Count(), 0) << "another sound message";
    feng.mInterface.NotifySoundMessage(0x052A9A8F, nullptr, 0, 0);
    ASSERT_EQ(sounds.Count(), 1);
    EXPECT_EQ(sounds.Newest(0).key, 0x35FFABA4u);
    EXPECT_EQ(sounds.Newest(0).car, &car.simable);
    // The race lives on this test's stack, so the global pointer must be cleared before it goes.
    GRaceStatus::fObj = nullptr;
}

// A remote on port 4 that points at the screen's centre, its pointing not valid.
struct PointerOnPort4 {
    static constexpr int kPort = 4;
    PointerOnPort4()
    {
        IOModule* io = GetIOModule();
        mSavedDevice = io->fDevices[kPort];
        mSavedCount = io->fNumDevices;
        io->fDevices[kPort] = &mDevice;
        // A port is in use only below the device count, so port 4 needs a count of at least 5. A
        // larger count is left alone.
        if (io->fNumDevices <= kPort) io->fNumDevices = kPort + 1;
    }
    ~PointerOnPort4()
    {
        GetIOModule()->fDevices[kPort] = mSavedDevice;
        GetIOModule()->fNumDevices = mSavedCount;
    }
    InputTestDevice mDevice{kPort};
    InputDevice* mSavedDevice;
    int mSavedCount;
};

TEST_F(BindingFixture, ATestersCursorOverrideTakesThePointerAndStaysOnTheScreen)
{
    using Mosk::Integration::ZylAutoRpcImplementation;
    PointerOnPort4 pointer;
    const unsigned char savedAspect = SCGetAspectRatio();
    // Without the override the device's own centre position is reported, still not valid. With it
    // the position is valid but limited to the screen: 900 becomes 640 and -20 becomes 0 on the
    // narrow shape, -500 becomes -107 on the wide one, and 100, 200 passes unchanged.
    const struct {
        bool override;
        unsigned char aspect;
        float x, y;
        long xPos, yPos;
        bool valid;
    } cases[] = {
        {false, 0, 900.0f, -20.0f, 320, 240, false},
        {true, 0, 900.0f, -20.0f, 640, 0, true},
        {true, 1, -500.0f, 700.0f, -107, 480, true},
        {true, 1, 100.0f, 200.0f, 100, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xPos);
        SCHostSetAspectRatio(c.aspect);
        ZylAutoRpcImplementation::mDoCursorOverride = c.override;
        ZylAutoRpcImplementation::mCursorPosition[0] = c.x;
        ZylAutoRpcImplementation::mCursorPosition[1] = c.y;
        FEMouseInfo info{};
        feng.mInterface.GetMouseInfo(PointerOnPort4::kPort, info);
        EXPECT_EQ(info.XPos, c.xPos);
        EXPECT_EQ(info.YPos, c.yPos);
        EXPECT_EQ(info.IsPosValid, c.valid);
        EXPECT_TRUE(info.IsConnected);
    }
    // The override is a static shared by the whole program; left on, it would move the pointer in
    // later tests.
    ZylAutoRpcImplementation::mDoCursorOverride = false;
    SCHostSetAspectRatio(savedAspect);
}

TEST_F(BindingFixture, WhileAScreenIsBuiltAPackageCountsAsPushedOnceTheManagerHoldsIt)
{
    feng->QueuePackagePush("A.fng", 0);
    feng.Frame();
    FEPackage* a = feng->FindPackage("A.fng");
    ASSERT_NE(a, nullptr);
    // The package manager takes a package as it loads, before the engine lists it.
    FEPackageManager::Get()->PackageWillBeUnloaded(a);
    EXPECT_TRUE(feng->IsPackagePushed("A.fng"));
    // The flag switches the question from the engine's list to the manager, and it is global, so
    // it must be cleared at the end.
    FEPackageData::mInScreenConstructor = 1;
    EXPECT_FALSE(feng->IsPackagePushed("A.fng")) << "in a screen's constructor the manager answers";
    FEPackageManager::Get()->PackageWasLoaded(a);
    EXPECT_TRUE(feng->IsPackagePushed("A.fng"));
    FEPackageData::mInScreenConstructor = 0;
}

TEST_F(BindingFixture, TheDeveloperLinkHearsOfTheScreensEnteredButTheOptionsAndPauseMenus)
{
    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    Mosk::MoskInterface::mHostTelemetry = &link;
    ScopedFEng::AddScreen("FePauseMain.fng");
    // The report is made when the push is queued: no frame runs before the checks.
    feng->QueuePackagePush("A.fng", 0);
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "A.fng");
    EXPECT_STREQ(link.mLastAssetCategory, "FePackage");
    EXPECT_STREQ(link.mLastAssetName, "A.fng");
    // The pause menu is still reported as an asset; only the screen name is kept.
    feng->QueuePackagePush("FePauseMain.fng", 0);
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "A.fng") << "the pause menu keeps the screen under it";
    EXPECT_STREQ(link.mLastAssetName, "FePauseMain.fng");
    // The link is a local and must be detached before the test ends; this also sets up the case
    // without a link.
    Mosk::MoskInterface::mHostTelemetry = nullptr;
    feng->QueuePackageSwitch("B.fng", 0);
    EXPECT_STREQ(Mosk::ZYLExtension::Instance().mScreenName, "A.fng") << "no link, no report";
    feng.Frame();
}

TEST(BindingService, EveryFrameOfTheVirtualClockGivesTwentyTicks)
{
    // One frame is a sixtieth of a second of timer units. Twenty ticks per frame makes 1200 a
    // second, so three frames give 60, and a single unit short of a frame already drops to 19.
    const long long frame = static_cast<long long>(OS_TIMER_CLOCK) / 60;
    EXPECT_EQ(FEngTicksFromOSTime(frame), 20);
    EXPECT_EQ(FEngTicksFromOSTime(frame * 3), 60);
    EXPECT_EQ(FEngTicksFromOSTime(frame - 1), 19) << "truncated";
    EXPECT_EQ(FEngTicksFromOSTime(0), 0);
}

}  // namespace
