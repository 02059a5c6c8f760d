/*
 * Builds one text character and one empty sprite character by hand, as scripts can create fields
 * and clips that no movie file defines. The getters create a character on the first request and
 * then return the same pointer, so the parent movie and font found at that moment stay in use
 * until Shutdown. The storage is zero-filled pool memory with no constructor or destructor run, so
 * creation sets just the fields that differ from zero and freeing drops the file reference by
 * hand. Shutdown has to run while the pool still exists; a later request would build the
 * characters anew.
 */
#include "fyt/scene/FytCharacterHelper.h"

#include <cstring>
#include <new>

#include "fyt/FytPool.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"

FytCharacter* FytCharacterHelper::pDynamicText = nullptr;
FytCharacter* FytCharacterHelper::pDynamicMovie = nullptr;

namespace {

// The main character of a clip's movie (entry 0 of its table), or null.
FytCharacterAnimation* FytMainOf(const FytCIH* clip)
{
    // An animation character is taken as the movie itself; other characters lead to it through
    // pParentAnim. A clip without an instance or character gives null.
    const FytCharacter* c = clip && clip->GetCharacterInst() ? clip->GetCharacterInst()->GetCharacterConst() : nullptr;
    const FytCharacterAnimation* movie = c ? (c->eType == FytCharacterType_Animation
                                                  ? reinterpret_cast<const FytCharacterAnimation*>(c)
                                                  : c->pParentAnim)
                                           : nullptr;
    return movie && movie->nCharacters > 0 && movie->apCharacters
               ? reinterpret_cast<FytCharacterAnimation*>(movie->apCharacters[0])
               : nullptr;
}

// Pointers and counts start as null and 0, which the creators rely on for the fields they do not
// set. Null means the pool had no block.
template <class T> T* FytZeroCharacter()
{
    void* block = gpNonGCPoolManager->Allocate(sizeof(T));
    if (!block) return nullptr;
    std::memset(block, 0, sizeof(T));
    return static_cast<T*>(block);
}

// T must be the type the character was allocated as, because its size goes back to the pool with
// the block. The caller's pointer is nulled, so a second call does nothing.
template <class T> void FytFreeCharacter(FytCharacter*& c)
{
    if (!c) return;
    // Deallocate runs no destructor, so the reference to the file has to be dropped first or it
    // would never be given back.
    c->m_pAnimFile = FytSharedPtr<FytFile>();
    gpNonGCPoolManager->Deallocate(c, sizeof(T));
    c = nullptr;
}

}  // namespace

FytCharacter* FytCharacterHelper::CreateTextCharacterInst()
{
    auto* text = FytZeroCharacter<FytCharacterText>();
    if (!text) return nullptr;
    FytCharacterAnimation* main = FytMainOf(_FytGetAnimationAtLevel(0));
    text->base.eType = FytCharacterType_Text;
    text->base.pParentAnim = main;
    text->base.mFlags |= FytCharacter::kDynamic;
    text->rBounds = {-2.0f, -2.0f, 2.0f, 2.0f};
    text->nFontID = -1;
    // Takes the first font in the main movie's table: with a shape at 1 and fonts at 2 and 5,
    // nFontID becomes 2. Without a main movie or a font it stays -1.
    for (int32_t i = 0; main && i < main->nCharacters; ++i)
        if (main->apCharacters[i] && main->apCharacters[i]->eType == FytCharacterType_Font) {
            text->nFontID = i;
            break;
        }
    text->fFontHeight = 12.0f;
    return &text->base;
}

FytCharacter* FytCharacterHelper::CreateMovieCharacterInst()
{
    auto* sprite = FytZeroCharacter<FytCharacterSprite>();
    if (!sprite) return nullptr;
    // The first animation instance from _level0 along the sibling links.
    const FytCIH* c = _FytGetAnimationAtLevel(0);
    while (c && !c->IsAnimationInst()) c = c->mpNext;
    // The sprite's movie stays zeroed, so FytCharacterSpriteInstBase::GetFrameCount reports 0 for
    // clips made from it.
    sprite->base.eType = FytCharacterType_Sprite;
    sprite->base.pParentAnim = FytMainOf(c);
    sprite->base.mFlags |= FytCharacter::kDynamic;
    return &sprite->base;
}

FytCharacter* FytCharacterHelper::GetFytTextCharacter()
{
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!pDynamicText) pDynamicText = CreateTextCharacterInst();
    return pDynamicText;
}

FytCharacter* FytCharacterHelper::GetFytMovieCharacter()
{
    if (!pDynamicMovie) pDynamicMovie = CreateMovieCharacterInst();
    return pDynamicMovie;
}

void FytCharacterHelper::Shutdown()
{
    FytFreeCharacter<FytCharacterText>(pDynamicText);
    FytFreeCharacter<FytCharacterSprite>(pDynamicMovie);
}
