// Shapes: the sizes their elements need, the elements built in a block, and
// destroying a shape through the package allocator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "frontend/plenk/PlenkShape.h"

namespace {
using namespace PlenkShape;

// Asks for a texture element alone. Tests that want more elements add their bits to mShapeElements
// afterwards and fill in the matching fields.
CreateStruct Texture(int type, int w, int h, int mipmaps = 0)
{
    CreateStruct r;
    r.mShapeElements = kElementTexture;
    r.mTextureType = type;
    r.mWidth = w;
    r.mHeight = h;
    r.mNumMipmaps = mipmaps;
    return r;
}

TEST(PlenkShape, TextureSizesFollowTheirTypesBlocksAndLevels)
{
    // Sizes are a 32-byte header plus data. DXT1 at 10 x 6 counts as 16 x 8, which is 8 blocks of
    // 8 bytes, so 96 in all. The last case has 32 bytes for 4 x 2, 8 for 2 x 1 padded to 32, and 4
    // for the final level, which is not padded: 100 with the header.
    struct {
        CreateStruct request;
        int size;
        const char* what;
    } cases[] = {
        {Texture(GSH_DXT1, 10, 6), 32 + 8 * (16 * 4 / 8), "DXT counts 16 x 8"},
        {Texture(GSH_GST_121, 10, 6), 32 + 16 * (32 / 8) + 16 * 32 / 2, "GST counts 32 x 16 and its base"},
        {Texture(GSH_ARGB_8888, 1, 1, 3), 32 + 4, "1 x 1 counts one level whatever the mip-maps"},
        {Texture(GSH_ARGB_8888, 4, 2, 2), 32 + 32 + 32 + 4, "levels aligned to 32: 4x2, 2x1, 1x1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shape::GetCreateSize(c.request), c.size) << c.what;
    CreateStruct movie = Texture(GSH_YV12, 640, 480);
    // Shared data lies outside the shape, so only the header is counted, whatever the width and
    // height.
    movie.mTextureSharedData = 1;
    EXPECT_EQ(Shape::GetCreateSize(movie), 32);
    CreateStruct palette = Texture(GSH_P_8, 4, 4);
    // The 4 x 4 texture takes 32 + 16 bytes, rounded up to 64 so the palette starts aligned. The
    // palette adds 544 and the comment 20, giving 628.
    palette.mShapeElements |= kElementClut | kElementComment;
    palette.mClutType = GSH_CLUT_RGB_565;
    palette.mCommentLength = 3;
    EXPECT_EQ(Shape::GetCreateSize(palette), 64 + (32 + 256 * 2) + (16 + 3 + 1)) << "texture, palette of 256 aligned to 32, comment";
}

// Counts the blocks the package allocator gives and takes back.
class CountingAllocator : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair& tags) override
    {
        ++allocs;
        // Only the first two tags of the chain are kept, with 0 for a missing second. That is
        // enough to see which tag leads and whether the caller's follows.
        firstTag = tags.mTag;
        secondTag = tags.mNext != nullptr ? tags.mNext->mTag : 0;
        // aligned_alloc wants a size that is a multiple of the alignment, so a request for 33
        // bytes becomes 64.
        return std::aligned_alloc(32, (size + 31) / 32 * 32);
    }
    void Free(void* p, size_t) override
    {
        ++frees;
        std::free(p);
    }
    // The count is fixed because the allocator lives on a test's stack and must not delete itself.
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    int allocs = 0, frees = 0;
    unsigned int firstTag = 0, secondTag = 0;
};

TEST(PlenkShape, AMovieFrameIsOneSharedTextureElementFreedOnce)
{
    CountingAllocator allocator;
    GraphObject::SetAllocator(&allocator);
    CreateStruct movie = Texture(GSH_YV12, 640, 480);
    movie.mTextureSharedData = 1;
    Shape* shape = Shape::Create(movie, 0);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(allocator.firstTag, 6u) << "the line's tag leads the chain";
    const ShapeElement* texture = shape->GetTexture();
    // The texture is the shape's first element and shares its address, so destroying the shape
    // gives back the whole block in one free.
    ASSERT_EQ(texture, shape);
    // The offset still points just past the header even though no data is stored there.
    EXPECT_EQ(texture->mDataOffset, 32);
    EXPECT_EQ(texture->mDataSize, 0);
    EXPECT_EQ(texture->GetNext(), nullptr);
    EXPECT_EQ(shape->GetElement(kElementClut), nullptr);
    EXPECT_EQ(static_cast<const TextureElement*>(texture)->mWidth, 640);
    ShapeElement::Destroy(shape);
    EXPECT_EQ(allocator.frees, 1);
    // The allocator is a local, so the static pointer to it is cleared before it goes out of
    // scope. The next test also counts on finding none set.
    GraphObject::SetAllocator(nullptr);
}

TEST(PlenkShape, TheTextureAllocatorTagsRequestsAndForwardsToThePackageAllocator)
{
    EXPECT_EQ(gGstAllocator.Alloc(16, Qx::TagValuePair(1u, 0)), nullptr) << "no package allocator yet";
    CountingAllocator allocator;
    GraphObject::SetAllocator(&allocator);
    // The request arrives with the texture allocator's own tag 3 in front, which moves this pair
    // to second place.
    const Qx::TagValuePair callers(9u, 5);
    void* p = gGstAllocator.Alloc(64, callers);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(allocator.firstTag, 3u);
    EXPECT_EQ(allocator.secondTag, 9u) << "the caller's tags follow";
    gGstAllocator.Free(p, 64);
    EXPECT_EQ(allocator.frees, 1);
    EXPECT_EQ(gGstAllocator.AddRef(), 1);
    GraphObject::SetAllocator(nullptr);
}

TEST(PlenkShape, ElementsChainBySelfRelativeOffsetsAndCarryTheirRequests)
{
    CreateStruct r = Texture(GSH_ARGB_8888, 2, 2);
    r.mShapeElements |= kElementClip | kElementHotSpots | kElementQxgl;
    r.mClipX = 3;
    r.mClipWidth = 9;
    r.mNumHotSpots = 2;
    r.mDimension = 2;
    r.mQxglBinSize = 16;
    r.mSwizzledTexture = 1;
    // The 64 spare bytes leave room for moving the start forward to a 32-byte boundary, which
    // takes 31 at most.
    std::vector<unsigned char> block(Shape::GetCreateSize(r) + 64);
    // Rounds the address up to a multiple of 32, so 0x1005 would become 0x1020. The block stays
    // owned by the vector, so the shape is not destroyed through the allocator.
    auto* shape = reinterpret_cast<Shape*>((reinterpret_cast<uintptr_t>(block.data()) + 31) / 32 * 32);
    Shape::CreateAt(shape, r);
    EXPECT_NE(shape->Flags() & (1u << 14), 0u) << "swizzled";
    const ShapeElement* clip = shape->GetNext();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Type(), SHP_CLIP);
    EXPECT_EQ(static_cast<const ClipElement*>(clip)->mX, 3);
    const ShapeElement* spots = shape->GetElement(kElementHotSpots);
    // Elements follow one another in a set order: texture, clip, hot spots, then the last one.
    // GetElement must arrive at the same address as stepping with GetNext.
    ASSERT_EQ(spots, clip->GetNext());
    // 2 hot spots of 2 coordinates each, at 4 bytes a coordinate.
    EXPECT_EQ(spots->mDataSize, 16);
    const ShapeElement* qxgl = shape->GetElement(kElementQxgl);
    ASSERT_NE(qxgl, nullptr);
    // The element's text ends in the bin size asked for above, 16.
    EXPECT_STREQ(static_cast<const char*>(qxgl->GetData()), "QXGL16");
    EXPECT_EQ(qxgl->GetNext(), nullptr);
    EXPECT_EQ(shape->GetElement(kElementComment), nullptr);
}

}  // namespace
