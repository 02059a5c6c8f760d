// A movie's textures load on the first draw of any of its textured shapes:
// every bitmap of the movie is loaded once and bound in the movies using it.
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"

// The file whose user data serves: the shape's, else that of the first exported character that has one.
static FytFile* FytTextureFile(const FytCharacter* shape, const FytCharacterAnimation* movie)
{
    if (shape->m_pAnimFile) return shape->m_pAnimFile.get();
    for (int32_t e = 0; e < movie->nExports; ++e) {
        // An exported class carries a negated ID once it has run, so -4 still leads to slot 4.
        const int32_t id = movie->aExports[e].nID < 0 ? -movie->aExports[e].nID : movie->aExports[e].nID;
        const FytCharacter* c = id < movie->nCharacters ? movie->apCharacters[id] : nullptr;
        if (c && c->m_pAnimFile) return c->m_pAnimFile.get();
    }
    return nullptr;
}

static void FytBind(void* userData, long index, void* texture)
{
    if (gFytFuncs.pfnBindTexture) gFytFuncs.pfnBindTexture(userData, static_cast<int>(index), texture);
}

void FytCharacter::LoadResourcesFromCharacter()
{
    // Later draws end here, because the pass below clears the flag of the shape that started it.
    if (eType != FytCharacterType_Shape || !(mFlags & kShapeNotLoaded) || !pParentAnim) return;
    const FytCharacterAnimation* movie = pParentAnim;
    for (int32_t i = 0; i < movie->nCharacters; ++i) {
        FytCharacter* c = movie->apCharacters[i];
        if (!c) continue;
        if (c->eType == FytCharacterType_Shape) {
            // One pass goes over all bitmaps of the movie, so each shape in the table loses the
            // flag, this one included.
            c->mFlags &= static_cast<uint16_t>(~kShapeNotLoaded);
            continue;
        }
        if (c->eType != FytCharacterType_Bitmap) continue;
        auto* bitmap = reinterpret_cast<FytCharacterBitmap*>(c);
        // Read again for each bitmap, because the loop clears this shape's own flag on reaching
        // its slot. With the shape in slot 5, a bitmap in slot 3 sees true and one in slot 8 sees
        // false.
        const bool stillNotLoaded = (mFlags & kShapeNotLoaded) != 0;
        FytFile* own = FytTextureFile(this, movie);
        if (!(c->mFlags & kBitmapLoaded)) {
            // Without a file there is no user data to load with, so the bitmap keeps its loaded
            // bit clear.
            if (!own) continue;
            const long import = movie->IsImport(i);
            if (import < 0) {
                bitmap->zID = gFytFuncs.pfnLoadTexture ? gFytFuncs.pfnLoadTexture(own->mUserData, i) : nullptr;
                FytBind(own->mUserData, i, bitmap->zID);
                c->mFlags |= kBitmapLoaded;
            } else {
                FytFile* other = c->m_pAnimFile.get();
                // The host knows an imported texture by its index in the exporting movie. A bitmap
                // in slot 3 here and 12 there is loaded as 12 with the other file's data, then
                // bound as 3 for this movie and as 12 for the other.
                const long otherIndex = movie->GetIDFromImportFile(import);
                void* otherData = other ? other->mUserData : nullptr;
                bitmap->zID = gFytFuncs.pfnLoadTexture ? gFytFuncs.pfnLoadTexture(otherData, static_cast<int>(otherIndex)) : nullptr;
                FytBind(own->mUserData, i, bitmap->zID);
                FytBind(otherData, otherIndex, bitmap->zID);
                c->mFlags |= kBitmapLoaded | kBitmapBinded;
            }
        } else if (c->m_pAnimFile && c->m_pAnimFile.get() != own) {
            // The texture is loaded, but the bitmap's file is another movie's. It needs no second
            // load, only a binding under this movie's user data and index.
            if ((!(c->mFlags & kBitmapBinded) || stillNotLoaded) && own) {
                FytBind(own->mUserData, i, bitmap->zID);
                c->mFlags |= kBitmapBinded;
            }
        } else if (!c->m_pAnimFile && stillNotLoaded && own) {
            FytBind(own->mUserData, i, bitmap->zID);
        }
    }
}
