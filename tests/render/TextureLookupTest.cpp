// Tests of the texture look-up: cache, packs, fallbacks and the default
// texture; run-time textures; the other modules' table; the dirty flags.
#include <gtest/gtest.h>

#include <cmath>

#include "TexturePackTestSupport.h"
#include "core/hash/bStringHash.h"
#include "render/LoadedTable.h"
#include "render/TexturePack.h"
#include "support/ThrowingAsserts.h"

namespace {

// Each test starts with an empty lookup cache and no borrowed textures, so no hit carries over
// from the test before.
class TextureLookup : public ::testing::Test {
protected:
    TextureLookupScope mScope;
};

TEST_F(TextureLookup, HashZeroGivesTheDefaultOnlyWhenAsked)
{
    // The second argument asks for the default texture when nothing is found. The third, used
    // below, also accepts records that have no image data.
    TextureInfo* fallback = GetTextureInfo(0, 1, 0);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(GetTextureInfo(0, 0, 0), nullptr);
    EXPECT_EQ(GetTextureInfo(bStringHash("NOBODY_HAS_THIS"), 1, 0), fallback);
    // Without a pack's "DEFAULTALPHA": an 8 x 8 black RGB565 texture.
    EXPECT_EQ(fallback->Width, 8);
    EXPECT_EQ(fallback->Height, 8);
    EXPECT_EQ(fallback->PlatInfo->Format, static_cast<u32>(GX_TF_RGB565));
    // 8 x 8 texels at 2 bytes each.
    EXPECT_EQ(fallback->ImageSize, 128);
    const unsigned char* image = static_cast<const unsigned char*>(fallback->ImageData);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(image[i], 0);
}

TEST_F(TextureLookup, AttachedTextureWithoutDataIsFoundOnlyWithUnloaded)
{
    // The pack is attached without image data, so its record exists but does not count as loaded.
    LoadedChunkStream stream(PackStream("NODATA", {SmallTexture("ROAD")}, TextureDataPlace::None));
    const unsigned int road = bStringHash("ROAD");
    EXPECT_EQ(GetTextureInfo(road, 0, 0), nullptr);
    TextureInfo* record = GetTextureInfo(road, 0, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->NameHash, road);
    EXPECT_FALSE(record->IsLoaded());
}

TEST_F(TextureLookup, FrontPackWinsAndTheLastHitMovesToTheFront)
{
    // Both packs hold a ROAD, with different fills. FIRST was loaded first and stands ahead in the
    // list, so its texture is the one found.
    LoadedChunkStream first(PackStream("FIRST", {SmallTexture("ROAD", 4, 4, 1)}));
    LoadedChunkStream second(PackStream("SECOND", {SmallTexture("ROAD", 4, 4, 2), SmallTexture("ONLY_SECOND")}));
    const unsigned int road = bStringHash("ROAD");
    TextureInfo* fromFirst = GetTextureInfo(road, 0, 0);
    ASSERT_NE(fromFirst, nullptr);
    EXPECT_STREQ(fromFirst->pTexturePack->Name, "FIRST");
    EXPECT_EQ(fromFirst->UsedFlag, 1);

    // Only SECOND has this texture. The search passes FIRST, finds it, and moves SECOND to the
    // head of the list.
    ASSERT_NE(GetTextureInfo(bStringHash("ONLY_SECOND"), 0, 0), nullptr);
    EXPECT_STREQ(TexturePackList.GetHead()->Name, "SECOND");
    // The cache still holds FIRST's ROAD and would answer before the new pack order is looked at.
    TextureLookupScope::Reset();  // forget the cached hit
    TextureInfo* fromSecond = GetTextureInfo(road, 0, 0);
    ASSERT_NE(fromSecond, nullptr);
    EXPECT_STREQ(fromSecond->pTexturePack->Name, "SECOND");
}

TEST_F(TextureLookup, BorrowedTexturesAreFoundButNeverCached)
{
    TextureInfo borrowed = {};
    borrowed.NameHash = 0x1234ABCDu;
    // The table keeps a pointer to this local record. The fixture's scope drops it by setting the
    // table's count back to 0.
    eAddOtherVantorTexture(borrowed.NameHash, &borrowed);
    EXPECT_EQ(GetTextureInfo(borrowed.NameHash, 0, 0), &borrowed);
    // A cache slot is the hash modulo 256, here 0xCD. It must stay empty, since another module
    // owns the record.
    EXPECT_EQ(TextureInfoCache[borrowed.NameHash % 256], nullptr);
}

TEST_F(TextureLookup, WithdrawnDataEmptiesTheCacheSlot)
{
    const unsigned int road = bStringHash("ROAD");
    {
        LoadedChunkStream stream(PackStream("PACK", {SmallTexture("ROAD")}));
        // This lookup fills the cache slot. Unloading the pack has to empty it again, or the next
        // lookup would return a record whose pack is gone.
        ASSERT_NE(GetTextureInfo(road, 0, 0), nullptr);
        ASSERT_NE(TextureInfoCache[road % 256], nullptr);
    }
    EXPECT_EQ(TextureInfoCache[road % 256], nullptr);
    EXPECT_EQ(GetTextureInfo(road, 0, 0), nullptr);
    EXPECT_EQ(TextureLoadedTable.IsLoaded(road), 0);
}

TEST_F(TextureLookup, APacksDefaultAlphaIsTheDefaultWhileAttached)
{
    // The default made at run time is kept for the pointer comparisons below: a pack's
    // DEFAULTALPHA only stands in front of it, and the same object returns when the pack leaves.
    TextureInfo* runtime = GetTextureInfo(0, 1, 0);
    {
        LoadedChunkStream stream(PackStream("GLOBAL", {SmallTexture("DEFAULTALPHA"), SmallTexture("WHITE")}));
        TextureInfo* packDefault = GetTextureInfo(kDefaultTextureNameHash, 0, 0);
        ASSERT_NE(packDefault, nullptr);
        EXPECT_NE(packDefault, runtime);
        EXPECT_EQ(GetTextureInfo(0, 1, 0), packDefault);
    }
    EXPECT_EQ(GetTextureInfo(0, 1, 0), runtime);
}

TEST_F(TextureLookup, FixupMovesReferencesBetweenPacksAndTheDefault)
{
    const unsigned int road = bStringHash("ROAD");
    LoadedChunkStream keep(PackStream("KEEP", {SmallTexture("ROAD", 4, 4, 1)}));
    TextureInfo* kept = GetTextureInfo(road, 0, 0);
    TextureInfo* fallback = GetTextureInfo(0, 1, 0);
    {
        LoadedChunkStream leaving(PackStream("LEAVING", {SmallTexture("ROAD", 4, 4, 2)}));
        // A newly loaded pack joins at the tail, so this is LEAVING, while KEEP is still ahead of
        // it.
        TexturePack* pack = TexturePackList.GetTail();
        TextureInfo* own = pack->GetLoadedTexture(road);
        // A reference to the default is moved to the new pack's texture, but one that already has
        // a real texture elsewhere, as `kept` does, is left alone.
        EXPECT_EQ(FixupTextureInfoLoading(fallback, road, pack), own);
        EXPECT_EQ(FixupTextureInfoLoading(kept, road, pack), kept);
        // Leaving while its data is still there: the reference stays.
        EXPECT_EQ(FixupTextureInfoUnloading(own, road, pack), own);
        // Withdraws the whole data range while the pack stays attached. Its ROAD is then no longer
        // loaded, which is the state in which references have to move.
        pack->UnAssignTextureData(0, pack->TextureDataSize);
        // Empties the cache so that the replacement is searched for in the packs, where KEEP still
        // has a loaded ROAD.
        TextureLookupScope::Reset();
        EXPECT_EQ(FixupTextureInfoUnloading(own, road, pack), kept);
    }
}

TEST(TextureSetup, SizesAndShiftsFollowTheCompressionType)
{
    struct Case {
        int w, h, type, size, shiftW, shiftH;
        u32 format;
    };
    // Sizes are in bytes: C4 at 64 x 32 is 2048 half bytes, 1024. For 5 x 4, I4 gives four rows of
    // 3 whole bytes, 12, while CMPR gives 20 half bytes, 10. A shift is the exponent of the first
    // power of two not below the side: 5 fits in 8, so 3, and 1 gives 0.
    const Case cases[] = {
        {64, 32, TEXCOMP_4BIT, 1024, 6, 5, GX_TF_C4},   {5, 4, TEXCOMP_I4, 12, 3, 2, GX_TF_I4},
        {5, 4, TEXCOMP_DXTC1, 10, 3, 2, GX_TF_CMPR},    {3, 3, TEXCOMP_16BIT, 18, 2, 2, GX_TF_RGB5A3},
        {4, 2, TEXCOMP_16BIT_1555, 16, 2, 1, GX_TF_RGB565}, {4, 4, TEXCOMP_32BIT, 64, 2, 2, GX_TF_RGBA8},
        {4, 4, TEXCOMP_IA8, 32, 2, 2, GX_TF_IA8},       {1, 1, TEXCOMP_8BIT, 1, 0, 0, GX_TF_C8},
    };
    for (const Case& c : cases) {
        TextureInfo* t = eCreateTextureInfo();
        t->ClassNameHash = 77;
        // The name has 46 characters. DebugName keeps the first 34 and a terminator, but the hash
        // is taken over the full name, so long names that begin alike stay distinct.
        t->Setup("A_RUNTIME_TEXTURE_NAME_LONGER_THAN_THIRTY_FIVE", nullptr, c.w, c.h, c.type, nullptr, 0, 1, 2, 0);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(t->ImageSize, c.size);
        EXPECT_EQ(t->BaseImageSize, c.size);
        EXPECT_EQ(t->ShiftWidth, c.shiftW);
        EXPECT_EQ(t->ShiftHeight, c.shiftH);
        EXPECT_EQ(t->PlatInfo->Format, c.format);
        EXPECT_EQ(t->ScaleS, 256);
        EXPECT_EQ(t->ClassNameHash, 77u);  // left as it was
        EXPECT_EQ(std::strlen(t->DebugName), 34u);
        EXPECT_EQ(t->NameHash, bStringHash("A_RUNTIME_TEXTURE_NAME_LONGER_THAN_THIRTY_FIVE"));
        eDestroyTextureInfo(t);
    }
    TextureInfo* t = eCreateTextureInfo();
    // 24-bit textures are not supported: Setup must fail an assertion, whose text FailureOf
    // returns. The record still has to be destroyed afterwards.
    EXPECT_NE(FailureOf([&] { t->Setup("X", nullptr, 4, 4, TEXCOMP_24BIT, nullptr, 0, 0, 0, 0); }), "");
    eDestroyTextureInfo(t);
}

TEST(TextureSetup, ScrollIsTheFractionOfTimeTimesRate)
{
    struct Case {
        float time, rate;
        int type;
        float step, expected;
    };
    // Type 1 is smooth: 2.5 x 0.5 = 1.25 leaves 0.25, and the step of 7 plays no part. Type 2
    // moves in steps: with step 1 the time 3.7 counts as 3, and 3 x 0.5 leaves 0.5. Type 0 does
    // not scroll. A negative time keeps its sign, as -1.25 leaves -0.25.
    const Case cases[] = {
        {2.5f, 0.5f, 1, 7.0f, 0.25f}, {2.5f, 0.5f, 2, 1.0f, 0.0f}, {3.7f, 0.5f, 2, 1.0f, 0.5f},
        {123.4f, 9.0f, 0, 1.0f, 0.0f}, {-2.5f, 0.5f, 1, 1.0f, -0.25f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TextureInfo::GetScroll(c.time, c.rate, c.type, c.step), c.expected);
}

TEST(OtherModuleTextures, FirstRegistrationStaysAndRemovalKeepsOrder)
{
    TextureLookupScope scope;
    TextureInfo a = {}, b = {}, c = {};
    eAddOtherVantorTexture(1, &a);
    // Hash 1 is taken, so this second registration is ignored and does not replace the first.
    eAddOtherVantorTexture(1, &b);
    EXPECT_EQ(eGetOtherVantorTexture(1), &a);
    eAddOtherVantorTexture(2, &b);
    eAddOtherVantorTexture(3, &c);
    // Removing the middle entry moves the later one down: hash 3 goes from index 2 to index 1,
    // with no gap left.
    eRemoveOtherVantorTexture(2);
    ASSERT_EQ(numOtherTex, 2);
    EXPECT_EQ(OtherVantorTextures_name_hash[0], 1u);
    EXPECT_EQ(OtherVantorTextures_name_hash[1], 3u);
    // Removing a hash that is not in the table changes nothing.
    eRemoveOtherVantorTexture(2);
    EXPECT_EQ(numOtherTex, 2);
    EXPECT_EQ(eGetOtherVantorTexture(2), nullptr);
}

TEST(OtherModuleTextures, AFullTableRefusesTheThirtyFirst)
{
    TextureLookupScope scope;
    TextureInfo textures[31] = {};
    // Hashes 100 to 129 fill the 30 entries. Hash 130 finds no room and is dropped, leaving the
    // earlier entries as they were.
    for (unsigned int i = 0; i < 31; ++i) eAddOtherVantorTexture(100 + i, &textures[i]);
    EXPECT_EQ(numOtherTex, 30);
    EXPECT_EQ(eGetOtherVantorTexture(129), &textures[29]);
    EXPECT_EQ(eGetOtherVantorTexture(130), nullptr);
}

TEST(FixUpTables, ClearsAllFlagsOnlyWhenSolidsOrTexturesChanged)
{
    eDirtySolids = eDirtyTextures = 0;
    // Changed animations alone do not start a fix-up, so this flag stays set until solids or
    // textures change too.
    eDirtyAnimations = 1;
    eFixUpTables();
    EXPECT_EQ(eDirtyAnimations, 1);
    eDirtySolids = 1;
    eFixUpTables();
    EXPECT_EQ(eDirtySolids + eDirtyTextures + eDirtyAnimations, 0);
    // Solids are clean here, which shows that textures alone are enough to clear all three flags.
    eDirtyTextures = eDirtyAnimations = 1;
    eFixUpTables();
    EXPECT_EQ(eDirtySolids + eDirtyTextures + eDirtyAnimations, 0);
}

TEST(LoadedTableCounts, CountsCapAt255AndForgetAtZero)
{
    LoadedTable table;
    // The count stops at 255, so the last 45 calls are not remembered and 255 unloads are enough
    // to bring it to zero.
    for (int i = 0; i < 300; ++i) table.SetLoaded(7);
    EXPECT_EQ(table.IsLoaded(7), 255);
    // 7 and 407 fall into the same bucket but are counted apart: NumLoaded is the number of names,
    // not of loads. Removing 7 below must not lose 407.
    table.SetLoaded(7 + 400);  // the same bucket
    EXPECT_EQ(table.NumLoaded, 2);
    for (int i = 0; i < 255; ++i) table.SetUnloaded(7);
    EXPECT_EQ(table.IsLoaded(7), 0);
    EXPECT_EQ(table.IsLoaded(407), 1);
    EXPECT_EQ(table.NumLoaded, 1);
    // More names than the inline entries.
    for (unsigned int h = 1000; h < 1000 + LoadedTable::NUM_INLINE_ENTRIES + 10; ++h) table.SetLoaded(h);
    // This name was added after more names than there are inline entries, so it is found only if
    // the table grows past them.
    EXPECT_EQ(table.IsLoaded(1000 + LoadedTable::NUM_INLINE_ENTRIES + 5), 1);
}

TEST(LoadedTableCounts, ScanFindsTheFirstOfEqualKeys)
{
    struct Row {
        unsigned int key;
        int value;
    };
    // The rows are sorted by key. With three equal keys the scan has to return the first of them,
    // not whichever it meets. The last key is the largest only when keys are compared as unsigned.
    Row rows[] = {{1, 0}, {5, 1}, {5, 2}, {5, 3}, {9, 4}, {0xFFFFFFFFu, 5}};
    // The arguments after the table are the number of records, the key's offset in a record and
    // the record size.
    auto* found = static_cast<Row*>(ScanHashTableKey32(5, rows, 6, 0, sizeof(Row)));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 1);
    EXPECT_EQ(static_cast<Row*>(ScanHashTableKey32(0xFFFFFFFFu, rows, 6, 0, sizeof(Row)))->value, 5);
    EXPECT_EQ(ScanHashTableKey32(4, rows, 6, 0, sizeof(Row)), nullptr);
    EXPECT_EQ(ScanHashTableKey32(5, nullptr, 6, 0, sizeof(Row)), nullptr);
    EXPECT_EQ(ScanHashTableKey32(5, rows, 0, 0, sizeof(Row)), nullptr);
    // A 4-byte key at offset 6 would end at 10, past the 8-byte record.
    EXPECT_EQ(ScanHashTableKey32(5, rows, 6, 6, sizeof(Row)), nullptr);  // key does not fit the record
    unsigned char bytes[] = {1, 3, 3, 7};
    EXPECT_EQ(ScanHashTableKey8(3, bytes, 4, 0, 1), &bytes[1]);
}

}  // namespace
