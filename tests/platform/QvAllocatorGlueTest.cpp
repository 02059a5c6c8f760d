// Tests of the middleware allocator glue: resource allocator defaults, the
// runtime-library aligned hooks and the memory manager's hooks.
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "host/os/OSArena.h"
#include "platform/middleware/QvMemoryHooks.h"
#include "platform/middleware/QvResourceAllocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Records what reaches DoFree; hands out fixed addresses.
class RecordingAllocator : public qv::IResourceAllocator {
public:
    // Keeps the descriptor for the tests to inspect and fills only the main block. Each call
    // returns the same address, so results can be compared with &mStorage; the other blocks stay
    // as default construction leaves them.
    qv::Resource DoAllocate(const qv::ResourceDescriptor& descriptor, const char*) override
    {
        mLastDescriptor = descriptor;
        qv::Resource resource;
        resource.m_blocks[qv::kResourceMain] = &mStorage;
        return resource;
    }
    // Copies the resource into the list and releases nothing, which is why the tests may pass
    // addresses of stack variables as blocks.
    void DoFree(const qv::Resource& resource) override { mFreed.push_back(resource); }

    qv::ResourceDescriptor mLastDescriptor;
    std::vector<qv::Resource> mFreed;
    int mStorage = 0;
};

}  // namespace

// RecordingAllocator defines neither Alloc, Free nor DoFreeDisposable, so these calls run the base
// class versions and show what they hand to DoAllocate and DoFree.
TEST(QvResourceAllocator, DefaultsBuildOnDoAllocateAndDoFree)
{
    RecordingAllocator allocator;
    EXPECT_EQ(allocator.Alloc(64, "a", 0x200, 32, 8), &allocator.mStorage);
    EXPECT_EQ(allocator.mLastDescriptor.m_entries[0].m_size, 64u);
    EXPECT_EQ(allocator.mLastDescriptor.m_entries[0].m_alignment, 32u);
    // A part that was not asked for has size 0 but alignment 1.
    EXPECT_EQ(allocator.mLastDescriptor.m_entries[1].m_size, 0u);
    EXPECT_EQ(allocator.mLastDescriptor.m_entries[1].m_alignment, 1u);
    // With the alignment argument left out the entry gets 1, not the 32 left over from the call
    // before.
    allocator.Alloc(10, "b", 0);
    EXPECT_EQ(allocator.mLastDescriptor.m_entries[0].m_alignment, 1u);

    int blocks[4];
    // Free wraps the bare pointer in a Resource with block 0 set and block 1 null.
    allocator.Free(&blocks[0], 99);
    ASSERT_EQ(allocator.mFreed.size(), 1u);
    EXPECT_EQ(allocator.mFreed[0].m_blocks[0], &blocks[0]);
    EXPECT_EQ(allocator.mFreed[0].m_blocks[1], nullptr);

    // Only the disposable blocks (types 1 and 3) are freed and cleared.
    qv::Resource resource;
    for (int i = 0; i < 4; ++i) resource.m_blocks[i] = &blocks[i];
    allocator.DoFreeDisposable(resource);
    ASSERT_EQ(allocator.mFreed.size(), 2u);
    // Index 1 is the second recorded call, as Free above made the first. The reference stays valid
    // because nothing is pushed after it.
    const qv::Resource& freed = allocator.mFreed[1];
    EXPECT_EQ(freed.m_blocks[0], nullptr);
    EXPECT_EQ(freed.m_blocks[1], &blocks[1]);
    EXPECT_EQ(freed.m_blocks[2], nullptr);
    EXPECT_EQ(freed.m_blocks[3], &blocks[3]);
    // The caller's own resource changes too: its disposable entries become null, so a later DoFree
    // on it does not meet those blocks again.
    EXPECT_EQ(resource.m_blocks[0], &blocks[0]);
    EXPECT_EQ(resource.m_blocks[1], nullptr);
    EXPECT_EQ(resource.m_blocks[2], &blocks[2]);
    EXPECT_EQ(resource.m_blocks[3], nullptr);
}

TEST(QvMemoryHooks, AlignedGenericStoresRawAddressAndSize)
{
    void* block = QvMallocAlignedGeneric(100, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
    const uintptr_t* words = static_cast<uintptr_t*>(block);
    // The word directly below the block holds the raw address, and the word below that the
    // requested size.
    const uintptr_t raw = words[-1];
    EXPECT_EQ(words[-2], 100u);
    EXPECT_LE(raw + 8, reinterpret_cast<uintptr_t>(block));
    // The usable bytes must end within 139 bytes of the raw address, so the block starts at most
    // 39 bytes in: 8 bytes plus up to 31 of rounding to a multiple of 32.
    EXPECT_LE(reinterpret_cast<uintptr_t>(block) + 100, raw + 100 + 32 + 7);

    // The fill pattern lets the check of byte 99, the last old one, show that the contents came
    // along although the alignment rose from 32 to 64.
    std::memset(block, 0x5A, 100);
    void* grown = QvReallocAlignedGeneric(block, 200, 64);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 64, 0u);
    EXPECT_EQ(static_cast<u8*>(grown)[99], 0x5A);
    EXPECT_EQ(QvReallocAlignedGeneric(grown, 0, 64), nullptr);
}

// Before the manager exists the hooks reach the runtime library; creating
// it installs its own, which serve category 0 and refuse reallocation.
TEST(QvMemoryHooks, StubsThenTheManager)
{
    // The body runs in a child process, so the rebuilt manager and hooks do not leak into other
    // tests. The exit code carries the result back.
    EXPECT_EXIT(
        ([] {
            bool ok = true;
            // Once a default allocator is registered the stub phase is over; this part is then
            // skipped and ok stays true.
            if (qv::ResourceAllocatorRegistry::GetDefaultAllocator() == nullptr) {
                void* early = QvMalloc(24);
                ok = ok && !OSHostIsArenaAddress(early) && qvMemoryFunctions.allocate == QvMallocGeneric &&
                     qvMemoryAlignedFunctions.allocate != QvMallocAlignedGeneric;
                // Freed before the rebuild changes the hooks, so the block goes back through the
                // set that allocated it.
                QvFree(early);
            }
            // The count of exactly one allocation checked below relies on starting from reset
            // arenas and a rebuilt manager.
            OSHostResetArenas();
            xcore::XAllocator::HostRebuild();
            ok = ok && qv::ResourceAllocatorRegistry::GetDefaultAllocator() ==
                           xcore::XAllocator::Get().GetResourceAllocator(kMemCategory_Default);
            void* block = QvMallocAligned(3000, 64);
            ok = ok && OSHostIsArenaAddress(block) && reinterpret_cast<uintptr_t>(block) % 64 == 0;
            ok = ok && xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Default).mMemStats[0].mNumAllocs == 1;
            QvFreeAligned(block);
            ok = ok && xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Default).mMemStats[0].mNumFrees == 1;
            // _Exit ends the child at once, without running destructors or exit handlers.
            std::_Exit(ok ? 0 : 1);
        })(),
        ::testing::ExitedWithCode(0), "");
}

// A category's resource face allocates every described part from its
// category, placed high, and frees them all.
TEST(QvMemoryHooks, CategoryResourceAllocator)
{
    EXPECT_EXIT(
        ([] {
            OSHostResetArenas();
            xcore::XAllocator::HostRebuild();
            xcore::XAllocator& x = xcore::XAllocator::Get();
            qv::IResourceAllocator* audio = x.GetResourceAllocator(kMemCategory_Audio);
            qv::ResourceDescriptor descriptor(5000, 128);
            // The parts differ in size on purpose: the 5000 bytes count in mMemStats[0], the 64
            // bytes in the small-block statistics, so each counter vouches for one part.
            descriptor.m_entries[qv::kResourceDisposable] = {64, 4};
            qv::Resource resource = audio->DoAllocate(descriptor, "bank");
            const xcore::tCategoryInfo& info = x.GetCategoryInfo(kMemCategory_Audio);
            bool ok = resource.m_blocks[0] != nullptr && resource.m_blocks[1] != nullptr &&
                      resource.m_blocks[2] == nullptr && reinterpret_cast<uintptr_t>(resource.m_blocks[0]) % 128 == 0 &&
                      info.mMemStats[0].mNumAllocs == 1 && info.mMemStatsSmallBlock.mNumAllocs == 1;
            // The disposable part goes first. Its entry is then null, and DoFree has to release
            // the main block while passing over the empty entries.
            audio->DoFreeDisposable(resource);
            ok = ok && resource.m_blocks[1] == nullptr && info.mMemStatsSmallBlock.mAllocSize == 0;
            audio->DoFree(resource);
            ok = ok && info.mMemStats[0].mAllocSize == 0;
            std::_Exit(ok ? 0 : 1);
        })(),
        ::testing::ExitedWithCode(0), "");
}

TEST(QvMemoryHooks, ManagerRefusesReallocation)
{
    EXPECT_DEATH(
        ([] {
            OSHostResetArenas();
            xcore::XAllocator::HostRebuild();
            // The callback only prints the failed expression and returns. EXPECT_DEATH needs both
            // that text on stderr and the end of the process.
            xcore::xAssertCallback = [](void*, const char*, const char* expression, const char*, s32) {
                std::fprintf(stderr, "xcore assertion: %s\n", expression);
            };
            QvRealloc(QvMalloc(64), 128);
        })(),
        "xcore assertion: 0");
}
