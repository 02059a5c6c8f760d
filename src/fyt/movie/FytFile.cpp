// Movie files: creation, the export lookup, and the loader's list.
#include "fyt/movie/FytFile.h"

#include <cstring>
#include <new>

#include "fyt/FytPool.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderTreeManager.h"
#include "fyt/value/FytMovieClipLoader.h"

// Creates and destroys file objects in the non-collected pool, looks up a movie's exports and
// imports by name, and compares file names. When the last shared reference goes, the file passes
// to the render list. FytFileDelete takes it apart in a fixed order: off the loader lists, out of
// the render trees, image put back, host told to free it, watcher told, memory returned.
FytFile* FytFile::Create(const char* name)
{
    void* block = gpNonGCPoolManager->Allocate(sizeof(FytFile));
    if (!block) return nullptr;
    FytFile* file = new (block) FytFile();
    file->mName = name;
    return file;
}

void FytFile::Destroy(FytFile* file)
{
    if (!file) return;
    file->~FytFile();
    gpNonGCPoolManager->Deallocate(file, sizeof(FytFile));
}

FytCharacter* FytFile::FindExport(const char* name) const
{
    const FytCharacterAnimation* main = mCharacter;
    if (!main || !name) return nullptr;
    for (int32_t i = 0; i < main->nExports; ++i) {
        const FytExport& e = main->aExports[i];
        if (std::strcmp(e.szName, name) != 0) continue;
        const int32_t id = e.nID < 0 ? -e.nID : e.nID;  // an executed export carries a sign
        return main->apCharacters[id];
    }
    return nullptr;
}

// The names must match exactly here, in case and slashes too, unlike in FileNameCompare.
bool FytFile::isFileImported(const FytFile* file) const
{
    const FytCharacterAnimation* main = mCharacter;
    if (!main || !file) return false;
    for (int32_t k = 0; k < main->nImports; ++k)
        if (main->aImports[k].szFile && std::strcmp(main->aImports[k].szFile, file->GetName().c_str()) == 0) return true;
    return false;
}

void FytFile::SetMovieClipLoader(FytMovieClipLoader* loader)
{
    FytMovieClipLoader* old = mMovieClipLoader;
    // The new loader is referenced before the old one is released, so setting the same loader
    // twice can't drop its last reference in between.
    FytSafeAddRef(loader);
    mMovieClipLoader = loader;
    FytSafeRelease(old);
}

void FytFile::NotifyMovieClipLoader(long notification)
{
    FytMovieClipLoader* watcher = mMovieClipLoader;
    if (!watcher) return;
    // The watcher lives through its listeners' calls even once detached.
    watcher->AddRef();
    // Detaching comes before the listeners run, so a loader that a listener attaches during the
    // call stays attached.
    if (notification == 2 || notification == 3) SetMovieClipLoader(nullptr);
    watcher->NotifyListeners(mName, notification);
    watcher->Release();
}

void FytSharedPtrLastRelease(FytFile* file) { FytRenderList::Destroy(file); }

void FytFileDelete(FytFile* file)
{
    FytLoaderForgetFile(file);
    // Only states 3 to 5 with a main character have an image to take apart. Queued, WaitingForData
    // and Unloaded files skip to the notice below.
    if (file->GetState() >= FytFile::WaitingForImports && file->GetState() <= FytFile::Zombie && file->mCharacter) {
        // The host frees the image: nothing may point into it afterwards.
        FytRenderTreesForgetMovie(file);
        // Unresolve reads and writes the image, so it has to finish before the host is asked to
        // free it.
        file->mCharacter->Unresolve(file->mFytData);
        if (!file->IsBuiltIn() && gFytFuncs.pfnFreeAnimation) gFytFuncs.pfnFreeAnimation(file->mUserData);
    }
    // A loader that is still watching learns of a load error and is detached, which gives back the
    // file's reference to it.
    file->NotifyMovieClipLoader(3);
    FytFile::Destroy(file);
}

static const char* FytFileNameBody(const char* name)
{
    // "./ui" becomes "ui", while "x/ui" becomes "/ui" with its slash kept.
    const std::size_t n = std::strlen(name);
    if (n > 2 && name[0] == '.' && name[1] == '/') return name + 2;
    if (n > 1 && name[1] == '/') return name + 1;
    return name;
}

bool FileNameCompare(const char* a, const char* b)
{
    if (!a || !b) return false;
    a = FytFileNameBody(a);
    b = FytFileNameBody(b);
    // With equal lengths, the loop can stop at the end of a without testing b.
    if (std::strlen(a) != std::strlen(b)) return false;
    for (; *a; ++a, ++b) {
        // Folds only the letters a to z and the backslash, so "Ui\a" equals "uI/A". Other bytes
        // must match as they are.
        auto fold = [](char c) -> char {
            if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
            return c == '\\' ? '/' : c;
        };
        if (fold(*a) != fold(*b)) return false;
    }
    return true;
}
