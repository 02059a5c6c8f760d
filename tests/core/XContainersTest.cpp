// Tests of the category-aware containers: their categories and name reach the memory manager.
#include "core/containers/XFixedList.h"
#include "core/containers/XHashMap.h"
#include "core/containers/XMap.h"
#include "core/containers/XVector.h"
#include "core/memory/XAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

u32 Allocs(u32 category)
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(xcore::MemCategoryID{category});
    return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
}
u32 Frees(u32 category)
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(xcore::MemCategoryID{category});
    return info.mMemStats[0].mNumFrees + info.mMemStatsSmallBlock.mNumFrees;
}

struct Zub_CarState;

}  // namespace

TEST(XContainers, EachContainerChargesItsCategory)
{
    EXPECT_STREQ(xcore::kQxSTLAllocName, "xcore::qxstl_alloc");
    const u32 gameplay = Allocs(18), physics = Allocs(29), system = Allocs(37), render = Allocs(30),
              fyt = Allocs(15);
    {
        xcore::xmap<unsigned int, float, 18, MEM_PERM> map;
        map[1] = 1.0f;
        map[2] = 2.0f;
        xcore::xmap<unsigned int, float, 18, MEM_PERM> copy(map);
        EXPECT_EQ(copy.size(), 2u);
        EXPECT_EQ(copy.begin()->first, 1u);
        EXPECT_EQ(Allocs(18) - gameplay, 4u);

        xcore::xlist<unsigned long, 29, MEM_PERM> list;
        list.push_back(5);
        EXPECT_EQ(Allocs(29) - physics, 1u);

        xcore::xhash_map<unsigned int, int, 37, MEM_TEMP> hash;
        hash[7] = 1;
        EXPECT_GE(Allocs(37) - system, 1u);

        xcore::xvector<unsigned short, 30, 1> vec;
        vec.push_back(1);
        EXPECT_EQ(Allocs(30) - render, 1u);

        xcore::xstring<15, 1> text("a text well beyond any short-string buffer");
        xcore::xstring<15, 1> copied(text);
        EXPECT_EQ(copied, text);
        EXPECT_EQ(Allocs(15) - fyt, 2u);
    }
}

TEST(XContainers, CategoryIndexZeroMeansTheContainerCategory)
{
    const u32 before = Allocs(11), freed = Frees(11);
    void* block = xcore::qxstl_allocator<0, MEM_PERM>::allocate(24);
    EXPECT_EQ(Allocs(11) - before, 1u);
    xcore::qxstl_allocator<0, MEM_PERM>::deallocate(block, 24);
    EXPECT_EQ(Frees(11) - freed, 1u);

    void* aligned = xcore::qxstl_allocator<0, MEM_PERM>::allocate(64, 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 32, 0u);
    xcore::qxstl_allocator<0, MEM_PERM>::deallocate(aligned, 64);
}

TEST(XContainers, ReleasesGoBackToTheSameCategory)
{
    const u32 freed = Frees(18);
    {
        xcore::xmap<unsigned int, float, 18, MEM_PERM> map;
        map[1] = 1.0f;
        map[2] = 2.0f;
    }
    EXPECT_EQ(Frees(18) - freed, 2u);
}

TEST(XFixedVector, AssignmentCopiesAndKeepsTheInlineCapacity)
{
    typedef xcore::xfixed_vector<Zub_CarState*, 16, 5, 1, false> CarList;
    const u32 audio = Allocs(5);
    CarList a, b;
    for (uintptr_t i = 1; i <= 16; ++i) a.push_back(reinterpret_cast<Zub_CarState*>(i * 4));
    b.push_back(nullptr);
    b = a;
    EXPECT_EQ(b.capacity(), 16u);
    ASSERT_EQ(b.size(), 16u);
    for (unsigned int i = 0; i < 16; ++i) EXPECT_EQ(b[i], a[i]);
    CarList c(b);
    EXPECT_EQ(c.size(), 16u);
    c = c;
    EXPECT_EQ(c.size(), 16u);
    c.erase(c.begin());
    EXPECT_EQ(c[0], a[1]);
    EXPECT_EQ(Allocs(5), audio);  // never the heap
}

TEST(XFixedVector, AFullVectorRefusesAnotherElement)
{
    bAssertFailFunctionType saved = bAssertFailFunction;
    bAssertFailFunction = [](const char* text) { throw std::runtime_error(text); };
    xcore::xfixed_vector<void (*)(), 2, 37, 1, false> callbacks;
    callbacks.push_back(nullptr);
    callbacks.push_back(nullptr);
    EXPECT_THROW(callbacks.push_back(nullptr), std::runtime_error);
    EXPECT_EQ(callbacks.size(), 2u);
    bAssertFailFunction = saved;
}

TEST(XFixedList, NodesComeFromTheInlinePool)
{
    bAssertFailFunctionType saved = bAssertFailFunction;
    bAssertFailFunction = [](const char* text) { throw std::runtime_error(text); };
    const u32 ai = Allocs(1);
    xcore::xfixed_list<int, 3, false, 1, MEM_PERM> list;
    list.push_back(2);
    list.push_front(1);
    list.push_back(3);
    EXPECT_THROW(list.push_back(4), std::runtime_error);
    ASSERT_EQ(list.size(), 3u);
    int expect = 1;
    for (int v : list) EXPECT_EQ(v, expect++);
    list.remove(2);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front(), 1);
    EXPECT_EQ(list.back(), 3);
    list.push_back(5);  // the freed node is reused
    EXPECT_EQ(list.back(), 5);
    list.pop_front();
    EXPECT_EQ(list.front(), 3);
    EXPECT_EQ(Allocs(1), ai);
    bAssertFailFunction = saved;
}
