// The car mask's regions and recolouring, and the car paint textures: their
// white start, the gradient and DXT1 of whole textures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PaintTestSupport.h"
#include "core/hash/bStringHash.h"
#include "host/gx/GXHostLog.h"
#include "render/PaintTextureDXT.h"
#include "render/PaintTextures.h"
#include "render/Vantor.h"
#include "render/qxdxt/qxdxt.h"

namespace {

// Checks how picking values become car regions and how a mask copy's palette is repainted, then
// how paint textures are created, whitened, filled and compressed. The recolouring test works
// through TestCarMask, which registers a mask, makes the copy and undoes both when the test ends.
// The paint tests create textures by hand and hand them back to the destroy function of their
// kind. Refusals are death tests: the failing call runs in a child process, so the test's own
// textures stay usable afterwards.
TEST(CarMask, PickingValuesGiveRegions)
{
    // The colour bits do not change the answer: 0x50ABCDEF has alpha 5 x 16 and gives
    // CARMASKID_LDOOR, the same region that MaskPaletteOrder holds at 5.
    const struct {
        unsigned int argb;
        CAR_MASK_ID id;
    } cases[] = {
        {0xFF000000u, CARMASKID_INVALID}, {0x10000000u, CARMASKID_FBUMPER}, {0xD0000000u, CARMASKID_WHEEL},
        {0x50ABCDEFu, CARMASKID_LDOOR},   {0x00000000u, CARMASKID_INVALID}, {0xE0000000u, CARMASKID_INVALID},
        // 252 to 254 round past the sixteen codes: no region rather than a read past the table.
        {0xFC000000u, CARMASKID_INVALID}, {0xFE000000u, CARMASKID_INVALID}, {0xFB000000u, CARMASKID_INVALID},
    };
    for (const auto& c : cases) EXPECT_EQ(ARGBToCarMaskID(c.argb), c.id) << std::hex << c.argb;
}

TEST(CarMask, SlotsAndRegionsAgree)
{
    // A slot may cover several regions, so the way back yields a set, and the test asks only that
    // the starting region is in it.
    for (int id = 0; id < CARMASKID_NUM; ++id)
        EXPECT_NE(CarSlotIdToMaskBitSet(MaskIdToCarSlotId(CAR_MASK_ID(id))) & (1u << id), 0u) << id;
    // Bits 0, 2 to 6, 8 and 9.
    EXPECT_EQ(CarSlotIdToMaskBitSet(CARSLOTID_REAR_BUMPER), 0x37Du);
    EXPECT_EQ(CarSlotIdToMaskBitSet(CARSLOTID_SPOILER), 0x480u);
    EXPECT_EQ(CarSlotIdToMaskBitSet(CARSLOTID_BASE), 0u);
    EXPECT_EQ(MaskIdToCarSlotId(CARMASKID_INVALID), CARSLOTID_MISC);
    // The count itself is one past the last region and is answered like an invalid one.
    EXPECT_EQ(MaskIdToCarSlotId(CARMASKID_NUM), CARSLOTID_MISC);
}

TEST(CarMask, ApplyingRegionsRecoloursTheCopyAndResetRestoresIt)
{
    TestCarMask mask;
    ASSERT_NE(mask.mCopy, nullptr);
    EXPECT_STREQ(mask.mCopy->DebugName, "CAR_MASK");
    EXPECT_EQ(mask.mCopy->ImageData, mask.mMask->ImageData) << "the image is shared";
    EXPECT_NE(mask.mCopy->PaletteData, mask.mMask->PaletteData) << "the palette is its own";
    EXPECT_EQ(MaskPaletteOrder[5], CARMASKID_LDOOR);

    // Entries are one opaque bit and five bits each of red, green and blue. A chosen region turns
    // red (0xFC00), its mirror green (0x83E0) and the other regions black (0x8000). A code without
    // a region keeps its old value.
    ApplyCarMask(mask.mCopy, 1u << CARMASKID_LDOOR);
    for (int code = 0; code < 16; ++code) {
        const int region = ALPHA_TO_CAR_MASK[code];
        const unsigned short want = region == CARMASKID_LDOOR   ? 0xFC00
                                    : region == CARMASKID_RDOOR ? 0x83E0
                                    : region >= 0               ? 0x8000
                                                                : static_cast<unsigned short>(0x8000 | (2 * code));
        EXPECT_EQ(mask.Entry(code), want) << code;
    }
    // No reset comes between the two calls. Red and green are combined where a region is its own
    // mirror: 0xFC00 | 0x83E0 = 0xFFE0.
    ApplyCarMask(mask.mCopy, (1u << CARMASKID_HOOD) | (1u << CARMASKID_LFRONT));
    EXPECT_EQ(mask.Entry(3), 0xFFE0) << "the hood is its own mirror: yellow";
    EXPECT_EQ(mask.Entry(2), 0xFC00) << "left front";
    EXPECT_EQ(mask.Entry(4), 0x83E0) << "right front, the left front's mirror";

    // Both calls have overwritten the region entries, so each must get its first value back; code
    // 5, for example, returns to 0x800A.
    ResetCarMask(mask.mCopy);
    for (int code = 0; code < 16; ++code) EXPECT_EQ(mask.Entry(code), 0x8000 | (2 * code)) << code;
}

TEST(CarMask, ANonPaletteTextureIsRefused)
{
    // A gradient is a 32-bit texture, so it has no 4-bit palette to recolour.
    TextureInfo* plain = CreateGradientTexture();
    EXPECT_DEATH(ApplyCarMask(plain, 1), "TEXCOMP_4BIT");
    DestroyGradientTexture(plain);
    // With no mask registered there is nothing to copy, and creating a copy must stop the program.
    DeinitCarMaskTexture();
    EXPECT_DEATH(CreateCarMaskTexture(), "MaskTexture");
}

TEST(PaintTextures, TheyStartWhiteAtTheirSizes)
{
    struct Case {
        TextureInfo* texture;
        const char* name;
        int size, type, bytes;
    };
    // A null name selects the default one. GX_TF_CMPR takes half a byte per texel: 512 x 512 / 2 =
    // 131072. The order matters, since the destroy calls below pick the textures by index.
    const Case cases[] = {
        {CreateCarPaintTexture(nullptr, GX_TF_RGBA8), "CAR_PAINT", 512, TEXCOMP_32BIT, 512 * 512 * 4},
        {CreateCarPaintTexture("CAR_PAINT_FE", GX_TF_CMPR), "CAR_PAINT_FE", 512, TEXCOMP_S3TC, 131072},
        {CreateLogoPaintTexture(nullptr, GX_TF_IA8), "LOGO_PAINT", 256, TEXCOMP_IA8, 256 * 256 * 2},
        {CreateGradientTexture(), "CAR_GRADIENT_MAP", 256, TEXCOMP_32BIT, 256 * 256 * 4},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.texture->DebugName, c.name);
        EXPECT_EQ(c.texture->Width, c.size) << c.name;
        EXPECT_EQ(c.texture->ImageCompressionType, c.type) << c.name;
        // Fatal on a mismatch, because the checks below read the image up to this size.
        ASSERT_EQ(c.texture->BaseImageSize, c.bytes) << c.name;
        const auto* image = static_cast<const u8*>(c.texture->ImageData);
        if (c.type == TEXCOMP_S3TC) {
            // A white DXT1 block: both end colours are 0xFFFF and every texel index is 0.
            // Comparing the last block shows that the whitening reaches the end of the image.
            const u8 block[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
            EXPECT_EQ(std::memcmp(image + c.bytes - 8, block, 8), 0) << c.name;
        } else {
            EXPECT_EQ(image[0], 0xFF) << c.name;
            EXPECT_EQ(image[c.bytes - 1], 0xFF) << c.name;
        }
    }
    EXPECT_EQ(eGetOtherVantorTexture(bStringHash("LOGO_PAINT")), cases[2].texture) << "found by name";
    DestroyLogoPaintTexture(cases[2].texture);
    // Destroying the texture must also take it out of the lookup by name.
    EXPECT_EQ(eGetOtherVantorTexture(bStringHash("LOGO_PAINT")), nullptr);
    DestroyCarPaintTexture(cases[0].texture);
    DestroyCarPaintTexture(cases[1].texture);
    DestroyGradientTexture(cases[3].texture);
    DestroyGradientTexture(nullptr);
    EXPECT_DEATH(CreateCarPaintTexture(nullptr, GX_TF_IA8), "GX_TF_RGBA8");
    EXPECT_DEATH(CreateLogoPaintTexture(nullptr, GX_TF_RGBA8), "GX_TF_IA8");
}

TEST(PaintTextures, TheGradientRunsBlackColourBColourAWhiteWithAlphaDownTheRows)
{
    TextureInfo* gradient = CreateGradientTexture();
    UpdateGradientTexture(gradient, 0xFF204080u, 0x00C08010u);  // the top byte is not read
    // The stops lie a third of the width apart, at 0, 85, 170 and 255; colour B, the last
    // argument, comes before colour A.
    const struct {
        int x;
        unsigned int rgb;
    } columns[] = {{0, 0x000000u}, {85, 0xC08010u}, {170, 0x204080u}, {255, 0xFFFFFFu}};
    for (const auto& c : columns) EXPECT_EQ(GradientColumnColour(gradient, c.x), c.rgb) << c.x;
    // Half-way to colour B: each channel half of it, truncated.
    EXPECT_EQ(GradientColumnColour(gradient, 42) >> 16, 0xC0u * 126 / 255) << "column 42";
    // The alpha is the texel's top byte and equals the row number; column 7 stands for any column.
    auto alpha = [&](int y) { return GXHostReadTexel(gradient->ImageData, 256, GX_TF_RGBA8, 7, u32(y)) >> 24; };
    EXPECT_EQ(alpha(0), 0u);
    EXPECT_EQ(alpha(128), 255u * 128 / 255);
    EXPECT_EQ(alpha(255), 255u);
    DestroyGradientTexture(gradient);
}

TEST(PaintTextures, WhiteningTakesUncompressedAndDXTImagesOnly)
{
    std::vector<u8> raw(16, 0);
    SetToWhite(raw.data(), 16);
    EXPECT_EQ(raw, std::vector<u8>(16, 0xFF));
    TextureInfo* paint = CreateCarPaintTexture(nullptr, GX_TF_CMPR);
    // The texture is created white, so its first two blocks are dirtied to make the whitening
    // visible.
    std::memset(paint->ImageData, 0x12, 16);
    SetToWhite(paint);
    const u8 block[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(paint->ImageData, block, 8), 0);
    paint->ImageCompressionType = TEXCOMP_4BIT;
    EXPECT_DEATH(SetToWhite(paint), "Unsupported texture format");
    // The type was changed only to provoke the refusal; the texture is destroyed as the type it
    // was created with.
    paint->ImageCompressionType = TEXCOMP_S3TC;
    DestroyCarPaintTexture(paint);
}

TEST(PaintTextures, ABodyPaintCompressesToAQuarterMegabyteOfBlocksTheCodecDecodes)
{
    TextureInfo* source = CreateCarPaintTexture("SOURCE", GX_TF_RGBA8);
    auto* pixels = static_cast<u8*>(source->ImageData);
    // i * 37 alone would repeat every 256 bytes. The second term moves the pattern on by one every
    // 2048 bytes: byte 0 is 0, byte 2048 is 1.
    for (int i = 0; i < source->BaseImageSize; ++i) pixels[i] = u8(i * 37 + i / 2048);
    TextureInfo* compressed = CreateCarPaintTexture("PACKED", GX_TF_CMPR);
    EXPECT_EQ(compressed->BaseImageSize, 131072);
    CompressDXT(compressed, source);
    TextureInfo* back = CreateCarPaintTexture("BACK", GX_TF_RGBA8);
    UncompressDXT(back, compressed);
    std::vector<u8> decoded(size_t(512 * 512 * 4));
    // The codec decodes the same blocks directly, as a reference for UncompressDXT: 512 x 512 / 16
    // = 16384 blocks of 8 bytes, the 131072 above.
    undxt(decoded.data(), compressed->ImageData, 512 * 4, 512 * 512 / 16, QXDXT_DXT1 | QXDXT_WII, nullptr);
    EXPECT_EQ(std::memcmp(back->ImageData, decoded.data(), decoded.size()), 0);
    EXPECT_NE(std::memcmp(back->ImageData, std::vector<u8>(decoded.size(), 0xFF).data(), decoded.size()), 0)
        << "the source's pattern, not the white start";
    // The target comes first in both calls, and each checks its target's type: compressing needs a
    // DXT one, decompressing a 32-bit one.
    EXPECT_DEATH(CompressDXT(source, compressed), "TEXCOMP_S3TC");
    EXPECT_DEATH(UncompressDXT(compressed, compressed), "TEXCOMP_32BIT");
    for (TextureInfo* t : {source, compressed, back}) DestroyCarPaintTexture(t);
}

}  // namespace
