// The time of day (setter, five-minute tick-over, suffix) and the sun table
// (selection by time of day, old records, the world light direction).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/hash/bStringHash.h"
#include "main/GameFlowManager.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/SunWriter.h"
#include "world/Sun.h"
#include "world/TimeOfDay.h"
#include "world/WorldChunkLoaders.h"
#include "world/WorldFlow.h"

namespace {

// Keeps rising across tests and is never set back; SetUp steps it on from wherever the last test
// left it.
float gWorldSeconds;
float gBaseSeconds;  // the start of a five-minute count
bool gSunsetBundle;

struct TimeOfDayTest : ::testing::Test {
    // The three saved values are taken when the fixture is constructed, before SetUp swaps the
    // hooks, so TearDown can put the real ones back.
    float (*savedClock)() = TimeOfDayWorldSeconds;
    bool (*savedExists)(const char*) = TimeOfDayFileExists;
    GameFlowState savedState = TheGameFlowManager.GetState();

    void SetUp() override
    {
        // The hooks are plain function pointers, so these lambdas can capture nothing; that is why
        // the clock and the bundle flag live at namespace scope.
        TimeOfDayWorldSeconds = [] { return gWorldSeconds; };
        TimeOfDayFileExists = [](const char* name) {
            return gSunsetBundle && std::string(name) == "TRACKS/L2RA_Sunset.BUN";
        };
        gSunsetBundle = true;
        gTheTimeOfDay = desiredTOD = eTOD_MIDDAY;
        // One test leaves swapping off, and TearDown does not restore it, so each test turns it on
        // here.
        TimeOfDaySwapEnable = 1;
        // Step whole minutes until a flip: the count starts again there.
        TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
        // Each step goes to the next whole minute, even from an exact one: 601 s gives 660, 660
        // gives 720. The sixth step is always more than 300 s past the starting time, so a
        // five-minute count already under way ends inside the loop.
        for (int i = 0; i < 6 && desiredTOD == eTOD_MIDDAY; ++i) {
            gWorldSeconds = (std::floor(gWorldSeconds / 60.0f) + 1.0f) * 60.0f;
            TickOverTimeOfday();
        }
        // A fatal failure here makes gtest skip the test body, which would otherwise measure from
        // a wrong base.
        ASSERT_EQ(desiredTOD, eTOD_SUNSET);
        // Takes back the flip used for finding the count's start, so that no change is pending
        // when the test begins.
        desiredTOD = eTOD_MIDDAY;
        TheGameFlowManager.SetState(savedState);
        gBaseSeconds = gWorldSeconds;
    }
    void TearDown() override
    {
        TimeOfDayWorldSeconds = savedClock;
        TimeOfDayFileExists = savedExists;
        TheGameFlowManager.SetState(savedState);
        gTheTimeOfDay = desiredTOD = eTOD_MIDDAY;
    }
    // Runs the tick-over once a second of world time up to `seconds` after the count started.
    static void RunTo(float seconds)
    {
        // The end is exclusive: RunTo(299) ticks at 0 to 298 s after the base and leaves the clock
        // at 299. A following RunTo(301) ticks at 299 and 300, and so reaches the five-minute
        // mark.
        for (; gWorldSeconds < gBaseSeconds + seconds; gWorldSeconds += 1.0f) TickOverTimeOfday();
    }
};

TEST_F(TimeOfDayTest, SetterPicksMiddayOrSunsetOnlyWithTheSunsetBundle)
{
    // With the bundle, 0.8 is the lowest value tried that gives sunset and 0.79 still gives
    // midday, while -1 keeps the current time. Without it the result is midday, even when sunset
    // was set before.
    const struct {
        bool bundle;
        float value;
        eTimeOfDay before;
        eTimeOfDay after;
    } cases[] = {
        {true, 0.79f, eTOD_SUNSET, eTOD_MIDDAY}, {true, 0.8f, eTOD_MIDDAY, eTOD_SUNSET},
        {true, 1.0f, eTOD_MIDDAY, eTOD_SUNSET},  {true, -1.0f, eTOD_SUNSET, eTOD_SUNSET},
        {true, -1.0f, eTOD_MIDDAY, eTOD_MIDDAY}, {false, 0.8f, eTOD_MIDDAY, eTOD_MIDDAY},
        {false, 1.0f, eTOD_SUNSET, eTOD_MIDDAY},
    };
    for (const auto& c : cases) {
        gSunsetBundle = c.bundle;
        gTheTimeOfDay = c.before;
        SetCurrentTimeOfDay(c.value);
        EXPECT_EQ(GetCurrentTimeOfDay(), c.after) << c.bundle << " " << c.value;
        EXPECT_EQ(desiredTOD, eTOD_MIDDAY);  // the setter leaves the desired one alone
    }
}

TEST_F(TimeOfDayTest, TenMinutesWhileRacingFlipTheDesiredTimeOnce)
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    RunTo(299.0f);
    EXPECT_EQ(desiredTOD, eTOD_MIDDAY);
    RunTo(301.0f);
    EXPECT_EQ(desiredTOD, eTOD_SUNSET);
    EXPECT_EQ(gTheTimeOfDay, eTOD_MIDDAY);  // applied only at the gameplay reset
    RunTo(601.0f);
    EXPECT_EQ(desiredTOD, eTOD_SUNSET);  // the first change is still pending
    ApplyTimeOfDayTickOver();
    EXPECT_EQ(gTheTimeOfDay, eTOD_SUNSET);
    // These ticks cover 601 to 900 s. Sunset has been applied by now, so the next flip goes back
    // to midday.
    RunTo(901.0f);
    EXPECT_EQ(desiredTOD, eTOD_MIDDAY);
    ApplyTimeOfDayTickOver();
    EXPECT_EQ(gTheTimeOfDay, eTOD_MIDDAY);
}

TEST_F(TimeOfDayTest, NoFlipOutsideARaceWithoutTheBundleOrWithSwappingOff)
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    RunTo(601.0f);
    EXPECT_EQ(desiredTOD, eTOD_MIDDAY);
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    gSunsetBundle = false;
    // Another 600 s, this time racing, is twice the count's length, so only the missing bundle can
    // hold the flip back.
    RunTo(1201.0f);
    EXPECT_EQ(desiredTOD, eTOD_MIDDAY);
    gSunsetBundle = true;
    // Makes a change pending by hand, to show that applying it also depends on the swap switch.
    desiredTOD = eTOD_SUNSET;
    TimeOfDaySwapEnable = 0;
    ApplyTimeOfDayTickOver();
    EXPECT_EQ(gTheTimeOfDay, eTOD_MIDDAY);
}

TEST_F(TimeOfDayTest, SuffixAndSeparateStreamingFile)
{
    EXPECT_STREQ(GetTimeOfDaySuffix(eTOD_SUNSET), "_Sunset");
    EXPECT_STREQ(GetTimeOfDaySuffix(eTOD_MIDDAY), "");
    EXPECT_STREQ(GetTimeOfDaySuffix(eTOD_ERROR), "THIS_IS_NOT_A_TIME_OF_DAY_SUFFIX");
    EXPECT_STREQ(GetTimeOfDaySuffix(static_cast<eTimeOfDay>(2)), "THIS_IS_NOT_A_TIME_OF_DAY_SUFFIX");
    EXPECT_FALSE(NeedsSeperateTODStreamingFile(""));
}

struct SunTest : ::testing::Test {
    SunWriter writer;
    // Owns the memory that chunk points into, so it must stay unchanged until the chunk is
    // unloaded.
    std::vector<unsigned char> bytes;
    bChunk* chunk = nullptr;

    void Load()
    {
        ChunkWriter w;
        writer.WriteChunk(w);
        bytes = w.GetBuffer();
        chunk = reinterpret_cast<bChunk*>(bytes.data());
        ASSERT_EQ(LoaderSun(chunk), 1);
    }
    // The destructor body runs before the members are destroyed, so bytes is still alive while the
    // chunk is unloaded.
    ~SunTest() override
    {
        if (chunk != nullptr) UnloaderSun(chunk);
        gTheTimeOfDay = eTOD_MIDDAY;
        SunInfo = nullptr;
    }
};

TEST_F(SunTest, TheTimeOfDaySelectsItsSunAndSetsTheLightDirection)
{
    writer.suns = {SunWriter::MakeSun("MIDDAY", 0.0f, 3.0f, 4.0f), SunWriter::MakeSun("SUNSET", 10.0f, 0.0f, 0.0f)};
    Load();
    EXPECT_EQ(NumSunInfo, 2);
    // The writer's address is just a handy non-null pointer; the test checks that SunTrackLoader
    // clears the slot.
    SunTextures[SUNTEX_RING] = &writer;
    SunTrackLoader();
    EXPECT_EQ(SunTextures[SUNTEX_RING], nullptr);
    ASSERT_EQ(SunInfo, &SunInfoTable[0]);
    EXPECT_FLOAT_EQ(SunPosition.y, 3.0f);
    // The direction is the sun's position scaled to length 1: (0, 3, 4) has length 5, which gives
    // (0, 0.6, 0.8).
    EXPECT_FLOAT_EQ(WorldLightDirectionVector.x, 0.0f);
    EXPECT_FLOAT_EQ(WorldLightDirectionVector.y, 0.6f);
    EXPECT_FLOAT_EQ(WorldLightDirectionVector.z, 0.8f);
    EXPECT_EQ(WorldLightDirectionVector.w, 0.0f);
    gTheTimeOfDay = eTOD_SUNSET;
    SetCurrentSunInfo();
    ASSERT_EQ(SunInfo, &SunInfoTable[1]);
    EXPECT_FLOAT_EQ(WorldLightDirectionVector.x, 1.0f);
    SetCurrentSunInfo(bStringHash("DAWN"));  // no such sun
    EXPECT_EQ(SunInfo, nullptr);
    EXPECT_EQ(SunPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(WorldLightDirectionVector.x, 1.0f);
}

TEST_F(SunTest, AnOldRecordLeavesNoSunAndTheLightAlongX)
{
    writer.suns = {SunWriter::MakeSun("MIDDAY", 0.0f, 3.0f, 4.0f)};
    // The name still matches midday, so it is the version that keeps this record from being
    // selected.
    writer.suns[0].Version = 1;
    Load();
    SetCurrentSunInfo();
    EXPECT_EQ(SunInfo, nullptr);
    EXPECT_EQ(SunPosition.x, 0.0f);
    EXPECT_EQ(SunPosition.y, 0.0f);
    EXPECT_EQ(SunPosition.z, 0.0f);
    EXPECT_EQ(WorldLightDirectionVector.x, 1.0f);
    EXPECT_EQ(WorldLightDirectionVector.y, 0.0f);
    EXPECT_EQ(WorldLightDirectionVector.z, 0.0f);
    EXPECT_EQ(WorldLightDirectionVector.w, 0.0f);
}

TEST_F(SunTest, TheTableIsWhatTheChunkHoldsAndUnloadingClearsIt)
{
    writer.suns = {SunWriter::MakeSun("MIDDAY", 1.0f, 0.0f, 0.0f)};
    Load();
    EXPECT_EQ(NumSunInfo, 1);
    EXPECT_EQ(UnloaderSun(chunk), 1);
    EXPECT_EQ(NumSunInfo, 0);
    EXPECT_EQ(SunInfoTable, nullptr);
    bChunk other = {};
    // The return value tells whether the chunk was taken: 0 for this foreign ID, 1 for a sun
    // chunk.
    other.ID = 0x00034201u;
    EXPECT_EQ(LoaderSun(&other), 0);
    EXPECT_EQ(UnloaderSun(&other), 0);
    std::vector<unsigned char> small(16 + 8 + 100, 0);
    auto* tiny = reinterpret_cast<bChunk*>(small.data());
    tiny->ID = kSunChunk;
    tiny->Size = 100;
    // A sun chunk is taken even when its data yields no sun, so the result is 1 while the count
    // stays 0.
    EXPECT_EQ(LoaderSun(tiny), 1);
    EXPECT_EQ(NumSunInfo, 0);
    UnloaderSun(tiny);
    // The chunk was already unloaded above; clearing the pointer keeps the destructor from
    // unloading it again.
    chunk = nullptr;
}

}  // namespace
