/*
 * Connects a script object to a sound in a loaded movie and asks the host to play it. The
 * constructor finds the movie behind the context clip and keeps its file alive; attachSound then
 * searches that movie's exports and stores the host handle and name, which start passes on.
 * Calling start before a successful attachSound does nothing.
 */
#include "fyt/value/FytSound.h"

#include <iterator>
#include <strings.h>

#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytMethodCache.h"

FytNativeFunction *FytSound::psMethod_attachSound, *FytSound::psMethod_start, *FytSound::psMethod_stop;

namespace {

// The numbers are the member codes objectMemberLookup searches by, so they must agree with
// SoundMembersIndex. Code 0 is kept for an unknown name.
const FytCachedMethod kSoundMethods[] = {
    {"attachSound", 1, &FytSound::psMethod_attachSound, FytSound::sMethod_attachSound},
    {"start", 2, &FytSound::psMethod_start, FytSound::sMethod_start},
    {"stop", 3, &FytSound::psMethod_stop, FytSound::sMethod_stop},
};

FytSound* SoundSelf(FytValue* self) { return self && self->isKind(FytVFT_Sound) ? static_cast<FytSound*>(self) : nullptr; }

FytCharacter* SoundParentAnim(FytValue* context)
{
    if (!context || context->getVtblIndex() != FytVFT_CharacterInstHandle) return nullptr;
    FytCharacterSpriteInstBase* sprite = static_cast<FytCIH*>(context)->GetSpriteInstBase();
    const FytCharacter* character = sprite ? sprite->GetCharacterConst() : nullptr;
    // Hands out the movie as its base character; the casts back to FytCharacterAnimation elsewhere
    // rely on base being its first member.
    return character && character->pParentAnim ? &character->pParentAnim->base : nullptr;
}

}  // namespace

FytSound::FytSound(FytValue* context)
    : FytObject(FytVFT_Sound, 8), pParentAnim(SoundParentAnim(context)), zID(nullptr), szName(nullptr)
{
    // A script may keep the sound after its movie is unloaded.
    if (pParentAnim)
        mMovieFile = FytSharedPtr<FytFile>(FytLoaderFindMovie(reinterpret_cast<FytCharacterAnimation*>(pParentAnim)));
}

FytSound::~FytSound() = default;

void FytSound::DestroyGCPointers()
{
    // The three pointers lead into the movie's image, so they are cleared before the file
    // reference that keeps it is dropped.
    pParentAnim = nullptr;
    zID = nullptr;
    szName = nullptr;
    mMovieFile.reset();
    FytObject::DestroyGCPointers();
}

FytValue* FytSound::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    const int code = FytMemberCode<SoundMembersIndex>(name);
    return code ? FytGetCachedMethodByCode(kSoundMethods, std::size(kSoundMethods), code) : nullptr;
}

void FytSound::CleanNativeFunctions() { FytCleanCachedMethods(kSoundMethods, std::size(kSoundMethods)); }

FytValue* FytSound::sMethod_attachSound(FytValue* self, int nArgs)
{
    FytSound* sound = SoundSelf(self);
    // The type is checked before the cast to an animation below.
    if (!sound || nArgs < 1 || !sound->pParentAnim || sound->pParentAnim->eType != FytCharacterType_Animation)
        return gpUndefinedValue;
    QxStringC id;
    FytGetNativeArgument(0)->toString(id);
    const auto* movie = reinterpret_cast<const FytCharacterAnimation*>(sound->pParentAnim);
    for (int32_t i = 0; i < movie->nExports; ++i) {
        const FytExport& e = movie->aExports[i];
        if (!e.szName || strcasecmp(e.szName, id.c_str()) != 0) continue;
        // An id of -7 means character 7. Widening to 64 bits first keeps the negation from
        // overflowing for the lowest 32-bit value.
        const int64_t index = e.nID < 0 ? -int64_t(e.nID) : int64_t(e.nID);  // a run export carries a sign
        const FytCharacter* c = index < movie->nCharacters ? movie->apCharacters[index] : nullptr;
        if (c && c->eType == FytCharacterType_Sound) {
            sound->zID = reinterpret_cast<const FytCharacterSound*>(c)->zID;
            sound->szName = e.szName;
        }
        // The first export with the name, ignoring case, ends the search even if it isn't a sound.
        // In that case, or with no match, an earlier attached sound stays.
        break;
    }
    return gpUndefinedValue;
}

FytValue* FytSound::sMethod_start(FytValue* self, int)
{
    FytSound* sound = SoundSelf(self);
    if (sound && sound->zID && gFytFuncs.pfnStartSound) gFytFuncs.pfnStartSound(sound->zID, sound->szName);
    return gpUndefinedValue;
}

FytValue* FytSound::sMethod_stop(FytValue*, int) { return gpUndefinedValue; }
