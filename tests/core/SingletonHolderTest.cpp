// Tests of the singleton holder: creation on first use, one construction,
// the use-before-creation assertion, and the categorised dynamic form.
#include "core/Korb.hpp"
#include "core/memory/XAllocator.h"
#include "core/singleton/DynamicMemorySingleton.h"
#include "devlink/NetworkCore.h"
#include "host/os/OSArena.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Counted {
    Counted() { ++sConstructions; }
    int mValue = 5;
    // Shared by the whole process, so the check for exactly 1 holds only while nothing but the
    // holder constructs a Counted.
    static inline int sConstructions = 0;
};
// No test here calls Instance for this type, which keeps its holder empty for the assertion test.
struct Unmade {
    int mValue = 0;
};

typedef SingletonHolder<Counted, StaticMemorySingletonTypeTraits<Counted>> CountedHolder;
typedef SingletonHolder<Unmade, StaticMemorySingletonTypeTraits<Unmade>> UnmadeHolder;

// Writes to stderr because death tests match their pattern against the child's stderr.
void PrintXAssert(void*, const char*, const char* expression, const char*, s32)
{
    std::fprintf(stderr, "xcore assertion: %s\n", expression);
}

}  // namespace

template <>
const char* CountedHolder::sName = "Counted";
template <>
const char* UnmadeHolder::sName = "Unmade";

TEST(SingletonHolder, CreatesOnceInStaticStorage)
{
    Counted* first = CountedHolder::Instance(kMemCategory_Default);
    // Once the object exists, a different category changes nothing: the same pointer comes back.
    Counted* second = CountedHolder::Instance(kMemCategory_Debug);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, CountedHolder::Get(kSingletonThreadOwnerShipTransfer_None));
    EXPECT_EQ(Counted::sConstructions, 1);
    EXPECT_EQ(first->mValue, 5);
    EXPECT_NE(CountedHolder::sCreationThreadID, nullptr);
    // The static traits place the object outside the arenas, unlike the dynamic holder tested
    // below.
    EXPECT_FALSE(OSHostIsArenaAddress(first));
}

TEST(SingletonHolder, GetBeforeCreationAsserts)
{
    // The statement runs in a child process, so the replaced callback does not reach other tests.
    EXPECT_DEATH(
        ([] {
            xcore::xAssertCallback = PrintXAssert;
            UnmadeHolder::Get(kSingletonThreadOwnerShipTransfer_None);
        })(),
        "xcore assertion: sInstance != NULL");
}

// The network core is allocated from its category; the holder keeps one.
TEST(SingletonHolder, DynamicNetworkCore)
{
    // Resetting the arenas would pull memory from under objects other tests hold, so it happens in
    // a child process. Arenas come first, then the allocator built on them, then the core.
    EXPECT_EXIT(
        ([] {
            OSHostResetArenas();
            xcore::XAllocator::HostRebuild();
            ZYL::NetworkCore* core = TheNetworkingCoreHolder::Instance(kMemCategory_Debug);
            // The second Instance call is evaluated before the counters are read, so counts of 1
            // show that it allocated nothing more.
            const bool ok = core == TheNetworkingCoreHolder::Instance(kMemCategory_Debug) &&
                            OSHostIsArenaAddress(core) && core->GetImplementation() != nullptr &&
                            xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Debug).mMemStats[0].mNumAllocs == 1 &&
                            xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_System).mMemStatsSmallBlock.mNumAllocs == 1;
            // Passes the result out as the exit code and skips static destructors.
            std::_Exit(ok ? 0 : 1);
        })(),
        ::testing::ExitedWithCode(0), "");
}
