// Render items: creation, copies, references, placement, masks and flags.
#include "fyt/render/FytRenderItem.h"

#include <new>

#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/render/FytTextFormat.h"

// Creates, copies and destroys render items and edits their placement. Manager_CreateItem or a
// Clone makes an item that holds a counted reference to its character and perhaps to a mask; the
// setters then change it, and ReleaseReference deletes it when the last holder lets go. Matrices
// are allocated on first write, so a null one stands for identity. Items and their matrices come
// from the non-GC pool, which has to exist before they are made.
int32_t FytRenderItem::sItemsAllocated = 0;
uint32_t FytRenderItem::suCurrentRenderAnimLevel = 0;
bool gbDefaultMouseWheelFlag = false;

namespace {

template <class T> T* FytPoolNew()
{
    void* block = gpNonGCPoolManager->Allocate(sizeof(T));
    return block ? new (block) T() : nullptr;
}

// Takes the pointer by reference and nulls it, so a repeated call does nothing. The size passed
// back is that of T, so T must be the type the block was allocated for.
template <class T> void FytPoolDelete(T*& p)
{
    if (!p) return;
    p->~T();
    gpNonGCPoolManager->Deallocate(p, sizeof(T));
    p = nullptr;
}

// A null source gives null, so a missing matrix stays missing in the copy.
template <class T> T* FytPoolCopy(const T* source)
{
    if (!source) return nullptr;
    T* copy = FytPoolNew<T>();
    if (copy) *copy = *source;
    return copy;
}

}  // namespace

// Because this is noexcept, a null result makes the whole new expression null and the constructor
// is skipped, instead of running on a null address.
void* FytRenderItem::operator new(std::size_t size) noexcept
{
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(static_cast<uint32_t>(size)) : nullptr;
}

void FytRenderItem::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, static_cast<uint32_t>(size));
}

FytRenderItem::FytRenderItem(FytCharacter* character, long tick)
    : mpCharacter(character), mnCreatedOnTick(static_cast<int32_t>(tick))
{
    if (mpCharacter) mpCharacter->AddCharacterReference();
    ++sItemsAllocated;
}

// Makes two kinds of copy. A plain one takes the character, the placement, the colour and 3-D
// data; a new revision also takes the depths, the mask and the visibility state. The tick is the
// caller's, not the source's.
FytRenderItem::FytRenderItem(const FytRenderItem& source, long tick, bool newRevision)
    : mpCharacter(source.mpCharacter), mnCreatedOnTick(static_cast<int32_t>(tick))
{
    if (mpCharacter) mpCharacter->AddCharacterReference();
    ++sItemsAllocated;
    // A plain copy starts visible even when the source is hidden; only a revision takes over the
    // source's visibility below.
    mnFlags = kIsVisible | (source.mnFlags & (kCreatedDynamic | kCharacterTypeMask));
    mpPositionMatrix = FytPoolCopy(source.mpPositionMatrix);
    if (source.mpColorMatrix) {
        mpColorMatrix = new FytCXForm(source.mpColorMatrix);
    }
    mp3DRotation = FytPoolCopy(source.mp3DRotation);
    if (!newRevision) return;
    mnDepth = source.mnDepth;
    mnClipDepth = source.mnClipDepth;
    const uint32_t copied = kIsVisible | kIsMask | kHasMask | kIsDeletionMark | kRootNonVisibleItem;
    mnFlags = (mnFlags & ~copied) | (source.mnFlags & copied);
    // A hide that was only pending on the source takes effect in its next revision, so the source
    // itself is left as it was.
    if (source.Flag(kPendingHiddenByTree)) SetFlag(kIsHiddenByTree, true);
    mpMaskPositionMatrix = FytPoolCopy(source.mpMaskPositionMatrix);
    mpMask = source.mpMask;
    // The mask is shared, not cloned, and each holder counts its own reference because the
    // destructor releases one.
    if (mpMask) AddReference(mpMask);
}

FytRenderItem::~FytRenderItem()
{
    if (mpCharacter) mpCharacter->ReleaseCharacterReference();
    if (mpMask) ReleaseReference(mpMask);
    FytPoolDelete(mpMaskPositionMatrix);
    FytPoolDelete(mpPositionMatrix);
    // Made with new rather than by FytPoolNew, hence the plain delete.
    delete mpColorMatrix;
    FytPoolDelete(mp3DRotation);
    --sItemsAllocated;
}

// No character means a level. A type without a case yields null, which callers have to expect;
// custom controls are made from a sprite by CopyFromSprite instead.
FytRenderItem* FytRenderItem::Manager_CreateItem(FytCharacter* character, long tick)
{
    if (!character) return new FytRenderItemLevel(nullptr, tick);
    switch (character->eType) {
    case FytCharacterType_Shape: return new FytRenderItemShape(character, tick);
    case FytCharacterType_Morph: return new FytRenderItemMorph(character, tick);
    case FytCharacterType_Text: return new FytRenderItemDynamicText(character, tick);
    case FytCharacterType_StaticText: return new FytRenderItemStaticText(character, tick);
    case FytCharacterType_Button: return new FytRenderItemButton(character, tick);
    case FytCharacterType_Sprite: return new FytRenderItemSprite(character, tick);
    case FytCharacterType_Animation: return new FytRenderItemAnimation(character, tick);
    default: return nullptr;
    }
}

void FytRenderItem::AddReference(const FytRenderItem* item)
{
    if (item) ++item->mnReferenceCount;
}

void FytRenderItem::ReleaseReference(const FytRenderItem* item)
{
    // The comparison sees the count before the decrement: at 1 the item is deleted, at 2 it drops
    // to 1 and stays.
    if (item && item->mnReferenceCount-- == 1) delete const_cast<FytRenderItem*>(item);
}

void FytRenderItem::SetCharacter(FytCharacter* character)
{
    if (character == mpCharacter) return;
    // The new character is referenced before the old one is released, so nothing that release sets
    // off can free the new one.
    if (character) character->AddCharacterReference();
    if (mpCharacter) mpCharacter->ReleaseCharacterReference();
    mpCharacter = character;
}

FytMatrix* FytRenderItem::GetPositionMatrixWritable()
{
    if (!mpPositionMatrix) mpPositionMatrix = FytPoolCopy(&gIdentityMatrix);
    return mpPositionMatrix ? mpPositionMatrix : &gIdentityMatrix;
}

FytCXForm* FytRenderItem::GetColorMatrixWritable()
{
    if (!mpColorMatrix) mpColorMatrix = new FytCXForm(&gIdentityCXForm);
    return mpColorMatrix ? mpColorMatrix : &gIdentityCXForm;
}

bool FytRenderItem::Ensure3D()
{
    // Allocates once and keeps existing data. A false result means there is no helper to write to.
    if (!mp3DRotation) mp3DRotation = FytPoolNew<FytRI3DHelper>();
    return mp3DRotation != nullptr;
}

void FytRenderItem::CopyRenderDataFrom(const FytRenderItem* model)
{
    if (model->mpPositionMatrix)
        *GetPositionMatrixWritable() = *model->mpPositionMatrix;
    else if (mpPositionMatrix)
        *mpPositionMatrix = gIdentityMatrix;
    if (!model->mpColorMatrix) {
        if (mpColorMatrix) mpColorMatrix->FytCXFormCopy(&gIdentityCXForm);
    } else if (!mpColorMatrix) {
        mpColorMatrix = new FytCXForm(model->mpColorMatrix);
    }
    mnClipDepth = model->mnClipDepth;
    SetFlag(kIsVisible, model->GetIsVisible());
}

// An item hidden directly is marked as the root of the hidden part and loses its tree flags. If
// the tree already hides it, only the visible flag changes, so the root mark stays with the item
// above.
void FytRenderItem::SetIsVisible(bool v)
{
    if (v == GetIsVisible()) return;
    if (v) {
        SetFlag(kRootNonVisibleItem, false);
    } else if (!GetIsHiddenByTree()) {
        SetFlag(kRootNonVisibleItem, true);
        SetFlag(kPendingHiddenByTree, false);
        SetFlag(kIsHiddenByTree, false);
    }
    SetFlag(kIsVisible, v);
}

void FytRenderItem::SetIsHiddenByTree(bool hidden) const
{
    // Hiding is merely noted here and reaches kIsHiddenByTree when a new revision is copied;
    // showing clears both flags at once.
    SetFlag(kPendingHiddenByTree, hidden);
    if (!hidden) SetFlag(kIsHiddenByTree, false);
}

// The matrix is copied, so the caller keeps its own. It exists only while the item is a mask, and
// a null m leaves a mask without one.
void FytRenderItem::SetIsMask(bool isMask, const FytMatrix* m)
{
    if (isMask)
        SetMaskMatrix(m);
    else
        FytPoolDelete(mpMaskPositionMatrix);
    SetFlag(kIsMask, isMask);
}

void FytRenderItem::SetMaskMatrix(const FytMatrix* m)
{
    if (!m) {
        FytPoolDelete(mpMaskPositionMatrix);
        return;
    }
    if (!mpMaskPositionMatrix) mpMaskPositionMatrix = FytPoolNew<FytMatrix>();
    if (mpMaskPositionMatrix) *mpMaskPositionMatrix = *m;
}

void FytRenderItem::SetHasMask(bool hasMask, FytRenderItem* mask)
{
    SetFlag(kHasMask, hasMask);
    if (mask != mpMask) {
        FytRenderItem* old = mpMask;
        mpMask = mask;
        if (mask) {
            // Referenced before the old mask is released below, for the same reason as in
            // SetCharacter.
            AddReference(mask);
            mask->SetFlag(kRootNonVisibleItem, false);
            // The mask follows its owner: a shown owner reveals it at once, a hidden one leaves it
            // with a pending hide.
            if (GetIsVisible() && !GetIsHiddenByTree())
                mask->SetIsHiddenByTree(false);
            else
                mask->SetFlag(kPendingHiddenByTree, true);
        }
        if (old) ReleaseReference(old);
    }
    // The flag cannot outlive the mask: SetHasMask(true, nullptr) ends with it cleared.
    if (!mpMask) SetFlag(kHasMask, false);
}

void FytRenderItem::Manager_SetDeletionMark(bool mark)
{
    SetFlag(kIsDeletionMark, mark);
    if (mark && mpMask) {
        FytRenderItem* old = mpMask;
        // Cleared before the release, so the destructor cannot release the mask again. Removing
        // the deletion mark later does not bring the mask back.
        mpMask = nullptr;
        ReleaseReference(old);
    }
}

// ---- kinds: copies

FytRenderItem* FytRenderItemShape::Clone(long tick, bool rev) const { return new FytRenderItemShape(*this, tick, rev); }
// Each Clone names its own class, so copying through a base pointer keeps the kind and its extra
// fields.
FytRenderItem* FytRenderItemButton::Clone(long tick, bool rev) const { return new FytRenderItemButton(*this, tick, rev); }
FytRenderItem* FytRenderItemAnimation::Clone(long tick, bool rev) const
{
    return new FytRenderItemAnimation(*this, tick, rev);
}
FytRenderItem* FytRenderItemSprite::Clone(long tick, bool rev) const { return new FytRenderItemSprite(*this, tick, rev); }
FytRenderItem* FytRenderItemMorph::Clone(long tick, bool rev) const { return new FytRenderItemMorph(*this, tick, rev); }
FytRenderItem* FytRenderItemStaticText::Clone(long tick, bool rev) const
{
    return new FytRenderItemStaticText(*this, tick, rev);
}
FytRenderItem* FytRenderItemLevel::Clone(long tick, bool rev) const { return new FytRenderItemLevel(*this, tick, rev); }
FytRenderItem* FytRenderItemDynamicText::Clone(long tick, bool rev) const
{
    return new FytRenderItemDynamicText(*this, tick, rev);
}
FytRenderItem* FytRenderItemCustomControl::Clone(long tick, bool rev) const
{
    return new FytRenderItemCustomControl(*this, tick, rev);
}

FytRenderItemSprite::FytRenderItemSprite(const FytRenderItemSprite& s, long tick, bool rev)
    : FytRenderItem(s, tick, rev), msRenderFlags(s.msRenderFlags), mnBlendMode(s.mnBlendMode)
{
}

FytRenderItemCustomControl::FytRenderItemCustomControl(const FytRenderItemSprite& s, long tick, bool rev)
    : FytRenderItemSprite(s, tick, rev)
{
    // The base copy brought over the sprite's type bits, so they are replaced afterwards.
    SetCharacterType(FytCharacterType_CustomControl);
    mpCustomControlRender = FytRenderableCustomControl::Create(nullptr);
}

FytRenderItemCustomControl::FytRenderItemCustomControl(const FytRenderItemCustomControl& s, long tick, bool rev)
    : FytRenderItemSprite(s, tick, rev), m_szType(s.m_szType), m_szTarget(s.m_szTarget),
      m_szProperties(s.m_szProperties)
{
    // The three strings are copied but the host handle is not; the copy starts with a null one
    // until SetZId is called.
    mpCustomControlRender = FytRenderableCustomControl::Create(nullptr);
}

FytRenderItemCustomControl::~FytRenderItemCustomControl()
{
    if (mpCustomControlRender) mpCustomControlRender->Release();
}

FytRenderItemCustomControl* FytRenderItemCustomControl::CopyFromSprite(FytRenderItemSprite* sprite, long tick,
                                                                       bool newRevision)
{
    return sprite ? new FytRenderItemCustomControl(*sprite, tick, newRevision) : nullptr;
}

void FytRenderItemCustomControl::SetZId(void* zid)
{
    // An unchanged handle keeps its render object. A null handle gets past this test and ends in a
    // fresh object without a handle.
    if (mpCustomControlRender && zid && mpCustomControlRender->mZid == zid) return;
    if (mpCustomControlRender) mpCustomControlRender->Release();
    mpCustomControlRender = FytRenderableCustomControl::Create(zid);
}

FytRenderItemDynamicText::FytRenderItemDynamicText(FytCharacter* c, long tick) : FytRenderItem(c, tick)
{
    SetCharacterType(FytCharacterType_Text);
    if (c) {
        const auto* text = reinterpret_cast<const FytCharacterText*>(c);
        mnColour = text->nColour;
        SetAlignment(text->eAlignment);
        mfFontSize = text->fFontHeight;
        mnFontID = text->nFontID;
        mrBounds = text->rBounds;
    }
    SetBackColor(0xFFFFFF);
    // Read once at construction, so changing the global affects only fields made afterwards.
    SetMouseWheelEnabled(gbDefaultMouseWheelFlag);
    SetBoxAlignment(FytStringAlignment_None);
}

FytRenderItemDynamicText::FytRenderItemDynamicText(const FytRenderItemDynamicText& s, long tick, bool rev)
    : FytRenderItem(s, tick, rev), mTextValue(s.mTextValue), mVarValue(s.mVarValue), mnColour(s.mnColour),
      mnScroll(s.mnScroll), mnBackWord(s.mnBackWord), mnBorderWord(s.mnBorderWord), mrBounds(s.mrBounds),
      mfFontSize(s.mfFontSize), mnFontID(s.mnFontID), meFlags(4), mnBlendMode(s.mnBlendMode)
{
    // Copied in full because each item deletes its own format. The host string is not carried
    // over, so the copy has to be given one through SetZID.
    if (s.mpMyTextFormat) mpMyTextFormat = new TextFormat(s.mpMyTextFormat);
}

FytRenderItemDynamicText::~FytRenderItemDynamicText()
{
    delete mpMyTextFormat;
    if (mpRenderString) mpRenderString->Release();
}

// Takes ownership of format. The early return matters, since setting the current one again would
// otherwise delete the object being kept.
void FytRenderItemDynamicText::SetTextFormat(TextFormat* format)
{
    if (format == mpMyTextFormat) return;
    delete mpMyTextFormat;
    mpMyTextFormat = format;
}

void FytRenderItemDynamicText::SetZID(void* hostString)
{
    if (mpRenderString && mpRenderString->mString == hostString) return;
    if (mpRenderString) mpRenderString->Release();
    // A null host string leaves no wrapper at all, and GetZID then reports null.
    mpRenderString = hostString ? FytRenderableString::Create(hostString) : nullptr;
}

void* FytRenderItemDynamicText::GetZID() const { return mpRenderString ? mpRenderString->mString : nullptr; }
