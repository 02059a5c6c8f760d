// Tests of texture handles, texture animations, weights and texture pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TexturePackTestSupport.h"
#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "render/TextureAnim.h"
#include "render/RenderModule.h"
#include "render/TextureAux.h"
#include "render/eTexture.h"

namespace {

unsigned int HandleHash(const char* name) { return bStringHash(name); }

// Compares addresses and not hashes, so a second handle of the same name that is waiting cannot
// stand in for this one.
bool Waiting(const eTexture& handle)
{
    bTList<eTexture>& list = eTexture::UnloadedTextureList();
    for (eTexture* t = list.GetHead(); t != list.EndOfList(); t = t->GetNext())
        if (t == &handle) return true;
    return false;
}

TEST(TextureHandle, WaitsForItsPackAndFollowsItAway)
{
    TextureLookupScope scope;
    // The handle is made before any pack holds FLARE, so it begins with no texture record and sits
    // on the unloaded list.
    eTexture handle(HandleHash("FLARE"));
    EXPECT_EQ(handle.pTextureInfo, nullptr);
    EXPECT_TRUE(Waiting(handle));
    {
        // Loading the pack binds handles that already wait for its names. The inner block ends the
        // pack's life, and the checks after it see the handle unbound and waiting again.
        LoadedChunkStream pack(PackStream("FLARES", {SmallTexture("FLARE")}));
        ASSERT_NE(handle.pTextureInfo, nullptr);
        EXPECT_STREQ(handle.pTextureInfo->pTexturePack->Name, "FLARES");
        EXPECT_FALSE(Waiting(handle));
        TextureInfo* bound = handle.pTextureInfo;
        handle.SetNameHash(HandleHash("FLARE"));  // its own name: nothing moves
        EXPECT_EQ(handle.pTextureInfo, bound);
        // A bound handle is linked into its pack's own list, which is how the pack can reach it
        // when it leaves.
        EXPECT_EQ(TexturePackList.GetHead()->eTextureList.GetHead(), &handle);
    }
    EXPECT_EQ(handle.pTextureInfo, nullptr);
    EXPECT_TRUE(Waiting(handle));
    // Hash 0 names no texture, so the handle leaves the waiting list without being bound to
    // anything.
    handle.SetNameHash(0);
    EXPECT_FALSE(Waiting(handle));
    EXPECT_EQ(handle.NameHash, 0u);
}

// Loads one pack with a four-frame and a frameless animation, and notes each texture's record and
// image before any update has run. The tests compare against these first images.
class TextureAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        TexturePackWriter writer("ANIMATED");
        // The fill is the digit's character code, '0' to '3', so the four images differ in
        // content.
        for (const char* name : {"F0", "F1", "F2", "F3"}) writer.Add(SmallTexture(name, 4, 4, name[1]));
        writer.Animations.push_back({"WATER", {"F0", "F1", "F2", "F3"}, 10, 0});
        writer.Animations.push_back({"EMPTY", {}, 10, 0});
        ChunkWriter out;
        writer.Write(out);
        // The stream copies the bytes, so the local writer may go at the end of SetUp while the
        // pack stays loaded.
        mPack = std::make_unique<LoadedChunkStream>(out.GetBuffer());
        for (int i = 0; i < 4; ++i) {
            const std::string name = "F" + std::to_string(i);
            mTextures[i] = GetTextureInfo(HandleHash(name.c_str()), 0, 0);
            ASSERT_NE(mTextures[i], nullptr);
            mImages[i] = mTextures[i]->ImageData;
        }
    }
    TextureAnim* Find(const char* name)
    {
        for (TextureAnim* a = TextureAnimList.GetHead(); a != TextureAnimList.EndOfList(); a = a->GetNext())
            if (a->NameHash == HandleHash(name)) return a;
        return nullptr;
    }
    // Declared before mPack so that it is destroyed after it: the pack unloads first, then the
    // cache and table are emptied a last time.
    TextureLookupScope mScope;
    std::unique_ptr<LoadedChunkStream> mPack;
    TextureInfo* mTextures[4] = {};
    void* mImages[4] = {};
};

TEST_F(TextureAnimation, ShowsTheFrameOfItsClockAndRefusesEmptyAnimations)
{
    TextureAnim* water = Find("WATER");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Valid, 1);
    ASSERT_NE(Find("EMPTY"), nullptr);
    EXPECT_EQ(Find("EMPTY")->Valid, 0);
    // WATER runs at 10 frames a second: 0.95 s gives 9 whole frames, and 9 modulo 4 is frame 1.
    // The first argument is the clock it follows here, as the second is 0.
    UpdateTextureAnimations(0.95f, 0.0f);
    EXPECT_EQ(water->CurrentFrame, 1);
    // An animation shifts the images of all its textures together: at frame 1, F0 shows the image
    // of F1 and F3 wraps round to that of F0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mTextures[i]->ImageData, mImages[(i + 1) % 4]) << i;
    // In the front end game-time animations follow the wall clock.
    const GameFlowState saved = TheGameFlowManager.CurrentGameFlowState;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    // The world clock is held at 0, so frame 2 can only come from the real clock: 0.25 s times 10
    // is 2.5, cut to 2.
    TimeManager::WorldTimer = 0.0f;
    TimeManager::RealTimer = 0.25f;
    UpdateTextureAnimations();
    EXPECT_EQ(water->CurrentFrame, 2);
    // Every frame moves them on once it has been shown.
    TimeManager::RealTimer = 0.35f;
    // No update is called by hand here. PostDisplay has to do it, and 0.35 s gives frame 3.
    Render::PostDisplay();
    TheGameFlowManager.CurrentGameFlowState = saved;
    EXPECT_EQ(water->CurrentFrame, 3);
    // Unloading the pack takes its animations off the global list, so the lookup by name must now
    // fail.
    mPack.reset();
    EXPECT_EQ(Find("WATER"), nullptr);
}

TEST(TextureAux, PagesFillFourSlotsAndRefuseAFifth)
{
    // The hook is a plain function pointer, so its lambda cannot capture. A static string is
    // reachable without capture, and is cleared because it outlives a single run of the test.
    static std::string reports;
    reports.clear();
    OSHostReportHook saved = OSHostSetReportHook([](const char* t) { reports += t; });
    ChunkWriter out;
    TexturePageRange range = {0, 1, 0, 1, 0, HandleHash("PAGE"), 0, 0};
    // Chunk i carries i + 1 ranges, so the range count tells which chunk a slot holds: slot 1 must
    // report 2.
    for (int i = 0; i < 5; ++i) WriteTexturePageRanges(out, std::vector<TexturePageRange>(static_cast<size_t>(i + 1), range));
    AlignedBytes bytes(out.GetBuffer());
    size_t at = 0;
    std::vector<bChunk*> chunks;
    // Steps over the 8-byte chunk header and the payload to reach the next chunk in the same
    // block.
    for (int i = 0; i < 5; ++i, at += 8 + bytes.Chunk(at)->GetSize()) chunks.push_back(bytes.Chunk(at));
    EXPECT_EQ(TexturePageLoader(chunks[0]), 1);
    EXPECT_EQ(TexturePageLoader(chunks[1]), 1);
    EXPECT_EQ(g_numGlobTpages, 2);
    EXPECT_EQ(g_NumTextureRanges[1], 2);
    EXPECT_EQ(g_TextureRanges[1]->texture_namehash, HandleHash("PAGE"));
    TexturePageLoader(chunks[2]);
    TexturePageLoader(chunks[3]);
    // The fifth chunk finds the four slots taken: the count stays at 4 and the refusal is
    // reported.
    TexturePageLoader(chunks[4]);
    OSHostSetReportHook(saved);
    EXPECT_EQ(g_numGlobTpages, 4);
    EXPECT_NE(reports.find("Texture page ranges refused"), std::string::npos);
    // One unload, given only the first chunk, clears all four slots and the count, so nothing is
    // left for the other chunks.
    EXPECT_EQ(TexturePageUnloader(chunks[0]), 1);
    EXPECT_EQ(g_numGlobTpages, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_TextureRanges[i], nullptr);
}

TEST(TextureAux, WeightsAttachToTheirTextureAndLeaveIt)
{
    TextureLookupScope scope;
    LoadedChunkStream pack(PackStream("GLOWS", {SmallTexture("GLOW")}));
    TextureInfo* glow = GetTextureInfo(HandleHash("GLOW"), 0, 0);
    ASSERT_NE(glow, nullptr);
    // Weights take the place of the palette pointer, and unloading them leaves null there, not the
    // old palette. The test keeps the pointer to put it back before the pack unloads.
    void* palette = glow->PaletteData;
    ChunkWriter out;
    WritePcaWeights(out, "GLOW", 2, 3);
    AlignedBytes bytes(out.GetBuffer());
    ASSERT_EQ(LoaderPcaWeights(bytes.Chunk()), 1);
    ePcaWeights* record = reinterpret_cast<ePcaWeights*>(bytes.Chunk()->GetAlignedData(16));
    EXPECT_EQ(glow->PaletteData, record);
    // The frames lie directly behind the record in the same chunk, so both are usable only while
    // `bytes` lives, and the weights must be unloaded before it goes.
    EXPECT_EQ(record->Frames, reinterpret_cast<char*>(record) + sizeof(ePcaWeights));
    ASSERT_EQ(UnloaderPcaWeights(bytes.Chunk()), 1);
    EXPECT_EQ(glow->PaletteData, nullptr);
    glow->PaletteData = palette;
}

}  // namespace
