// Car-stable records and their pools: saved layouts, list operations and
// the picture records' buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "database/carstable/FECarImageRecords.h"
#include "database/carstable/FECarPartRecord.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FECustomizationRecord.h"
#include "database/carstable/FELinkedPool.h"
#include "render/TextureInfo.h"
#include "support/ThrowingAsserts.h"

namespace {

// Pins down the saved form of car-stable records, the lists kept inside fixed pools, and the
// picture buffers of paints, logos and previews. The record tests give fields distinct values,
// save them and compare bytes at fixed offsets; numbers are stored with the high byte first, which
// is how this helper reads them. The pool tests hold a list as the index of its first entry, with
// 65535 for an empty list, and entries are linked by index. The picture tests write to and read
// from plain memory and check both the bytes and the returned position.
unsigned int U32At(const unsigned char* b) { return (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]; }

TEST(CarStableRecords, AFreshCarRecordSavesItsFieldsAtTheirOffsets)
{
    FECarRecord car;
    EXPECT_EQ(car.Handle, 0xFFFFFFFFu);
    // Joined with OR, the three fields give 0 only if each of them is 0.
    EXPECT_EQ(car.FEKey | car.VehicleKey | car.FilterBits, 0u);
    // Joined with AND, the four bytes give 0xFF only if each of them is 0xFF, the value for no
    // handle.
    EXPECT_EQ(car.Customization & car.CarPaintHandle & car.LogoPaintHandle & car.CarPreviewHandle, 0xFF);
    EXPECT_FALSE(car.CarIsUnlockedByDefault);

    car = FECarRecord();
    car.Handle = 0x11223344;
    car.FEKey = 0x55667788;
    car.VehicleKey = 0x99AABBCC;
    car.FilterBits = 0x100F0002;
    car.Customization = 5;
    car.CarPaintHandle = 6;
    car.LogoPaintHandle = 7;
    car.CarPreviewHandle = 8;
    car.CarIsUnlockedByDefault = true;
    // Both padding fields are made non-zero to show that Save writes zeros in their place and not
    // what memory holds.
    car.mPad = 0xAA;
    car.Padd = 0xBBBB;
    unsigned char bytes[24];
    car.Save(bytes);
    // Handle, FEKey, VehicleKey and FilterBits take bytes 0 to 15, four each. The four one-byte
    // handles follow at 16 to 19, the unlock flag is byte 20, and bytes 21 to 23 are padding.
    const unsigned char expected[24] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC,
                                        0x10, 0x0F, 0x00, 0x02, 5, 6, 7, 8, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 24), std::vector<unsigned char>(expected, expected + 24));
    FECarRecord loaded;
    loaded.Load(bytes);
    EXPECT_EQ(loaded.Handle, car.Handle);
    EXPECT_EQ(loaded.FilterBits, car.FilterBits);
    EXPECT_EQ(loaded.CarPreviewHandle, 8);
    EXPECT_TRUE(loaded.CarIsUnlockedByDefault);
}

TEST(CarStableRecords, AssigningACarTakesKeysAndBitsButKeepsIdentityAndHandles)
{
    FECarRecord source, target;
    source.Handle = 1;
    source.FEKey = 2;
    source.VehicleKey = 3;
    source.FilterBits = 4;
    source.Customization = 5;
    target.Handle = 9;
    target.Customization = 10;
    // Assignment is not a full copy. The target stays the same entry in the stable and keeps its
    // own customisation, so code that wants those copied must set them itself.
    target = source;
    EXPECT_EQ(target.Handle, 9u);
    EXPECT_EQ(target.Customization, 10);
    // The source's 2 + 3 + 4 gives 9, so all three fields came across.
    EXPECT_EQ(target.FEKey + target.VehicleKey + target.FilterBits, 9u);
}

TEST(CarStableRecords, ACustomisationSavesMorphsPaintsAndHandleAtTheirOffsetsAndPaddingAsZero)
{
    auto record = std::make_unique<FECustomizationRecord>();
    record->FirstCarPartRecordIndex = 0x1234;
    record->InstalledPhysics.Parts[Physics::Upgrades::PUT_NOS].Level = 3;
    record->SetHandle(17);
    record->Preset = 0x0A0B0C0D;
    record->mPaint[1].hue = 0x0102;
    record->mPaint[1].b = 9;
    record->mRideHeightDrop = 1.0f;
    record->mFastVinyl = true;
    // Marks the padding and reserved bytes, so that any of them reaching the saved bytes shows up
    // in the zero check below.
    record->mPad[0] = record->mTailPad[1] = 0xEE;
    record->mReservedInventory[5] = 0xEE;
    const int r = 3, z = 5;
    record->SetSculptZoneAmount(r, z, 2.0f);
    unsigned char bytes[FECustomizationRecord::kSaveSize];
    record->Save(bytes);
    EXPECT_EQ(bytes[0] << 8 | bytes[1], 0x1234);
    EXPECT_EQ(bytes[2] << 8 | bytes[3], 0xFFFF) << "no vinyls";
    // Upgrade entries start at byte 4 and take 8 bytes each, with the level in the first four.
    EXPECT_EQ(U32At(bytes + 4 + 8 * Physics::Upgrades::PUT_NOS), 3u);
    EXPECT_EQ(U32At(bytes + 180), 0x0A0B0C0Du);
    EXPECT_EQ(bytes[184], 17);
    EXPECT_EQ(bytes[198] << 8 | bytes[199], 0x0102) << "paint 1's hue";
    EXPECT_EQ(bytes[203], 9) << "paint 1's brightness";
    // A region takes 44 bytes, eleven zones of four. Region 3, zone 5 is therefore at 204 + 132 +
    // 20 = 356, and 0x40000000 is 2.0 as a 32-bit float.
    EXPECT_EQ(U32At(bytes + 204 + 44 * r + 4 * z), 0x40000000u) << "2.0 at region 3, zone 5";
    EXPECT_EQ(U32At(bytes + 1128), 0x3F800000u);
    EXPECT_EQ(bytes[1132], 1);
    // Bytes 185 to 187 come after the one-byte handle at 184, and 1133 to 1135 after the flag at
    // 1132.
    for (int i : {64, 69, 91, 185, 186, 187, 1133, 1134, 1135}) EXPECT_EQ(bytes[i], 0) << "byte " << i;

    auto loaded = std::make_unique<FECustomizationRecord>();
    loaded->Load(bytes);
    EXPECT_EQ(loaded->GetSculptZoneAmount(r, z), 2.0f);
    EXPECT_EQ(loaded->GetHandle(), 17);
    EXPECT_EQ(loaded->mPaint[1].hue, 0x0102);
    loaded->FirstCarPartRecordIndex = 0xFFFF;  // not in any stable
}

TEST(CarStableRecords, APartRecordKeepsItsFlagInBit15AndAssignmentLeavesTheLink)
{
    // The constructor takes a value only: 0x8123 loses bit 15 and becomes 0x0123. The installed
    // flag uses that bit, so setting it afterwards makes the stored word 0x8123 again.
    FECarPartRecord part(0x8123);
    EXPECT_EQ(part.GetValue(), 0x0123) << "the value keeps 15 bits";
    EXPECT_FALSE(part.IsInstalled());
    part.SetInstalled(true);
    EXPECT_EQ(part.mBits, 0x8123);

    FECarPartRecord target;
    // The link says where the entry stands in its pool's list. If assignment copied it, storing a
    // part in an entry would cut the list it belongs to.
    target.mNextElement = 42;
    target = part;
    EXPECT_TRUE(target.IsInstalled());
    EXPECT_EQ(target.GetValue(), 0x0123);
    EXPECT_EQ(target.mNextElement, 42) << "the link stays the destination's";
    target.Default();
    EXPECT_TRUE(target.IsFree());
    // A free entry can still have bit 15 set, so whether it is free cannot be read from the whole
    // word.
    EXPECT_TRUE(target.IsInstalled()) << "freeing keeps the flag";
}

using SmallPool = FELinkedPool<FECarPartRecord, 4>;
using PartPool = FELinkedPool<FECarPartRecord, 9500>;

// Appends the values in the order given. InsertElement takes the head by reference and changes it
// from 65535 to the first entry's index, which is returned as the list.
unsigned short List(SmallPool& pool, std::initializer_list<unsigned short> values)
{
    unsigned short head = 65535;
    for (unsigned short v : values) EXPECT_TRUE(pool.InsertElement(head, FECarPartRecord(v)));
    return head;
}

TEST(CarStablePools, InsertionTakesTheLastFreeEntryAndAFullPoolRefuses)
{
    auto pool = std::make_unique<PartPool>();
    // A value makes an entry count as used. This fills entries 0 to 9498 and leaves 9499 as the
    // one free place, so the insertion has to search to the very end.
    for (int i = 0; i < 9499; ++i) pool->mPool[i].SetValue(1);
    unsigned short head = 65535;
    EXPECT_TRUE(pool->InsertElement(head, FECarPartRecord(7)));
    EXPECT_EQ(head, 9499);
    unsigned short other = 65535;
    EXPECT_FALSE(pool->InsertElement(other, FECarPartRecord(8)));
    // Inserting at the front needs a free entry too. A refusal leaves the heads as they were: the
    // other list is still empty and the first still has one element.
    EXPECT_FALSE(pool->InsertAtFront(head, FECarPartRecord(8)));
    EXPECT_EQ(other, 65535);
    EXPECT_EQ(pool->GetSize(head), 1);
}

TEST(CarStablePools, ListsAppendDeleteAndAnswerBadPositionsWithNothing)
{
    SmallPool pool;
    unsigned short empty = 65535;
    EXPECT_EQ(pool.GetSize(empty), 0);
    EXPECT_EQ(pool.GetElement(empty, 0), nullptr);
    EXPECT_FALSE(pool.DeleteElement(empty, 0));

    unsigned short one = List(pool, {5});
    EXPECT_TRUE(pool.DeleteElement(one, 0));
    // Deleting the only element sets the caller's head back to 65535 and frees the entry for the
    // next list.
    EXPECT_EQ(one, 65535);
    EXPECT_TRUE(pool.mPool[0].IsFree());

    // The three values take entries 0, 1 and 2, and entry 3 stays free. Positions run from 0 to 2,
    // so 3 and -1 are both refused.
    unsigned short three = List(pool, {1, 2, 3});
    EXPECT_FALSE(pool.DeleteElement(three, 3));
    EXPECT_FALSE(pool.DeleteElement(three, -1));
    EXPECT_EQ(pool.GetElement(three, -1), nullptr);
    // Removing the middle element links entry 0 to entry 2 and frees entry 1. The values left are
    // 1 and 3.
    EXPECT_TRUE(pool.DeleteElement(three, 1));
    EXPECT_EQ(pool.GetSize(three), 2);
    EXPECT_EQ(pool.GetElement(three, 1)->GetValue(), 3);
    // The copy has entries of its own, the free 1 and 3, which fills the pool of four. The
    // original stays in entries 0 and 2.
    const unsigned short copy = pool.CopyList(three);
    EXPECT_EQ(pool.GetElement(copy, 0)->GetValue(), 1);
    EXPECT_EQ(pool.GetElement(copy, 1)->GetValue(), 3);
    unsigned short full = 65535;
    EXPECT_FALSE(pool.InsertElement(full, FECarPartRecord(4))) << "the copy took the last two entries";
    pool.DefaultList(three);
    EXPECT_TRUE(pool.mPool[0].IsFree() && pool.mPool[2].IsFree());

    // A loop is walked no further than the pool.
    SmallPool looped;
    unsigned short head = List(looped, {1, 2});
    // The list was entry 0, then 1; pointing 1 back at 0 closes a ring. The size is then reported
    // as 0, and a search for a value not in the ring ends with null instead of running for ever.
    looped.mPool[1].mNextElement = 0;
    EXPECT_EQ(looped.GetSize(head), 0);
    EXPECT_EQ(looped.FindElement(head, 9), nullptr);
}

TEST(CarStablePools, ListsAreEqualWhenTheyHoldTheSameValuesInAnyOrder)
{
    // The lengths must agree, and each value of the first list must occur somewhere in the second.
    // Repeats are not counted, so 5, 5 against 5, 7 is equal: both fives find the same 5.
    const struct {
        std::initializer_list<unsigned short> a, b;
        bool equal;
    } cases[] = {{{5, 7}, {7, 5}, true}, {{5}, {5, 7}, false}, {{}, {}, true}, {{5}, {}, false}, {{5, 5}, {5, 7}, true}};
    for (const auto& c : cases) {
        FELinkedPool<FECarPartRecord, 8> pool;
        unsigned short a = 65535, b = 65535;
        for (unsigned short v : c.a) pool.InsertElement(a, FECarPartRecord(v));
        for (unsigned short v : c.b) pool.InsertElement(b, FECarPartRecord(v));
        EXPECT_EQ(pool.AreListsEqual(a, b), c.equal) << c.a.size() << " against " << c.b.size();
    }
}

TEST(CarStablePictures, APictureWithoutABufferSavesZerosAndABufferLivesWhileRequired)
{
    auto paint = std::make_unique<FECarPaintRecord>();
    // The last eight bytes lie beyond the picture and keep their x, which shows that saving stops
    // at the picture's size.
    std::vector<char> out(FEImageBufferRecord::kImageSize + 8, 'x');
    // The returned pointer is where the next record would be written. It moves on by a whole
    // picture even without a buffer, so the saved layout does not depend on which pictures exist.
    EXPECT_EQ(paint->SaveData(out.data(), out.data() + out.size()), out.data() + FEImageBufferRecord::kImageSize);
    EXPECT_EQ(std::count(out.begin(), out.begin() + FEImageBufferRecord::kImageSize, 0), FEImageBufferRecord::kImageSize);
    EXPECT_EQ(out[FEImageBufferRecord::kImageSize], 'x');

    paint->SetRequired(false);
    EXPECT_EQ(paint->mRequired, 0);
    paint->ValidateBuffers();
    ASSERT_NE(paint->ImageData, nullptr);
    EXPECT_EQ(paint->ImageData[0], 0xFF) << "white blocks";
    paint->SetRequired(true);
    // Release() leaves the buffer of a required picture alone, while Default() below gives it up
    // even so.
    paint->Release();
    EXPECT_NE(paint->ImageData, nullptr) << "required";
    paint->Default();
    EXPECT_EQ(paint->ImageData, nullptr);
    EXPECT_EQ(paint->GetSizeOfSaveData(), 131072u + 16u);
}

TEST(CarStablePictures, ZerosReadBackLeaveTheRecordItsOwnPictureAndAPictureReplacesIt)
{
    auto paint = std::make_unique<FECarPaintRecord>();
    // All zeros is what a record without a buffer saves, so reading them back has to mean that
    // there was no picture.
    std::vector<char> zeros(FEImageBufferRecord::kImageSize, 0);
    EXPECT_EQ(paint->LoadData(zeros.data(), zeros.data() + zeros.size()), zeros.data() + zeros.size());
    ASSERT_NE(paint->ImageData, nullptr);
    EXPECT_EQ(paint->ImageData[0], 0xFF) << "a record read from zeros has a new white picture, not a black one";
    // A mark that differs from the white fill tells the picture already held from a newly made
    // one.
    paint->ImageData[0] = 0x12;
    paint->LoadData(zeros.data(), zeros.data() + zeros.size());
    EXPECT_EQ(paint->ImageData[0], 0x12) << "zeros leave the picture the record holds";
    std::vector<char> saved(FEImageBufferRecord::kImageSize, 0);
    // One byte other than zero is enough to make the data count as a picture. Byte 0 then turns
    // from 0x12 to 0, as the saved zeros are copied along with the rest.
    saved[5] = 0x34;
    paint->LoadData(saved.data(), saved.data() + saved.size());
    EXPECT_EQ(paint->ImageData[0], 0);
    EXPECT_EQ(paint->ImageData[5], 0x34) << "a saved picture is read whole";
}

}  // namespace

namespace {

// A texture record over a buffer of the test's own.
TextureInfo Texture(int compression, std::vector<unsigned char>& pixels, int width, int height)
{
    TextureInfo t{};
    t.ImageCompressionType = static_cast<u8>(compression);
    // The texture only points into the vector, so the vector must outlive it and must not be
    // resized meanwhile.
    t.ImageData = pixels.data();
    t.BaseImageSize = static_cast<int>(pixels.size());
    t.Width = static_cast<s16>(width);
    t.Height = static_cast<s16>(height);
    return t;
}

TEST(CarStablePictures, PaintsCopyDxtTexturesAndCompressTrueColourOnes)
{
    auto paint = std::make_unique<FECarPaintRecord>();
    paint->ValidateBuffers();
    // DXT1 stores each block of 4 x 4 texels in 8 bytes. 512 x 512 texels are 128 x 128 blocks,
    // which makes 131072 bytes. They are copied as they are, so the last byte shows that the copy
    // is complete.
    std::vector<unsigned char> dxt(131072, 0x5A);
    TextureInfo in = Texture(TEXCOMP_DXTC1, dxt, 512, 512);
    paint->SavePaint(&in);
    EXPECT_EQ(paint->ImageData[131071], 0x5A);

    // 512 x 512 texels of one colour come back as that colour.
    std::vector<unsigned char> rgba(512 * 512 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 1] = 40;
        rgba[i + 2] = 8;
        rgba[i + 3] = 255;
    }
    TextureInfo colour = Texture(TEXCOMP_32BIT, rgba, 512, 512);
    // True-colour texels are compressed on the way in and expanded again by LoadPaint, so the
    // result is close to the source but need not be equal.
    paint->SavePaint(&colour);
    std::vector<unsigned char> out(rgba.size(), 0);
    TextureInfo back = Texture(TEXCOMP_32BIT, out, 512, 512);
    paint->LoadPaint(&back);
    const size_t last = out.size() - 4;
    // DXT1 keeps its block colours with 5 bits for red and blue and 6 for green, steps of about 8
    // and 4, hence the tolerances. Looking at the last texel shows that the whole picture was
    // processed.
    EXPECT_NEAR(out[last], 200, 8);
    EXPECT_NEAR(out[last + 1], 40, 4);
    EXPECT_NEAR(out[last + 2], 8, 8);

    auto logo = std::make_unique<FELogoPaintRecord>();
    logo->ValidateBuffers();
    EXPECT_TRUE(std::all_of(logo->ImageData, logo->ImageData + LOGO_PAINT_IMAGE_DATA_SIZE,
                            [](unsigned char b) { return b == 0xFF; }))
        << "a new logo is opaque white intensity-alpha, not DXT's white blocks";
    ThrowingAsserts asserts;
    EXPECT_THROW(logo->SavePaint(&in), AssertionThrown) << "a logo takes intensity-alpha texels only";
    std::vector<unsigned char> small(100);
    // Its 100 bytes are far short of the 131072 a paint takes, so the size is refused although the
    // format is right.
    TextureInfo tooSmall = Texture(TEXCOMP_DXTC1, small, 8, 8);
    EXPECT_THROW(paint->SavePaint(&tooSmall), AssertionThrown);
}

TEST(CarStablePictures, APreviewWithoutItsTextureSavesZeros)
{
    FECarPreviewRecord preview;
    preview.Index = 3;
    preview.ValidateBuffers();
    EXPECT_EQ(preview.Texture, nullptr) << "no such texture is loaded";
    // 8192 bytes is a 128 x 128 picture in DXT1, at half a byte a texel.
    std::vector<char> out(8192, 'x');
    EXPECT_EQ(preview.SaveData(out.data(), out.data() + out.size()), out.data() + 8192);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 8192);
    // Loading also steps over all 8192 bytes when there is no texture to fill, so whatever follows
    // in the data is still read from the right place.
    EXPECT_EQ(preview.LoadData(out.data(), out.data() + out.size()), out.data() + 8192);
    // Nowhere to keep a picture: saving one into it changes nothing and stops nothing.
    std::vector<unsigned char> pixels(8192, 7);
    // Format and size are those of a preview, so the missing texture is the only thing that keeps
    // this picture from being stored.
    TextureInfo in = Texture(TEXCOMP_DXTC1, pixels, 128, 128);
    EXPECT_EQ(FailureOf([&] { preview.SavePreview(&in); }), "");
    EXPECT_EQ(preview.Texture, nullptr);
}

}  // namespace
