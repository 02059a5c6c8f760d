// Loading monitor bits, build-region answers, the allocator adaptor's tags,
// the name-key byte swap and the services lent to the platform.
#include <gtest/gtest.h>

#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/memory/XAllocator.h"
#include "core/qx/IAllocatorAdaptor.h"
#include "main/BlockingTask.h"
#include "main/BuildRegion.h"
#include "main/Joylog.h"
#include "support/JoylogScratch.h"
#include "main/LoadingMonitor.h"
#include "main/MainServicesRegistration.h"
#include "main/Startup.h"
#include "main/UCrc32EndianSwap.h"
#include "platform/BuildFlags.h"
#include "platform/MainServices.h"

// Each eLOADING value is the number of its bit in the mask, so a request set twice is still one
// bit and a single unset clears it. eLOADING_START_RACE is bit 3, which makes the mask 8.
TEST(LoadingMonitor, OneBitPerRequestNoCounting)
{
    LoadingMonitor monitor;
    monitor.SetLoadingFlag(LoadingMonitor::eLOADING_START_RACE);
    // The flag describes the state that the call found, not the one it leaves: false for the first
    // request on an empty mask, true for the second, which finds its bit already there.
    EXPECT_FALSE(monitor.mIsAlreadyLoading);
    monitor.SetLoadingFlag(LoadingMonitor::eLOADING_START_RACE);
    EXPECT_TRUE(monitor.mIsAlreadyLoading);
    EXPECT_EQ(monitor.mLoadingStatesBitMask, 1u << 3);
    monitor.UnsetLoadingFlag(LoadingMonitor::eLOADING_START_RACE);
    EXPECT_FALSE(monitor.IsLoading());
}

TEST(LoadingMonitor, ResetAllClearsEveryRequest)
{
    LoadingMonitor monitor;
    monitor.SetLoadingFlag(LoadingMonitor::eLOADING_NIS);
    monitor.SetLoadingFlag(LoadingMonitor::eLOADING_DEMO_MARKETING);
    // Unsetting a request that was never made must leave the other bits alone: the mask stays 4 +
    // 256 = 260.
    monitor.UnsetLoadingFlag(LoadingMonitor::eLOADING_WARP);
    EXPECT_EQ(monitor.mLoadingStatesBitMask, (1u << 2) | (1u << 8));
    // This value goes through the same call as a single request but empties the whole mask.
    monitor.UnsetLoadingFlag(LoadingMonitor::eLOADING_RESET_ALL);
    EXPECT_FALSE(monitor.IsLoading());
}

TEST(LoadingMonitor, InitializeMakesOneInstance)
{
    LoadingMonitor::Initialize();
    LoadingMonitor* first = LoadingMonitor::mInstance;
    ASSERT_NE(first, nullptr);
    LoadingMonitor::Initialize();
    EXPECT_EQ(LoadingMonitor::mInstance, first);
    EXPECT_FALSE(first->IsLoading());
}

namespace {
// Sets the three global region flags for one scope and puts the old values back at its end. The
// initialiser list saves the globals before the constructor's body overwrites them. Each case
// below has its own block, so its flags are gone before the next case begins.
struct RegionFlags {
    bool eu, jp, na;
    RegionFlags(bool e, bool j, bool n) : eu(ZYL::isEUBuild), jp(ZYL::isJPBuild), na(ZYL::isNABuild)
    {
        ZYL::isEUBuild = e;
        ZYL::isJPBuild = j;
        ZYL::isNABuild = n;
    }
    ~RegionFlags()
    {
        ZYL::isEUBuild = eu;
        ZYL::isJPBuild = jp;
        ZYL::isNABuild = na;
    }
};

// Packs the answers for language values 0 to 8 into one number, bit i for value i, so one
// comparison checks both the languages accepted and those refused. If only 0, 2 and 6 are valid,
// the result is 1 + 4 + 64 = 69.
unsigned int ValidLanguages()
{
    unsigned int bits = 0;
    for (int i = 0; i <= 8; i++)
        if (BuildRegion::IsLanguageValid(static_cast<eLanguages>(i))) bits |= 1u << i;
    return bits;
}
}  // namespace

TEST(BuildRegion, AnswersForEachRegion)
{
    {
        RegionFlags flags(false, false, false);  // no "buildID.EU" on the disc
        EXPECT_STREQ(BuildRegion::GetAbbreviation(), "NA");
        // The missing suffix is a null pointer, not an empty string, so a caller has to test it
        // before using it as text.
        EXPECT_EQ(BuildRegion::GetCarBadgingSuffix(), nullptr);
        EXPECT_EQ(ValidLanguages(), 1u << 8);  // Japanese only
    }
    {
        RegionFlags flags(true, false, false);
        EXPECT_STREQ(BuildRegion::GetAbbreviation(), "EU");
        EXPECT_STREQ(BuildRegion::GetCarBadgingSuffix(), "_EU");
        EXPECT_EQ(ValidLanguages(), (1u << 1) | (1u << 2) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7));
    }
    {
        RegionFlags flags(false, true, false);
        EXPECT_STREQ(BuildRegion::GetAbbreviation(), "JP");
        EXPECT_EQ(ValidLanguages(), 1u << 8);
    }
    {
        RegionFlags flags(true, false, true);  // the NA test comes first
        // Values 1, 4, 5 and 7, valid for EU alone, are refused here: the two sets are not merged.
        EXPECT_EQ(ValidLanguages(), (1u << 0) | (1u << 2) | (1u << 6));
    }
}

namespace {
// Records what the adaptor asked of the core allocator.
struct RecordingAllocator : xcore::Allocator {
    size_t size = 0;
    const char* name = nullptr;
    // These start at 99 because 0 is an expected result: a field that no call had written would
    // otherwise pass for a correct 0.
    unsigned int flags = 99, align = 99, alignOffset = 99;
    void* freed = nullptr;
    size_t freedSize = 99;
    // Each Alloc hands out this same block whatever the size, so tests can compare the pointer,
    // but two allocations overlap.
    alignas(16) char block[64];

    void* Alloc(size_t s, const char* n, unsigned int f) override { return Alloc(s, n, f, 0, 0); }
    void* Alloc(size_t s, const char* n, unsigned int f, unsigned int a, unsigned int o) override
    {
        size = s;
        name = n;
        flags = f;
        align = a;
        alignOffset = o;
        return block;
    }
    void Free(void* p, size_t s) override
    {
        freed = p;
        freedSize = s;
    }
    u32 GetBlockSize(const void*) override { return 0; }
    int GetContainerId() override { return 0; }
};
}  // namespace

// Tags form a list through mNext, each with an id and a value: 1 carries the name, 2 the
// alignment, 4 the flag. The list runs name, 32, 128, flag, unknown, and the unknown id 7 must
// change nothing.
TEST(AllocatorAdaptor, TagsGiveNameAlignmentAndFlag)
{
    RecordingAllocator core;
    Qx::Allocator::IAllocatorAdaptor adaptor(&core);
    static const char kName[] = "Package";
    Qx::TagValuePair unknown(7, 5);
    Qx::TagValuePair flag(4, 1);
    Qx::TagValuePair alignLater(2, 128);
    Qx::TagValuePair align(2, 32);
    // The tag's value is an integer, so the name travels as the bits of its pointer.
    Qx::TagValuePair name(1, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(kName)));
    name.mNext = &align;
    align.mNext = &alignLater;
    alignLater.mNext = &flag;
    flag.mNext = &unknown;
    EXPECT_EQ(adaptor.Alloc(48, name), core.block);
    EXPECT_EQ(core.size, 48u);
    EXPECT_EQ(core.name, kName);
    EXPECT_EQ(core.align, 128u);  // the later tag wins
    EXPECT_EQ(core.flags, 1u);
    EXPECT_EQ(core.alignOffset, 0u);

    Qx::TagValuePair flagTwo(4, 2);  // only the value 1 sets the flag
    adaptor.Alloc(16, flagTwo);
    // The recorder overwrites its fields on each call, so the null name and zero alignment show
    // that nothing carries over from the first list.
    EXPECT_EQ(core.name, nullptr);
    EXPECT_EQ(core.align, 0u);
    EXPECT_EQ(core.flags, 0u);

    adaptor.Free(core.block, 48);
    EXPECT_EQ(core.freed, core.block);
    EXPECT_EQ(core.freedSize, 0u);  // the size is not passed on
    EXPECT_EQ(adaptor.AddRef(), 0);
    EXPECT_EQ(adaptor.Release(), 0);
}

TEST(UCrc32EndianSwap, ReversesTheKey)
{
    UCrc32 key(0x11223344u);
    bPlatEndianSwap(&key);
    EXPECT_EQ(key.mCRC, 0x44332211u);
}

// What the platform calls through the lent services reaches the main subsystem:
// the replay log on the queued-load channels, the live global-data flag, the
// build region's languages and an adaptor over the core allocator it is given.
TEST(MainServices, ThePlatformsCallsReachTheMainSubsystem)
{
    // The table has to be filled before the calls below go through its members.
    RegisterMainServices();
    const MainServices& main = gMainServices;
    EXPECT_EQ(main.UpdateCoreLoopFromBlockingTask, &UpdateCoreLoopFromBlockingTask);

    {
        JoylogScratch log;
        log.Capture();
        EXPECT_TRUE(main.JoylogCapturing());
        char name[256] = "TRACKS\\L1R1.BUN";
        main.JoylogAddOrGetData(name, MainServices::kQueuedFileNameChannel);
        main.JoylogAddData(5, 4, MainServices::kQueuedFileStatusChannel);
        ASSERT_TRUE(log.Replay());
        EXPECT_TRUE(main.JoylogIsReplaying());
        // Starts empty, so the text can only come from the log.
        char replayed[256] = "";
        main.JoylogAddOrGetData(replayed, MainServices::kQueuedFileNameChannel);
        EXPECT_STREQ(replayed, name);
        // Read straight from Joylog, which shows that the table's status channel lands on this
        // one. The 4 repeats the width given when the 5 was written.
        EXPECT_EQ(Joylog::GetData(4, JOYLOG_CHANNEL_QUEUEDFILE_STATUS), 5u);
    }

    FinishedLoadingGlobalSuccesful = 1;
    // The table holds the flag's address, not a copy, so a value written after registration shows
    // through it.
    EXPECT_EQ(*main.FinishedLoadingGlobalSuccesful, 1);
    FinishedLoadingGlobalSuccesful = 0;

    {
        RegionFlags flags(false, false, true);
        EXPECT_TRUE(main.IsLanguageValid(eLANGUAGE_SPANISH));
        EXPECT_FALSE(main.IsLanguageValid(eLANGUAGE_GERMAN));
    }

    RecordingAllocator core;
    Qx::Allocator::IAllocator* adaptor = main.NewAllocatorAdaptor(&core, kMemCategory_System, "PlenkFileAllocator");
    ASSERT_NE(adaptor, nullptr);
    Qx::TagValuePair align(2, 32);
    EXPECT_EQ(adaptor->Alloc(16, align), core.block);
    EXPECT_EQ(core.align, 32u);
    ::operator delete(static_cast<void*>(adaptor));
}
