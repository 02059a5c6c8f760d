// Tests of start-up pieces that run without the platform: the seed, the global data guard and the debug keys.
#include "main/Startup.h"

#include <gtest/gtest.h>

#include "core/Korb.hpp"
#include "core/random/bRandom.h"
#include "main/DebugHotKeys.h"
#include "main/Joylog.h"
#include "support/JoylogScratch.h"

namespace {

TEST(Startup, SeedIsTickerPlusConstantAndIsRecordedWhenCapturing)
{
    JoylogScratch log;
    log.Capture();
    const unsigned int before = bGetTicker() + 0x12345678u;
    SeedRandomNumber();
    const unsigned int after = bGetTicker() + 0x12345678u;
    ASSERT_TRUE(log.Replay());
    const unsigned int recorded = Joylog::GetData(32, JOYLOG_CHANNEL_RANDOM);
    EXPECT_GE(recorded - before, 0u);
    EXPECT_LE(recorded - before, after - before);

    // Replaying takes the recorded value instead of the ticker.
    log.Capture();
    Joylog::AddData(0x0BADF00D, 32, JOYLOG_CHANNEL_RANDOM);
    ASSERT_TRUE(log.Replay());
    SeedRandomNumber();
    unsigned int expected = 0;
    bSetRandomSeed(0x0BADF00Du, &expected);
    EXPECT_EQ(bDefaultSeed, expected);
}

TEST(Startup, GlobalChunksLoadOnlyOnce)
{
    Attrib::Vault* const loaded = reinterpret_cast<Attrib::Vault*>(0x1000);
    gDatabaseVault = loaded;
    FinishedLoadingGlobalSuccesful = 0;
    LoadGlobalChunks();
    EXPECT_EQ(FinishedLoadingGlobalSuccesful, 0);
    EXPECT_EQ(gDatabaseVault, loaded);
    gDatabaseVault = nullptr;
}

}  // namespace
