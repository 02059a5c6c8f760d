// A target's loader: the movie files it knows, asked of the host, relocated
// when their data arrives and linked once every movie they import is there.
#include <new>

#include "fyt/FytPool.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/value/FytMovieClipLoader.h"

FytLoader::~FytLoader()
{
    while (mFiles) {
        // Cancelling can unlist this node or others. The head is therefore compared by address
        // only and not read again unless it is still listed.
        Node* head = mFiles;
        FytFile* file = head->file;
        CancelPreloadedAnimation(file->GetName().c_str());
        // Still listed: unlisted only. Whoever still holds the file (a request,
        // the host, an importer) keeps it until its last reference goes.
        if (mFiles == head) Invalidate(file);
    }
}

// A name already listed gives the same file, whatever its state. A new one is only listed here;
// the host is asked for it later, by Update.
FytSharedPtr<FytFile> FytLoader::Load(const char* name)
{
    if (FytFile* listed = findFile(name)) return FytSharedPtr<FytFile>(listed);
    FytFile* file = FytFile::Create(name);
    if (!file) return FytSharedPtr<FytFile>();
    Node* node = static_cast<Node*>(gpNonGCPoolManager->Allocate(sizeof(Node)));
    if (!node) {
        FytFile::Destroy(file);
        return FytSharedPtr<FytFile>();
    }
    // The list keeps a plain pointer and no reference, so a file must be unlisted before it is
    // destroyed. FytLoaderForgetFile does that in every loader.
    node->file = file;
    node->next = mFiles;
    mFiles = node;
    return FytSharedPtr<FytFile>(file);
}

// FileNameCompare answers true for a match, unlike strcmp.
FytFile* FytLoader::findFile(const char* name) const
{
    for (Node* n = mFiles; n; n = n->next)
        if (FileNameCompare(n->file->GetName().c_str(), name)) return n->file;
    return nullptr;
}

// A Zombie file still counts as loaded, so importers can link against it and a new request can
// reuse it.
FytFile* FytLoader::IsLoaded(const char* name) const
{
    FytFile* file = findFile(name);
    return file && (file->GetState() == FytFile::Resolved || file->GetState() == FytFile::Zombie) ? file : nullptr;
}

// Frees the list node alone and leaves the file untouched; a file that is not listed is ignored.
void FytLoader::Invalidate(FytFile* file)
{
    for (Node** link = &mFiles; *link; link = &(*link)->next) {
        if ((*link)->file != file) continue;
        Node* gone = *link;
        *link = gone->next;
        gpNonGCPoolManager->Deallocate(gone, sizeof(Node));
        return;
    }
}

// An import that is itself still waiting does not count, so a chain of imports resolves from its
// far end. A file without a main character or imports passes.
bool FytLoader::AllImportsAvailable(const FytFile* file) const
{
    const FytCharacterAnimation* main = file->GetMainCharacter();
    for (int32_t k = 0; main && k < main->nImports; ++k)
        if (!IsLoaded(main->aImports[k].szFile)) return false;
    return true;
}

void FytLoader::Update()
{
    // Passes repeat while one resolves something. If A imports B and A is listed first, pass one
    // resolves only B, pass two resolves A, and pass three changes nothing and ends the loop.
    bool linked = true;
    while (linked) {
        linked = false;
        Node* n = mFiles;
        while (n) {
            FytFile* file = n->file;
            const FytFile::State state = file->GetState();
            if (state == FytFile::Queued) {
                // The state moves on before the host is called, because CompleteLoad accepts data
                // only in WaitingForData and the host may answer from inside the call. It may
                // change the list too, so the walk restarts at the head.
                file->setState(FytFile::WaitingForData);
                if (gFytFuncs.pfnLoadAnimation)
                    gFytFuncs.pfnLoadAnimation(file->GetName().c_str(), FytSharedPtr<FytFile>(file));
                n = mFiles;
                continue;
            }
            if (state == FytFile::WaitingForImports) {
                if (AllImportsAvailable(file)) {
                    file->setState(FytFile::Resolved);
                    FytCharacterAnimation::Link(&file->GetMainCharacter()->base, file->mUserData);
                    notify(file);
                    linked = true;
                }
            } else if (state < FytFile::Queued || state > FytFile::Unloaded) {
                // This range test relies on the order of the State values. Invalidate frees the
                // current node, so the walk cannot step on from it.
                Invalidate(file);
                n = mFiles;
                continue;
            }
            n = n->next;
        }
    }
}

void FytLoader::CompleteLoad(FytFile* file, void* data, void* constTable, void* userData)
{
    // Only a file waiting for its data takes it: a second answer would relocate the image twice.
    if (!file || file->GetState() != FytFile::WaitingForData) return;
    if (!data || !constTable) {
        // The file stays waiting; whoever waits for it is told.
        if (gFytFuncs.pfnDebugPrint)
            gFytFuncs.pfnDebugPrint("Fyt: movie \"%s\" could not be read\n", file->GetName().c_str());
        file->NotifyMovieClipLoader(3);
        return;
    }
    auto* constants = static_cast<FytConstFile*>(constTable);
    // In the constant file this field is an offset into the image. It becomes a pointer while the
    // main character resolves, and is turned back into an offset below.
    FytCharacterAnimation* main = FytResolve(constants->pMainCharacter, data);
    constants->pMainCharacter = main;
    main->Resolve(data, constants, userData, FytSharedPtr<FytFile>(file));
    file->NotifyMovieClipLoader(1);
    file->setDataPointers(data, main, userData);
    // Linking is left to Update, which finds the file in this state once its imports are there.
    file->setState(FytFile::WaitingForImports);
    constants->pMainCharacter = FytUnResolve(main, data);
    if (!file->IsBuiltIn() && gFytFuncs.pfnFreeConstantTable) gFytFuncs.pfnFreeConstantTable(constants);
}

void FytLoader::notify(FytFile* file) { GlobalNotificationFunction(file); }

// The linker is that of the current simulation target, whichever loader reported the file. During
// playback the checkpoints are told as well, by name.
void GlobalNotificationFunction(FytFile* file)
{
    FytTarget* target = FytTarget::GetTargetSim();
    if (target && target->mpLinker) target->mpLinker->Notify(file);
    if (file && FytSavedInputPlaybackActive() && gpSavedInputCheckpoints)
        gpSavedInputCheckpoints->FileLoaded(file->GetName().c_str());
}

// Fills at most max entries, newest file first, each holding a reference. A result equal to max
// can mean that more files are listed.
int FytLoader::GetFileVector(FytSharedPtr<FytFile>* out, int max) const
{
    int n = 0;
    for (Node* node = mFiles; node && n < max; node = node->next) out[n++] = FytSharedPtr<FytFile>(node->file);
    return n;
}

void FytLoader::CancelPreloadedAnimation(const char* name)
{
    FytFile* file = findFile(name);
    if (!file) return;
    // The watcher is told before the state is looked at, so it hears 3 even for a file that stays
    // listed.
    file->NotifyMovieClipLoader(3);
    switch (file->GetState()) {
    case FytFile::Queued: Invalidate(file); break;
    case FytFile::WaitingForData:
        // The host's data is freed only for a file still waiting for it; later states keep theirs.
        if (file->mUserData && gFytFuncs.pfnFreeAnimation) gFytFuncs.pfnFreeAnimation(file->mUserData);
        Invalidate(file);
        break;
    case FytFile::WaitingForImports:
    case FytFile::Resolved:
    case FytFile::Zombie: {
        const FytCharacterAnimation* main = file->GetMainCharacter();
        FytTarget* target = FytTarget::GetTargetSim();
        for (int32_t k = 0; main && k < main->nImports; ++k) {
            const FytFile* imported = findFile(main->aImports[k].szFile);
            // A movie that any linker request still imports is spared. The others are cancelled in
            // turn, which reaches their own imports too.
            if (!imported || (target && target->mpLinker && target->mpLinker->isFileImported(imported))) continue;
            CancelPreloadedAnimation(main->aImports[k].szFile);
        }
        break;
    }
    default: break;
    }
}

static FytLoader& FytSpareLoader()
{
    // Built on first use, it serves whenever no simulation target has a loader, so callers always
    // get a real one.
    static FytLoader spare;
    return spare;
}

FytLoader& FytSimulationLoader()
{
    FytTarget* target = FytTarget::GetTargetSim();
    if (target && target->mpLoader) return *target->mpLoader;
    return FytSpareLoader();
}

// Every loader a file can be listed in.
template <class F> static void FytForEachLoader(F&& f)
{
    // The simulation target is visited again below when it is still on the chain, so f must bear
    // running twice on one loader.
    for (FytTarget* t = gpDefaultTarget; t; t = t->mpNext)
        if (t->mpLoader) f(*t->mpLoader);
    // A target being destroyed has left the chain but is still the simulation target.
    if (FytTarget* t = FytTarget::GetTargetSim())
        if (t->mpLoader) f(*t->mpLoader);
    f(FytSpareLoader());
}

void FytLoaderForgetFile(FytFile* file)
{
    FytForEachLoader([file](FytLoader& loader) { loader.Invalidate(file); });
}

FytFile* FytLoaderFindMovie(const FytCharacterAnimation* main)
{
    FytFile* found = nullptr;
    if (!main) return nullptr;
    FytForEachLoader([&found, main](FytLoader& loader) {
        // The test on found stops the walk at the first match and keeps later loaders from
        // replacing it.
        for (FytLoader::Node* n = loader.mFiles; n && !found; n = n->next)
            if (n->file && n->file->GetMainCharacter() == main) found = n->file;
    });
    return found;
}

// Files hold their watcher as a plain pointer, so it has to be cleared in every loader before the
// watcher goes.
void FytLoaderForgetMovieClipLoader(FytMovieClipLoader* watcher)
{
    FytForEachLoader([watcher](FytLoader& loader) {
        for (FytLoader::Node* n = loader.mFiles; n; n = n->next)
            if (n->file && n->file->mMovieClipLoader == watcher) n->file->SetMovieClipLoader(nullptr);
    });
}

void FytLoaderRegisterReferences()
{
    FytForEachLoader([](FytLoader& loader) {
        for (FytLoader::Node* n = loader.mFiles; n; n = n->next) {
            FytFile* file = n->file;
            if (!file || !file->mMovieClipLoader) continue;
            // The pass may change v, so it works on a local of the base type; the result is
            // checked for kind before it is stored back.
            FytValue* v = file->mMovieClipLoader;
            FytRegisterReference(nullptr, v, "FytFile::mMovieClipLoader", 0);
            // A pass that took the loader away leaves the file unwatched.
            file->mMovieClipLoader = v && v->isKind(FytVFT_MovieClipLoader) ? static_cast<FytMovieClipLoader*>(v) : nullptr;
        }
    });
}

// The host's way in when a movie's data is ready. The parameter taken by value keeps the file
// alive throughout, and the lock is held until the image is relocated.
void FytCompleteAnimationAsyncLoad(FytSharedPtr<FytFile> file, void* pFytData, void* pConstTable, void* pUserData)
{
    FytSimLock lock;
    FytSimulationLoader().CompleteLoad(file.get(), pFytData, pConstTable, pUserData);
}
