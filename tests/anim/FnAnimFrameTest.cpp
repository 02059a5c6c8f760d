// The function-object frame: the pool's blocks, the bank object's look-ups
// and function objects, and attributes.
#include <gtest/gtest.h>

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/Combinators.h"
#include "anim/qxgl4/CompoundChannel.h"
#include "anim/qxgl4/QxGL4Internal.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "anim/qxgl4/ScratchBuffer.h"
#include "support/ThrowingAsserts.h"
#include "AnimTestSupport.h"

using namespace QxGL4Anim;

namespace {

// Checks the animation memory pool and what is built on it. Every FnAnimPool test starts from a
// reset pool, so it can compare absolute usage figures and not just differences. The
// AnimBankObject tests add an image with four records and follow them from a name, through the
// bank's index, to a function object, using pool usage to tell objects that live in the image from
// those the pool allocates. The scratch buffer test at the end stands apart and uses neither
// fixture.
class FnAnimPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureAnimEngine();
        gMemoryManager->ResetPoolAux();
    }
    void TearDown() override { gMemoryManager->ResetPoolAux(); }
    static u32 Usage() { return gMemoryManager->GetMemoryPoolUsageAux(); }
};

TEST_F(FnAnimPool, DeletedFunctionObjectsAreReusedByTheirType)
{
    FnAnim* first = MemoryPoolManager::NewFnAnim(AnimTypeId::ANIM_CYCLE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mType, AnimTypeId::ANIM_CYCLE);
    // Each round of the loop must end at this exact figure: a deleted object's block is reused for
    // its own type, so five delete and create rounds take nothing more from the pool.
    const u32 usage = Usage();
    EXPECT_GE(usage, sizeof(FnCycle));
    for (int i = 0; i < 5; ++i) {
        gMemoryManager->DeleteFnAnimAux(first);
        first = MemoryPoolManager::NewFnAnim(AnimTypeId::ANIM_CYCLE);
        EXPECT_EQ(Usage(), usage);
    }
    // Another type takes a block of its own.
    FnAnim* other = MemoryPoolManager::NewFnAnim(AnimTypeId::ANIM_GRAFT);
    EXPECT_NE(other, first);
    EXPECT_GT(Usage(), usage);
}

TEST_F(FnAnimPool, ArrayBlocksTakeTheirSizeClassAndComeBack)
{
    struct Case {
        u32 size, sizeClass, bytes;
    };
    // The class is the size divided by 16, rounded down, and a block takes (class + 1) * 16 bytes
    // plus a 4 byte header. So 100 gives class 6 and 7 * 16 + 4 = 116 bytes, and 0 still takes the
    // 20 bytes of class 0. 4095 is the largest size accepted, in class 255.
    const Case cases[] = {{15, 0, 20}, {16, 1, 36}, {0, 0, 20}, {100, 6, 116}, {4095, 255, 4100}};
    for (const Case& c : cases) {
        gMemoryManager->ResetPoolAux();
        char* block = static_cast<char*>(gMemoryManager->NewBlockAux(c.size));
        ASSERT_NE(block, nullptr) << c.size;
        u32 header;
        // The header holding the class lies in the 4 bytes just before the returned pointer.
        std::memcpy(&header, block - 4, 4);
        EXPECT_EQ(header, c.sizeClass) << c.size;
        EXPECT_EQ(Usage(), c.bytes) << c.size;
        gMemoryManager->DeleteBlockAux(block);
        EXPECT_EQ(gMemoryManager->NewBlockAux(c.size), block) << c.size;
        EXPECT_EQ(Usage(), c.bytes) << c.size;
    }
}

TEST_F(FnAnimPool, SizesBeyondTheClassesAreRefusedNamingTheSize)
{
    EXPECT_NE(FailureOf([] { gMemoryManager->NewBlockAux(4096); }).find("4096 bytes"), std::string::npos);
    EXPECT_EQ(Usage(), 0u);
}

TEST_F(FnAnimPool, AnExhaustedPoolGivesNoObjectAndSaysSo)
{
    ReportLog log;
    // Each request takes 63 * 16 + 4 = 1012 bytes, so a smaller remainder may be left when this
    // stops. The loop further down uses that up with pose blenders, and its limit of 200 ends it
    // even if null does not come.
    while (gMemoryManager->NewBlockAux(1000)) {
    }
    EXPECT_NE(log.Text().find("no room"), std::string::npos);
    EXPECT_LE(Usage(), MemoryPoolManager::gMemoryPoolSize);
    FnAnim* anim = nullptr;
    for (int i = 0; i < 200 && (anim = MemoryPoolManager::NewFnAnim(AnimTypeId::ANIM_POSEBLENDER)); ++i) {
    }
    EXPECT_EQ(anim, nullptr);
    EXPECT_LE(Usage(), MemoryPoolManager::gMemoryPoolSize);
}

TEST_F(FnAnimPool, TypesWithoutAPoolClassGiveNoObject)
{
    for (int type : {int(AnimTypeId::ANIM_STATELESSQ), int(AnimTypeId::ANIM_POSEANIM), int(AnimTypeId::ANIM_MAX), -1})
        EXPECT_EQ(MemoryPoolManager::NewFnAnim(FnAnim::Type(type)), nullptr) << type;
    EXPECT_EQ(Usage(), 0u);
}

class AnimBankObject : public FnAnimPool {
protected:
    void SetUp() override
    {
        FnAnimPool::SetUp();
        AnimBankWriter writer;
        stateless = writer.AddStatelessQ(9, -1, {}, {0}, {0, 0, 0, 1});
        cycle = writer.AddInBankRecord(AnimTypeId::ANIM_CYCLE, 9, 0, {});
        plain = writer.AddCompound(9, 60, 0, {});
        timed = writer.AddCompound(9, 60, 30, {});
        writer.AddBank("Moves", {{"walk", stateless}, {"Run", cycle}, {"jump", plain}, {"idle", timed}});
        image = std::make_unique<LoadedImage>(writer.Finish());
        bank = static_cast<AnimBank*>(image->Symbol("AnimationBank"));
        ASSERT_NE(bank, nullptr);
    }
    AnimMemoryMap* Record(u32 offset) { return reinterpret_cast<AnimMemoryMap*>(image->Section() + offset); }

    u32 stateless = 0, cycle = 0, plain = 0, timed = 0;
    std::unique_ptr<LoadedImage> image;
    AnimBank* bank = nullptr;
};

TEST_F(AnimBankObject, NamesAreFoundInByteOrder)
{
    FnDefaultAnimBank view;
    view.Init(bank);
    ASSERT_EQ(view.GetNumAnims(), 4);
    const char* expected[] = {"Run", "idle", "jump", "walk"};  // upper case sorts first
    // The names went in as walk, Run, jump, idle, so the order seen here is that of the names and
    // not of insertion.
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(view.GetAnimName(i), expected[i]);
        EXPECT_EQ(view.GetAnimIndex(expected[i]), i);
        EXPECT_EQ(view.GetAnim(expected[i]), view.GetAnim(i));
    }
    EXPECT_EQ(view.GetAnimIndex("run"), -1);
    EXPECT_EQ(view.GetAnimIndex(""), -1);
    EXPECT_EQ(view.GetAnim("zzz"), nullptr);
    EXPECT_EQ(view.GetAnim("walk"), Record(stateless));
}

TEST_F(AnimBankObject, FunctionObjectsOfRecordsByType)
{
    FnAnimMemoryMap* inBank = bank->NewFnAnim(bank->GetAnimIndex("walk"));
    // A stateless record has its function object in the image itself, 24 bytes ahead of the
    // record, so asking twice gives the same pointer and the pool is not touched.
    EXPECT_EQ(reinterpret_cast<char*>(inBank), reinterpret_cast<char*>(Record(stateless)) - 24);
    EXPECT_EQ(inBank->GetAnimMemoryMap(), Record(stateless));
    EXPECT_EQ(inBank->GetTargetCheckSum(), 9);
    EXPECT_EQ(Usage(), 0u) << "the in-bank object allocates nothing";
    gMemoryManager->DeleteFnAnimAux(inBank);
    EXPECT_EQ(bank->NewFnAnim(Record(stateless)), inBank);
    EXPECT_EQ(Usage(), 0u) << "deleting an in-bank object leaves the pool alone";

    EXPECT_EQ(bank->NewFnAnim(bank->GetAnimIndex("Run")), nullptr);
    EXPECT_EQ(Usage(), 0u);
    // The pool binds records only to the classes that read one: a cycle
    // record gives no animation, as does a type no class serves.
    EXPECT_EQ(gMemoryManager->NewFnAnimAux(Record(cycle)), nullptr);
    AnimMemoryMap unknown = {{40000}, 0};
    EXPECT_EQ(gMemoryManager->NewFnAnimAux(&unknown), nullptr);
    EXPECT_EQ(Usage(), 0u);

    FnAnimMemoryMap* compound = bank->NewFnAnim(bank->GetAnimIndex("jump"));
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->mType, AnimTypeId::ANIM_COMPOUND);
    EXPECT_EQ(compound->GetAnimMemoryMap(), Record(plain));
    EXPECT_GT(Usage(), 0u);
    gMemoryManager->DeleteFnAnimAux(compound);
}

TEST_F(AnimBankObject, OneByteAttributesAreReadFromTheRecordsBlock)
{
    FnAnimMemoryMap* without = bank->NewFnAnim(Record(plain));
    // 77 differs from the stored 30, so it shows that a failed look-up leaves the output alone.
    unsigned char fps = 77;
    EXPECT_FALSE(without->GetAttribute(FPS, fps));
    EXPECT_EQ(fps, 77);
    FnAnimMemoryMap* with = bank->NewFnAnim(Record(timed));
    EXPECT_TRUE(with->GetAttribute(FPS, fps));
    EXPECT_EQ(fps, 30);
    // This record does have an attribute block, so the failure here is about the id and not about
    // a missing block.
    EXPECT_FALSE(with->GetAttribute(AttributeId(2), fps));
    EXPECT_EQ(std::string(AttributeDictionary::mReservedAttributeMetaData.mName), "FPS");
}

TEST(AnimScratchBuffers, TheLastReferenceFreesTheBuffer)
{
    EnsureAnimEngine();
    ScratchBuffer* buffer = ScratchBuffer::GetScratchBuffer(1);
    EXPECT_EQ(buffer, &ScratchBufferHelper::mScratchBuffers[1]);
    buffer->mSize = 64;
    buffer->mBuffer = QxGL4Internal::QxGL4Malloc(64, "test scratch");
    // With two references the first FreeBuffer keeps the memory, and the second releases it and
    // clears the pointer.
    buffer->mRefCount = 2;
    buffer->FreeBuffer();
    EXPECT_NE(buffer->mBuffer, nullptr);
    buffer->FreeBuffer();
    EXPECT_EQ(buffer->mBuffer, nullptr);
    EXPECT_EQ(buffer->mRefCount, 0);
}

}  // namespace
