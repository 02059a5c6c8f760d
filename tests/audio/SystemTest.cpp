// The audio core system: creation and its failures, the command batches,
// the sample rate, the shared objects, the scratch stack and the locks.
#include "audio/core/System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/core/PlugInRegistry.h"
#include "audio/core/Voice.h"
#include "audio/trel/Trel.h"
#include "AudioTestSupport.h"

using namespace qv::audio::core;

namespace {

// The log is shared by both command handlers below and outlives each test, so a test that compares
// it has to clear it first.
std::string gRan;

// Packs the first character into the top byte, so Key("QUMS") is 0x51554D53. The array reference
// accepts only four-character literals, and the terminating zero is left out.
constexpr uint32_t Key(const char (&k)[5]) { return uint32_t(k[0]) << 24 | uint32_t(k[1]) << 16 | uint32_t(k[2]) << 8 | uint32_t(k[3]); }

// A command that logs its payload byte and reports its size.
struct LoggedCommand {
    // It has to stay the first member: RunLogged gets a pointer to this header and casts it back
    // to the whole command.
    Command head;
    uint32_t size;
    char tag;
};
uint32_t RunLogged(Command* c)
{
    LoggedCommand* l = reinterpret_cast<LoggedCommand*>(c);
    gRan += l->tag;
    return l->size;
}
// The lock covers both claiming the slot and filling it, so the batch is not unlocked while it
// holds a claimed but unwritten command. The stored size must equal the claimed one, because
// RunLogged returns it as the command's length.
void WriteLogged(System* s, uint32_t size, char tag)
{
    s->Lock();
    auto* l = static_cast<LoggedCommand*>(s->GetCommandSlot(size));
    l->head = {RunLogged, nullptr};
    l->size = size;
    l->tag = tag;
    s->Unlock();
}
// The parameters lie directly behind the header, hence c + 1. Reading the first and third shows
// that each value kept its place, and the returned size must match the space SetParamHandler took
// for three parameters.
uint32_t RunParams(Command* c)
{
    const Param* p = reinterpret_cast<const Param*>(c + 1);
    gRan += static_cast<char>(p[0].mSafeFloat.value);
    gRan += static_cast<char>(p[2].mSafeFloat.value);
    return System::ParamCommandSize(3);
}

TEST_F(AudioSystem, CommandsRunInWritingOrderAndTheBatchIsCounted)
{
    gRan.clear();
    WriteLogged(system, 20, 'a');
    Param params[3];
    params[0].SetFloat('b');
    params[1].SetFloat(0);
    params[2].SetFloat('c');
    system->Lock();
    system->SetParamHandler(RunParams, system, 3, params);
    system->Unlock();
    WriteLogged(system, 40, 'd');
    WriteLogged(system, 16, 'e');
    // The 32 is the three-parameter command. The sum, 108, is also the high water mark checked
    // after the batch has run and the index is back at 0.
    EXPECT_EQ(system->mCommandIndex, 20u + 32 + 40 + 16);
    system->ExecuteCommands();
    EXPECT_EQ(gRan, "abcde");
    EXPECT_EQ(system->mCommandIndex, 0u);
    // The stamp starts at 1 on a new system, so one executed batch makes it 2. The two runs
    // further down bring it to 4.
    EXPECT_EQ(system->mCommandTimeStamp, 2u);
    EXPECT_EQ(system->mCommandBufferHighWater, 108u);

    WriteLogged(system, 8, 'f');
    system->ExecuteCommands();
    system->ExecuteCommands();  // an empty batch counts too
    EXPECT_EQ(gRan, "abcdef");
    EXPECT_EQ(system->mCommandTimeStamp, 4u);
    // The mark keeps the largest batch seen: the 8-byte batch and the empty one do not lower it.
    EXPECT_EQ(system->mCommandBufferHighWater, 108u);
}

TEST_F(AudioSystem, ABatchPastTheBufferStopsNamingTheSizes)
{
    // 524272 bytes, then 16 more, make exactly 524288. A full buffer is still accepted; the limit
    // is only passed by the next command.
    WriteLogged(system, kCommandBufferSize - 16, 'a');
    WriteLogged(system, 16, 'b');  // exactly full
    EXPECT_EQ(system->mCommandIndex, kCommandBufferSize);
    // The death test runs its statement in a child process, so the abort leaves this process and
    // its system usable for the fixture's tear-down.
    EXPECT_DEATH(system->GetCommandSlot(8),
                 "audio command buffer full: a 8-byte command after 524288 bytes of a 524288-byte buffer");
}

std::vector<float> gPeriods;
void RecordPeriod(void*, float seconds) { gPeriods.push_back(seconds); }

// A block is 256 samples, so 32000 Hz gives 256 / 32000 = 0.008 s. The timer fires once per
// ExecuteCommands, which yields one period from before the rate was set and one from after.
TEST_F(AudioSystem, SampleRateSetsTheBlockPeriodTimersSeeMinusOneBefore)
{
    TimerHandle timer;
    gPeriods.clear();
    ASSERT_EQ(system->mTimerManager.AddTimer(&timer, RecordPeriod, nullptr, "period", TIMERSTAGE_BEFOREMIXER,
                                             TIMERVISIBILITY_SHOWN), 0);
    system->ExecuteCommands();
    system->SetSampleRate(32000.0f);
    EXPECT_FLOAT_EQ(system->mSystemTimerPeriod, 0.008f);
    EXPECT_FLOAT_EQ(system->mSampleRate, 32000.0f);
    system->ExecuteCommands();
    ASSERT_EQ(gPeriods.size(), 2u);
    EXPECT_EQ(gPeriods[0], -1.0f);
    EXPECT_FLOAT_EQ(gPeriods[1], 0.008f);
    // The handle is a local, while the system lives on until the tear-down, so it is taken off the
    // timer list before it goes out of scope.
    system->RemoveTimer(&timer);
}

TEST_F(AudioSystem, SharedObjectsKeepTheFirstUnderAKeyAndHoldSixteen)
{
    int first = 0, second = 0;
    EXPECT_EQ(system->AddObject(Key("QUMS"), &first, nullptr), 0);
    // A second add under a used key reports success but drops the new object. A caller that needs
    // to know which object is in use has to ask LocateObject.
    EXPECT_EQ(system->AddObject(Key("QUMS"), &second, nullptr), 0);
    EXPECT_EQ(system->LocateObject(Key("QUMS")), &first);
    EXPECT_EQ(system->LocateObject(0), nullptr);
    EXPECT_EQ(system->LocateObject(Key("NONE")), nullptr);
    int objects[16];
    // The first key already holds one of the sixteen places, so keys 1 to 15 fill the rest and key
    // 99 finds none left.
    for (uint32_t k = 1; k < 16; ++k) EXPECT_EQ(system->AddObject(k, &objects[k], nullptr), 0) << k;
    EXPECT_EQ(system->AddObject(99, &objects[0], nullptr), -1);
    EXPECT_EQ(system->AddObject(7, &objects[0], nullptr), 0);  // present: still fine
    EXPECT_EQ(system->LocateObject(15), &objects[15]);
    EXPECT_EQ(system->LocateObject(99), nullptr);
}

TEST_F(AudioSystem, ScratchStackIsTheBlocksLast30720BytesIn128ByteSteps)
{
    StackAllocator* stack = system->mpStackAllocator;
    // The system and its scratch stack share one allocation of 31232 bytes: the stack takes the
    // last 30720, leaving 512 in front of it.
    const uintptr_t block = reinterpret_cast<uintptr_t>(system);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack->mpUpperLimit), block + System::kSystemBlockSize);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack->mpLowerLimit), block + System::kSystemBlockSize - 30720);
    void* top = stack->mpTop;
    StackMemoryHandle a, b;
    // The stack grows downwards, so the old top minus the new one is the space taken. One byte
    // costs a full step of 128, and 129 bytes cost two.
    stack->Alloc(&a, 1);
    EXPECT_EQ(static_cast<char*>(top) - static_cast<char*>(stack->mpTop), 128);
    stack->Alloc(&b, 129);
    EXPECT_EQ(static_cast<char*>(a.pMem) - static_cast<char*>(b.pMem), 256);
    EXPECT_EQ(b.pMem, stack->mpTop);
    // Blocks go back in the reverse order of their allocation, which returns the top to where it
    // started.
    stack->Free(b);
    stack->Free(a);
    EXPECT_EQ(stack->mpTop, top);
    EXPECT_EQ(AlignDown(100, 128), 0u);
    EXPECT_EQ(AlignDown(300, 128), 256u);
}

TEST_F(AudioSystem, CreationAllocatesItsBlocksAndTheHardwareLayer)
{
    // The rows follow the order in which the allocations are made, and a size of 0 means the size
    // is not compared. The registry's 192 bytes are 12 for each of its sixteen places.
    struct Expected {
        const char* name;
        size_t size;
        unsigned align;
    } expected[] = {
        {"qv::audio::core::System", 31232, 128},
        {"qv::audio::core::System::mpVoiceListNodes", 8, 16},
        {"qv::audio::core::CommandBuffer", kCommandBufferSize, 4},
        {"qv::audio::core::System::mpObjectIdRegistry", 192, 32},
        {"qv::audio::core::WiiHal", 0, 16},
    };
    // Stops the test before the loop can index past the recorded allocations.
    ASSERT_GE(allocator.made.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(allocator.made[i].name, expected[i].name);
        if (expected[i].size) {
            EXPECT_EQ(allocator.made[i].size, expected[i].size) << expected[i].name;
        }
        EXPECT_EQ(allocator.made[i].align, expected[i].align) << expected[i].name;
    }
    EXPECT_EQ(System::spInstance, system);
    EXPECT_NE(WiiHal::spInstance, nullptr);
    EXPECT_FLOAT_EQ(system->mCpuLoadLimit, 90.0f);
    EXPECT_EQ(system->mMaxChannels, 64u);
    EXPECT_EQ(system->mThreadStackSize, 32768u);
    EXPECT_EQ(system->mCommandTimeStamp, 1u);
    EXPECT_EQ(std::memcmp(system->mDebugFeatures, "\1\1\1\1\1\1", 6), 0);
}

// A plain TEST, since the test creates the system itself, each time with a fresh allocator. A
// failed request is counted too, so failing request 3 must leave a count of 4.
TEST(AudioSystemCreation, AnyFailedAllocationLeavesNothing)
{
    AXHostReset();
    // The system's four blocks, then the hardware layer's block, its timer
    // nodes and its effect buffer.
    for (int failAt = 0; failAt < 7; ++failAt) {
        SCOPED_TRACE(failAt);
        AudioTestAllocator allocator;
        allocator.failAt = failAt;
        EXPECT_EQ(System::CreateInstance(&allocator, 4096), nullptr);
        EXPECT_EQ(System::spInstance, nullptr);
        EXPECT_EQ(WiiHal::spInstance, nullptr);
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks left";
        EXPECT_EQ(allocator.count, failAt + 1);  // nothing more was tried
    }
    AudioTestAllocator allocator;
    ASSERT_NE(System::CreateInstance(&allocator, 4096), nullptr);
    // Proves that a complete creation makes seven requests, so the loop above has failed each one
    // in turn. A new allocation in the creation path needs both numbers raised.
    EXPECT_EQ(allocator.count, 7);
    System::DestroyInstance();
    EXPECT_TRUE(allocator.live.empty());
}

TEST_F(AudioSystem, EachBlockMovesTheVoicesOfTheExpellingPausingAndUnpausingLists)
{
    VoiceListNode nodes[4];
    // The system's own node block is kept and put back at the end, because the larger array is a
    // local and must not stay in the system once the test returns.
    VoiceListNode* own = system->mpVoiceListNodes;
    system->mpVoiceListNodes = nodes;
    system->mMaxActiveVoices = 4;
    Voice decaying, done, pausing, unpausing;
    for (Voice* v : {&decaying, &done, &pausing, &unpausing}) v->mpSystem = system;
    for (Voice* v : {&decaying, &done, &pausing}) ASSERT_EQ(v->AddActiveVoice(), 1);
    // 300 samples eaten is past the old limit of 256, but the decay has grown to 512. The block
    // has to raise the limit before comparing, or this voice would be expelled too early.
    decaying.mDecaySamples = 512.0f;  // grew past what it was to expel after
    decaying.mExpelAfterDecaySamples = 256.0f;
    decaying.mDecayEatenSamples = 300.0f;
    done.mExpelAfterDecaySamples = 256.0f;
    // Eaten equals the limit exactly: reaching it is enough to be expelled.
    done.mDecayEatenSamples = 256.0f;
    // The comma joins both assignments into the one loop body. The home list value and the list
    // holding the node are set together, so that they agree.
    for (Voice* v : {&decaying, &done}) v->mCurrentHomeList = VOICEHOME_EXPELLING, system->mExpellingVoiceList.Push(&v->mVoiceNode);
    pausing.mCurrentHomeList = VOICEHOME_PAUSING;
    system->mPausingVoiceList.Push(&pausing.mVoiceNode);
    unpausing.mCurrentHomeList = VOICEHOME_UNPAUSING;
    system->mUnpausingVoiceList.Push(&unpausing.mVoiceNode);

    system->ExecuteCommands();
    EXPECT_FLOAT_EQ(decaying.mExpelAfterDecaySamples, 512.0f);
    EXPECT_EQ(decaying.mCurrentHomeList, VOICEHOME_EXPELLING);
    EXPECT_EQ(done.mCurrentHomeList, VOICEHOME_EXPELLED);
    EXPECT_EQ(done.mExpelReason, EXPELREASON_PLAYBACKOVER);
    EXPECT_EQ(pausing.mCurrentHomeList, VOICEHOME_PAUSED);
    EXPECT_EQ(unpausing.mCurrentHomeList, VOICEHOME_ACTIVE);
    // Three voices were active; the finished and the paused one leave and the unpaused one joins,
    // so 3 - 2 + 1 = 2.
    EXPECT_EQ(system->mNumActiveVoices, 2);  // decaying and unpausing
    EXPECT_TRUE(system->mPausingVoiceList.IsEmpty());
    EXPECT_TRUE(system->mUnpausingVoiceList.IsEmpty());
    decaying.mDecayEatenSamples = 512.0f;
    system->ExecuteCommands();
    EXPECT_EQ(decaying.mCurrentHomeList, VOICEHOME_EXPELLED);
    EXPECT_TRUE(system->mExpellingVoiceList.IsEmpty());
    system->mpVoiceListNodes = own;
}

TEST_F(AudioSystem, ThePlugInRegistryIsMadeOnceOnFirstUse)
{
    EXPECT_EQ(system->mpPlugInRegistry, nullptr);
    PlugInRegistry* registry = system->GetPlugInRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(system->GetPlugInRegistry(), registry);
    // The registry is the latest allocation at this point, so the last record is its own.
    EXPECT_EQ(allocator.made.back().name, "");  // unnamed, 16-aligned, flags 0
    EXPECT_EQ(allocator.made.back().align, 16u);
    EXPECT_EQ(allocator.made.back().flags, 0u);
    EXPECT_EQ(registry->mpSystem, system);
}

TEST_F(AudioSystem, TheSystemLockBecomesTheRegistryLock)
{
    system->Lock();
    EXPECT_FALSE(Trel::System::IsLocked());
    system->Unlock();
    system->VectorToTrelMutex();
    // Kept to show that switching a second time leaves the installed lock function unchanged.
    auto lockFn = system->mMutexLockFn;
    system->VectorToTrelMutex();
    EXPECT_EQ(system->mMutexLockFn, lockFn);
    system->Lock();
    system->Lock();  // nested by one thread
    EXPECT_TRUE(Trel::System::IsLocked());
    EXPECT_TRUE(system->mMutexIsLockedFn());
    system->Unlock();
    // Two locks need two unlocks: after the first one the thread still holds the mutex.
    EXPECT_TRUE(Trel::System::IsLocked());
    system->Unlock();
    EXPECT_FALSE(Trel::System::IsLocked());
}

}  // namespace
