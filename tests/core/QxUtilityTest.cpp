// Standard utilities of the shared packages: pattern fill, bounded copy,
// endian readers and writers, 128-bit limits, job entry points and the
// allocator interfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/qx/QxAllocator.h"
#include "core/qx/QxEndian.h"
#include "core/qx/QxInt128.h"
#include "core/qx/QxJobs.h"
#include "core/qx/QxStdC.h"

namespace {

using namespace Qx;

// Exercises byte-level helpers on buffers pre-filled with a marker byte, so that a write outside
// the requested range shows up as a changed marker. Limits and job entry points are checked
// through their public fields, and allocator calls through a recording subclass that notes what
// reached it. The last test works on reference-counted global state, so it must leave the count as
// it found it for whatever runs afterwards.
TEST(QxStdC, MemFill32UnalignedStart)
{
    alignas(8) unsigned char buffer[16];
    std::memset(buffer, 0xEE, sizeof(buffer));
    // The pattern goes out most significant byte first and starts at the destination, not at an
    // aligned address. Seven bytes from offset 1 are one whole pattern plus 11 22 33, and index 8
    // must keep its 0xEE.
    StdC::MemFill32(buffer + 1, 0x11223344u, 7);
    const unsigned char expected[] = {0xEE, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0xEE};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof(expected)), 0);
}

TEST(QxStdC, MemFill32EveryStartAndLength)
{
    // Covers the head bytes, the alignment word, 64- and 16-byte blocks,
    // words and the tail, with nothing written outside [start, start + n).
    alignas(8) unsigned char buffer[200];
    for (unsigned int start = 0; start < 8; ++start) {
        // Lengths go up by one to 40, then by seven to 173. The furthest fill, start 7 with n 173,
        // ends at 180, so 20 marker bytes still follow it.
        for (unsigned int n = 0; n < 180; n += (n < 40 ? 1 : 7)) {
            std::memset(buffer, 0xEE, sizeof(buffer));
            StdC::MemFill32(buffer + start, 0xA1B2C3D4u, n);
            const unsigned char pattern[4] = {0xA1, 0xB2, 0xC3, 0xD4};
            for (unsigned int i = 0; i < sizeof(buffer); ++i) {
                const bool inside = i >= start && i < start + n;
                // The pattern's phase counts from start: with start 3, index 8 is (8 - 3) % 4 = 1
                // and must hold 0xB2. ASSERT stops at the first mismatch, and the streamed values
                // identify the case.
                ASSERT_EQ(buffer[i], inside ? pattern[(i - start) % 4] : 0xEE) << start << " " << n << " " << i;
            }
        }
    }
}

TEST(QxStdC, StringnCopyTerminatesOnlyWhenShort)
{
    char dst[8];
    std::memset(dst, 'x', sizeof(dst));
    EXPECT_EQ(StdC::StringnCopy(dst, "abc", 3), dst);
    // With a count equal to the length no terminator is written, so dst is not a C string here and
    // has to be compared with memcmp.
    EXPECT_EQ(std::memcmp(dst, "abcx", 4), 0);
    std::memset(dst, 'x', sizeof(dst));
    StdC::StringnCopy(dst, "ab", 3);
    // The literal reads as 'a', 'b', a null and 'x'. The terminator takes the third and last
    // permitted byte, and the fourth stays untouched.
    EXPECT_EQ(std::memcmp(dst, "ab\0x", 4), 0);
    std::memset(dst, 'x', sizeof(dst));
    StdC::StringnCopy(dst, "abcdef", 2);
    EXPECT_EQ(std::memcmp(dst, "abx", 3), 0);
    EXPECT_EQ(StdC::Strlen(""), 0u);
    EXPECT_EQ(StdC::Strlen("abcdef"), 6u);
}

TEST(QxEndian, ReadAndWriteByWidth)
{
    const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12, 0x99};
    EXPECT_EQ(Endian::little_get(bytes, 4), 0x12345678u);
    EXPECT_EQ(Endian::little_get(bytes, 3), 0x345678u);
    EXPECT_EQ(Endian::little_get(bytes, 1), 0x78u);
    // Widths outside 1 to 4 read as 0, even though five bytes are available here.
    EXPECT_EQ(Endian::little_get(bytes, 5), 0u);
    EXPECT_EQ(Endian::little_get(bytes, 0), 0u);

    unsigned char out[6];
    std::memset(out, 0xEE, sizeof(out));
    Endian::big_put(out, 0x123456u, 3);
    const unsigned char expected[] = {0x12, 0x34, 0x56, 0xEE};
    EXPECT_EQ(std::memcmp(out, expected, 4), 0);
    std::memset(out, 0xEE, sizeof(out));
    // An unsupported width must leave the first byte alone, so the marker survives both calls.
    Endian::big_put(out, 0x12345678u, 5);
    Endian::big_put(out, 0x12345678u, 0);
    EXPECT_EQ(out[0], 0xEE);

    // constexpr makes the compiler evaluate make_id32, so the function has to stay usable in
    // constant expressions. The first character lands in the top byte.
    constexpr unsigned long id = Endian::make_id32('A', 'B', 'C', 'D');
    EXPECT_EQ(id, 0x41424344u);
}

TEST(QxInt128, LimitsPartsMostSignificantFirst)
{
    EXPECT_EQ(StdC::INT128_MIN.mPart3, 0x80000000u);
    EXPECT_EQ(StdC::INT128_MIN.mPart0, 0u);
    EXPECT_EQ(StdC::INT128_MAX.mPart3, 0x7FFFFFFFu);
    // The AND is all ones only if each of the three parts is, so one check covers them all.
    EXPECT_EQ(StdC::INT128_MAX.mPart2 & StdC::INT128_MAX.mPart1 & StdC::INT128_MAX.mPart0, 0xFFFFFFFFu);
    EXPECT_TRUE(StdC::UINT128_MIN == StdC::uint128_t());
    EXPECT_EQ(StdC::UINT128_MAX.mPart3 & StdC::UINT128_MAX.mPart0, 0xFFFFFFFFu);
    const StdC::uint128_t value(1, 2, 3, 4);  // least significant first
    EXPECT_EQ(value.mPart0, 1u);
    EXPECT_EQ(value.mPart3, 4u);
    unsigned int words[4];
    std::memcpy(words, &value, sizeof(words));
    EXPECT_EQ(words[0], 4u);  // stored most significant first
}

// Never called here; the tests only compare its address.
void TestJob(unsigned long, unsigned long, unsigned long, unsigned long) {}

TEST(QxJobs, EntryPointDefaultsAndName)
{
    Jobs::EntryPoint entry(TestJob);
    EXPECT_STREQ(entry.mName, "");
    EXPECT_EQ(entry.mPriority, Jobs::JobPriority::MEDIUM);
    EXPECT_EQ(static_cast<unsigned int>(entry.mAffinity), 0x3Fu);
    EXPECT_EQ(entry.mEnvironment, Jobs::JobEnvironment::LOCAL);
    EXPECT_EQ(entry.mKernelSwap, Jobs::KernelSwap::OFF);
    EXPECT_EQ(entry.mCodeRecycle, Jobs::CodeRecycle::ON);
    EXPECT_FALSE(entry.mBreakOnEntry);
    EXPECT_FALSE(entry.mAllowSleepOn);
    EXPECT_EQ(entry.mLocalJob, &TestJob);

    entry.SetName("ABCDEFGHIJKLMNOPQRST");
    // Twenty letters are cut to fifteen, leaving room for the terminator in a sixteen-byte name.
    EXPECT_STREQ(entry.mName, "ABCDEFGHIJKLMNO");
    entry.SetName(nullptr);
    EXPECT_STREQ(entry.mName, "");
    entry.SetCode(Jobs::JobEnvironment::LOCAL, reinterpret_cast<const void*>(&TestJob), 0);
    EXPECT_EQ(entry.mLocalJob, &TestJob);
}

// A recording allocator: the debug forms reach Alloc with the parameters' name.
struct RecordingAllocator : Allocator::ICoreAllocator {
    // Keeps the caller's pointer without copying the text, so the string must outlive the check.
    const char* lastName = nullptr;
    unsigned int lastAlign = 0;
    // Handed out for every request whatever its size; the tests compare its address and never
    // write through it.
    unsigned char block[64];
    void* Alloc(size_t, const char* name, unsigned int) override
    {
        lastName = name;
        // Zero marks that the form without alignment ran, which separates it from the aligned
        // overload below.
        lastAlign = 0;
        return block;
    }
    void* Alloc(size_t, const char* name, unsigned int, unsigned int align, unsigned int) override
    {
        lastName = name;
        lastAlign = align;
        return block;
    }
    void Free(void*, size_t) override {}
};

TEST(QxAllocator, DebugAllocUsesTheDebugName)
{
    RecordingAllocator allocator;
    Allocator::ICoreAllocator& core = allocator;
    const Allocator::ICoreAllocator::DebugParams params = {"Debugged"};
    // The call goes through the base reference, so AllocDebug has to reach the override by virtual
    // dispatch for the name to be recorded.
    EXPECT_EQ(core.AllocDebug(16, params, 0), allocator.block);
    EXPECT_STREQ(allocator.lastName, "Debugged");
    core.AllocDebug(16, params, 0, 32, 0);
    // The change from 0 to 32 shows that the longer debug form picked the aligned overload.
    EXPECT_EQ(allocator.lastAlign, 32u);

    TagValuePair first(1u, -5);
    TagValuePair second(2u, 0xFFFFFFFFul);
    first.mNext = &second;
    // Copying a pair copies its link as well, so copy and first both point at second, which must
    // outlive them.
    const TagValuePair copy(first);
    EXPECT_EQ(static_cast<int>(copy.mValue), -5);
    EXPECT_EQ(copy.mNext, &second);
    EXPECT_EQ(second.mNext, nullptr);
}

}  // namespace

namespace {

TEST(QxStdC, OSGlobalSystemLivesWhileReferenced)
{
    // The static initialiser holds the first reference.
    Qx::StdC::OSGlobalManager* manager = Qx::StdC::gpOSGlobalManager;
    ASSERT_NE(manager, nullptr);
    // The starting count is read, not assumed to be 1, because other holders may exist.
    const unsigned long refs = Qx::StdC::gOSGlobalRefs;
    EXPECT_GE(refs, 1u);
    // An empty list is circular: its head points to itself.
    EXPECT_EQ(manager->mOSGlobalList.mpNext, &manager->mOSGlobalList);

    EXPECT_TRUE(Qx::StdC::InitOSGlobalSystem());
    EXPECT_EQ(Qx::StdC::gpOSGlobalManager, manager);
    EXPECT_EQ(Qx::StdC::gOSGlobalRefs, refs + 1);
    // The count is refs + 1 here, so refs shutdowns leave one reference and the manager must
    // survive. With refs 1 it goes 2, 1, and the next call reaches 0 and clears the pointer.
    for (unsigned long i = 0; i < refs; ++i) Qx::StdC::ShutdownOSGlobalSystem();
    EXPECT_EQ(Qx::StdC::gpOSGlobalManager, manager);
    Qx::StdC::ShutdownOSGlobalSystem();
    EXPECT_EQ(Qx::StdC::gpOSGlobalManager, nullptr);

    // Brought back up for the rest of the run.
    for (unsigned long i = 0; i < refs; ++i) Qx::StdC::InitOSGlobalSystem();
    // The new manager may sit at another address, so it is not compared with the old pointer.
    EXPECT_NE(Qx::StdC::gpOSGlobalManager, nullptr);
    EXPECT_EQ(Qx::StdC::gOSGlobalRefs, refs);
}

}  // namespace
