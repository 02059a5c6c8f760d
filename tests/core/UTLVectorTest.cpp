// Tests of the policy vectors: growth, lazy attachment, erasure, assignment and limits.
#include "core/containers/UTLFastVector.h"
#include "core/containers/UTLVector.h"
#include "core/memory/XAllocator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Counts copy constructions of elements.
struct Counted {
    static int sCopies;
    int v = 0;
    Counted() = default;
    explicit Counted(int x) : v(x) {}
    Counted(const Counted& o) : v(o.v) { ++sCopies; }
    Counted& operator=(const Counted&) = default;
};
int Counted::sCopies = 0;

typedef UTL::FastVector<unsigned int, 16> HeapVec;
typedef UTL::FixedVector<int*, 16, 16> PtrVec16;

std::vector<unsigned int> Values(const UTL::Vector<unsigned int, 16>& v) { return {v.begin(), v.end()}; }

u32 SystemAllocs()
{
    // A block may be counted in the heap statistics or in the small-block ones, so both are added.
    // They are running totals, so callers subtract a value taken before from one taken after.
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_System);
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}

struct UTLVectorLimits : ::testing::Test {
    // Taken when the fixture is constructed, which comes before SetUp replaces the handler, so
    // TearDown has the earlier one to put back.
    bAssertFailFunctionType saved = bAssertFailFunction;
    static void Throw(const char* text) { throw std::runtime_error(text); }
    void SetUp() override { bAssertFailFunction = Throw; }
    void TearDown() override { bAssertFailFunction = saved; }
};

}  // namespace

TEST(UTLVector, HeapVectorGrowsByHalfFromTheSystemCategory)
{
    const u32 before = SystemAllocs();
    HeapVec v;
    EXPECT_EQ(v.capacity(), 0u);
    std::vector<unsigned int> caps;
    for (unsigned int i = 0; i < 12; ++i) {
        v.push_back(i);
        if (caps.empty() || caps.back() != v.capacity()) caps.push_back(v.capacity());
    }
    // Each step adds half the capacity, rounded up: 3 + 2 = 5, 5 + 3 = 8, 8 + 4 = 12. The first
    // push starts from 0 and takes the one slot it needs.
    EXPECT_EQ(caps, (std::vector<unsigned int>{1, 2, 3, 5, 8, 12}));
    EXPECT_EQ(SystemAllocs() - before, 6u);
    EXPECT_EQ(Values(v), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // From capacity 12 the half step gives 12 + 6 = 18, which beats the 1 asked for; a request of
    // 100 beats the half step.
    EXPECT_EQ(v.GetGrowSize(1), 18u);
    EXPECT_EQ(v.GetGrowSize(100), 100u);
    EXPECT_EQ(v.GetMaxCapacity(), 2147483647u);
    v.clear();
    EXPECT_EQ(v.mBegin, nullptr);
    EXPECT_EQ(v.capacity(), 0u);
}

TEST(UTLVector, PushingAnElementOfItsOwnFullSpaceCopiesItBeforeGrowing)
{
    HeapVec v;
    v.push_back(7);
    v.push_back(8);  // capacity 2, full
    // The argument lies in the full buffer that this push replaces, so its 7 has to be read before
    // that buffer goes.
    v.push_back(v[0]);
    EXPECT_EQ(Values(v), (std::vector<unsigned int>{7, 8, 7}));
}

TEST(UTLVector, ResizeReservesExactlyAndValueInitialises)
{
    UTL::FastVector<int*, 16> v;
    v.resize(3);
    EXPECT_EQ(v.capacity(), 3u);
    ASSERT_EQ(v.size(), 3u);
    for (int* p : v) EXPECT_EQ(p, nullptr);
    v.resize(1);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(v.capacity(), 3u);
}

TEST(UTLVector, FixedVectorAttachesItsInlineSpaceLazily)
{
    UTL::FixedVector<int*, 160, 16> v;
    EXPECT_EQ(v.mBegin, nullptr);
    const u32 before = SystemAllocs();
    v.push_back(nullptr);
    EXPECT_EQ(v.capacity(), 160u);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(v.mBegin), v.mVectorSpace);
    EXPECT_EQ(SystemAllocs(), before);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v.mVectorSpace) % 16, 0u);

    // Clearing detaches the inline space instead of only emptying it, so the capacity falls from
    // 160 to 0 until the next push attaches the same bytes again.
    v.clear();
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.mBegin, nullptr);
    v.push_back(nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(v.mBegin), v.mVectorSpace);
    EXPECT_EQ(v.capacity(), 160u);
}

TEST(UTLVector, ReserveOnAFixedVectorThenGrowMovesNothing)
{
    UTL::FixedVector<Counted, 16, 16> v;
    v.reserve(5);
    EXPECT_EQ(v.capacity(), 5u);
    for (int i = 0; i < 5; ++i) v.push_back(Counted(i));
    Counted* const first = v.mBegin;
    // Reset after the first five pushes, so that the count below covers the sixth alone.
    Counted::sCopies = 0;
    v.push_back(Counted(5));
    // The half step from 5 would be 8, but the capacity goes straight to the full 16 slots; the
    // elements are in the inline space already and stay where they are.
    EXPECT_EQ(v.capacity(), 16u);
    EXPECT_EQ(v.mBegin, first);
    EXPECT_EQ(Counted::sCopies, 1);  // only the new element
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].v, i);
}

TEST(UTLVector, EraseKeepsOrder)
{
    int w, x, y, z;
    PtrVec16 v;
    for (int* p : {&w, &x, &y, &z}) v.push_back(p);

    EXPECT_EQ(v.erase(v.begin() + 1, v.begin() + 1), v.begin() + 1);  // empty range
    EXPECT_EQ(v.size(), 4u);

    // y and z close the gap left by x, and the returned pointer names slot 1, now holding y.
    int** const at = v.erase(v.begin() + 1, v.begin() + 2);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], &w);
    EXPECT_EQ(v[1], &y);
    EXPECT_EQ(v[2], &z);
    EXPECT_EQ(*at, &y);

    int** const afterLast = v.erase(v.begin() + 2, v.begin() + 3);  // the last one
    EXPECT_EQ(afterLast, v.end());
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(v.erase(v.begin(), v.end()), v.begin());
    EXPECT_TRUE(v.empty());
    // Erasing everything keeps the space attached, unlike clear, which drops the capacity to 0.
    EXPECT_EQ(v.capacity(), 16u);
}

TEST(UTLVector, AssignmentAndCopies)
{
    int a, b, c;
    PtrVec16 src;
    for (int* p : {&a, &b, &c}) src.push_back(p);

    PtrVec16 copy(src);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[2], &c);
    EXPECT_NE(copy.mBegin, src.mBegin);

    PtrVec16 longer;
    for (int i = 0; i < 5; ++i) longer.push_back(&a);
    longer = src;
    ASSERT_EQ(longer.size(), 3u);
    EXPECT_EQ(longer[0], &a);
    EXPECT_EQ(longer[1], &b);

    src = src;  // self-assignment
    ASSERT_EQ(src.size(), 3u);
    EXPECT_EQ(src[1], &b);

    src.assign(src.begin(), src.begin() + 2);  // a prefix of itself
    EXPECT_EQ(src.size(), 2u);
    // The ranges overlap: b and c go from slots 1 and 2 to 0 and 1, so copying front to back reads
    // each before it is overwritten.
    copy.assign(copy.begin() + 1, copy.end());  // a tail of itself
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0], &b);
    EXPECT_EQ(copy[1], &c);

    HeapVec heap;
    const unsigned int many[] = {1, 2, 3, 4, 5, 6, 7};
    heap.push_back(9);
    heap.assign(many, many + 7);
    EXPECT_EQ(Values(heap), (std::vector<unsigned int>(many, many + 7)));
}

TEST(UTLVector, ContainsCoversTheWholeAttachedSpace)
{
    PtrVec16 v;
    int* probe = nullptr;
    EXPECT_FALSE(v.Contains(&probe));
    // One element is enough to attach all 16 slots. Contains goes by capacity, so slot 15 counts
    // although the size is 1, and slot 16 is the first address past the space.
    v.push_back(nullptr);
    EXPECT_TRUE(v.Contains(v.begin()));
    EXPECT_TRUE(v.Contains(v.begin() + 15));  // spare capacity
    EXPECT_FALSE(v.Contains(v.begin() + 16));
    EXPECT_FALSE(v.Contains(v.begin() - 1));
}

TEST_F(UTLVectorLimits, FixedVectorRefusesToGrowPastItsSpace)
{
    UTL::FixedVector<int*, 4, 16> v;
    EXPECT_THROW(v.reserve(5), std::runtime_error);
    EXPECT_EQ(v.capacity(), 0u);
    for (int i = 0; i < 4; ++i) v.push_back(nullptr);
    EXPECT_THROW(v.resize(5), std::runtime_error);
    EXPECT_THROW(v.push_back(nullptr), std::runtime_error);
    EXPECT_THROW(v.push_back(), std::runtime_error);
    EXPECT_EQ(v.capacity(), 4u);
    EXPECT_EQ(v.size(), 4u);
}
