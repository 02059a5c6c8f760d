// The car pictures: buffers taken on demand and kept while required, copies
// to and from textures, and their saved bytes.
#include "database/carstable/FECarImageRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "render/PaintTextureDXT.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"

namespace {

// Copies the picture out, or zeros when there is none.
char* SavePicture(const void* picture, int size, char* buffer, char* endOfBuffer)
{
    // Comparing the remaining distance avoids forming a pointer past the end of the buffer.
    // Without room nothing is written and the position comes back unmoved.
    const bool room = endOfBuffer - buffer >= size;
    bAssertMsg(room, "buffer + sizeOfData <= endOfBuffer");
    if (!room) return buffer;
    // Both branches fill the full size, so a record takes the same number of bytes with or without
    // a picture.
    if (picture != nullptr) std::memcpy(buffer, picture, static_cast<size_t>(size));
    else std::memset(buffer, 0, static_cast<size_t>(size));
    return buffer + size;
}

// The reading counterpart of the check in SavePicture: callers return their position unmoved when
// it answers false.
bool HasRoom(const char* buffer, const char* endOfBuffer, int size)
{
    const bool room = endOfBuffer - buffer >= size;
    bAssertMsg(room, "buffer + sizeOfData <= endOfBuffer");
    return room;
}

}  // namespace

FEImageBufferRecord::~FEImageBufferRecord()
{
    // Release refuses while the count is above 0, so the count is dropped first; otherwise the
    // buffer would outlive the record.
    mRequired = 0;
    Release();
}

void FEImageBufferRecord::Default()
{
    // Drops outstanding claims as well, so the picture goes even if somebody still required it.
    mRequired = 0;
    Release();
}

void FEImageBufferRecord::SetRequired(bool required)
{
    // Claims are counted, not just flagged: after two calls with true and one with false the count
    // is 1 and Release still keeps the picture. Dropping the last claim frees nothing by itself;
    // that takes a call to Release.
    mRequired += required ? 1 : -1;
    // An unmatched false must not leave a negative count, which would swallow the next claim and
    // also make Release refuse.
    if (mRequired < 0) mRequired = 0;
}

void FEImageBufferRecord::Release()
{
    if (ImageData == nullptr || mRequired != 0) return;
    operator delete[](static_cast<void*>(ImageData));
    // The null pointer marks the record as empty, so a second Release does nothing and
    // ValidateBuffers allocates again.
    ImageData = nullptr;
}

void FEImageBufferRecord::ValidateBuffers()
{
    // An existing picture is kept as it is; only a fresh buffer is filled.
    if (ImageData != nullptr) return;
    ImageData = static_cast<unsigned char*>(operator new[](kImageSize, kMemCategory_FE, mTag, 0, 32, 0));
    bAssertMsg(ImageData != nullptr, "%s", mTag);
    // FillNew is virtual, so paint and logo each write white in their own format.
    if (ImageData != nullptr) FillNew();
}

char* FEImageBufferRecord::SaveData(char* buffer, char* endOfBuffer)
{
    return SavePicture(ImageData, kImageSize, buffer, endOfBuffer);
}

char* FEImageBufferRecord::LoadData(char* buffer, char* endOfBuffer)
{
    if (!HasRoom(buffer, endOfBuffer, kImageSize)) return buffer;
    // The buffer must exist before the copy, and a record that had none is filled white here,
    // which is what stays if the saved bytes are all zero.
    ValidateBuffers();
    // Zeros are what a record without a picture saves: read back, they leave
    // the record its own picture (a new one white), not a black one.
    const bool saved = std::any_of(buffer, buffer + kImageSize, [](char byte) { return byte != 0; });
    if (ImageData != nullptr && saved) std::memcpy(ImageData, buffer, kImageSize);
    // Moves on by the full size even when nothing was copied, so the caller's position still
    // passes this picture.
    return buffer + kImageSize;
}

void FECarPaintRecord::FillNew() { SetToWhiteDXT(ImageData, kImageSize); }
// The logo is intensity-alpha: white blocks of DXT read as it would be
// stripes of clear texels, so a new logo is every texel opaque white.
void FELogoPaintRecord::FillNew() { std::memset(ImageData, 0xFF, kImageSize); }

void FECarPaintRecord::SavePaint(TextureInfo* in)
{
    // The record does not allocate here: ValidateBuffers has to have run before, or the paint is
    // not kept.
    bAssertMsg(ImageData != nullptr, "ImageData");
    bAssertMsg(in != nullptr, "pInTexture");
    if (ImageData == nullptr || in == nullptr) return;
    if (in->ImageCompressionType == TEXCOMP_32BIT) {
        bAssertMsg(in->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE * 8,
                   "pInTexture->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE*8");
        // DXT1 packs a block of 4 by 4 texels into 8 bytes, against 64 bytes at 32 bits per texel,
        // hence the factor of 8. 131072 * 8 is 1048576 bytes, the size of a 512 by 512 texture at
        // 32 bits.
        if (in->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE * 8) CompressDXT(ImageData, in->ImageData, in->Width, in->Height);
    } else if (in->ImageCompressionType == TEXCOMP_DXTC1) {
        bAssertMsg(in->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE, "pInTexture->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE");
        // The texture is already in the record's own format, so the bytes are copied without
        // another lossy compression.
        if (in->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE) std::memcpy(ImageData, in->ImageData, CAR_PAINT_IMAGE_DATA_SIZE);
    } else {
        bAssertMsg(false, "Unsupported texture format");
    }
}

void FECarPaintRecord::LoadPaint(TextureInfo* out)
{
    bAssertMsg(ImageData != nullptr, "ImageData");
    bAssertMsg(out != nullptr, "pOutTexture");
    // SavePaint in reverse: the record is read and the texture written. A texture that is too
    // small, or of another format, is left as it was.
    if (ImageData == nullptr || out == nullptr) return;
    if (out->ImageCompressionType == TEXCOMP_32BIT) {
        bAssertMsg(out->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE * 8,
                   "pOutTexture->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE*8");
        if (out->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE * 8) UncompressDXT(out->ImageData, ImageData, out->Width, out->Height);
    } else if (out->ImageCompressionType == TEXCOMP_DXTC1) {
        bAssertMsg(out->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE, "pOutTexture->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE");
        if (out->BaseImageSize >= CAR_PAINT_IMAGE_DATA_SIZE) std::memcpy(out->ImageData, ImageData, CAR_PAINT_IMAGE_DATA_SIZE);
    }
}

void FELogoPaintRecord::SavePaint(TextureInfo* in)
{
    bAssertMsg(ImageData != nullptr, "ImageData");
    bAssertMsg(in != nullptr, "pInTexture");
    if (ImageData == nullptr || in == nullptr) return;
    // The logo is kept uncompressed at 16 bits per texel, so 131072 bytes hold 65536 texels, such
    // as 256 by 256. No conversion is done for other formats.
    if (in->ImageCompressionType != TEXCOMP_IA8) {
        bAssertMsg(false, "Unsupported texture format");
        return;
    }
    bAssertMsg(in->BaseImageSize >= LOGO_PAINT_IMAGE_DATA_SIZE, "pInTexture->BaseImageSize >= LOGO_PAINT_IMAGE_DATA_SIZE");
    if (in->BaseImageSize >= LOGO_PAINT_IMAGE_DATA_SIZE) std::memcpy(ImageData, in->ImageData, LOGO_PAINT_IMAGE_DATA_SIZE);
}

void FELogoPaintRecord::LoadPaint(TextureInfo* out)
{
    bAssertMsg(ImageData != nullptr, "ImageData");
    bAssertMsg(out != nullptr, "pOutTexture");
    // A texture of another format is passed over without an assert here, unlike in SavePaint.
    if (ImageData == nullptr || out == nullptr || out->ImageCompressionType != TEXCOMP_IA8) return;
    bAssertMsg(out->BaseImageSize >= LOGO_PAINT_IMAGE_DATA_SIZE, "pOutTexture->BaseImageSize >= LOGO_PAINT_IMAGE_DATA_SIZE");
    if (out->BaseImageSize >= LOGO_PAINT_IMAGE_DATA_SIZE) std::memcpy(out->ImageData, ImageData, LOGO_PAINT_IMAGE_DATA_SIZE);
}

// A disc without the preview texture leaves the record without a picture
// (saved as zeros) instead of stopping the game.
void FECarPreviewRecord::ValidateBuffers()
{
    // The texture is looked up once and then kept, so Index must be set before the first call; a
    // later change takes effect only after Release. The record merely points to the texture, and
    // Release forgets it without freeing it.
    if (Texture != nullptr) return;
    char name[32];
    // Index is a byte, so the longest name, "MCUSTOM255_preview", has 18 characters and fits. The
    // hash is taken in upper case, so the small letters do not matter.
    std::snprintf(name, sizeof name, "MCUSTOM%i_preview", Index);
    Texture = GetTextureInfo(bStringHashUpper(name), 0, 0);
}

void FECarPreviewRecord::SavePreview(TextureInfo* in)
{
    // A disc without the preview texture has nowhere to keep the picture:
    // the record stays without one, as it was made.
    if (Texture == nullptr) return;
    bAssertMsg(in != nullptr, "pInTexture");
    if (Texture == nullptr || in == nullptr || Texture->ImageData == nullptr) return;
    if (in->ImageCompressionType == TEXCOMP_32BIT) {
        bAssertMsg(in->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE * 8,
                   "pInTexture->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE*8");
        // The same 8 to 1 ratio as for the paint: 8192 * 8 is 65536 bytes, a 128 by 128 picture at
        // 32 bits per texel.
        if (in->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE * 8)
            CompressDXT(Texture->ImageData, in->ImageData, in->Width, in->Height);
    } else if (in->ImageCompressionType == TEXCOMP_DXTC1) {
        bAssertMsg(in->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE, "pInTexture->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE");
        if (in->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE)
            std::memcpy(Texture->ImageData, in->ImageData, CAR_PREVIEW_IMAGE_DATA_SIZE);
    } else {
        bAssertMsg(false, "Unsupported car preview texture format");
    }
}

char* FECarPreviewRecord::SaveData(char* buffer, char* endOfBuffer)
{
    // A texture smaller than the saved size counts as no picture, since copying 8192 bytes would
    // read past its end; zeros are saved instead.
    const void* picture = Texture != nullptr && Texture->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE ? Texture->ImageData : nullptr;
    return SavePicture(picture, CAR_PREVIEW_IMAGE_DATA_SIZE, buffer, endOfBuffer);
}

char* FECarPreviewRecord::LoadData(char* buffer, char* endOfBuffer)
{
    if (!HasRoom(buffer, endOfBuffer, CAR_PREVIEW_IMAGE_DATA_SIZE)) return buffer;
    // Finds the texture first, because the loaded bytes go straight into it and not into a buffer
    // of the record.
    ValidateBuffers();
    if (Texture != nullptr && Texture->ImageData != nullptr && Texture->BaseImageSize >= CAR_PREVIEW_IMAGE_DATA_SIZE)
        std::memcpy(Texture->ImageData, buffer, CAR_PREVIEW_IMAGE_DATA_SIZE);
    // The bytes are skipped even when there was no texture to take them, so the position returned
    // does not depend on the disc.
    return buffer + CAR_PREVIEW_IMAGE_DATA_SIZE;
}
