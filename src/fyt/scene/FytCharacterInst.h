// Character instances: the per-placement state of a character on a display
// list. Each owns one render item and, for timelines, buttons and fields that
// got one, its own property hash; the clip handle is what scripts hold.
#pragma once

#include <cstdint>

#include "fyt/FytSharedPtr.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytDisplayList.h"

class FytCIH;
class FytFile;
class FytNativeHash;
struct TextFormat;
class QxStringC;

// Accessors that forward to the render item test it first: without one, getters give a neutral
// value and setters do nothing. Position, colour, depth, masking and the character itself live in
// the item, so swapping the item changes them all at once.
class FytCharacterInst {
public:
    explicit FytCharacterInst(FytCharacter* character);
    // Kinds without a blend mode report 0 and ignore the setter; timelines, buttons and text
    // fields override both.
    virtual uint32_t GetBlendMode() const { return 0; }
    virtual void SetBlendMode(unsigned long) {}
    // Virtual because Delete works through a base pointer, and the derived destructor and size
    // have to be found from there.
    virtual ~FytCharacterInst();
    // A copy would release the same render item and delete the same hash a second time.
    FytCharacterInst(const FytCharacterInst&) = delete;
    FytCharacterInst& operator=(const FytCharacterInst&) = delete;

    // The kind for the character's type, from the non-collected pool; null
    // for kinds without an instance. A null character makes a level.
    static FytCharacterInst* CreateCharacterInst(FytCharacter* character);
    // Returns the instance's storage to the pool.
    static void Delete(FytCharacterInst* inst);

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);

    // Masked to 6 bits to match how the constructor stores the type.
    FytCharacterType GetCharInstType() const { return static_cast<FytCharacterType>(mnCharInstType & 0x3F); }
    // Both getters lend the pointer without adding a reference; a caller that keeps it must take
    // one of its own.
    const FytRenderItem* GetRenderItem() const { return mpRenderItem; }
    FytRenderItem* GetRenderItemWritable() { return mpRenderItem; }
    // Takes a reference of its own on the item, so the caller still has to give up any it holds.
    void SetRenderItem(FytRenderItem* item);
    const FytMatrix* GetPositionMatrixConst() const;
    FytMatrix* GetPositionMatrixWritable();
    const FytCXForm* GetColorMatrixConst() const;
    FytCXForm* GetColorMatrixWritable();
    float GetZ() const { return mpRenderItem ? mpRenderItem->GetZPosition() : 0.0f; }
    void SetZ(float z) { if (mpRenderItem) mpRenderItem->SetZPosition(z); }
    float GetYRot() const { return mpRenderItem ? mpRenderItem->GetYRotation() : 0.0f; }
    void SetYRot(float r) { if (mpRenderItem) mpRenderItem->SetYRotation(r); }
    float GetXRot() const { return mpRenderItem ? mpRenderItem->GetXRotation() : 0.0f; }
    void SetXRot(float r) { if (mpRenderItem) mpRenderItem->SetXRotation(r); }
    // The -1 for a missing item is the same value GetDepthOfParentAt uses, so such a clip sorts
    // below one at depth 0.
    int16_t GetDepth() const { return mpRenderItem ? mpRenderItem->GetDepth() : int16_t(-1); }
    void SetDepth(int16_t d) { if (mpRenderItem) mpRenderItem->SetDepth(d); }
    // The character is read through the item and not stored here, so it can change with
    // SetRenderItem and is null without an item.
    const FytCharacter* GetCharacterConst() const { return mpRenderItem ? mpRenderItem->GetCharacter() : nullptr; }
    FytCharacter* GetCharacterWritable() { return mpRenderItem ? mpRenderItem->GetCharacter() : nullptr; }
    bool GetIsMask() const { return mpRenderItem && mpRenderItem->GetIsMask(); }
    bool GetHasMask() const { return mpRenderItem && mpRenderItem->GetHasMask(); }
    void SetIsMask(bool b, FytMatrix* m) { if (mpRenderItem) mpRenderItem->SetIsMask(b, m); }
    void SetHasMask(bool b, FytRenderItem* mask) { if (mpRenderItem) mpRenderItem->SetHasMask(b, mask); }
    bool GetIsVisible() const { return mpRenderItem && mpRenderItem->GetIsVisible(); }
    void SetIsVisible(bool b) { if (mpRenderItem) mpRenderItem->SetIsVisible(b); }

    void CopyRenderDataFrom(const FytCharacterInst* other);
    // Render data, depths and the other's property hash move over.
    void MoveRenderDataFrom(FytCharacterInst* other);
    // Call this before Delete, as ClearCIH does. The destructor deletes a remaining hash without
    // first having it drop its script values.
    void DestroyGCPointers();
    FytNativeHash* GetNativeHash() const { return mpNativeHash; }
    // Makes a hash of `size` buckets when there is none.
    FytNativeHash* EnsureNativeHash(long size);
    void DeleteNativeHash();

    // Holds one counted reference. Assigning the member directly would upset the count, so replace
    // it through SetRenderItem.
    FytRenderItem* mpRenderItem = nullptr;
    uint32_t mnCharInstType = FytCharacterType_Level;  // 6 bits used
    // Owned by this instance and often null. MoveRenderDataFrom is the way to hand it to another
    // instance.
    FytNativeHash* mpNativeHash = nullptr;
};

class FytCharacterShapeInst : public FytCharacterInst {
public:
    using FytCharacterInst::FytCharacterInst;
};
class FytCharacterMorphInst : public FytCharacterInst {
public:
    using FytCharacterInst::FytCharacterInst;
    // Kept per placement, so two placements of one morph character can hold different ratios.
    float mfRatio = 0.0f;
};
class FytCharacterStaticTextInst : public FytCharacterInst {
public:
    using FytCharacterInst::FytCharacterInst;
};
class FytCharacterLevelInst : public FytCharacterInst {
public:
    using FytCharacterInst::FytCharacterInst;
};

// The common part of sprites and loaded movies: a play position, a flag word and a display list of
// children. The flag word packs the clip event triggers into bits 8 to 31, two single flags into
// bits 7 and 6, and a two-bit value into bits 5 and 4.
class FytCharacterSpriteInstBase : public FytCharacterInst {
public:
    // The word after the frame, from the most significant bit.
    static constexpr uint32_t kObjectClipActionsShift = 8;
    // Covers 24 bits, 0xFFFFFF00, and so leaves the flags in the low byte alone.
    static constexpr uint32_t kObjectClipActionsMask = 0xFFFFFFu << kObjectClipActionsShift;
    static constexpr uint32_t kJustLoaded = 1u << 7;
    static constexpr uint32_t kIsPlaying = 1u << 6;
    static constexpr uint32_t kCustomControlShift = 4;
    // Two bits at 0x30, so the value ranges from 0 to 3.
    static constexpr uint32_t kCustomControlMask = 3u << kCustomControlShift;

    explicit FytCharacterSpriteInstBase(FytCharacter* character);
    uint32_t GetBlendMode() const override;
    void SetBlendMode(unsigned long mode) override;
    virtual void PreDestroy() { mDisplayList.PreDestroy(); }

    bool GetCreatedDynamic() const { return mpRenderItem && mpRenderItem->GetCreatedDynamic(); }
    void SetCreatedDynamic(bool b) { if (mpRenderItem) mpRenderItem->SetCreatedDynamic(b); }
    bool GetIsPlaying() const { return mnFlagWord & kIsPlaying; }
    void SetIsPlaying(bool b) { mnFlagWord = b ? (mnFlagWord | kIsPlaying) : (mnFlagWord & ~kIsPlaying); }
    // True from construction on; there is no setter here, so clearing it means writing mnFlagWord.
    bool GetJustLoaded() const { return mnFlagWord & kJustLoaded; }
    uint32_t GetObjectClipActions() const { return (mnFlagWord & kObjectClipActionsMask) >> kObjectClipActionsShift; }
    void SetObjectClipActions(uint32_t triggers)
    {
        // Replaces all earlier triggers instead of adding to them. A new instance's word is 0xC0,
        // and setting 0x4 turns it into 0x4C0. Trigger bits above the 24th are shifted out and
        // lost.
        mnFlagWord = (mnFlagWord & ~kObjectClipActionsMask) | ((triggers << kObjectClipActionsShift) & kObjectClipActionsMask);
    }
    uint32_t GetIsCustomControl() const { return (mnFlagWord & kCustomControlMask) >> kCustomControlShift; }
    // The timeline's frame count.
    long GetFrameCount() const;

    // Frames are indexed from 0, so -1 means that no frame has been entered yet.
    long mnFrame = -1;
    uint32_t mnFlagWord = kJustLoaded | kIsPlaying;
    // Not freed by this class or the ones derived from it.
    FytEventActionSet* mpClipActions = nullptr;
    FytDisplayList mDisplayList;
    long mnGotoAnded = 0;
};

class FytCharacterSpriteInst : public FytCharacterSpriteInstBase {
public:
    using FytCharacterSpriteInstBase::FytCharacterSpriteInstBase;
};

// A loaded movie on the display list. It shares ownership of its file, so the image that the
// characters and render items point into stays loaded at least as long as the instance.
class FytCharacterAnimationInst : public FytCharacterSpriteInstBase {
public:
    // The main character should come from the given file; the constructor stores that file in it
    // and registers its character list.
    FytCharacterAnimationInst(FytCharacter* main, FytSharedPtr<FytFile> file);
    ~FytCharacterAnimationInst() override;
    // The format version in the movie's image header; 0 without an image.
    long GetSwfVersion() const;
    unsigned long mnLeftoverTime = 0;
    // Released last in the destructor, after the render item. A movie kept as a zombie still holds
    // it, which keeps the file alive.
    FytSharedPtr<FytFile> mpFile;
};

// Has a display list like a timeline but no frames or flag word, which is why it does not derive
// from the sprite base.
class FytCharacterButtonInst : public FytCharacterInst {
public:
    static constexpr uint32_t FytCharacterButtonRecordState_None = 0;
    static constexpr uint32_t FytCharacterButtonRecordState_Up = 0x1;
    explicit FytCharacterButtonInst(FytCharacter* character);
    uint32_t GetBlendMode() const override;
    void SetBlendMode(unsigned long mode) override;
    virtual void PreDestroy() { mDisplayList.PreDestroy(); }

    uint32_t mnState = FytCharacterButtonRecordState_None;
    FytDisplayList mDisplayList;
};

// Nearly all state sits in the dynamic text render item, so it follows that item. Only the four
// measurements at the end belong to the instance.
class FytCharacterTextInst : public FytCharacterInst {
public:
    using FytCharacterInst::FytCharacterInst;
    // A text item keeps its blend mode in a plain field of its own, so the casts used for sprites
    // and buttons would not fit here.
    uint32_t GetBlendMode() const override { return Item() ? Item()->mnBlendMode : 0; }
    void SetBlendMode(unsigned long mode) override { if (Item()) Item()->mnBlendMode = static_cast<uint32_t>(mode); }

    // An unchecked cast that may give null, so each use has to test the result. The item must be a
    // dynamic text item.
    FytRenderItemDynamicText* Item() const { return static_cast<FytRenderItemDynamicText*>(mpRenderItem); }
    const QxStringC& GetTextValueConst() const;
    void SetTextValue(const QxStringC& text);
    const QxStringC& GetVarValueConst() const;
    void SetVarValue(const QxStringC& name);
    uint32_t GetTextColor() const { return Item() ? Item()->mnColour : 0; }
    void SetTextColor(unsigned long c) { if (Item()) Item()->mnColour = static_cast<uint32_t>(c); }
    // The top byte is forced to 0xFF, so a stored 0x336699 reads as 0xFF336699 and any alpha in it
    // is hidden. A missing item reads as opaque black. The border colour works the same way.
    uint32_t GetBackgroundColor() const { return Item() ? 0xFF000000u | Item()->GetBackColor() : 0xFF000000u; }
    void SetBackgroundColor(unsigned long c) { if (Item()) Item()->SetBackColor(static_cast<uint32_t>(c)); }
    uint32_t GetBorderColor() const { return Item() ? 0xFF000000u | Item()->GetBorderColor() : 0xFF000000u; }
    void SetBorderColor(unsigned long c) { if (Item()) Item()->SetBorderColor(static_cast<uint32_t>(c)); }
    // The fallback is 1 and not 0, unlike most other numbers here.
    long GetScroll() const { return Item() ? Item()->mnScroll : 1; }
    void SetScroll(long s) { if (Item()) Item()->mnScroll = static_cast<int32_t>(s); }
    uint32_t GetStateFlags() const { return Item() ? Item()->meFlags : 0; }
    // Adds bits and leaves the others set; to switch state, clear the old bit first. UpdateText
    // clears 0x1 and sets 0x2, which turns 0x1 into 0x2.
    void SetStateFlags(unsigned long f) { if (Item()) Item()->meFlags |= static_cast<uint32_t>(f); }
    void ClearStateFlags(unsigned long f) { if (Item()) Item()->meFlags &= ~static_cast<uint32_t>(f); }
    int GetBoxAlignment() const { return Item() ? Item()->GetBoxAlignment() : FytStringAlignment_None; }
    void SetBoxAlignment(int a) { if (Item()) Item()->SetBoxAlignment(a); }
    int GetAlignment() const { return Item() ? Item()->GetAlignment() : FytStringAlignment_None; }
    void SetAlignment(int a) { if (Item()) Item()->SetAlignment(a); }
    // Points straight into the render item, so writes take effect there and the pointer must not
    // outlive the item. It is null without one.
    FytRect* GetBoundsWritable() { return Item() ? &Item()->mrBounds : nullptr; }
    const FytRect* GetBoundsConst() const { return Item() ? &Item()->mrBounds : nullptr; }
    const TextFormat* GetTextFormatConst() const { return Item() ? Item()->mpMyTextFormat : nullptr; }
    TextFormat* GetTextFormatWritable() { return Item() ? Item()->mpMyTextFormat : nullptr; }
    const FytRenderableString* GetRenderable() const { return Item() ? Item()->mpRenderString : nullptr; }
    void SetZID(void* hostString) { if (Item()) Item()->SetZID(hostString); }
    float GetFontSize() const { return Item() ? Item()->mfFontSize : 0.0f; }
    void SetFontSize(float size) { if (Item()) Item()->mfFontSize = size; }
    // A result of 0 can be a real table index as well as a missing item, while -1 is what
    // FytCharacterHelper stores when it finds no font.
    long GetFontID() const { return Item() ? Item()->mnFontID : 0; }
    bool GetDrawsBorder() const { return Item() && Item()->GetBorder(); }
    void SetDrawsBorder(bool b) { if (Item()) Item()->SetBorder(b); }
    bool GetDrawsBackground() const { return Item() && Item()->GetBackground(); }
    void SetDrawsBackground(bool b) { if (Item()) Item()->SetBackground(b); }
    bool GetMouseWheelEnabled() const { return Item() && Item()->GetMouseWheelEnabled(); }
    bool GetWordWrap() const { return Item() && Item()->GetWordWrap(); }
    void SetWordWrap(bool b) { if (Item()) Item()->SetWordWrap(b); }
    bool GetMultiline() const { return Item() && Item()->GetMultiline(); }
    void SetMultiline(bool b) { if (Item()) Item()->SetMultiline(b); }
    void SetCreatedDynamic(bool b) { if (mpRenderItem) mpRenderItem->SetCreatedDynamic(b); }
    // This and the size and length pairs below just store what a caller measured. SetTextValue
    // does not reset them, so they have to be set again after the text changes.
    long GetMaxScroll() const { return mnMaxScroll; }
    void SetMaxScroll(long n) { mnMaxScroll = n; }
    float GetTextWidth() const { return mfTextWidth; }
    void SetTextWidth(float w) { mfTextWidth = w; }
    float GetTextHeight() const { return mfTextHeight; }
    void SetTextHeight(float h) { mfTextHeight = h; }
    float GetLength() const { return mfLength; }
    void SetLength(float n) { mfLength = n; }
    void SetTextFormat(TextFormat* f) { if (Item()) Item()->SetTextFormat(f); }

    // Binds the field to its variable (a "$" name is a fixed string id).
    void SetText(FytCIH* clip);
    // Refreshes a bound field's text from its variable.
    void UpdateText(FytCIH* clip);

    long mnMaxScroll = 0;
    float mfTextWidth = 0.0f;
    float mfTextHeight = 0.0f;
    float mfLength = 0.0f;
};
