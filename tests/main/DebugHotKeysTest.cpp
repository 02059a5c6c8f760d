// The debug keys of the main unit, the audio profile capture and the debug
// overlay's camera line and memory colours.
#include "support/RaceRecords.h"
#include "main/DebugHotKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "audio/AudioTestSupport.h"
#include "camera/Camera.h"
#include "devlink/HIOStreamWriter.h"
#include "devlink/QVAudioProfileStreamWriter.h"
#include "devlink/ScreenPrintf.h"
#include "support/ScreenPrintfLines.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "main/DebugScreenStats.h"
#include "platform/input/KeyboardManager.h"
#include "render/DebugTool.h"
#include "render/View.h"
#include "sound/AudioProfile.h"

namespace {

using KM = KeyboardManager;

TEST(DebugHotKeys, TenRegistrationsWithCTwiceTheFirstKept)
{
    // This is a reference to the live system map, so the registrations below land in it. The copy
    // on the next line holds the keys that were there before, and the last line of the test puts
    // them back.
    KM::sMap& system = KM::mMaps[KM::eKeyboardMode_System];
    const KM::sMap saved = system;
    // Setting the count to 0 empties the map for the test, so the size checked below counts these
    // registrations alone.
    system.NormalMap.mCount = 0;
    InitializeDebugTools();
    RegisterMainDebugKeys();
    EXPECT_EQ(system.NormalMap.Size(), 9) << "the second eKey_C is refused by the keyboard manager";
    struct Key {
        KM::eKey key;
        const char* text;
        bool (*function)();
    };
    // Nine rows stand for ten registrations. The row for eKey_C names the mapping that came first,
    // so it would fail if the second one had replaced it.
    const Key keys[] = {
        {KM::eKey_C, "PreCulling", TogglePreculling},
        {KM::eKey_X, "Pixel Culling", TogglePixelCulling},
        {KM::eKey_D, "DebugPrint", ToggleDebugPrint},
        {KM::eKey_A, "Start QVAudioProfiler", StartQVAudioCoreProfilingRun},
        {KM::eKey_S, "Stop QVAudioProfiler", StopQVAudioCoreProfilingRun},
        {KM::eKey_Z, "Disable/Enable SafeZone", ToggleSafeZone},
        {KM::eKey_F, "Disable/Enable FPS", ToggleFPS},
        {KM::eKey_M, "Disable/Enable Memory", ToggleMemory},
        {KM::eKey_L, "Cycle through Languages", CycleLanguages},
    };
    for (const Key& k : keys) {
        // The map is searched by key, so the test does not depend on the order of its entries. The
        // pointer refers into the live map and stays usable because nothing changes the map before
        // it is restored.
        const sKeyboardMapping* mapping = nullptr;
        for (int i = 0; i < system.NormalMap.Size(); ++i)
            if (system.NormalMap.At(i).key == k.key) mapping = &system.NormalMap.At(i).value;
        ASSERT_NE(mapping, nullptr) << k.text;
        EXPECT_STREQ(mapping->desc, k.text);
        EXPECT_EQ(mapping->func, k.function) << k.text;
    }
    system = saved;
}

// The first return value of each pair also fixes the starting state: the safe zone and the car
// physics drawing start off, the debug print and both culling switches start on. Each pair ends
// where it began, so no switch stays flipped for later tests.
TEST(DebugHotKeys, SwitchesFlipAndReturnTheirNewValue)
{
    EXPECT_TRUE(ToggleSafeZone());
    EXPECT_FALSE(ToggleSafeZone());
    EXPECT_FALSE(WillDrawSafeZone());
    EXPECT_FALSE(ToggleDebugPrint());
    EXPECT_TRUE(ToggleDebugPrint());
    // The world's keys flip the world's switches.
    EXPECT_FALSE(TogglePreculling());
    EXPECT_EQ(PrecullerMode, 0);
    EXPECT_TRUE(TogglePreculling());
    EXPECT_FALSE(TogglePixelCulling());
    EXPECT_TRUE(TogglePixelCulling());
    EXPECT_TRUE(ToggleCarPhysicsDraw());
    // One key press turns on the whole array, not a single entry.
    for (bool draw : WorldPosDebugDraw) EXPECT_TRUE(draw);
    EXPECT_FALSE(ToggleCarPhysicsDraw());
}

TEST(DebugHotKeys, TheFirstProfilerStartMakesTheBufferLaterStartsReuseIt)
{
    // The capture profiles the running audio system.
    AXHostReset();
    AXInit();
    // The audio system is created with this local allocator, so it has to be destroyed before the
    // test returns.
    AudioTestAllocator allocator;
    ASSERT_NE(qv::audio::core::System::CreateInstance(&allocator, 65536), nullptr);
    // The flag is still true only while no start has made the writer. This test therefore has to
    // perform the first start in the process; the registration test merely compares the function's
    // address.
    ASSERT_TRUE(InitializeWriter);
    EXPECT_TRUE(StartQVAudioCoreProfilingRun());
    ASSERT_NE(hioStreamWriter, nullptr);
    EXPECT_FALSE(InitializeWriter);
    // The writer's limit lies below the full buffer size by the flush margin.
    EXPECT_EQ(hioStreamWriter->mStreamWriter.mBufSizeLimit, kQVACProfileBufferSize - HIOStreamWriter::kFlushMargin);
    EXPECT_TRUE(QVAC_Profiler.IsRunning());
    EXPECT_TRUE(StopQVAudioCoreProfilingRun());
    EXPECT_FALSE(QVAC_Profiler.IsRunning());
    // Stopping keeps the writer alive. The same address after the second start, both in the global
    // and in the profiler, shows that no second buffer was made.
    QVAudioProfileStreamWriter* first = hioStreamWriter;
    StartQVAudioCoreProfilingRun();
    EXPECT_EQ(hioStreamWriter, first);
    EXPECT_EQ(QVAC_Profiler.mStreamWriter, first);
    StopQVAudioCoreProfilingRun();
    qv::audio::core::System::DestroyInstance();
    AXHostReset();
}

TEST(DebugScreenStats, MemoryLinesAreRedAtTheLimitYellowAbove90Percent)
{
    struct Case {
        float fraction;
        unsigned int colour;
    };
    // Red starts at exactly 1.0, but yellow starts only above 0.9: 0.91 is yellow while 0.9 itself
    // is still green.
    for (const Case& c : {Case{1.0f, kStatsRed}, Case{1.2f, kStatsRed}, Case{0.91f, kStatsYellow},
                          Case{0.9f, kStatsGreen}, Case{0.1f, kStatsGreen}})
        EXPECT_EQ(MemStatsColour(c.fraction), c.colour) << c.fraction;
}

// The memory table: a line per category over 150 KiB, the rest summed last in magenta.
TEST(DebugScreenStats, TheMemoryTableEndsWithTheOtherLine)
{
    ClearScreenPrintf();
    // The table is switched on for one print and off again at once, because the overlay test below
    // requires it to be off.
    ToggleMemory();
    ScreenPrintMemStats();
    ToggleMemory();
    const int lines = ShownScreenLineCount();
    ASSERT_GE(lines, 1);
    const ShownScreenLine other = ShownScreenLineAt(lines - 1);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(other.text.rfind("Other ", 0), 0u) << other.text;
    EXPECT_EQ(other.colour, kStatsMagenta);
    EXPECT_EQ(other.x, kCategoryXPos);
    EXPECT_EQ(other.y, kCategoryYPos + kCategoryYInc * (lines - 1));
    // Lines stand one step apart without gaps. With three lines the first two are checked here,
    // and the last one, two steps down, was checked above.
    for (int i = 0; i + 1 < lines; ++i) EXPECT_EQ(ShownScreenLineAt(i).y, kCategoryYPos + kCategoryYInc * i);
    ClearScreenPrintf();
}

// Output mode 0 and no memory table: the camera line alone, and only in a race.
TEST(DebugScreenStats, TheOverlayShowsOnlyTheCameraLineInARace)
{
    // With the memory table on, its lines would be counted too and both line counts below would be
    // wrong.
    ASSERT_FALSE(mPrintMemory);
    const Rendering::DebugTool::eOutputMode savedMode = Rendering::DebugTool::msOutputMode;
    Rendering::DebugTool::msOutputMode = Rendering::DebugTool::eOutputMode_Off;
    View* view = View::Get(1);
    ASSERT_NE(view, nullptr);
    Camera camera;
    // Whole coordinates make the expected text plain: the overlay prints them as (1,2,3).
    camera.CurrentKey.Position = bVector3(1.0f, 2.0f, 3.0f);
    Camera* savedCamera = view->pCamera;
    view->pCamera = &camera;

    ClearScreenPrintf();
    DisplayDebugScreenPrints();
    // The camera is already in place, so the missing race status alone keeps the line away.
    EXPECT_EQ(ShownScreenLineCount(), 0);

    auto status = std::make_unique<GRaceStatus>();
    // The "16.2.1" of the expected line comes from this record, which the race parameters below
    // name by the key of "race01".
    RaceRecords::Database records({RaceRecords::Race("race01", "16.2.1", "p2p")}, false);
    GRaceParameters parms(GameplayVault::Key("race01"), nullptr);
    status->mRaceParms = &parms;
    GRaceStatus::fObj = status.get();
    ClearScreenPrintf();
    DisplayDebugScreenPrints();
    ASSERT_EQ(ShownScreenLineCount(), 1);
    EXPECT_STREQ(ShownScreenLineAt(0).text.c_str(), "(1,2,3) 16.2.1");
    EXPECT_EQ(ShownScreenLineAt(0).x, -300);
    EXPECT_EQ(ShownScreenLineAt(0).y, -210);

    // The global holds a plain pointer to an object that the unique_ptr frees on return, and the
    // view points to a local camera. Both are put back before those objects go.
    GRaceStatus::fObj = nullptr;
    view->pCamera = savedCamera;
    Rendering::DebugTool::msOutputMode = savedMode;
    ClearScreenPrintf();
}

}  // namespace
