// Render items: the drawable half of a character instance. Each holds its
// placement (matrix, colour transform, depth, 3D placement), its mask links
// and, by kind, what it draws; the render walk pushes their transforms on
// the rendering context and records their elements in the render list.
#pragma once

#include <cstdint>

#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytColor.h"
#include "fyt/render/FytRenderInfo.h"
#include "fyt/value/QxString.h"

class FytCIH;
class FytRenderingContext;
class FytRenderableString;
class FytRenderableCustomControl;
class IFytRenderable;
class FytRenderableGeometry;
struct TextFormat;

// Held by pointer and reached through the item's accessors, which read all three values as zero
// while the pointer is null. The two rotations are in degrees; FytItemMatrix44 converts them when
// it builds the transform.
struct FytRI3DHelper {
    float mfZ = 0.0f;
    float mfXRot = 0.0f;
    float mfYRot = 0.0f;
};

// The matrix, colour and 3D pointers are optional: null stands for the neutral value, so an
// unplaced item needs no storage for them. Const getters substitute that value, and writing goes
// through the Writable getters or the 3D setters. Clone is pure, so only the concrete kinds below
// can be instantiated.
class FytRenderItem {
public:
    // The flag word, from the most significant bit down.
    static constexpr uint32_t kIsVisible = 1u << 31;
    static constexpr uint32_t kIsMask = 1u << 30;
    // The bit is not enough by itself: GetHasMask also requires mpMask to be non-null.
    static constexpr uint32_t kHasMask = 1u << 29;
    static constexpr uint32_t kIsDeletionMark = 1u << 28;
    static constexpr uint32_t kCreatedDynamic = 1u << 27;
    // GetIsHiddenByTree reports an item as hidden if either this bit or kIsHiddenByTree is set, so
    // clearing one of the two does not reveal it.
    static constexpr uint32_t kPendingHiddenByTree = 1u << 26;
    static constexpr uint32_t kIsHiddenByTree = 1u << 25;
    static constexpr uint32_t kRootNonVisibleItem = 1u << 24;
    // The character type shares the flag word, in bits 18 to 23. Six bits hold values from 0 to
    // 63, and type 5, for example, is stored as 5 << 18 = 0x140000.
    static constexpr uint32_t kCharacterTypeShift = 18;
    static constexpr uint32_t kCharacterTypeMask = 0x3Fu << kCharacterTypeShift;

    FytRenderItem(FytCharacter* character, long tick);
    FytRenderItem(const FytRenderItem& source, long tick, bool newRevision);
    // Items hold raw pointers and a reference count; memberwise assignment would overwrite both,
    // so duplicates are made through Clone.
    FytRenderItem& operator=(const FytRenderItem&) = delete;

    // The only factory: null for character kinds without an item.
    static FytRenderItem* Manager_CreateItem(FytCharacter* character, long tick);
    // Takes a const item, as ReleaseReference does; mnReferenceCount is mutable so that holders of
    // const pointers can still be counted.
    static void AddReference(const FytRenderItem* item);
    static void ReleaseReference(const FytRenderItem* item);

    virtual FytRenderItem* Clone(long tick, bool newRevision) const = 0;
    // The walk hooks do nothing by default, and each kind overrides what it needs. Sprites push
    // and pop here and leave Render empty; shapes, static text and dynamic text push their
    // matrices inside Render; a custom control does some of both.
    virtual void PushRenderData(FytRenderingContext*, FytMaskRenderOperation, long) const {}
    // Has no pop of its own: PopRenderData must undo this push as well as the normal one, so both
    // have to push the same number of entries.
    virtual void PushRenderDataAbsolute(FytRenderingContext*) const {}
    virtual void PopRenderData(FytRenderingContext*, FytMaskRenderOperation, long) const {}
    virtual void Render(FytRenderingContext*, FytMaskRenderOperation, long, const FytCIH*) const {}
    virtual void CopyRenderDataFrom(const FytRenderItem* model);
    virtual void LoadResourcesFromCharacter() const {}
    // Virtual because items are handled through base pointers while some kinds have destructors of
    // their own.
    virtual ~FytRenderItem();

    // Being noexcept, it may return null; a new expression then skips the constructor and yields
    // null, so its result has to be checked.
    static void* operator new(std::size_t size) noexcept;
    // A class-level operator new hides the global placement form, so placement has to be declared
    // again here.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    // The virtual destructor makes size that of the actual derived object, even when the delete
    // goes through a base pointer.
    static void operator delete(void* p, std::size_t size);
    // Pairs with placement new and runs only if a constructor throws there; the storage belongs to
    // the caller, so nothing is freed.
    static void operator delete(void*, void*) noexcept {}

    FytCharacter* GetCharacter() const { return mpCharacter; }
    void SetCharacter(FytCharacter* character);
    // Never null: an item without a matrix returns the shared gIdentityMatrix. That object serves
    // every such item, so it must not be changed through a cast; use GetPositionMatrixWritable
    // instead.
    const FytMatrix* GetPositionMatrixConst() const { return mpPositionMatrix ? mpPositionMatrix : &gIdentityMatrix; }
    FytMatrix* GetPositionMatrixWritable();
    const FytCXForm* GetColorMatrixConst() const { return mpColorMatrix ? mpColorMatrix : &gIdentityCXForm; }
    FytCXForm* GetColorMatrixWritable();
    // Unlike the position and colour getters this one can return null; PushMatricesAbsolute
    // substitutes the identity itself.
    const FytMatrix* GetMaskMatrix() const { return mpMaskPositionMatrix; }
    float GetZPosition() const { return mp3DRotation ? mp3DRotation->mfZ : 0.0f; }
    float GetXRotation() const { return mp3DRotation ? mp3DRotation->mfXRot : 0.0f; }
    float GetYRotation() const { return mp3DRotation ? mp3DRotation->mfYRot : 0.0f; }
    // If Ensure3D returns false the value is dropped without notice, and the getter goes on
    // returning 0. The two rotation setters behave the same way.
    void SetZPosition(float z) { if (Ensure3D()) mp3DRotation->mfZ = z; }
    void SetXRotation(float r) { if (Ensure3D()) mp3DRotation->mfXRot = r; }
    void SetYRotation(float r) { if (Ensure3D()) mp3DRotation->mfYRot = r; }
    int16_t GetDepth() const { return mnDepth; }
    void SetDepth(int16_t d) { mnDepth = d; }
    int16_t GetClipDepth() const { return mnClipDepth; }
    void SetClipDepth(int16_t d) { mnClipDepth = d; }

    bool GetIsVisible() const { return Flag(kIsVisible); }
    void SetIsVisible(bool v);
    // Const because it touches only the mutable flag word, so code holding a const item can still
    // hide it.
    void SetIsHiddenByTree(bool hidden) const;
    bool GetIsHiddenByTree() const { return Flag(kPendingHiddenByTree) || Flag(kIsHiddenByTree); }
    void PropagateTreeIsVisible(bool) const {}
    bool GetIsMask() const { return Flag(kIsMask); }
    void SetIsMask(bool isMask, const FytMatrix* m);
    void SetMaskMatrix(const FytMatrix* m);
    bool GetHasMask() const { return Flag(kHasMask) && mpMask; }
    void SetHasMask(bool hasMask, FytRenderItem* mask);
    FytRenderItem* GetMask() const { return mpMask; }
    bool GetIsDeletionMark() const { return Flag(kIsDeletionMark); }
    void Manager_SetDeletionMark(bool mark);
    bool GetCreatedDynamic() const { return Flag(kCreatedDynamic); }
    void SetCreatedDynamic(bool b) { SetFlag(kCreatedDynamic, b); }
    bool GetRootNonVisibleItem() const { return Flag(kRootNonVisibleItem); }
    // Shifts the six type bits back down: a flag word of 0x80140000, visible with type bits
    // 0x140000, gives 5.
    FytCharacterType GetCharacterType() const
    {
        return static_cast<FytCharacterType>((mnFlags & kCharacterTypeMask) >> kCharacterTypeShift);
    }
    int32_t GetReferenceCount() const { return mnReferenceCount; }
    long GetCreatedOnTick() const { return mnCreatedOnTick; }

    static int32_t sItemsAllocated;
    // Shared by all items, not kept per context. FytMakeRenderInfo stamps the current value into
    // each element, so it must be right at the moment an element is added; changing it later does
    // not affect elements already built.
    static uint32_t suCurrentRenderAnimLevel;

protected:
    bool Flag(uint32_t bit) const { return (mnFlags & bit) != 0; }
    // Touches only the given bit, leaving the type field and the other flags alone. It is const so
    // that SetIsHiddenByTree can use it.
    void SetFlag(uint32_t bit, bool b) const { mnFlags = b ? (mnFlags | bit) : (mnFlags & ~bit); }
    // The old field is cleared first because constructors run from base to derived: a button is
    // first marked as a sprite, then as a button, and without the clearing the two values would be
    // ORed together. Bits above the sixth are cut off.
    void SetCharacterType(FytCharacterType type)
    {
        mnFlags = (mnFlags & ~kCharacterTypeMask) | ((uint32_t(type) << kCharacterTypeShift) & kCharacterTypeMask);
    }
    // Returns whether mp3DRotation can be written through; the setters rely on that answer before
    // dereferencing it.
    bool Ensure3D();
    // One element of the current transform and colour for this item.
    void AddElement(FytRenderingContext* ctx, FytMaskRenderOperation op, long maskDepth, IFytRenderable* renderable,
                    FytRenderableGeometry* geometry) const;

    // May be null; the shape, morph and static text Render methods return before any push in that
    // case.
    FytCharacter* mpCharacter = nullptr;
    FytMatrix* mpPositionMatrix = nullptr;
    FytCXForm* mpColorMatrix = nullptr;
    FytMatrix* mpMaskPositionMatrix = nullptr;
    FytRI3DHelper* mp3DRotation = nullptr;
    int16_t mnDepth = -1;
    int16_t mnClipDepth = -1;
    // Items start visible, with the type bits zero until a constructor calls SetCharacterType.
    mutable uint32_t mnFlags = kIsVisible;
    FytRenderItem* mpMask = nullptr;
    mutable int32_t mnReferenceCount = 0;
    int32_t mnCreatedOnTick = 0;
};

class FytRenderItemShape : public FytRenderItem {
public:
    FytRenderItemShape(FytCharacter* c, long tick) : FytRenderItem(c, tick) { SetCharacterType(FytCharacterType_Shape); }
    FytRenderItemShape(const FytRenderItemShape& s, long tick, bool rev) : FytRenderItem(s, tick, rev) {}
    FytRenderItem* Clone(long tick, bool newRevision) const override;
    void Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth, const FytCIH* cih) const override;
    void LoadResourcesFromCharacter() const override;
};

// Places its content rather than drawing: Render is not overridden, and the push and pop hooks
// bracket whatever is drawn between them with the sprite's transform and render flags.
class FytRenderItemSprite : public FytRenderItem {
public:
    FytRenderItemSprite(FytCharacter* c, long tick) : FytRenderItem(c, tick) { SetCharacterType(FytCharacterType_Sprite); }
    FytRenderItemSprite(const FytRenderItemSprite& s, long tick, bool rev);
    FytRenderItem* Clone(long tick, bool newRevision) const override;
    void PushRenderData(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth) const override;
    void PushRenderDataAbsolute(FytRenderingContext* ctx) const override;
    void PopRenderData(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth) const override;

    const QxStringC& GetRenderFlags() const { return msRenderFlags; }
    void SetRenderFlags(const QxStringC& flags) { msRenderFlags = flags; }
    uint32_t GetBlendMode() const { return mnBlendMode; }
    void SetBlendMode(uint32_t m) { mnBlendMode = m; }

    // PushRenderFlags and PopRenderFlags each read this string and skip the host call when it is
    // empty. It must not change between a push and its pop, or the host would see unmatched calls.
    QxStringC msRenderFlags;
    uint32_t mnBlendMode = 0;

protected:
    void PushRenderFlags() const;
    void PopRenderFlags() const;
};

// Pushes and pops exactly as a sprite does; only the type and Clone differ.
class FytRenderItemButton : public FytRenderItemSprite {
public:
    FytRenderItemButton(FytCharacter* c, long tick) : FytRenderItemSprite(c, tick) { SetCharacterType(FytCharacterType_Button); }
    FytRenderItemButton(const FytRenderItemButton& s, long tick, bool rev) : FytRenderItemSprite(s, tick, rev) {}
    FytRenderItem* Clone(long tick, bool newRevision) const override;
};

class FytRenderItemAnimation : public FytRenderItemSprite {
public:
    FytRenderItemAnimation(FytCharacter* c, long tick) : FytRenderItemSprite(c, tick) { SetCharacterType(FytCharacterType_Animation); }
    FytRenderItemAnimation(const FytRenderItemAnimation& s, long tick, bool rev) : FytRenderItemSprite(s, tick, rev) {}
    FytRenderItem* Clone(long tick, bool newRevision) const override;
};

// Its push hooks handle the render flags alone, and Render applies the matrices itself. There is
// no constructor from a character: a control is built from an existing sprite item or from another
// control.
class FytRenderItemCustomControl : public FytRenderItemSprite {
public:
    FytRenderItemCustomControl(const FytRenderItemSprite& s, long tick, bool rev);
    FytRenderItemCustomControl(const FytRenderItemCustomControl& s, long tick, bool rev);
    ~FytRenderItemCustomControl() override;
    static FytRenderItemCustomControl* CopyFromSprite(FytRenderItemSprite* sprite, long tick, bool newRevision);
    FytRenderItem* Clone(long tick, bool newRevision) const override;
    void PushRenderData(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth) const override;
    void PushRenderDataAbsolute(FytRenderingContext* ctx) const override;
    void PopRenderData(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth) const override;
    void Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth, const FytCIH* cih) const override;
    void SetZId(void* zid);

    // Render hands all three to mpCustomControlRender before adding the element, unless
    // bCustomControlUseZid is set and m_szType is empty.
    QxStringC m_szType, m_szTarget, m_szProperties;
    FytRenderableCustomControl* mpCustomControlRender = nullptr;
};

class FytRenderItemMorph : public FytRenderItem {
public:
    FytRenderItemMorph(FytCharacter* c, long tick) : FytRenderItem(c, tick) { SetCharacterType(FytCharacterType_Morph); }
    FytRenderItemMorph(const FytRenderItemMorph& s, long tick, bool rev) : FytRenderItem(s, tick, rev), fRatio(s.fRatio) {}
    FytRenderItem* Clone(long tick, bool newRevision) const override;
    void Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth, const FytCIH* cih) const override;

    // Position of the cross-fade: 0 shows only the start character, 1 only the end character. At
    // 0.25 Render draws the start with alpha 191 and the end with alpha 63.
    float fRatio = 1.0f;
};

class FytRenderItemStaticText : public FytRenderItem {
public:
    FytRenderItemStaticText(FytCharacter* c, long tick) : FytRenderItem(c, tick) { SetCharacterType(FytCharacterType_StaticText); }
    FytRenderItemStaticText(const FytRenderItemStaticText& s, long tick, bool rev) : FytRenderItem(s, tick, rev) {}
    FytRenderItem* Clone(long tick, bool newRevision) const override;
    void Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth, const FytCIH* cih) const override;
};

// Overrides nothing but Clone, so it inherits the empty hooks and neither pushes nor draws
// anything itself.
class FytRenderItemLevel : public FytRenderItem {
public:
    FytRenderItemLevel(FytCharacter* c, long tick) : FytRenderItem(c, tick) { SetCharacterType(FytCharacterType_Level); }
    FytRenderItemLevel(const FytRenderItemLevel& s, long tick, bool rev) : FytRenderItem(s, tick, rev) {}
    FytRenderItem* Clone(long tick, bool newRevision) const override;
};

class FytRenderItemDynamicText : public FytRenderItem {
public:
    // Bit fields of the two packed words.
    static constexpr uint32_t kBackColorShift = 8, kBackColorMask = 0xFFFFFFu << kBackColorShift;
    // Bit 7 of mnBackWord. kBorder is the same bit of mnBorderWord, so pairing a constant with the
    // wrong word still compiles but changes another field.
    static constexpr uint32_t kBackground = 1u << 7;
    // Four bits, 3 to 6, just below the background bit. The box alignment is also four bits wide
    // but sits at 2 to 5 of the other word.
    static constexpr uint32_t kAlignmentShift = 3, kAlignmentMask = 0xFu << kAlignmentShift;
    static constexpr uint32_t kBorderColorShift = 8, kBorderColorMask = 0xFFFFFFu << kBorderColorShift;
    static constexpr uint32_t kBorder = 1u << 7;
    static constexpr uint32_t kMouseWheelEnabled = 1u << 6;
    static constexpr uint32_t kBoxAlignmentShift = 2, kBoxAlignmentMask = 0xFu << kBoxAlignmentShift;
    static constexpr uint32_t kWordWrap = 1u << 1;
    static constexpr uint32_t kMultiline = 1u << 0;

    FytRenderItemDynamicText(FytCharacter* c, long tick);
    FytRenderItemDynamicText(const FytRenderItemDynamicText& s, long tick, bool rev);
    ~FytRenderItemDynamicText() override;
    FytRenderItem* Clone(long tick, bool newRevision) const override;
    void Render(FytRenderingContext* ctx, FytMaskRenderOperation op, long depth, const FytCIH* cih) const override;

    void SetTextFormat(TextFormat* format);
    void SetZID(void* hostString);
    void* GetZID() const;

    uint32_t GetBackColor() const { return (mnBackWord & kBackColorMask) >> kBackColorShift; }
    // Only the low 24 bits of the colour are kept, and the flags under them survive: setting
    // 0x112233 on a word holding just kBackground gives 0x11223380.
    void SetBackColor(uint32_t c) { mnBackWord = (mnBackWord & ~kBackColorMask) | ((c & 0xFFFFFFu) << kBackColorShift); }
    uint32_t GetBorderColor() const { return (mnBorderWord & kBorderColorMask) >> kBorderColorShift; }
    void SetBorderColor(uint32_t c) { mnBorderWord = (mnBorderWord & ~kBorderColorMask) | ((c & 0xFFFFFFu) << kBorderColorShift); }
    bool GetBackground() const { return mnBackWord & kBackground; }
    void SetBackground(bool b) { SetBit(mnBackWord, kBackground, b); }
    bool GetBorder() const { return mnBorderWord & kBorder; }
    void SetBorder(bool b) { SetBit(mnBorderWord, kBorder, b); }
    bool GetMouseWheelEnabled() const { return mnBorderWord & kMouseWheelEnabled; }
    void SetMouseWheelEnabled(bool b) { SetBit(mnBorderWord, kMouseWheelEnabled, b); }
    bool GetWordWrap() const { return mnBorderWord & kWordWrap; }
    void SetWordWrap(bool b) { SetBit(mnBorderWord, kWordWrap, b); }
    bool GetMultiline() const { return mnBorderWord & kMultiline; }
    void SetMultiline(bool b) { SetBit(mnBorderWord, kMultiline, b); }
    FytStringAlignment GetAlignment() const { return FytStringAlignment((mnBackWord & kAlignmentMask) >> kAlignmentShift); }
    // Masked to four bits before the shift, so a value outside 0 to 15 cannot spill into the
    // background bit; -1 is stored as 15.
    void SetAlignment(int a) { mnBackWord = (mnBackWord & ~kAlignmentMask) | ((uint32_t(a) & 0xFu) << kAlignmentShift); }
    FytStringAlignment GetBoxAlignment() const { return FytStringAlignment((mnBorderWord & kBoxAlignmentMask) >> kBoxAlignmentShift); }
    void SetBoxAlignment(int a) { mnBorderWord = (mnBorderWord & ~kBoxAlignmentMask) | ((uint32_t(a) & 0xFu) << kBoxAlignmentShift); }

    QxStringC mTextValue;
    QxStringC mVarValue;
    // Render needs this string. It asks for a layout when the pointer is null or holds the empty
    // asset string, and draws nothing if that is still so afterwards.
    FytRenderableString* mpRenderString = nullptr;
    uint32_t mnColour = 0;
    // Starts at 1, as nMaxScroll does in FytTextMeasures, not at 0.
    int32_t mnScroll = 1;
    uint32_t mnBackWord = 0;
    uint32_t mnBorderWord = 0;
    FytRect mrBounds{0, 0, 0, 0};
    float mfFontSize = 0.0f;
    int32_t mnFontID = 0;
    TextFormat* mpMyTextFormat = nullptr;
    // While bit 0 is clear, Render lays the text out again before drawing. The default of 4 leaves
    // that bit clear.
    uint32_t meFlags = 4;
    uint32_t mnBlendMode = 0;

private:
    // Takes the word by reference so that one helper serves both packed words; the other bits are
    // kept.
    static void SetBit(uint32_t& word, uint32_t bit, bool b) { word = b ? (word | bit) : (word & ~bit); }
};

// An element's info from the context's current transform and colour.
FytRenderInfo FytMakeRenderInfo(const FytRenderingContext* ctx, FytMaskRenderOperation op, long maskDepth);

// What the host measured when it laid a text field out.
struct FytTextMeasures {
    float fTextWidth = 0.0f;
    float fTextHeight = 0.0f;
    float fLength = 0.0f;
    uint32_t nMaxScroll = 1;
};

// Lays a dynamic text field out through the host's string allocator when its
// string is stale: the box, scroll and measures come back. A self-sizing
// field's x moves so that its anchor stays put; x may be null.
void FytLayOutDynamicText(FytRenderItemDynamicText* item, FytTextMeasures* measures, float* x);
