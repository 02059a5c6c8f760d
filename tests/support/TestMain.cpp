// Entry point of every test program.
#include <gtest/gtest.h>

#include "core/DataError.h"
#include "support/LanguageStrings.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "gameplay/GRaceDatabase.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "host/os/OSTime.h"
#include "support/DemoCarTypes.h"
#include "support/TestGameplayManager.h"

namespace {

// Puts the program's own assertion and data-error sinks back after every test, so a test
// that installs a printing, throwing or empty sink cannot change what the
// tests after it see when the whole program runs in one process.
class AssertionSinkRestorer : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        bAssertFailFunction = mSink;
        bDataErrorFunction = mDataErrorSink;
        xcore::xAssertCallback = mCallback;
        xcore::xAssertCallbackData = mCallbackData;
    }

private:
    bAssertFailFunctionType mSink = bAssertFailFunction;
    bDataErrorFunctionType mDataErrorSink = bDataErrorFunction;
    xcore::AssertCallback mCallback = xcore::xAssertCallback;
    void* mCallbackData = xcore::xAssertCallbackData;
};

// A suite that runs the game as the program does applies the program's host
// options (no call log kept, nothing drawn, the virtual clock); the suites
// after it find the host as the program started.
class HostSettingsRestorer : public ::testing::EmptyTestEventListener {
public:
    void OnTestSuiteEnd(const ::testing::TestSuite&) override
    {
        GXHostSetRecording(true);
        GXHostSetOneFrameLog(false);
        GXHostSetHeadless(mHeadless);
        GXHostSetDrawing(mDrawing);
        if (OSHostIsVirtualClock() != mVirtualClock) OSHostUseVirtualClock(mVirtualClock);
    }

private:
    bool mHeadless = GXHostHeadless();
    bool mDrawing = GXHostDrawing();
    bool mVirtualClock = OSHostIsVirtualClock();
};

// Makes the stand-in gameplay manager at the start of a test when there is
// none: made by a test, as the game's other services are, not before main.
class GameplayManagerInstaller : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        InstallTestGameplayManager();
        InstallDemoCarTypes();
    }
};

// Start-up makes the race database before anything reads the race data
// interfaces; a test gets one over the attribute data it has when it has
// none, and loses it at its end.
class RaceDatabaseInstaller : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        mMade = nullptr;
        if (GRaceDatabase::Exists()) return;
        GRaceDatabase::Init();
        mMade = GRaceDatabase::mObj;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (mMade != nullptr && GRaceDatabase::mObj == mMade) GRaceDatabase::Shutdown();
        mMade = nullptr;
    }

private:
    GRaceDatabase* mMade = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Start-up fills the data-access layer before anything reads it.
    gTheDALManager.Init();
    SetTestDefaultString(true);
    // Death tests fork this process: re-running the program for each one
    // ("threadsafe") cannot work where 32-bit programs start only under an
    // emulator. Suites whose dying children start threads are therefore
    // named *DeathTest, which runs them before any other test leaves a
    // thread behind.
    GTEST_FLAG_SET(death_test_style, "fast");
    ::testing::UnitTest::GetInstance()->listeners().Append(new AssertionSinkRestorer);
    ::testing::UnitTest::GetInstance()->listeners().Append(new GameplayManagerInstaller);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RaceDatabaseInstaller);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HostSettingsRestorer);
    return RUN_ALL_TESTS();
}
