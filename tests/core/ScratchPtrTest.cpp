// Tests of the scratch-pointer pool: lowest slot first, re-initialised records, full pools.
#include "core/containers/ScratchPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Stands in for a body state: the constructor clears only the inertia tensor.
struct BodyState {
    float mInertia[9];
    // The constructor does not write this field, so a value left by the slot's previous user stays
    // visible after the slot is taken again.
    int mOther;
    BodyState()
    {
        for (float& f : mInertia) f = 0.0f;
    }
};

struct TinyRecord {
    int v;
};

}  // namespace

// The specialisation has to stand at a scope enclosing the primary template and before the first
// use of ScratchPtr<BodyState>, so the unnamed namespace is closed here and reopened below.
template <>
struct ScratchPtrPoolSize<BodyState> {
    static constexpr int value = 64;
};
template <>
struct ScratchPtrPoolSize<TinyRecord> {
    // Two slots, so the handles a and b fill the pool and the next one finds it full.
    static constexpr int value = 2;
};

namespace {

struct ScratchPtrFull : ::testing::Test {
    // Read when the fixture is constructed, before SetUp installs Throw, so TearDown puts back the
    // earlier handler.
    bAssertFailFunctionType saved = bAssertFailFunction;
    static void Throw(const char* text) { throw std::runtime_error(text); }
    void SetUp() override { bAssertFailFunction = Throw; }
    void TearDown() override { bAssertFailFunction = saved; }
};

}  // namespace

TEST(ScratchPtr, SlotsAreTakenLowestFirstAndRecordsReinitialised)
{
    typedef ScratchPtr<BodyState> Handle;
    // Held by pointer so this handle can be released mid-test while second keeps slot 1.
    auto first = std::make_unique<Handle>();
    Handle second;
    EXPECT_EQ(&**first, &Handle::mRAMBuffer[0]);
    EXPECT_EQ(&*second, &Handle::mRAMBuffer[1]);

    (*first)->mInertia[4] = 3.0f;
    (*first)->mOther = 42;
    first.reset();
    EXPECT_EQ(Handle::mPointer[0], nullptr);
    EXPECT_EQ(Handle::mRAMBuffer[0].mOther, 42);  // released, not changed

    // Pushing null and popping again must leave both the record bytes and the pointer table as
    // they were: slot 0 free, slot 1 still held.
    unsigned char before[sizeof(Handle::mRAMBuffer)];
    std::memcpy(before, Handle::mRAMBuffer, sizeof(before));
    Handle::Push(nullptr);
    Handle::Pop();
    EXPECT_EQ(std::memcmp(before, Handle::mRAMBuffer, sizeof(before)), 0);
    EXPECT_EQ(Handle::mPointer[0], nullptr);
    EXPECT_EQ(Handle::mPointer[1], &Handle::mRAMBuffer[1]);

    Handle third;
    EXPECT_EQ(third.operator->(), &Handle::mRAMBuffer[0]);
    // Taking slot 0 again ran the constructor over the old record: the 3.0 became 0, while 42
    // survived.
    EXPECT_EQ(third->mInertia[4], 0.0f);
    EXPECT_EQ(third->mOther, 42);
}

TEST_F(ScratchPtrFull, AFullPoolStopsWithAnAssertion)
{
    ScratchPtr<TinyRecord> a, b;
    EXPECT_THROW(ScratchPtr<TinyRecord> c, std::runtime_error);
    EXPECT_EQ(ScratchPtr<TinyRecord>::mPointer[0], &ScratchPtr<TinyRecord>::mRAMBuffer[0]);
    EXPECT_EQ(ScratchPtr<TinyRecord>::mPointer[1], &ScratchPtr<TinyRecord>::mRAMBuffer[1]);
}
