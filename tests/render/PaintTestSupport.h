// Paint texture fixtures: reading the gradient's colours and a small car mask
// whose sixteen palette entries carry region codes 0 to 15.
#pragma once

#include "core/memory/MemoryOperators.h"
#include "host/gx/GXTexFormat.h"
#include "render/CarMask.h"
#include "render/TextureInfo.h"

// The 0xRRGGBB colour of a gradient texture's column (any row: rows differ in alpha only).
inline unsigned int GradientColumnColour(TextureInfo* gradient, int x)
{
    return GXHostReadTexel(gradient->ImageData, u32(gradient->Width), GX_TF_RGBA8, u32(x), 0) & 0xFFFFFFu;
}

// An 8 x 8 4-bit mask; palette entry e holds region code e in its low bits.
class TestCarMask {
public:
    TestCarMask()
    {
        mImage = operator new(32, kMemCategory_Render, "test mask", 0, 32, 0);
        mPalette = static_cast<unsigned short*>(operator new(32, kMemCategory_Render, "test mask", 0, 32, 0));
        for (int e = 0; e < 16; ++e) mPalette[e] = static_cast<unsigned short>(0x8000 | (2 * e));
        mMask = eCreateTextureInfo();
        mMask->Setup("TEST_CAR_MASK", mImage, 8, 8, TEXCOMP_4BIT, mPalette, 16, 0, 0, 0);
        InitCarMaskTexture(mMask);
        mCopy = CreateCarMaskTexture();
    }
    ~TestCarMask()
    {
        DestroyCarMaskTexture(mCopy);
        DeinitCarMaskTexture();
        eDestroyTextureInfo(mMask);
        operator delete(mImage);
        operator delete(mPalette);
    }
    TestCarMask(const TestCarMask&) = delete;
    TestCarMask& operator=(const TestCarMask&) = delete;

    // The copy's palette entry of region code `code`.
    unsigned short Entry(int code) const { return static_cast<const unsigned short*>(mCopy->PaletteData)[code]; }
    // The regions the copy paints red.
    unsigned short PaintedRegions() const
    {
        unsigned short bits = 0;
        for (int e = 0; e < 16; ++e)
            if (ALPHA_TO_CAR_MASK[e] >= 0 && (Entry(e) & 0x7C00) == 0x7C00) bits |= 1u << ALPHA_TO_CAR_MASK[e];
        return bits;
    }

    TextureInfo* mMask = nullptr;
    TextureInfo* mCopy = nullptr;

private:
    void* mImage = nullptr;
    unsigned short* mPalette = nullptr;
};
