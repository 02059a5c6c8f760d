// Building, sizing, walking and destroying shapes.
#include "frontend/plenk/PlenkShape.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace PlenkShape {

namespace {
// Builds a shape as a chain of elements in one block, each a header with its data behind it,
// linked by byte offsets from the element itself. Shape::GetCreateSize and Shape::CreateAt go
// through the same element mask in the same order and with the same alignment, so a change to one
// needs the same change in the other or the block no longer fits. Create joins the two with memory
// from MemObject, GetElement walks the chain and Destroy releases it.
constexpr unsigned int kFlagCreated = 0x1, kFlagCompressed = 0x2, kFlagOwned = 0x4, kFlagOwnedData = 0x8;

// Bits per texel for a type. Unlisted types give 0, which makes their pixel size 0 and keeps them
// from being swizzled.
constexpr unsigned char MakeBpp(int type)
{
    if ((type >= 0x08 && type <= 0x0B) || (type >= 0x80 && type <= 0x88)) return 1;
    if (type >= 0x0C && type <= 0x0F) return 2;
    switch (type) {
    case 0x01: case 0x10: case 0x18: case 0x1E: case 0x58: case 0x60: case 0x79: case 0x7A: return 4;
    case 0x02: case 0x11: case 0x12: case 0x19: case 0x41: case 0x59: case 0x61: case 0x62: case 0x64: case 0x7B: return 8;
    case 0x1C: case 0x6C: return 12;
    case 0x03: case 0x06: case 0x13: case 0x14: case 0x15: case 0x1A: case 0x20: case 0x29: case 0x2D: case 0x30:
    case 0x31: case 0x32: case 0x39: case 0x42: case 0x5A: case 0x5B: case 0x5C: case 0x65: case 0x67: case 0x68:
    case 0x6D: case 0x78: case 0x7E: return 16;
    case 0x04: case 0x22: case 0x2F: case 0x43: case 0x5D: case 0x66: case 0x7F: return 24;
    case 0x05: case 0x16: case 0x21: case 0x2A: case 0x2C: case 0x2E: case 0x33: case 0x38: case 0x40: case 0x5E:
    case 0x6A: case 0x7D: return 32;
    default: return 0;
    }
}

// Filled by a constexpr constructor, so the table is ready before any code runs.
struct BppTable {
    unsigned char v[256];
    constexpr BppTable() : v()
    {
        for (int i = 0; i < 256; ++i) v[i] = MakeBpp(i);
    }
};
constexpr BppTable kBpp;

// Rounds up to a multiple of n, which need not be a power of two: with n = 32, 33 gives 64 and 64
// stays 64.
int Align(int value, int n) { return (value + n - 1) / n * n; }
// An option is on only when it is exactly 1; any other non-zero value counts as off.
bool Set(int flag) { return flag == 1; }

// The flags every element starts with.
unsigned int BaseFlags(const CreateStruct& r)
{
    return kFlagCreated | (Set(r.mCompressed) ? kFlagCompressed : 0) | (Set(r.mOwned) ? kFlagOwned : 0) |
           (Set(r.mOwnedData) ? kFlagOwnedData : 0);
}

// Clears only the common header, so fields that a longer element adds have to be filled in by
// CreateAt.
ShapeElement* Plain(char* at, int type, const CreateStruct& r)
{
    auto* e = reinterpret_cast<ShapeElement*>(at);
    std::memset(e, 0, sizeof(ShapeElement));
    e->SetType(type);
    e->SetFlags(BaseFlags(r));
    return e;
}
}  // namespace

const unsigned char gTexelTypeToBpp[256] = {
#define B(i) kBpp.v[i]
#define R16(i) B(i), B(i + 1), B(i + 2), B(i + 3), B(i + 4), B(i + 5), B(i + 6), B(i + 7), B(i + 8), B(i + 9), \
    B(i + 10), B(i + 11), B(i + 12), B(i + 13), B(i + 14), B(i + 15)
    R16(0x00), R16(0x10), R16(0x20), R16(0x30), R16(0x40), R16(0x50), R16(0x60), R16(0x70),
    R16(0x80), R16(0x90), R16(0xA0), R16(0xB0), R16(0xC0), R16(0xD0), R16(0xE0), R16(0xF0),
#undef R16
#undef B
};

// While this is null, sAlloc returns null and sFree does nothing.
Qx::Allocator::IAllocator* MemObject::sAllocator = nullptr;

bool TexelTypeHelper::IsSwizzleable(int type)
{
    // The mask keeps the index inside the 256 entries.
    const int bits = gTexelTypeToBpp[type & 0xFF];
    return bits == 4 || bits == 8 || bits == 16 || bits == 32;
}

GstTypeInfo GstTypeHelper::GetGstTypeInfo(int type)
{
    if (!TexelTypeHelper::IsGst(type)) return {1, 1, 0};
    // The low two bits of the type give the block width: 0x0A has 2 there, so its blocks are 1 <<
    // 2 = 4 texels wide and 2 high.
    return {1 << (type & 3), 2, type < 0x0C ? 1 : 2};
}

int GstTypeHelper::GetGstBaseSize(int type, int height, int width)
{
    const GstTypeInfo info = GetGstTypeInfo(type);
    // The number of blocks, which TextureElement::GetCreateSize adds as bytes: 32 x 16 texels in 4
    // x 2 blocks give 512 / 8 = 64.
    return height * width / (info.mBlockWidth * info.mBlockHeight);
}

void CreateStruct::Init() { std::memset(this, 0, sizeof(*this)); }

ShapeElement* ShapeElement::GetNext() const
{
    // Offset 0 marks the end of the chain, so an element cannot link to itself.
    return mNextOffset == 0 ? nullptr
                            : reinterpret_cast<ShapeElement*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + mNextOffset);
}
void ShapeElement::SetNext(ShapeElement* next)
{
    // The offset counts from this element, so a block holding its whole chain stays valid when
    // moved as one.
    mNextOffset = next == nullptr ? 0 : static_cast<int>(reinterpret_cast<char*>(next) - reinterpret_cast<char*>(this));
}
// Shared data (a decoder's planes) may lie anywhere: the offset is taken as
// address arithmetic, which wraps, not as pointer arithmetic, which may not.
void* ShapeElement::GetData() const
{
    if (mDataOffset == 0) return nullptr;
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(this) + static_cast<uintptr_t>(mDataOffset));
}
void ShapeElement::SetData(void* data, int size)
{
    if (data == nullptr) {
        mDataOffset = 0;
        mDataSize = 0;
        return;
    }
    // The distance is kept as an int. With 32-bit addresses the wrap is undone in GetData; with
    // wider ones the data has to lie within 2 GB of the element.
    mDataOffset = static_cast<int>(reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(this));
    mDataSize = size;
}

int ShapeElement::GetElementType() const
{
    switch (Type()) {
    case SHP_QXGL: return kElementQxgl;
    case SHP_COMMENT: return kElementComment;
    case SHP_HOT_SPOTS: return kElementHotSpots;
    case SHP_HEAD: return kElementHead;
    default: break;
    }
    if (TexelTypeHelper::IsClutType(Type())) return kElementClut;
    if (TexelTypeHelper::IsTextureType(Type())) return kElementTexture;
    return 0;
}

// In a shape made by Create the elements share the block that the first one owns, so the first has
// to be freed last. Within an element the data goes first, because its offset is stored in the
// element.
void ShapeElement::Destroy(ShapeElement* e)
{
    if (e == nullptr) return;
    Destroy(e->GetNext());  // the chain is released from its end
    if (e->Flags() & kFlagOwnedData) MemObject::sFree(e->GetData());
    if (e->Flags() & kFlagOwned) MemObject::sFree(e);
}

int TextureElement::GetCreateSize(const CreateStruct& r)
{
    // Shared pixels live elsewhere, so only the 32-byte header is counted.
    if (Set(r.mTextureSharedData)) return 32;
    const int bits = gTexelTypeToBpp[r.mTextureType & 0xFF];
    int w = r.mWidth, h = r.mHeight, total = 0;
    // mNumMipmaps counts the levels after the full-size one, so 0 still gives one pass.
    for (int level = 0; level <= r.mNumMipmaps; ++level) {
        int w2 = w, h2 = h;
        if (TexelTypeHelper::IsDxt(r.mTextureType)) {
            w2 = Align(w, 8);
            h2 = Align(h, 8);
        } else if (TexelTypeHelper::IsGst(r.mTextureType)) {
            w2 = Align(w, 32);
            h2 = Align(h, 16);
        }
        // Each level starts on a 32-byte boundary and its rows are rounded up to whole bytes. A
        // plain 8-bit texture of 33 x 2 with one mipmap takes 66 bytes, rounded to 96, plus 16 x
        // 1, making 112, and 144 with the header.
        total = Align(total, 32) + h2 * ((w2 * bits + 7) / 8);
        if (TexelTypeHelper::IsGst(r.mTextureType)) total += GstTypeHelper::GetGstBaseSize(r.mTextureType, h2, w2);
        // No level is smaller than 1 x 1, so further mipmaps asked for add nothing.
        if (w == 1 && h == 1) break;
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
    }
    return total + 32;
}

int ClutElement::GetCreateSize(const CreateStruct& r)
{
    if (Set(r.mClutSharedData)) return 32;
    int count = r.mNumClutColours;
    const int textureBits = gTexelTypeToBpp[r.mTextureType & 0xFF];
    // GSH_P_8 gets the full number of colours whatever was asked; GSH_P_4 only when no number was
    // given.
    if (r.mTextureType == GSH_P_8 || (r.mTextureType == GSH_P_4 && count == 0))
        count = TexelTypeHelper::GetNumberOfColours(textureBits);
    // Sixteen 32-bit colours take 32 * 16 / 8 = 64 bytes, plus the 32-byte header.
    return gTexelTypeToBpp[r.mClutType & 0xFF] * count / 8 + 32;
}

int Shape::GetCreateSize(const CreateStruct& r)
{
    int size = (r.mShapeElements & kElementTexture) ? TextureElement::GetCreateSize(r) : 0;
    auto align16 = [&size] {
        if (size != 0) size = Align(size, 16);
    };
    if (r.mShapeElements & kElementClut) {
        // A shared colour table is not aligned; CreateAt makes the same exception.
        if (size != 0 && !Set(r.mClutSharedData)) size = Align(size, 32);
        size += ClutElement::GetCreateSize(r);
    }
    if (r.mShapeElements & kElementClip) {
        align16();
        size += 32;
    }
    if (r.mShapeElements & kElementHotSpots) {
        align16();
        // Four bytes for each coordinate: three spots in two dimensions take 24 bytes, plus the
        // 32-byte header.
        size += r.mNumHotSpots * r.mDimension * 4 + 32;
    }
    if (r.mShapeElements & kElementQxgl) {
        align16();
        size += r.mQxglBinSize + 16;
    }
    if (r.mShapeElements & kElementComment) {
        align16();
        // The extra byte is for the text's terminator, the 16 for the header.
        size += r.mCommentLength + 1 + 16;
    }
    return size;
}

// The block must hold at least GetCreateSize(r) bytes. Positions are aligned relative to its
// start, so the block itself has to start on a 32-byte boundary for the pixels to lie on one.
void Shape::CreateAt(Shape* block, const CreateStruct& r)
{
    char* const base = reinterpret_cast<char*>(block);
    int cursor = 0;
    ShapeElement* last = nullptr;
    // Links the previous element to the new one. The first element lies at offset 0, so the
    // block's address is also the shape's.
    auto place = [&](ShapeElement* e) {
        if (last != nullptr) last->SetNext(e);
        last = e;
    };
    if (r.mShapeElements & kElementTexture) {
        if (!Set(r.mTextureSharedData)) cursor = Align(cursor, 32);
        auto* t = reinterpret_cast<TextureElement*>(Plain(base + cursor, r.mTextureType, r));
        const int size = TextureElement::GetCreateSize(r);
        t->mShapeX = r.mShapeX;
        t->mShapeY = r.mShapeY;
        t->mWidth = r.mWidth & 0xFFFF;
        t->mHeight = r.mHeight & 0xFFFF;
        // The mipmap count sits in bits 20 to 23, so at most 15 can be recorded; 3 becomes
        // 0x300000.
        unsigned int flags = t->Flags() | (static_cast<unsigned int>(r.mNumMipmaps & 0xF) << 20);
        if (Set(r.mMipmont)) flags |= 1u << 16;
        if (Set(r.mSwizzledTexture) && TexelTypeHelper::IsSwizzleable(r.mTextureType)) flags |= 1u << 14;
        // The order matters: entry i sets flag bit 8 + i, from the cube map at bit 8 to opaque at
        // bit 13.
        const int bits[] = {r.mCubeMap, r.mDot3, r.mEmbm, r.mHalfAlpha, r.mTransparent, r.mOpaque};
        for (int i = 0; i < 6; ++i)
            if (Set(bits[i])) flags |= 1u << (8 + i);
        if (Set(r.mTransposed)) flags |= 1u << 15;
        t->SetFlags(flags);
        t->SetData(base + cursor + 32, size - 32);  // shared data: size 0, the pixels are attached later
        place(t);
        cursor += size;
    }
    if (r.mShapeElements & kElementClut) {
        if (!Set(r.mClutSharedData)) cursor = Align(cursor, 32);
        auto* c = reinterpret_cast<ClutElement*>(Plain(base + cursor, r.mClutType, r));
        const int size = ClutElement::GetCreateSize(r);
        c->mWidth = r.mNumClutColours & 0xFFFF;
        c->mHeight = 1;
        // The same swizzle bit as a texture's, but set here without a test of the type.
        if (Set(r.mSwizzledClut)) c->SetFlags(c->Flags() | (1u << 14));
        c->SetData(base + cursor + 32, size - 32);
        place(c);
        cursor += size;
    }
    if (r.mShapeElements & kElementClip) {
        cursor = Align(cursor, 16);
        auto* c = reinterpret_cast<ClipElement*>(Plain(base + cursor, SHP_CLIP, r));
        c->mX = r.mClipX;
        c->mY = r.mClipY;
        c->mWidth = r.mClipWidth;
        c->mHeight = r.mClipHeight;
        // Set directly to just past the header; the data size keeps the 0 from Plain.
        c->mDataOffset = 32;
        place(c);
        cursor += 32;
    }
    if (r.mShapeElements & kElementHotSpots) {
        cursor = Align(cursor, 16);
        auto* h = reinterpret_cast<HotSpotsElement*>(Plain(base + cursor, SHP_HOT_SPOTS, r));
        h->mCenterX = r.mCenterX;
        h->mCenterY = r.mCenterY;
        h->mDimension = r.mDimension;
        h->mNumHotSpots = r.mNumHotSpots;
        const int data = r.mNumHotSpots * r.mDimension * 4;
        h->SetData(base + cursor + 32, data);
        place(h);
        cursor += data + 32;
    }
    if (r.mShapeElements & kElementQxgl) {
        cursor = Align(cursor, 16);
        QxglElement* q = static_cast<QxglElement*>(Plain(base + cursor, SHP_QXGL, r));
        q->SetData(base + cursor + 16, r.mQxglBinSize);
        // Marks the start of the bin with its size, as in QXGL64 for 64 bytes. The text is cut to
        // fit, and the bytes after it are not set here.
        std::snprintf(base + cursor + 16, static_cast<size_t>(r.mQxglBinSize), "QXGL%d", r.mQxglBinSize);
        place(q);
        cursor += r.mQxglBinSize + 16;
    }
    if (r.mShapeElements & kElementComment) {
        cursor = Align(cursor, 16);
        ShapeElement* c = Plain(base + cursor, SHP_COMMENT, r);
        // Only room for the text is set aside; the text itself is not copied here.
        c->SetData(base + cursor + 16, r.mCommentLength + 1);
        place(c);
    }
    if (last != nullptr) last->mNextOffset = 0;
}

Shape* Shape::Create(const CreateStruct& r, int memoryFlags)
{
    const int size = GetCreateSize(r);
    auto* block = static_cast<Shape*>(MemObject::sAlloc("cr_shp", size, 32, 32, memoryFlags, __FILE__, __LINE__));
    if (block == nullptr) return nullptr;
    CreateAt(block, r);
    block->SetFlags(block->Flags() | kFlagOwned);  // destroying the shape frees the block
    return block;
}

const ShapeElement* Shape::GetElement(int kind) const
{
    // The search begins with the shape itself and returns the first match in chain order.
    for (const ShapeElement* e = this; e != nullptr; e = e->GetNext())
        if (e->GetElementType() == kind) return e;
    return nullptr;
}

void* MemObject::sAlloc(const char* name, int size, int alignment, int alignmentOffset, int flags, const char* file,
                        int line)
{
    if (sAllocator == nullptr) return nullptr;
    // The tags form a list on the stack, from the line number back to the name, so it is valid
    // only until Alloc returns. Pointers travel as integers.
    Qx::TagValuePair tName(1, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(name)));
    Qx::TagValuePair tAlign(2, alignment);
    Qx::TagValuePair tOffset(3, alignmentOffset);
    Qx::TagValuePair tFlags(4, flags);
    Qx::TagValuePair tFile(5, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(file)));
    Qx::TagValuePair tLine(6, line);
    tLine.mNext = &tFile;
    tFile.mNext = &tFlags;
    tFlags.mNext = &tOffset;
    tOffset.mNext = &tAlign;
    tAlign.mNext = &tName;
    return sAllocator->Alloc(static_cast<size_t>(size), tLine);
}

void MemObject::sFree(void* p)
{
    // The block's size is not known here, so 0 is passed.
    if (sAllocator != nullptr && p != nullptr) sAllocator->Free(p, 0);
}

}  // namespace PlenkShape
