// The paint shop's tools of the customise manager: brush colour, size and
// mirroring, the pattern, sticker, brush and world-takeover textures streamed
// in on request, strokes committed into the editable paint, and the logo's
// reset and save. The renderer draws the strokes from its paint globals.
#include <cstdio>
#include <cstring>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "database/carstable/FECarRecord.h"
#include "host/gx/GX.h"
#include "render/StampManager.h"

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/PaintTextures.h"
#include "render/DisplayFrame.h"
#include "render/PixelShaders.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePackLoader.h"
#include "world/CustomWorld.h"

namespace {

// ReleasePaintTextures writes this into the current-texture members to mark them empty, whereas an
// idle entry of mStreamingTextureTable is 0.
constexpr unsigned int kNoTexture = 0xFFFFFFFFu;
// StartPaint arms mPaintingDelay with this. Until it has run out, UpdatePaint commits no brush or
// pattern stroke.
constexpr float kPaintingDelay = 0.2f;
// The values index mStreamingTextureTable, so each one must stay below kNumStreamingTextures.
enum TextureSlot { kSlotPattern = 0, kSlotSticker = 1, kSlotBrush = 2, kSlotLogo = 3, kSlotWall = 4 };

void UnloadTexture(unsigned int texture)
{
    // Both empty marks are filtered here, so callers can hand over a table entry or a current
    // texture without checking it first.
    if (texture == 0 || texture == kNoTexture) return;
    eUnloadStreamingTexture(&texture, 1);
}

// Copies one paint image over another of the same layout and prepares it again for drawing.
void CopyPaintImage(TextureInfo* out, TextureInfo* in)
{
    // The out == in test also matters because memcpy must not be given overlapping memory.
    if (out == nullptr || in == nullptr || out == in || out->ImageData == nullptr || in->ImageData == nullptr) return;
    std::memcpy(out->ImageData, in->ImageData, static_cast<std::size_t>(out->ImageSize));
    out->Init(true);
}

// The logo being painted and the logo as saved share one layout; one is copied over the other.
void CopyLogoPaint(TextureInfo* out, TextureInfo* in)
{
    // Both globals are tested before the asserts because those dereference them; the null checks
    // in CopyPaintImage would come too late.
    if (LogoPaintBG == nullptr || LogoPaintMemcard == nullptr) return;
    bAssertMsg(LogoPaintBG->ImageCompressionType == LogoPaintMemcard->ImageCompressionType,
               "LogoPaintBG->ImageCompressionType == LogoPaintMemcard->ImageCompressionType");
    bAssertMsg(LogoPaintBG->BaseImageSize == LogoPaintMemcard->BaseImageSize,
               "LogoPaintBG->BaseImageSize == LogoPaintMemcard->BaseImageSize");
    CopyPaintImage(out, in);
}

}  // namespace

// Turns ARGB into the renderer's RGBA by shifting the colour up one byte and filling in the alpha:
// 0xFF336699 becomes 0x336699FF. A sticker ignores the chosen colour and gets plain white, or 0
// when the alpha is 0.
unsigned int CarCustomizeManager::BrushColorFor(unsigned int argb) const
{
    // Any alpha above zero counts as fully opaque, so 0x80336699 also gives 0x336699FF.
    const bool opaque = (argb & 0xFF000000u) != 0;
    if (mPaintMode == ePaintType_Sticker) return opaque ? 0xFFFFFFFFu : 0u;
    return opaque ? (argb << 8) | 0xFFu : 0u;
}

void CarCustomizeManager::SetColor(unsigned int argb)
{
    // The colour is remembered in pattern mode too, although it is not shown there; PreviewPaint
    // applies it once the mode changes to colour or sticker.
    mColor = argb;
    // The renderer's colour is red in the top byte and alpha in the low one.
    if (mPaintMode != ePaintType_Pattern) PaintBrushColor = BrushColorFor(argb);
}

void CarCustomizeManager::SetPaintSize(float size)
{
    mBrushSize = size;
    PaintBrushSize = size;
}

void CarCustomizeManager::SetMirroring(bool on) { PaintMirroring = on; }

// Switches the tool and hands the renderer everything that tool needs. mPaintMode has to be set
// before the setters run, because BrushColorFor and SetPaintBrush read it. Both texture pointers
// are cleared first so that nothing of the previous tool stays behind.
void CarCustomizeManager::PreviewPaint(bool active, ePaintType type)
{
    PaintingActive = active;
    mPaintMode = type;
    PaintPatternTexture = nullptr;
    PaintBrushTexture = nullptr;
    // Pattern mode keeps this white, since none of the setters it calls changes the brush colour
    // there.
    PaintBrushColor = 0xFFFFFFFFu;
    switch (type) {
    case ePaintType_Pattern:
        // Passing a setter its own current value takes its "already loaded" branch, which gives
        // the texture to the renderer again without streaming anything.
        SetPattern(mPattern);
        SetPaintBrush(mBrushType);
        break;
    case ePaintType_Color:
        SetColor(mColor);
        SetPaintBrush(mBrushType);
        break;
    case ePaintType_Sticker:
        SetColor(mColor);
        SetSticker(mSticker);
        break;
    }
    SetPaintSize(mBrushSize);
}

// Each slot holds one outstanding request, and a newer one replaces it. Returns false, with
// nothing changed, for texture 0 or for a texture the slot is already waiting for. keepPending
// leaves the replaced texture loaded because another slot still needs it.
bool CarCustomizeManager::RequestTexture(int slot, unsigned int texture, bool keepPending)
{
    unsigned int& pending = mStreamingTextureTable[slot];
    if (texture == 0 || texture == pending) return false;
    if (pending != 0 && !keepPending) UnloadTexture(pending);
    // Recorded before the load starts, so the callback can find the slot however soon it comes.
    pending = texture;
    // The texture's number itself travels as the callback's context pointer, and
    // DoneLoadingTexture casts it back.
    eLoadStreamingTexture(&texture, 1, DoneLoadingTexture, reinterpret_cast<void*>(static_cast<uintptr_t>(texture)),
                          static_cast<eMemCategoryIndex>(14), 0);
    return true;
}

// Runs twice for a new texture. The first call only requests it; when it arrives,
// OnDoneLoadingTexture makes it mPattern and calls again, and the branch for the current texture
// shows it. SetSticker, SetPaintBrush and the two CTK setters work the same way.
void CarCustomizeManager::SetPattern(unsigned int texture)
{
    if (texture == mPattern) {
        PaintPatternTexture = GetTextureInfo(texture, 0, 0);
        return;
    }
    RequestTexture(kSlotPattern, texture, false);
}

void CarCustomizeManager::SetSticker(unsigned int texture)
{
    if (texture == mSticker) {
        PaintBrushTexture = GetTextureInfo(texture, 0, 0);
        return;
    }
    // A sticker that is also the world-takeover logo stays loaded for the logo.
    const unsigned int pending = mStreamingTextureTable[kSlotSticker];
    // With no request in either slot the comparison is 0 == 0 and asks to keep, which changes
    // nothing because there is no pending texture to unload.
    RequestTexture(kSlotSticker, texture, pending == mCTKLogo || pending == mStreamingTextureTable[kSlotLogo]);
}

void CarCustomizeManager::SetPaintBrush(unsigned int texture)
{
    if (texture == mBrushType) {
        PaintBrushTexture = GetTextureInfo(texture, 0, 0);
        if (mPaintMode != ePaintType_Pattern) PaintBrushColor = BrushColorFor(mColor);
        PaintBrushSize = mBrushSize;
        return;
    }
    RequestTexture(kSlotBrush, texture, false);
}

void CarCustomizeManager::SetCTKLogoTexture(unsigned int texture)
{
    if (texture == mCTKLogo) {
        // The front end is pointed at the saved logo paint, not at the streamed texture; that one
        // only supplies the pixels copied below.
        CustomWorld::Instance()->SetFrontEndLogoTex(LogoPaintMemcard != nullptr ? LogoPaintMemcard->NameHash : 0, true);
        TextureInfo* logo = GetTextureInfo(texture, 0, 0);
        // A one-time exception: when the arriving logo matches mKeepLogoPaintFor, the saved paint
        // is not overwritten with the logo's own image. The mark is cleared whichever logo
        // arrives, so it cannot affect a later one.
        const bool keep = texture == mKeepLogoPaintFor;
        mKeepLogoPaintFor = 0;
        if (LogoPaintMemcard != nullptr && logo != nullptr && !keep) {
            bAssertMsg(LogoPaintMemcard->ImageCompressionType == logo->ImageCompressionType,
                       "LogoPaintMemcard->ImageCompressionType == pLogo->ImageCompressionType");
            bAssertMsg(LogoPaintMemcard->BaseImageSize == logo->BaseImageSize,
                       "LogoPaintMemcard->BaseImageSize == pLogo->BaseImageSize");
            CopyPaintImage(LogoPaintMemcard, logo);
        }
        return;
    }
    const unsigned int pending = mStreamingTextureTable[kSlotLogo];
    RequestTexture(kSlotLogo, texture, pending == mSticker || pending == mStreamingTextureTable[kSlotSticker]);
}

void CarCustomizeManager::SetCTKWallTexture(unsigned int texture)
{
    if (texture == mCTKWall) {
        CustomWorld::Instance()->SetFrontEndWallTex(texture, true);
        return;
    }
    const unsigned int pending = mStreamingTextureTable[kSlotWall];
    // Repeats RequestTexture's own early exits, because the next line must not detach a pending
    // wall whose request is going to stand.
    if (texture == 0 || texture == pending) return;
    // The world lets go of the pending wall before RequestTexture unloads it.
    if (pending != 0) CustomWorld::Instance()->SetFrontEndWallTex(pending, false);
    RequestTexture(kSlotWall, texture, false);
}

void CarCustomizeManager::DoneLoadingTexture(void* texture)
{
    gCarCustomizeManager.OnDoneLoadingTexture(static_cast<unsigned int>(reinterpret_cast<uintptr_t>(texture)));
}

// Finds the slot by the texture it waits for, makes the texture current and then releases the one
// it replaces. If sticker and logo both wait for the same texture, the first callback serves the
// sticker, the lower slot, and clears it, so the next one reaches the logo.
void CarCustomizeManager::OnDoneLoadingTexture(unsigned int texture)
{
    int slot = 0;
    while (slot < kNumStreamingTextures && mStreamingTextureTable[slot] != texture) ++slot;
    // A request that was replaced or released in the meantime matches no slot, and its late
    // arrival is ignored.
    if (slot == kNumStreamingTextures) return;
    unsigned int old = 0;
    switch (slot) {
    case kSlotPattern:
        old = mPattern;
        // The member must change before the setter is called. Otherwise the setter would treat the
        // texture as a new request, find it already pending and show nothing.
        mPattern = texture;
        SetPattern(texture);
        break;
    case kSlotSticker:
        // The old sticker stays while the world-takeover logo uses it.
        old = mSticker == mCTKLogo || mSticker == mStreamingTextureTable[kSlotLogo] ? 0 : mSticker;
        mSticker = texture;
        SetSticker(texture);
        break;
    case kSlotBrush:
        old = mBrushType;
        mBrushType = texture;
        SetPaintBrush(texture);
        break;
    case kSlotLogo:
        old = mCTKLogo == mSticker || mCTKLogo == mStreamingTextureTable[kSlotSticker] ? 0 : mCTKLogo;
        mCTKLogo = texture;
        SetCTKLogoTexture(texture);
        break;
    case kSlotWall:
        mCTKWall = texture;
        SetCTKWallTexture(texture);
        break;
    }
    mStreamingTextureTable[slot] = 0;
    // Unloaded last, when the setter has already moved the renderer's pointer to the new texture.
    UnloadTexture(old);
}

// Only arms the delay; UpdatePaint counts it down, sets mPainting and from then on calls OnPaint.
void CarCustomizeManager::StartPaint() { mPaintingDelay.SetTime(kPaintingDelay); }

void CarCustomizeManager::StopPaint()
{
    mPainting = false;
    // A tap shorter than the delay still paints once.
    if (mPaintingDelay.IsSet()) {
        OnPaint();
        mPaintingDelay.Unset();
    }
}

// Commits a stroke by copying the picture the strokes are drawn into over the editable paint. The
// global PaintMode chooses between car and logo here; it is not the tool held in mPaintMode.
void CarCustomizeManager::OnPaint()
{
    TextureInfo* in = PaintMode == 0 ? PaintTexture : LogoTexture;
    TextureInfo* out = PaintMode == 0 ? CarPaintBG : LogoPaintBG;
    if (in == nullptr || out == nullptr || in == out) return;
    bAssertMsg(out->PlatInfo != nullptr && in->PlatInfo != nullptr && out->PlatInfo->Format == in->PlatInfo->Format,
               "pOutTexture->GetPlatInfo()->Format == pInTexture->GetPlatInfo()->Format");
    bAssertMsg(out->BaseImageSize == in->BaseImageSize, "pOutTexture->BaseImageSize == pInTexture->BaseImageSize");
    CopyPaintImage(out, in);
}

// Index -1 picks the palette named after the tuned car, while 3 picks "plt_custom03". An unknown
// palette leaves both the gradient and mPaletteIdx as they were.
void CarCustomizeManager::SetColorPalette(int index)
{
    char name[64];
    if (index == -1)
        std::snprintf(name, sizeof(name), "plt_%s", TuningCar != nullptr ? TuningCar->GetDebugName() : "");
    else
        std::snprintf(name, sizeof(name), "plt_custom%02d", index);
    const Attrib::Gen::color_palette palette(Attrib::StringToLowerCaseKey(name), 0);
    if (!palette.IsValid()) return;
    bAssertMsg(PaintGradientMap != nullptr, "PaintGradientMap");
    if (PaintGradientMap == nullptr) return;
    UpdateGradientTexture(PaintGradientMap, palette.TakeoverColor(0), palette.TakeoverColor(1));
    // The gradient's texels were rewritten in memory, so the GPU's texture cache must drop its old
    // copy.
    GXInvalidateTexAll();
    mPaletteIdx = index;
}

// Loads a palette by name and leaves the manager's mPaletteIdx alone. Returns false when the name
// or gradient map is null or the palette does not exist.
bool UpdatePaintGradientFromPalette(const char* paletteName)
{
    if (paletteName == nullptr || PaintGradientMap == nullptr) return false;
    char name[64];
    std::snprintf(name, sizeof(name), "plt_%s", paletteName);
    const Attrib::Gen::color_palette palette(Attrib::StringHash32(name), 0);
    if (!palette.IsValid()) return false;
    UpdateGradientTexture(PaintGradientMap, palette.TakeoverColor(0), palette.TakeoverColor(1));
    GXInvalidateTexAll();
    return true;
}

void CarCustomizeManager::ResetPaint()
{
    const char* car = TuningCar != nullptr ? TuningCar->GetDebugName() : "";
    TextureInfo* base = GetTextureInfo(bStringHash("_GRADIENT", bStringHashUpper(car)), 0, 0);
    // A car without a gradient picture of its own falls back to the shared default.
    if (base == nullptr) base = GetTextureInfo(bStringHash("DEFAULT_PAINT"), 1, 0);
    // The base look is stamped through the palette's gradient over the editable paint.
    eStampDef stamp;
    stamp.mStampChunkArray[0].mFlags = 0xA3;
    stamp.mStampChunkArray[0].mTextureInfo = base;
    stamp.mStampChunkArray[0].mGradientMap = PaintGradientMap;
    stamp.mOutputTexture = CarPaintBG;
    eGetStampManager()->AddStamp(stamp);
}

// The destination comes first: this one discards the strokes since the last save, and
// SaveLogoPaintToCTKLogo swaps the arguments to keep them.
void CarCustomizeManager::ResetLogoPaint() { CopyLogoPaint(LogoPaintBG, LogoPaintMemcard); }

void CarCustomizeManager::SaveLogoPaintToCTKLogo() { CopyLogoPaint(LogoPaintMemcard, LogoPaintBG); }

void CarCustomizeManager::ReleasePaintTextures()
{
    for (unsigned int& pending : mStreamingTextureTable) {
        UnloadTexture(pending);
        // A cleared entry also makes OnDoneLoadingTexture ignore a load that finishes after the
        // release.
        pending = 0;
    }
    // A sticker that is the logo's texture is released once, with the logo.
    if (mCTKLogo != kNoTexture) {
        // Marking the sticker empty makes the last loop skip it.
        if (mSticker == mCTKLogo) mSticker = kNoTexture;
        UnloadTexture(mCTKLogo);
        mCTKLogo = kNoTexture;
    }
    if (mCTKWall != kNoTexture) {
        CustomWorld::Instance()->SetFrontEndWallTex(mCTKWall, false);
        UnloadTexture(mCTKWall);
        mCTKWall = kNoTexture;
    }
    // The members end as kNoTexture, so a second call finds nothing to unload.
    for (unsigned int* texture : {&mPattern, &mSticker, &mBrushType}) {
        UnloadTexture(*texture);
        *texture = kNoTexture;
    }
}
