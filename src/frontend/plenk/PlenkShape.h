// Shapes of the graphics package: chains of typed elements (texture, palette,
// clip rectangle, hot spots, binary block, comment) in one memory block,
// linked by self-relative offsets so a block stays valid wherever it lies.
#pragma once

#include "core/qx/QxAllocator.h"

namespace PlenkShape {

enum TexelType {
    TEX_INVALID = 0,
    GSH_GST_121 = 0x08, GSH_GST_221 = 0x09, GSH_GST_421 = 0x0A, GSH_GST_821 = 0x0B,
    GSH_GST_122 = 0x0C, GSH_GST_222 = 0x0D, GSH_GST_422 = 0x0E, GSH_GST_822 = 0x0F,
    GSH_L_4 = 0x10, GSH_L_8 = 0x11, GSH_AL_44 = 0x12, GSH_AL_88 = 0x13, GSH_RGB_565 = 0x14, GSH_5A3 = 0x15,
    GSH_ARGB_8888 = 0x16, GSH_P_4 = 0x18, GSH_P_8 = 0x19, GSH_YV12 = 0x1C, GSH_DXT1 = 0x1E,
    GSH_CLUT_AL_88 = 0x30, GSH_CLUT_RGB_565 = 0x31, GSH_CLUT_5A3 = 0x32, GSH_CLUT_ARGB_8888 = 0x33,
    TEX_ARGB = 0x40,
    SHP_QXGL = 0x69, SHP_USER = 0x6B, SHP_COMMENT = 0x6F, SHP_NAME = 0x70, SHP_CLIP = 0x7A, SHP_HOT_SPOTS = 0x7C,
    SHP_HEAD = 0x81,
};

// Element kinds as mask bits (the creation request's `mShapeElements`).
enum { kElementHead = 0x1, kElementTexture = 0x2, kElementClut = 0x4, kElementHotSpots = 0x10,
       kElementComment = 0x20, kElementQxgl = 0x80, kElementClip = 0x100 };

extern const unsigned char gTexelTypeToBpp[256];

struct TexelTypeHelper {
    static bool IsClutType(int type) { return type >= 0x30 && type <= 0x33; }
    static bool IsTextureType(int type) { return gTexelTypeToBpp[type & 0xFF] != 0 && !IsClutType(type); }
    static bool IsGst(int type) { return type >= 0x08 && type <= 0x0F; }
    static bool IsDxt(int type) { return type == 0x1E; }
    static bool IsSwizzleable(int type);
    static int GetNumberOfColours(int bits) { return bits == 8 ? 256 : bits == 4 ? 16 : 0; }
};

struct GstTypeInfo {
    int mBlockWidth, mBlockHeight, mDetailBits;
};
struct GstTypeHelper {
    static GstTypeInfo GetGstTypeInfo(int type);
    static int GetGstBaseSize(int type, int height, int width);
};

struct CreateStruct {
    int mSignature, mShapeElements, mOwned, mOwnedData, mCompressed, mTextureType, mWidth, mHeight, mShapeX, mShapeY,
        mNumMipmaps, mSwizzledTexture, mMipmont, mCubeMap, mDot3, mEmbm, mHalfAlpha, mTransparent, mOpaque,
        mTransposed, mTextureSharedData, mClutType, mSwizzledClut, mNumClutColours, mClutSharedData, mClipX, mClipY,
        mClipWidth, mClipHeight, mCenterX, mCenterY, mDimension, mNumHotSpots, mQxglBinSize, mUserBinSize, mUnicode,
        mCommentLength, mReserved[11];
    CreateStruct() { Init(); }
    void Init();
};

struct ShapeElement {
    unsigned int mElementInfo;  // type in the top 8 bits, flags in the low 24
    int mNextOffset;
    int mDataOffset;
    int mDataSize;

    int Type() const { return static_cast<int>(mElementInfo >> 24); }
    unsigned int Flags() const { return mElementInfo & 0xFFFFFFu; }
    void SetType(int type) { mElementInfo = (mElementInfo & 0xFFFFFFu) | (static_cast<unsigned int>(type) << 24); }
    void SetFlags(unsigned int flags) { mElementInfo = (mElementInfo & 0xFF000000u) | (flags & 0xFFFFFFu); }

    ShapeElement* GetNext() const;
    void SetNext(ShapeElement* next);
    void* GetData() const;
    void SetData(void* data, int size);
    int GetElementType() const;
    static void Destroy(ShapeElement* first);
};
static_assert(sizeof(ShapeElement) == 16, "the element header's layout");

struct TextureElement : ShapeElement {
    int mShapeX, mShapeY, mWidth, mHeight;
    static int GetCreateSize(const CreateStruct& request);
};
struct ClutElement : TextureElement {
    static int GetCreateSize(const CreateStruct& request);
};
// A binary block: its data follows the header.
struct QxglElement : ShapeElement {};
static_assert(sizeof(QxglElement) == 16, "the binary block's header");

// A colour as the package stores it: red, green, blue, alpha bytes in that order.
struct ARGB {
    ARGB() : mR(0), mG(0), mB(0), mA(0) {}
    ARGB(unsigned char a, unsigned char r, unsigned char g, unsigned char b) : mR(r), mG(g), mB(b), mA(a) {}
    unsigned char mR, mG, mB, mA;
};
static_assert(sizeof(ARGB) == 4, "the colour's layout");

struct ClipElement : ShapeElement {
    int mX, mY, mWidth, mHeight;
};
struct HotSpotsElement : ShapeElement {
    int mCenterX, mCenterY, mDimension, mNumHotSpots;
};
static_assert(sizeof(TextureElement) == 32 && sizeof(ClipElement) == 32 && sizeof(HotSpotsElement) == 32,
              "the 32-byte elements' layout");

// A shape is the address of its first element.
struct Shape : ShapeElement {
    static Shape* Create(const CreateStruct& request, int memoryFlags);
    static int GetCreateSize(const CreateStruct& request);
    static void CreateAt(Shape* block, const CreateStruct& request);
    const ShapeElement* GetElement(int kind) const;
    const ShapeElement* GetTexture() const { return GetElement(kElementTexture); }
};

struct MemObject {
    static Qx::Allocator::IAllocator* sAllocator;
    static void* sAlloc(const char* name, int size, int alignment, int alignmentOffset, int flags, const char* file,
                        int line);
    static void sFree(void* p);
};
struct GraphObject {
    static void SetAllocator(Qx::Allocator::IAllocator* allocator) { MemObject::sAllocator = allocator; }
};

// The allocator handed to the texture-compression code: the package
// allocator, with every request tagged as texture data (tag 3, value 0).
class GstAllocator : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair& options) override;
    void Free(void* p, size_t size) override;
    int AddRef() override;
    int Release() override;
};
extern GstAllocator gGstAllocator;

}  // namespace PlenkShape
