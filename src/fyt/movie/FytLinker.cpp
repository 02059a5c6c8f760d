// A target's linker: the requests to show a movie in a clip, the emptying of
// clips asked to show nothing, and the attaching of linked movies.
#include <new>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytClipEvents.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGC.h"

namespace {

// A fresh empty clip takes a zombie's place in its parent or level, and every
// reference to the zombie but its own functions' moves to the fresh one.
FytCIH* StandInForZombie(FytCIH* clip)
{
    // The parent decides the route: a child clip is exchanged through its parent, while a clip
    // without one is a level and is exchanged in the root display list. If no fresh clip can be
    // made, the zombie itself comes back, so callers must allow for the result being the clip they
    // passed in.
    FytCIH* parent = clip->GetParent();
    auto* fresh = new FytCIH(nullptr, parent);
    if (!fresh) return clip;
    if (parent) {
        parent->ReplaceZombieChild(fresh, clip);
        clip->AddRef();
        clip->setIsDefined(true);
    } else if (FytDisplayList* levels = FytTargetRootDisplayList()) {
        FytDisplayListState* state = levels->getState();
        // The neighbour is read before removeItem takes the zombie out of the list; insert then
        // puts the fresh clip in the same position.
        FytCIH* prev = clip->mpPrev;
        if (fresh->GetCharacterInst() && clip->GetCharacterInst()) {
            fresh->GetCharacterInst()->CopyRenderDataFrom(clip->GetCharacterInst());
            fresh->GetCharacterInst()->SetDepth(clip->GetCharacterInst()->GetDepth());
        }
        state->removeItem(clip);
        clip->setIsDefined(true);  // the list's reference stays with the zombie
        state->insert(prev, fresh);
    }
    fresh->AddRef();
    clip->setGCRoot(1);
    FytAnimationTarget::TakeZombieFromRemList(clip);
    FytGC::ReplaceReferences(clip, fresh, nullptr, 0);
    return fresh;
}

}  // namespace

// Runs when the last shared pointer to a request goes. It gives back the clip reference Load or
// AttachNext left with the request, then destroys by hand, because the object was built with
// placement new in a pool block.
void FytSharedPtrLastRelease(FytLinkerThingy* request)
{
    if (request->pTarget) request->pTarget->Release();
    request->~FytLinkerThingy();
    gpNonGCPoolManager->Deallocate(request, sizeof(FytLinkerThingy));
}

// Deallocate is given the capacity, not the count in use, since that is the size Notify allocated.
// The last loop ends because RemoveRequest unlinks the head each time round.
FytLinker::~FytLinker()
{
    ClearWaiting();
    if (mLoadedFilesWaitingForLink)
        gpNonGCPoolManager->Deallocate(mLoadedFilesWaitingForLink, mnWaitingCapacity * sizeof(FytSharedPtr<FytFile>));
    mLoadedFilesWaitingForLink = nullptr;
    while (mLinkerDataList) RemoveRequest(mLinkerDataList);
}

// Drops the file references but keeps the array and its capacity, so the next files queue without
// a new allocation.
void FytLinker::ClearWaiting()
{
    for (long i = 0; i < mnWaiting; ++i) mLoadedFilesWaitingForLink[i].reset();
    mnWaiting = 0;
}

void FytLinker::RemoveRequest(Node* node)
{
    // The walk holds the address of the link rather than a node, so the head and a later node are
    // unlinked the same way.
    for (Node** link = &mLinkerDataList; *link; link = &(*link)->next) {
        if (*link != node) continue;
        *link = node->next;
        // Only the list's hold is dropped. A request that Unload or AttachNext is still working on
        // lives until their own shared pointer goes. The node is already unlinked, so the list is
        // whole if the release frees a clip.
        node->data.reset();
        node->~Node();
        gpNonGCPoolManager->Deallocate(node, sizeof(Node));
        return;
    }
}

// The pointer returned is borrowed from the list and may dangle once the request is removed. A
// null clip would match a request whose target Unload has cleared.
FytLinkerThingy* FytLinker::findLinkerData(const FytCIH* clip) const
{
    for (Node* n = mLinkerDataList; n; n = n->next)
        if (n->data->pTarget == clip) return n->data.get();
    return nullptr;
}

// Removing one request is enough, because Load cancels a clip's earlier request before listing a
// new one. The walk must stop there: the node it stands on has been freed.
void FytLinker::CancelLoad(const FytCIH* clip)
{
    for (Node* n = mLinkerDataList; n; n = n->next) {
        if (n->data->pTarget != clip) continue;
        RemoveRequest(n);
        return;
    }
}

int FytLinker::isFileImported(const FytFile* file) const
{
    for (Node* n = mLinkerDataList; n; n = n->next)
        if (n->data->mFile && n->data->mFile->isFileImported(file)) return 1;
    return 0;
}

// Queues a resolved file for the next walk of Update. A file already queued is not added again,
// since one entry serves every clip that asked for it.
void FytLinker::Notify(FytFile* file)
{
    if (!file) return;
    for (long i = 0; i < mnWaiting; ++i)
        if (mLoadedFilesWaitingForLink[i].get() == file) return;
    if (mnWaiting == mnWaitingCapacity) {
        // Capacity starts at 8 and doubles, so the ninth file moves the array to 16 slots. If the
        // allocation fails, the old array stays as it was and the file is not queued.
        const long capacity = mnWaitingCapacity ? mnWaitingCapacity * 2 : 8;
        void* block = gpNonGCPoolManager->Allocate(capacity * sizeof(FytSharedPtr<FytFile>));
        if (!block) return;
        auto* grown = static_cast<FytSharedPtr<FytFile>*>(block);
        // The block is raw memory, so empty pointers are built in every slot first; assigning to
        // an unbuilt one would release whatever bits lay there.
        for (long i = 0; i < capacity; ++i) new (&grown[i]) FytSharedPtr<FytFile>();
        for (long i = 0; i < mnWaiting; ++i) {
            grown[i] = mLoadedFilesWaitingForLink[i];
            mLoadedFilesWaitingForLink[i].reset();
        }
        if (mLoadedFilesWaitingForLink)
            gpNonGCPoolManager->Deallocate(mLoadedFilesWaitingForLink, mnWaitingCapacity * sizeof(FytSharedPtr<FytFile>));
        mLoadedFilesWaitingForLink = grown;
        mnWaitingCapacity = capacity;
    }
    mLoadedFilesWaitingForLink[mnWaiting++] = FytSharedPtr<FytFile>(file);
}

void FytLinker::Load(const QxStringC& fileName, QxStringC target, FytMovieClipLoader* watcher)
{
    FytCIH* level0 = _FytGetAnimationAtLevel(0);
    FytValue* found = gFytActionInterpreter.getVariable(level0, nullptr, &target, 1, 0, 0);
    // Nothing is requested unless the target path, looked up from level 0, names a defined clip
    // handle.
    if (!found || !found->isCIH(true) || found->getVtblIndex() != FytVFT_CharacterInstHandle) return;
    auto* clip = static_cast<FytCIH*>(found);
    FytLoader& loader = FytSimulationLoader();

    FytSharedPtr<FytFile> file;
    if (fileName.Size() > 0) {
        if (FytFile* loaded = loader.IsLoaded(fileName.c_str())) {
            file = FytSharedPtr<FytFile>(loaded);
            // A file that is already resolved gets no further report from the loader, so it is
            // queued for linking here.
            Notify(loaded);
            loaded->SetMovieClipLoader(watcher);
            loaded->NotifyMovieClipLoader(1);
        } else {
            file = loader.Load(fileName.c_str());
            if (!file) return;
            file->SetMovieClipLoader(watcher);
            // An unloaded file that is still listed goes back to the state it had before. If that
            // was Resolved, it must be queued here, because the loader reports a file only as it
            // leaves WaitingForImports.
            if (file->GetState() == FytFile::Unloaded) {
                file->setState(file->GetPrevState());
                if (file->GetState() == FytFile::Resolved) Notify(file.get());
            }
        }
    }
    clip->setIsDefined(true);
    clip->SetCIHState(FytCIH::LoadPending);
    clip->SetDirtyState(false, false);
    CancelLoad(clip);

    // Without a file name, a file in the Unloaded state carries the request; that state is what
    // Unload looks for when it picks clips to empty.
    if (!file) {
        if (clip->IsLevelInst()) return;
        file = FytSharedPtr<FytFile>(FytFile::Create(""));
        if (!file) return;
        file->setState(FytFile::Unloaded);
    }
    // Both blocks are obtained before anything is built, so a failure of either only has to hand
    // back the other.
    void* block = gpNonGCPoolManager->Allocate(sizeof(FytLinkerThingy));
    void* nodeBlock = gpNonGCPoolManager->Allocate(sizeof(Node));
    if (!block || !nodeBlock) {
        if (block) gpNonGCPoolManager->Deallocate(block, sizeof(FytLinkerThingy));
        if (nodeBlock) gpNonGCPoolManager->Deallocate(nodeBlock, sizeof(Node));
        return;
    }
    auto* request = new (block) FytLinkerThingy();
    request->mFile = file;
    request->pTarget = clip;
    // The request owns this reference, which keeps the clip alive until the request's last
    // release.
    clip->AddRef();
    // New requests go to the head, so every walk of the list meets the latest one first.
    Node* node = new (nodeBlock) Node{FytSharedPtr<FytLinkerThingy>(request), mLinkerDataList};
    mLinkerDataList = node;
}

// Empties the first clip asked to show nothing; false when none is left.
bool FytLinker::Unload()
{
    for (Node* n = mLinkerDataList; n; n = n->next) {
        // This copy keeps the request alive after CancelLoad removes its node. The function
        // returns after one clip because the list may have changed under the walk; Update calls
        // again until nothing is left.
        FytSharedPtr<FytLinkerThingy> request = n->data;
        FytCIH* clip = request->pTarget;
        if (!clip || !request->mFile || request->mFile->GetState() != FytFile::Unloaded) continue;
        clip->AddRef();
        // Depth is read before ClearCIH empties the clip, so the empty character that follows can
        // be put at the same depth.
        const int16_t depth = clip->GetRenderItem() ? clip->GetRenderItem()->GetDepth() : int16_t(0);
        clip->SetCIHState(FytCIH::Live);
        clip->ClearCIH(false);
        if (clip->GetCIHState() == FytCIH::Zombie) {
            FytCIH* replacement = ConvertToZombie(clip);
            if (replacement && replacement->GetCharacterInst()) replacement->GetCharacterInst()->SetDepth(depth);
            // A request left behind no longer names a clip to empty.
            if (FytLinkerThingy* left = findLinkerData(clip)) {
                // The last release skips a null target, so the request's reference is given back
                // here by hand. The null also makes the next call pass this request over instead
                // of finding it for ever.
                left->pTarget = nullptr;
                clip->Release();
            }
        } else {
            clip->SetCharacterInst(FytCharacterInst::CreateCharacterInst(nullptr), false);
            if (clip->GetCharacterInst()) clip->GetCharacterInst()->SetDepth(depth);
            CancelLoad(clip);
        }
        clip->Release();
        return true;
    }
    return false;
}

// Attaches the file to the first clip that asked for it and does not show it yet.
bool FytLinker::AttachNext(FytFile* file)
{
    FytSharedPtr<FytLinkerThingy> request;
    for (Node* n = mLinkerDataList; n && !request; n = n->next)
        if (n->data->mFile.get() == file && !n->data->mAttachedToMovie && n->data->pTarget) request = n->data;
    if (!request) return false;
    // Marked before anything can fail, so a request is tried once. The early returns below still
    // answer true, which lets Update go on to the next clip wanting this file.
    request->mAttachedToMovie = true;
    FytCIH* clip = request->pTarget;
    FytCharacterAnimation* main = file->GetMainCharacter();
    if (!main) return true;
    // This reference keeps the clip alive through the tick below, even if a script there cancels
    // the request.
    clip->AddRef();
    auto* inst = new FytCharacterAnimationInst(&main->base, FytSharedPtr<FytFile>(file));
    if (!inst) {
        clip->Release();
        return true;
    }
    // The first movie that is not built in sets the version; later ones leave it alone while it is
    // not zero.
    if (nSwfVersion == 0 && !file->IsBuiltIn()) nSwfVersion = inst->GetSwfVersion();
    if (clip->GetNativeHash()) {
        clip->ClearCIH(true);
        if (clip->GetCIHState() == FytCIH::Zombie) {
            // The old movie's functions still live: it stays whole in the
            // zombie vector, and the new movie goes to the fresh clip that
            // takes its place. Showing it in the zombie's own handle would
            // leave the vector holding a live clip, freed under it later.
            FytCIH* fresh = StandInForZombie(clip);
            fresh->AddRef();  // the request's reference moves to it
            // Should StandInForZombie have returned the zombie itself, each AddRef here is matched
            // by a Release and the counts come out unchanged.
            request->pTarget = fresh;
            clip->Release();
            fresh->AddRef();  // and so does this walk's
            clip->Release();
            clip = fresh;
        } else {
            clip->ForceCleanNativeHash();
        }
    }
    clip->SetCIHState(FytCIH::Live);
    clip->SetCharacterInst(inst, true);
    clip->setIsDefined(true);
    // The frame, init actions and just-loaded flag must be in place before the tick, which is the
    // first one this movie gets.
    inst->mnFrame = -1;
    clip->ResetInitActions();
    inst->mnFlagWord |= FytCharacterSpriteInstBase::kJustLoaded;
    clip->SetDirtyState(true, false);
    clip->tick();
    clip->SetDirtyState(true, true);
    if (gFytFuncs.pfnLoadAnimationCompleted)
        gFytFuncs.pfnLoadAnimationCompleted(file->GetName().c_str(), clip->mMyName.c_str());
    if (gbSavedInputsEnabled) FytSavedInputWriteCheckpoint(file->GetName().c_str());
    clip->Release();
    return true;
}

// The loader goes first, so a file it resolves now can be attached in this same call. Clips are
// emptied before any movie is attached.
void FytLinker::Update()
{
    FytSimulationLoader().Update();
    // Playback attaches movies only once every checkpoint it waits for is ready.
    const bool playing = FytSavedInputPlaybackActive() && gpSavedInputCheckpoints;
    if (playing &&
        !gpSavedInputCheckpoints->allStatesAre2(FytFileSavedInputState::ReadyToBeLinked,
                                                FytFileSavedInputState::LoadedButNotAtCheckpoint))
        return;
    while (Unload()) {}

    long noted = mnWaiting;
    for (long i = 0; i < mnWaiting; ++i) {
        // A copy, not a reference into the array: a script run by AttachNext can call Notify,
        // which may replace the array.
        FytSharedPtr<FytFile> file = mLoadedFilesWaitingForLink[i];
        bool restart = false;
        while (AttachNext(file.get())) {
            // With two files noted, a script that queues a third makes the count 3 and sends the
            // walk back to index 0. Requests already attached are skipped by their flag, so none
            // is attached twice.
            if (mnWaiting != noted) {
                // A script queued another movie: the walk starts again from the first file.
                noted = mnWaiting;
                restart = true;
                break;
            }
        }
        if (restart) {
            i = -1;
            continue;
        }
        file->NotifyMovieClipLoader(2);
    }
    if (playing) gpSavedInputCheckpoints->AllLinked();
    if (noted > 0) {
        // The queue is emptied before the actions run, so a movie those actions queue is kept for
        // the next Update.
        ClearWaiting();
        if (FytAnimationTarget* pool = FytSimAnimationTarget()) pool->RunActions();
    }
}

// A clip that is not a zombie is only marked as waiting for a load and returned; null gives null.
FytCIH* FytLinker::ConvertToZombie(FytCIH* clip)
{
    if (!clip || clip->GetCIHState() != FytCIH::Zombie) {
        if (clip) clip->SetCIHState(FytCIH::LoadPending);
        return clip;
    }
    if (FytLinkerThingy* request = findLinkerData(clip)) {
        if (request->mFile && request->mFile->GetState() != FytFile::Zombie) {
            // The state is set before CancelLoad, which can free the request.
            request->mFile->setState(FytFile::Zombie);
            CancelLoad(clip);
        }
    }
    return StandInForZombie(clip);
}
