// Character instances: creation by kind, render item forwarding, moving
// render data between instances, and text fields bound to variables.
#include "fyt/scene/FytCharacterInst.h"

#include <new>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytPool.h"
#include "fyt/movie/FytFile.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/render/FytRenderTreeManager.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytString.h"

// Being noexcept, a null result makes the new expression skip the constructor and yield null
// instead of throwing. Callers therefore have to test what they get, as ClearCIH does with its
// level instance.
void* FytCharacterInst::operator new(std::size_t size) noexcept
{
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(static_cast<uint32_t>(size)) : nullptr;
}

// The virtual destructor makes size that of the real derived type, so the pool gets back the same
// size it handed out.
void FytCharacterInst::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, static_cast<uint32_t>(size));
}

// The kind is the character's type cut to 6 bits, or a level when there is no character. It is
// fixed here and does not follow a later SetRenderItem.
FytCharacterInst::FytCharacterInst(FytCharacter* character)
    : mnCharInstType(character ? (static_cast<uint32_t>(character->eType) & 0x3Fu)
                               : static_cast<uint32_t>(FytCharacterType_Level))
{
    mpRenderItem = FytRenderItem::Manager_CreateItem(character, gnCurrUpdateTick);
    FytRenderItem::AddReference(mpRenderItem);
}

FytCharacterInst::~FytCharacterInst()
{
    delete mpNativeHash;
    mpNativeHash = nullptr;
    // The member is nulled before the release, so nothing that runs during it can reach the item
    // through this instance.
    FytRenderItem* item = mpRenderItem;
    mpRenderItem = nullptr;
    FytRenderItem::ReleaseReference(item);
}

// An animation character also ends in the default case and gives null: FytCharacterAnimationInst
// needs the movie's file as well and has to be constructed directly.
FytCharacterInst* FytCharacterInst::CreateCharacterInst(FytCharacter* character)
{
    if (!character) return new FytCharacterLevelInst(nullptr);
    switch (character->eType) {
    case FytCharacterType_Shape: return new FytCharacterShapeInst(character);
    case FytCharacterType_Text: return new FytCharacterTextInst(character);
    case FytCharacterType_Button: return new FytCharacterButtonInst(character);
    case FytCharacterType_Sprite: return new FytCharacterSpriteInst(character);
    case FytCharacterType_Morph: return new FytCharacterMorphInst(character);
    case FytCharacterType_StaticText: return new FytCharacterStaticTextInst(character);
    default: return nullptr;  // fonts, sounds, bitmaps: nothing to place
    }
}

void FytCharacterInst::Delete(FytCharacterInst* inst) { delete inst; }

void FytCharacterInst::SetRenderItem(FytRenderItem* item)
{
    if (item == mpRenderItem) return;
    // The new item is referenced before the old one is released, and the member is switched in
    // between, so it never points at an item that has lost its reference.
    FytRenderItem::AddReference(item);
    FytRenderItem* old = mpRenderItem;
    mpRenderItem = item;
    FytRenderItem::ReleaseReference(old);
}

// Without a render item readers get the shared identity matrix and need no null test, while the
// writable getter returns null so that nobody can alter the shared one. The colour getters follow
// the same split.
const FytMatrix* FytCharacterInst::GetPositionMatrixConst() const
{
    return mpRenderItem ? mpRenderItem->GetPositionMatrixConst() : &gIdentityMatrix;
}

FytMatrix* FytCharacterInst::GetPositionMatrixWritable()
{
    return mpRenderItem ? mpRenderItem->GetPositionMatrixWritable() : nullptr;
}

const FytCXForm* FytCharacterInst::GetColorMatrixConst() const
{
    return mpRenderItem ? mpRenderItem->GetColorMatrixConst() : &gIdentityCXForm;
}

FytCXForm* FytCharacterInst::GetColorMatrixWritable()
{
    return mpRenderItem ? mpRenderItem->GetColorMatrixWritable() : nullptr;
}

void FytCharacterInst::CopyRenderDataFrom(const FytCharacterInst* other)
{
    if (mpRenderItem && other && other->mpRenderItem) mpRenderItem->CopyRenderDataFrom(other->mpRenderItem);
}

void FytCharacterInst::MoveRenderDataFrom(FytCharacterInst* other)
{
    if (!other) return;
    // Depth and clip depth are set separately below, so a plain CopyRenderDataFrom should not be
    // relied on to carry the stacking position.
    CopyRenderDataFrom(other);
    if (mpRenderItem && other->mpRenderItem) {
        mpRenderItem->SetDepth(other->mpRenderItem->GetDepth());
        mpRenderItem->SetClipDepth(other->mpRenderItem->GetClipDepth());
    }
    if (other->mpNativeHash) {
        // The hash held so far is destroyed first, or it would leak. If the other instance has no
        // hash, this one keeps its own.
        DeleteNativeHash();
        mpNativeHash = other->mpNativeHash;
        // Ownership has moved; without this the other instance's destructor would delete the hash
        // now in use here.
        other->mpNativeHash = nullptr;
    }
}

void FytCharacterInst::DestroyGCPointers()
{
    // The item is only marked, since others may still hold references to it. This instance's own
    // reference goes in the destructor.
    if (mpRenderItem) mpRenderItem->Manager_SetDeletionMark(true);
    DeleteNativeHash();
}

FytNativeHash* FytCharacterInst::EnsureNativeHash(long size)
{
    // The size matters only when a hash is made; an existing one is returned as it is, whatever
    // size is asked for.
    if (!mpNativeHash) mpNativeHash = new FytNativeHash(size);
    return mpNativeHash;
}

void FytCharacterInst::DeleteNativeHash()
{
    if (!mpNativeHash) return;
    // The hash has to let go of its script values before its storage is deleted.
    mpNativeHash->DestroyGCPointers();
    delete mpNativeHash;
    mpNativeHash = nullptr;
}

// ---- timelines and buttons

FytCharacterSpriteInstBase::FytCharacterSpriteInstBase(FytCharacter* character) : FytCharacterInst(character)
{
    // Every clip inherits the MovieClip methods through its own hash.
    if (EnsureNativeHash(8) && gpGlobalMovieclipPrototype) mpNativeHash->Set__Proto__(gpGlobalMovieclipPrototype);
}

uint32_t FytCharacterSpriteInstBase::GetBlendMode() const
{
    // The cast is not checked, so an item given to a timeline through SetRenderItem must be a
    // FytRenderItemSprite.
    return mpRenderItem ? static_cast<const FytRenderItemSprite*>(mpRenderItem)->GetBlendMode() : 0;
}

void FytCharacterSpriteInstBase::SetBlendMode(unsigned long mode)
{
    if (mpRenderItem) static_cast<FytRenderItemSprite*>(mpRenderItem)->SetBlendMode(static_cast<uint32_t>(mode));
}

long FytCharacterSpriteInstBase::GetFrameCount() const
{
    const FytCharacter* c = GetCharacterConst();
    if (!c) return 0;
    // Sprites and animations are separate structures with a movie of their own, so the type has to
    // be tested before the cast. Other characters have no frames and give 0.
    if (c->eType == FytCharacterType_Sprite) return reinterpret_cast<const FytCharacterSprite*>(c)->movie.nFrames;
    if (c->eType == FytCharacterType_Animation) return reinterpret_cast<const FytCharacterAnimation*>(c)->movie.nFrames;
    return 0;
}

FytCharacterAnimationInst::FytCharacterAnimationInst(FytCharacter* main, FytSharedPtr<FytFile> file)
    : FytCharacterSpriteInstBase(main), mpFile(file)
{
    // Set again because the base constructor takes the kind from the character and would call an
    // instance without one a level.
    mnCharInstType = FytCharacterType_Animation;
    if (!main || main->eType != FytCharacterType_Animation) return;
    // The main character now holds the file that owns it, a cycle that the destructor has to
    // break. IncCharacterList is likewise undone there by ClearCharacterList.
    main->m_pAnimFile = file;
    reinterpret_cast<FytCharacterAnimation*>(main)->IncCharacterList(file);
}

FytCharacterAnimationInst::~FytCharacterAnimationInst()
{
    // The render item may have moved to another instance: the file names the movie.
    FytCharacter* main = mpFile && mpFile->GetMainCharacter() ? &mpFile->GetMainCharacter()->base : GetCharacterWritable();
    // Undoes the constructor's registration and resets the init indicators. This needs the movie's
    // image, so it comes before any reference to the file is dropped.
    if (main && main->eType == FytCharacterType_Animation) {
        auto* movie = reinterpret_cast<FytCharacterAnimation*>(main);
        movie->ClearCharacterList();
        movie->ResetInitIndicators();
        // The movie's own file would otherwise hold itself through its main character.
        if (main->m_pAnimFile.get() == mpFile.get()) main->m_pAnimFile.reset();
    }
    // The render item points into the movie's image, which may go with the file.
    FytRenderItem* item = mpRenderItem;
    // Nulling the member leaves the base destructor nothing to release. That destructor runs after
    // mpFile is gone, which would be too late for an item that points into the image.
    mpRenderItem = nullptr;
    FytRenderItem::ReleaseReference(item);
    mpFile.reset();
}

long FytCharacterAnimationInst::GetSwfVersion() const
{
    return mpFile && mpFile->mFytData ? FytImageSwfVersion(mpFile->mFytData) : 0;
}

FytCharacterButtonInst::FytCharacterButtonInst(FytCharacter* character) : FytCharacterInst(character)
{
    // A button gets a hash of its own but, unlike a timeline, no MovieClip prototype.
    EnsureNativeHash(4);
}

uint32_t FytCharacterButtonInst::GetBlendMode() const
{
    return mpRenderItem ? static_cast<const FytRenderItemSprite*>(mpRenderItem)->GetBlendMode() : 0;
}

void FytCharacterButtonInst::SetBlendMode(unsigned long mode)
{
    if (mpRenderItem) static_cast<FytRenderItemSprite*>(mpRenderItem)->SetBlendMode(static_cast<uint32_t>(mode));
}

// ---- text fields

static const QxStringC& FytEmptyText()
{
    // Static because the getters below return a reference, which has to outlive the call.
    static const QxStringC empty;
    return empty;
}

// The reference points into the render item, so it is good only while that item lives, and it
// shows later changes to the text.
const QxStringC& FytCharacterTextInst::GetTextValueConst() const { return Item() ? Item()->mTextValue : FytEmptyText(); }
void FytCharacterTextInst::SetTextValue(const QxStringC& text) { if (Item()) Item()->mTextValue = text; }
const QxStringC& FytCharacterTextInst::GetVarValueConst() const { return Item() ? Item()->mVarValue : FytEmptyText(); }
void FytCharacterTextInst::SetVarValue(const QxStringC& name) { if (Item()) Item()->mVarValue = name; }

static const char* FytInitialText(const FytCharacter* c)
{
    const auto* text = reinterpret_cast<const FytCharacterText*>(c);
    // The text is read only once c is known to be a text character; the result is never null, so
    // callers can build a string from it directly.
    return c && c->eType == FytCharacterType_Text && text->szInitialText ? text->szInitialText : "";
}

void FytCharacterTextInst::SetText(FytCIH* clip)
{
    const QxStringC& name = GetVarValueConst();
    // A field bound to no variable keeps the text it has.
    if (name.Size() == 0) return;
    if (name[0] == '$') {  // a fixed string id shows as itself
        SetTextValue(name);
        return;
    }
    // The name is looked up from the timeline that owns the field, not from the field itself.
    FytCIH* timeline = clip ? clip->GetOwningTimeline() : nullptr;
    FytValue* v = gFytActionInterpreter.getVariable(timeline, nullptr, &name, 1, 1, 0);
    // An undefined variable is created from the field's initial text, so that scripts and display
    // agree from the start. For a field bound to "score" with initial text "0", the field shows
    // "0" and score becomes the string "0".
    if (!v || !v->getIsDefined()) {
        const QxStringC initial(FytInitialText(GetCharacterConst()));
        SetTextValue(initial);
        FytValue* s = FytString::Create(initial.c_str());
        if (s) {
            // This reference keeps the new string alive during setVariable; after the Release only
            // the references taken there remain.
            s->AddRef();
            gFytActionInterpreter.setVariable(timeline, nullptr, &name, s, 1, 1, 0);
            s->Release();
        }
        return;
    }
    QxStringC text;
    v->toString(text);
    SetTextValue(text);
}

// Reads the variable again but, unlike SetText, never creates it: while it is undefined the field
// falls back to its initial text. Unbound fields and "$" names are left alone.
void FytCharacterTextInst::UpdateText(FytCIH* clip)
{
    const QxStringC& name = GetVarValueConst();
    if (name.Size() == 0 || name[0] == '$') return;
    FytCIH* timeline = clip ? clip->GetOwningTimeline() : nullptr;
    FytValue* v = gFytActionInterpreter.getVariable(timeline, nullptr, &name, 1, 1, 0);
    QxStringC text;
    if (v && v->getIsDefined())
        v->toString(text);
    else
        text = FytInitialText(GetCharacterConst());
    // An unchanged text returns before the state flags are touched, so calling this repeatedly
    // costs a lookup and a comparison but signals nothing.
    if (text == GetTextValueConst()) return;
    SetTextValue(text);
    ClearStateFlags(0x1);
    SetStateFlags(0x2);
}
