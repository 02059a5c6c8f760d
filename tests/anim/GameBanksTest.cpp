// The game's skeleton and animation chunks: loading through the resource
// loader, look-ups by name hash and unloading.
#include <gtest/gtest.h>

#include "anim/AnimBanks.h"
#include "anim/AnimChunkIds.h"
#include "anim/AnimChunkLoaders.h"
#include "anim/AnimSkeleton.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "lib/ChunkWriter.h"
#include "main/ChunkLoaders.h"
#include "support/ThrowingAsserts.h"
#include "AnimTestSupport.h"

using namespace QxGL4Anim;

namespace {

// Builds skeleton and animation images in memory, wraps them in chunks and feeds them to the
// loaders, then looks at the global lists the loaders fill. The helper here returns an image with
// two animations, a raw pose "stand" that puts bone 0 at (x, 0, 0) and a compound "walk" made from
// it, so x shows up in the evaluated pose. Loaded state is global, so each test has to unload or
// unlink what it loaded before TearDown, which checks that nothing is left.
std::vector<unsigned char> BankWithWalk(const char* bankName, float x)
{
    AnimBankWriter writer;
    const u32 pose = writer.AddRawPose(1, {{RawPoseChannel::kTranF3}}, 3, {x, 0, 0});
    const u32 clip = writer.AddCompound(1, 1, 30, {pose});
    writer.AddBank(bankName, {{"walk", clip}, {"stand", pose}});
    return writer.Finish();
}

class GameAnimBanks : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureAnimEngine();
        gMemoryManager->ResetPoolAux();
    }
    // The lists outlive the fixture, so these checks make a leftover show up in the test that
    // caused it instead of in a later one.
    void TearDown() override
    {
        EXPECT_TRUE(g_loadedSkeletonList.IsEmpty());
        EXPECT_TRUE(g_loadedAnimBankList.IsEmpty());
        EXPECT_EQ(QxGL4::hashhead, nullptr);
        gMemoryManager->ResetPoolAux();
    }
};

TEST_F(GameAnimBanks, WrittenChunksLoadAndARestPoseEvaluatesFromTheSkeleton)
{
    AnimBankWriter skeletons;
    // The translations (1, 2, 3) and (0, 4, 0) and the scales 0.5 and 0.25 are partly read back
    // below. A pose has 12 floats per bone, with the scale at 0, the rotation at 4 and the
    // translation at 8, so bone 1's y is at 12 + 9.
    skeletons.AddSkeleton("Hero", 77, {MakeBone(-1, 0, 1, 2, 3), MakeBone(0, 1, 0, 4, 0)}, {0.5f, 0.25f});
    ChunkWriter writer;
    AddImageChunk(writer, kSkeletonChunkId, skeletons.Finish());
    AddImageChunk(writer, kAnimationChunkId, BankWithWalk("Moves", 9));
    ChunkStream stream(writer);
    LoadChunks(stream.Chunks(), stream.size, "HERO.BUN");

    CAnimSkeleton* hero = GetSkeletonFromList(bStringHash("Hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_loaded, 1);
    EXPECT_STREQ(hero->m_pName, "Hero");
    EXPECT_EQ(hero->mAssocChunk, stream.Chunk(0));
    EXPECT_EQ(GetSkeletonFromList(bStringHash("Villain")), nullptr);
    std::vector<float> pose = FilledPose(2, 0);
    hero->m_pSkeleton->GetStillPose(pose.data(), nullptr);
    EXPECT_EQ(pose[3], 0.5f);
    EXPECT_EQ(pose[8], 1);
    EXPECT_EQ(pose[12 + 3], 0.25f);
    EXPECT_EQ(pose[12 + 9], 4);

    CAnimBank* bank = nullptr;
    int index = -1;
    ASSERT_TRUE(GetAnimFromBankByNamehash(bStringHash("walk"), bank, index));
    FnAnimMemoryMap* walk = bank->m_pAnimBank->NewFnAnim(index);
    ASSERT_NE(walk, nullptr);
    // The clip is evaluated over the rest pose in the same buffer. It writes a translation and no
    // scale, so x goes from 1 to 9 while the 0.5 at index 3 stays.
    EXPECT_TRUE(walk->EvalSQT(0, pose.data(), nullptr));
    EXPECT_EQ(pose[8], 9) << "the animation moved the rest pose's root";
    EXPECT_EQ(pose[3], 0.5f);
    EXPECT_EQ(bank->m_pFnAnimBanks->GetAnimName(index), std::string("walk"));
    gMemoryManager->DeleteFnAnimAux(walk);

    UnloadChunks(stream.Chunks(), stream.size, "HERO.BUN");
}

TEST_F(GameAnimBanks, NameLookUpFindsTheBankLoadedFirst)
{
    ChunkWriter writer;
    AddImageChunk(writer, kAnimationChunkId, BankWithWalk("First", 1));
    AddImageChunk(writer, kAnimationChunkId, BankWithWalk("Second", 2));
    ChunkStream stream(writer);
    LoadChunks(stream.Chunks(), stream.size, "TWO.BUN");
    CAnimBank* bank = nullptr;
    int index = -1;
    ASSERT_TRUE(GetAnimFromBankByNamehash(bStringHash("walk"), bank, index));
    // Both banks hold a "walk", so the chunk is what tells which bank the search stopped at.
    EXPECT_EQ(static_cast<CZYLAnimBank*>(bank)->mChunk, stream.Chunk(0));
    EXPECT_EQ(index, 1);  // "stand" sorts first
    EXPECT_FALSE(GetAnimFromBankByNamehash(bStringHash("fly"), bank, index));
    UnloadChunks(stream.Chunks(), stream.size, "TWO.BUN");
}

TEST_F(GameAnimBanks, UnloadingRemovesEverySkeletonButOnlyTheFirstBankOfItsChunk)
{
    // No image is loaded here: the entries are made by hand and the unloaders match them by their
    // chunk, so bare headers with size 0 will do.
    bChunk skeletonChunk{kSkeletonChunkId, 0};
    bChunk animationChunk{kAnimationChunkId, 0};
    for (int i = 0; i < 2; ++i) {
        CAnimSkeleton* skeleton = new (kMemCategory_Anim, "test skeleton", 0) CAnimSkeleton();
        skeleton->mAssocChunk = &skeletonChunk;
        g_loadedSkeletonList.AddTail(skeleton);
        g_loadedAnimBankList.AddTail(new (kMemCategory_Anim, "test bank", 0) CZYLAnimBank(&animationChunk));
    }
    CAnimBank* second = g_loadedAnimBankList.GetTail();
    EXPECT_EQ(UnloaderQxGLSkeletons(&skeletonChunk), 1);
    EXPECT_TRUE(g_loadedSkeletonList.IsEmpty());
    // One call takes one bank, so two banks of the same chunk need two calls, while the skeleton
    // handler above clears both of its entries in one. The 1 returned says that the chunk was
    // claimed, not how many entries went.
    EXPECT_EQ(UnloaderQxGLAnimations(&animationChunk), 1);
    ASSERT_FALSE(g_loadedAnimBankList.IsEmpty());
    EXPECT_EQ(g_loadedAnimBankList.GetHead(), second);
    EXPECT_EQ(UnloaderQxGLAnimations(&animationChunk), 1);

    // Each handler claims only its own chunk type.
    EXPECT_EQ(LoaderQxGLSkeletons(&animationChunk), 0);
    EXPECT_EQ(UnloaderQxGLSkeletons(&animationChunk), 0);
    EXPECT_EQ(LoaderQxGLAnimations(&skeletonChunk), 0);
    EXPECT_EQ(UnloaderQxGLAnimations(&skeletonChunk), 0);
}

TEST_F(GameAnimBanks, PaddingOnlyAnimationChunkMakesNoBank)
{
    ChunkWriter writer;
    const unsigned char padding[8] = {};
    writer.AddChunk(kAnimationChunkId, padding, sizeof(padding));
    ChunkStream stream(writer);
    // The chunk is claimed even though it yields no bank, so nothing has to be unloaded
    // afterwards.
    EXPECT_EQ(LoaderQxGLAnimations(stream.Chunks()), 1);
    EXPECT_TRUE(g_loadedAnimBankList.IsEmpty());
}

TEST_F(GameAnimBanks, SkeletonImageWithoutSkeletonGivesAnEmptyEntry)
{
    AnimBankWriter image;
    // The image's one symbol is of another type, so the loader still adds a list entry, with a
    // null m_pSkeleton. That entry has to be unloaded like a full one.
    image.DefineSymbol("Other", "Prop", image.AppendZeros(4));
    ChunkWriter writer;
    AddImageChunk(writer, kSkeletonChunkId, image.Finish());
    ChunkStream stream(writer);
    EXPECT_EQ(LoaderQxGLSkeletons(stream.Chunks()), 1);
    ASSERT_FALSE(g_loadedSkeletonList.IsEmpty());
    EXPECT_EQ(g_loadedSkeletonList.GetHead()->m_pSkeleton, nullptr);
    EXPECT_EQ(g_loadedSkeletonList.GetHead()->m_loaded, 0);
    EXPECT_EQ(UnloaderQxGLSkeletons(stream.Chunks()), 1);
}

TEST_F(GameAnimBanks, SkeletonsWhoseBonesLeaveTheImageOrOrderAreRefused)
{
    struct Case {
        const char* what;
        int bones;
        int parentOfLast;
        int mirrorOfLast;
        bool scalesOutside;
    };
    // Each row spoils one thing in a skeleton of three bones. Valid indices are 0 to 2, so mirror
    // 3 is one too far, and parent 2 is the last bone's own index, which fails because a parent
    // must come before its child.
    const Case cases[] = {
        {"more bones than the image holds", 300, 0, 0, false},
        {"a parent after its child", 3, 2, 0, false},
        {"a mirror partner out of range", 3, 0, 3, false},
        {"inverse scales outside the image", 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        AnimBankWriter image;
        std::vector<BoneData> bones = {MakeBone(-1, 0), MakeBone(0, 1), MakeBone(0, c.mirrorOfLast)};
        bones.back().mParentIdx = c.parentOfLast;
        const u32 at = image.AddSkeleton("Bad", 1, bones, {1, 1, 1});
        const int count = c.bones;
        // The count is patched after the bones are written, so 300 claims far more bones than are
        // there; the other rows write the true count of 3 again.
        image.Write(at + 8, &count, 4);
        if (c.scalesOutside) {
            const u32 far = 0x7FFFFF00;
            image.Write(at + 12, &far, 4);
        }
        ChunkWriter writer;
        AddImageChunk(writer, kSkeletonChunkId, image.Finish());
        ChunkStream stream(writer);
        const std::string failure = FailureOf([&] { LoaderQxGLSkeletons(stream.Chunks()); });
        EXPECT_NE(failure.find("bad animation bank"), std::string::npos) << c.what << ": " << failure;
        EXPECT_NE(failure.find("chunk 0x00E34009"), std::string::npos) << c.what << ": " << failure;
        // The game stops there; the test takes the refused image out of the list itself.
        QxGL4::hashhead = nullptr;
    }
}

TEST_F(GameAnimBanks, DamagedImagesStopNamingTheFileAndChunk)
{
    struct Case {
        unsigned int id;
        size_t keep;  // bytes of the image kept
    };
    const Case cases[] = {{kAnimationChunkId, 60}, {kSkeletonChunkId, 60}, {kSkeletonChunkId, 0}};
    for (const Case& c : cases) {
        std::vector<unsigned char> image = BankWithWalk("Cut", 1);
        image.resize(c.keep);
        ChunkWriter writer;
        AddImageChunk(writer, c.id, image);
        ChunkStream stream(writer);
        // This goes through LoadChunks and not the loader itself, because the file name the
        // message has to contain is passed in here. Nothing resets hashhead in this test, so
        // TearDown also shows that a refused cut image is not left in the image list.
        const std::string failure = FailureOf([&] { LoadChunks(stream.Chunks(), stream.size, "CUT.BUN"); });
        EXPECT_NE(failure.find("data error in CUT.BUN"), std::string::npos) << failure;
        char chunk[24];
        std::snprintf(chunk, sizeof(chunk), "chunk 0x%08X", c.id);
        EXPECT_NE(failure.find(chunk), std::string::npos) << failure;
    }
}

}  // namespace
