// Relocating, linking and unrelocating a whole movie through its main character.
#include <cstring>

#include "fyt/render/FytRenderables.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytActionStream.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"

namespace {

// Turns a movie image from its stored form into live pointers and back again, in place. Resolve
// makes the constant file usable for the length of Fixup, which relocates each record and asks the
// host for shapes and sounds. Link then replaces the character indices held in pointer slots by
// addresses from the character table. Unresolve undoes both steps, and its passes are ordered so
// that a table or array stays readable until its last use.
template <class T> void FytResolveField(T*& field, const void* base) { field = FytResolve(field, base); }
template <class T> void FytUnResolveField(T*& field, const void* base) { field = FytUnResolve(field, base); }

// A character index stored in a pointer slot.
inline long FytSlotIndex(const FytCharacter* slot) { return static_cast<long>(reinterpret_cast<intptr_t>(slot)); }
// Puts an integer into a pointer-typed slot, the reverse of FytSlotIndex. The result is a number
// and must not be dereferenced.
template <class T> inline T* FytIndexSlot(long index) { return reinterpret_cast<T*>(static_cast<intptr_t>(index)); }

// Each array is relocated before its elements are read, so aActionConditions comes before its
// blocks. The pCharacter slots of the button records stay indices until Link.
void FytResolveButton(FytCharacterButton* b, unsigned char* base, FytConstFile* constFile, long* pnCount)
{
    FytResolveField(b->mHitTestVertexTable, base);
    FytResolveField(b->mHitTestIndexTable, base);
    FytResolveField(b->aButtonRecords, base);
    FytResolveField(b->aActionConditions, base);
    for (int32_t k = 0; k < b->nActionConditions; ++k) {
        FytActionConditionBlock& block = b->aActionConditions[k];
        FytResolveField(block.actions, base);
        // One running count passes through the action streams of all buttons and timelines of the
        // movie, and Fixup stores it in nCurrentConstantIndex at the end.
        resolveStream(block.actions, base, constFile, pnCount);
    }
    FytResolveField(b->pButtonSound, base);
}

// Works from the inside out: the contents of an array go back first, while the pointer to the
// array is still an address.
void FytUnresolveButton(FytCharacterButton* b, const FytCharacterAnimation* main, unsigned char* base, long* pnCount)
{
    FytUnResolveField(b->mHitTestVertexTable, base);
    FytUnResolveField(b->mHitTestIndexTable, base);
    // UnmapCharacter searches the main character's table, so this must run while that table still
    // holds addresses.
    for (int32_t k = 0; k < b->nButtonRecords; ++k)
        b->aButtonRecords[k].pCharacter = FytIndexSlot<FytCharacter>(main->UnmapCharacter(b->aButtonRecords[k].pCharacter));
    FytUnResolveField(b->aButtonRecords, base);
    for (int32_t k = 0; k < b->nActionConditions; ++k) {
        FytActionConditionBlock& block = b->aActionConditions[k];
        unresolveStream(block.actions, base, pnCount);
        FytUnResolveField(block.actions, base);
    }
    FytUnResolveField(b->aActionConditions, base);
}

// The four sound slots of a button, in record order.
FytCharacter** FytButtonSoundSlots(FytCharacterButtonSound* s) { return &s->pOverUpToIdle; }

}  // namespace

void FytCharacterAnimation::Resolve(void* pFytData, FytConstFile* pConstFile, void* pUserData,
                                    FytSharedPtr<FytFile> file)
{
    // Fixup hands the constant file to the action streams, so its array has to be an address
    // before that call.
    FytResolveField(pConstFile->aConstants, pConstFile);
    nCurrentConstantIndex = 0;
    Fixup(pFytData, pConstFile, pUserData, file);
    // The constant file may be released right after.
    FytUnResolveField(pConstFile->aConstants, pConstFile);
}

void FytCharacterAnimation::Fixup(void* pFytData, FytConstFile* pConstFile, void* pUserData,
                                  FytSharedPtr<FytFile> file)
{
    auto* base = static_cast<unsigned char*>(pFytData);
    // The exports and their names are relocated ahead of the characters because the sound case
    // below searches them for a name to give the host.
    FytResolveField(apCharacters, base);
    FytResolveField(aExports, base);
    for (int32_t e = 0; e < nExports; ++e) FytResolveField(aExports[e].szName, base);

    long count = nCurrentConstantIndex;
    for (int32_t i = 0; i < nCharacters; ++i) {
        FytCharacter* c = apCharacters[i] = FytResolve(apCharacters[i], base);
        // Empty slots are left alone. Unresolve leaves the slots of imports empty, and Link fills
        // them.
        if (!c) continue;
        // Slot 0 is the main character. It has just been relocated when i is 0, so each character,
        // itself included, gets a valid parent address; the loop must therefore begin at 0.
        c->pParentAnim = reinterpret_cast<FytCharacterAnimation*>(apCharacters[0]);
        switch (c->eType) {
        case FytCharacterType_Shape: {
            // The host knows the geometry by its character index. With no callback the unit is
            // null, and a geometry object is still created around it.
            void* unit = gFytFuncs.pfnLoadRenderingUnit ? gFytFuncs.pfnLoadRenderingUnit(pUserData, i) : nullptr;
            reinterpret_cast<FytCharacterShape*>(c)->pRenderUnit = FytRenderableGeometry::Create(unit, file.get());
            break;
        }
        case FytCharacterType_Text: {
            auto* t = reinterpret_cast<FytCharacterText*>(c);
            FytResolveField(t->szInitialText, base);
            FytResolveField(t->szVariable, base);
            break;
        }
        case FytCharacterType_Font: {
            auto* f = reinterpret_cast<FytCharacterFont*>(c);
            FytResolveField(f->szName, base);
            // Only the glyph array becomes an address here. Its entries are character indices
            // until Link looks them up.
            FytResolveField(f->apGlyphs, base);
            break;
        }
        case FytCharacterType_Button:
            FytResolveButton(reinterpret_cast<FytCharacterButton*>(c), base, pConstFile, &count);
            break;
        case FytCharacterType_Sprite:
            reinterpret_cast<FytCharacterSprite*>(c)->movie.resolve(base, pConstFile, &count);
            break;
        case FytCharacterType_Animation:
            reinterpret_cast<FytCharacterAnimation*>(c)->movie.resolve(base, pConstFile, &count);
            break;
        case FytCharacterType_Sound: {
            const char* name = nullptr;  // the last export naming it
            for (int32_t e = 0; e < nExports; ++e)
                if (aExports[e].nID == i) name = aExports[e].szName;
            void* sound = gFytFuncs.pfnLoadSound ? gFytFuncs.pfnLoadSound(pUserData, i, name) : nullptr;
            reinterpret_cast<FytCharacterSound*>(c)->zID = sound;
            break;
        }
        case FytCharacterType_StaticText: {
            auto* s = reinterpret_cast<FytCharacterStaticText*>(c);
            FytResolveField(s->aRecords, base);
            for (int32_t r = 0; r < s->nFontRecords; ++r) FytResolveField(s->aRecords[r].aGlyphs, base);
            break;
        }
        default: break;
        }
        // This zeroes the reference count, so it has to come before Link or IncCharacterList
        // counts users of the character; a later call would lose their references.
        c->SetupCharacter();
    }
    nCurrentConstantIndex = static_cast<int32_t>(count);

    // The names are relocated before Load reads them. The file that comes back may still be queued
    // with no data, so its exports are looked up later, in Link.
    FytResolveField(aImports, base);
    for (int32_t k = 0; k < nImports; ++k) {
        FytImport& imp = aImports[k];
        FytResolveField(imp.szFile, base);
        FytResolveField(imp.szName, base);
        imp.file = FytSimulationLoader().Load(imp.szFile);
    }
}

// Needs the imported files to have their main characters already, since FindExport finds nothing
// without one. It may run only once after a Fixup: the slots it reads as indices hold addresses
// afterwards.
void FytCharacterAnimation::Link(FytCharacter* character, void* pUserData)
{
    auto* main = reinterpret_cast<FytCharacterAnimation*>(character);
    for (int32_t k = 0; k < main->nImports; ++k) {
        FytImport& imp = main->aImports[k];
        FytCharacter* found = imp.file ? imp.file->FindExport(imp.szName) : nullptr;
        // Import slots are filled before the walk below, so that buttons, fonts and morphs using
        // an imported character find its address in the table. A missing file or export leaves the
        // slot null.
        main->apCharacters[imp.nID] = found;
        if (found) {
            // The exported character holds its own movie's file while it is in use here.
            // ReleaseCharacterReference drops that hold when the count returns to zero.
            found->m_pAnimFile = imp.file;
            found->AddCharacterReference();
        }
    }
    FytCharacter** table = main->apCharacters;
    for (int32_t i = 0; i < main->nCharacters; ++i) {
        FytCharacter* c = table[i];
        // An imported character was linked by its own movie; linking it again
        // would read its addresses as indices.
        if (!c || main->IsImport(i) >= 0) continue;
        switch (c->eType) {
        case FytCharacterType_Bitmap:
            // Neither Fixup nor this function loads the texture, so the host receives zID as the
            // image stores it. LoadResourcesFromCharacter replaces it with a loaded texture later.
            if (gFytFuncs.pfnBindTexture)
                gFytFuncs.pfnBindTexture(pUserData, i, reinterpret_cast<FytCharacterBitmap*>(c)->zID);
            break;
        case FytCharacterType_Morph: {
            auto* m = reinterpret_cast<FytCharacterMorph*>(c);
            // A slot holding the number 5 becomes the address in table[5]. There is no range
            // check, so the stored index must be below nCharacters.
            m->pStartCharacter = table[FytSlotIndex(m->pStartCharacter)];
            m->pEndCharacter = table[FytSlotIndex(m->pEndCharacter)];
            break;
        }
        case FytCharacterType_Button: {
            auto* b = reinterpret_cast<FytCharacterButton*>(c);
            for (int32_t r = 0; r < b->nButtonRecords; ++r)
                b->aButtonRecords[r].pCharacter = table[FytSlotIndex(b->aButtonRecords[r].pCharacter)];
            if (b->pButtonSound) {
                FytCharacter** sounds = FytButtonSoundSlots(b->pButtonSound);
                // Zero stands for no sound and stays null. It can't be meant as an index, because
                // slot 0 is the main character.
                for (int s = 0; s < 4; ++s)
                    if (sounds[s]) sounds[s] = table[FytSlotIndex(sounds[s])];
            }
            break;
        }
        case FytCharacterType_Font: {
            auto* f = reinterpret_cast<FytCharacterFont*>(c);
            for (int32_t g = 0; g < f->nGlyphs; ++g) f->apGlyphs[g] = table[FytSlotIndex(f->apGlyphs[g])];
            break;
        }
        default: break;
        }
    }
}

void FytCharacterAnimation::Unresolve(void* pFytData)
{
    auto* base = static_cast<unsigned char*>(pFytData);
    long count = 0;
    nCurrentConstantIndex = 0;

    // Character addresses back to indices while the table still holds addresses.
    for (int32_t i = 0; i < nCharacters; ++i) {
        FytCharacter* c = apCharacters[i];
        if (!c) continue;
        // An imported character belongs to another movie. Only the reference taken in Link is
        // given back, and its fields are left for its own movie to put back.
        if (IsImport(i) >= 0) {
            c->ReleaseCharacterReference();
            continue;
        }
        if (c->eType == FytCharacterType_Morph) {
            auto* m = reinterpret_cast<FytCharacterMorph*>(c);
            m->pStartCharacter = FytIndexSlot<FytCharacter>(UnmapCharacter(m->pStartCharacter));
            m->pEndCharacter = FytIndexSlot<FytCharacter>(UnmapCharacter(m->pEndCharacter));
        } else if (c->eType == FytCharacterType_Button) {
            auto* b = reinterpret_cast<FytCharacterButton*>(c);
            if (b->pButtonSound) {
                FytCharacter** sounds = FytButtonSoundSlots(b->pButtonSound);
                for (int s = 0; s < 4; ++s)
                    if (sounds[s]) sounds[s] = FytIndexSlot<FytCharacter>(UnmapCharacter(sounds[s]));
            }
            // The four slots are rewritten through this pointer, so it goes back only after them.
            // FytUnresolveButton, which runs in the next pass, leaves it alone for that reason.
            FytUnResolveField(b->pButtonSound, base);
        }
    }

    // The table keeps its addresses through this pass too, since fonts and buttons search it for
    // their characters.
    for (int32_t i = 0; i < nCharacters; ++i) {
        FytCharacter* c = apCharacters[i];
        if (!c || IsImport(i) >= 0) continue;
        switch (c->eType) {
        case FytCharacterType_Shape: {
            auto* s = reinterpret_cast<FytCharacterShape*>(c);
            if (s->pRenderUnit) s->pRenderUnit->Release();
            // The slot gets the character's own index in place of the released object, so shape 7
            // holds the number 7 and no stale address stays in the image. Sounds and bitmaps below
            // do the same with zID.
            s->pRenderUnit = FytIndexSlot<FytRenderableGeometry>(i);
            c->mFlags &= static_cast<uint16_t>(~FytCharacter::kShapeNotLoaded);
            break;
        }
        case FytCharacterType_Text: {
            auto* t = reinterpret_cast<FytCharacterText*>(c);
            // A negative font ID loses its sign before the image is handed back: -12 becomes 12.
            if (t->nFontID < 0) t->nFontID = -t->nFontID;
            FytUnResolveField(t->szInitialText, base);
            FytUnResolveField(t->szVariable, base);
            break;
        }
        case FytCharacterType_Font: {
            auto* f = reinterpret_cast<FytCharacterFont*>(c);
            // The glyph entries are rewritten through apGlyphs, so the array pointer itself goes
            // back after this loop.
            for (int32_t g = 0; g < f->nGlyphs; ++g)
                f->apGlyphs[g] = FytIndexSlot<FytCharacter>(UnmapCharacter(f->apGlyphs[g]));
            FytUnResolveField(f->szName, base);
            FytUnResolveField(f->apGlyphs, base);
            break;
        }
        case FytCharacterType_Button:
            FytUnresolveButton(reinterpret_cast<FytCharacterButton*>(c), this, base, &count);
            break;
        case FytCharacterType_Sprite:
            reinterpret_cast<FytCharacterSprite*>(c)->movie.unresolve(base, &count);
            break;
        case FytCharacterType_Animation:
            reinterpret_cast<FytCharacterAnimation*>(c)->movie.unresolve(base, &count);
            break;
        case FytCharacterType_Sound: {
            auto* s = reinterpret_cast<FytCharacterSound*>(c);
            if (gFytFuncs.pfnFreeSound) gFytFuncs.pfnFreeSound(s->zID);
            s->zID = FytIndexSlot<void>(i);
            break;
        }
        case FytCharacterType_Bitmap: {
            // A loaded texture is freed by the host on the render thread.
            auto* b = reinterpret_cast<FytCharacterBitmap*>(c);
            if ((c->mFlags & FytCharacter::kBitmapLoaded) && gpTextureFreeQueue) gpTextureFreeQueue->Enqueue(b->zID);
            // Both bits are cleared only after the test above has read the loaded one.
            c->mFlags &= static_cast<uint16_t>(~(FytCharacter::kBitmapLoaded | FytCharacter::kBitmapBinded));
            b->zID = FytIndexSlot<void>(i);
            break;
        }
        case FytCharacterType_StaticText: {
            auto* s = reinterpret_cast<FytCharacterStaticText*>(c);
            // The glyph pointers lie inside aRecords, so they go back before the array that holds
            // them.
            for (int32_t r = 0; r < s->nFontRecords; ++r) FytUnResolveField(s->aRecords[r].aGlyphs, base);
            FytUnResolveField(s->aRecords, base);
            break;
        }
        default: break;
        }
    }

    // Emptying the import slots keeps the next loop from marking and relocating characters of
    // other movies. Dropping the file may also be the last hold on that movie, so the imported
    // characters had to give up their references in the first pass.
    for (int32_t k = 0; k < nImports; ++k) {
        aImports[k].file.reset();
        apCharacters[aImports[k].nID] = nullptr;
    }

    for (int32_t i = 0; i < nCharacters; ++i) {
        FytCharacter* c = apCharacters[i];
        if (!c) continue;
        // The marker is written through the address in c, before the slot itself stops being an
        // address.
        c->pParentAnim = FytIndexSlot<FytCharacterAnimation>(static_cast<long>(kFytParentMarker));
        apCharacters[i] = FytUnResolve(c, base);
    }
    // The table goes last of the character data, because every loop above reads its entries
    // through this pointer.
    FytUnResolveField(apCharacters, base);

    // The names inside the import and export records go back first, then the two arrays that hold
    // them.
    for (int32_t k = 0; k < nImports; ++k) {
        FytUnResolveField(aImports[k].szFile, base);
        FytUnResolveField(aImports[k].szName, base);
    }
    for (int32_t e = 0; e < nExports; ++e) {
        FytUnResolveField(aExports[e].szName, base);
        // ExportClassDefinitionAssets negates the ID of a class it has run. Taking the sign off
        // lets the class definitions run again if the image is resolved anew.
        if (aExports[e].nID < 0) aExports[e].nID = -aExports[e].nID;
    }
    FytUnResolveField(aImports, base);
    FytUnResolveField(aExports, base);
    nCurrentConstantIndex = 0;
}

// Gives the position in aImports, not a yes or no. Position 0 is a valid hit, so callers compare
// with >= 0 and take -1 as not imported.
long FytCharacterAnimation::IsImport(int index) const
{
    for (int32_t k = 0; k < nImports; ++k)
        if (aImports[k].nID == index) return k;
    return -1;
}

// A linear search in which the lowest matching slot wins. A null argument would match the first
// empty slot, which is why the button sounds are tested for null before they are looked up.
long FytCharacterAnimation::UnmapCharacter(const FytCharacter* character) const
{
    for (int32_t i = 0; i < nCharacters; ++i)
        if (apCharacters[i] == character) return i;
    return -1;
}

// Translates an import position into the character's index in the movie that exports it. An import
// stored here in slot 3 may be character 12 there, and the answer is 12, also when that export's
// ID has been negated to -12. The answer is -1 when the file is absent, has no main character or
// has no export of that name.
long FytCharacterAnimation::GetIDFromImportFile(long importPosition) const
{
    const FytImport& imp = aImports[importPosition];
    const FytFile* file = imp.file.get();
    const FytCharacterAnimation* other = file ? file->GetMainCharacter() : nullptr;
    if (!other) return -1;
    for (int32_t e = 0; e < other->nExports; ++e) {
        const FytExport& x = other->aExports[e];
        if (std::strcmp(x.szName, imp.szName) == 0) return x.nID < 0 ? -x.nID : x.nID;
    }
    return -1;
}
