// A movie file the runtime knows: its name, its state and, once its data has
// arrived, its relocated image and main character; the loader that moves
// files through their states and the linker that shows them in clips.
#pragma once

#include <cstdint>

#include "fyt/FytSharedPtr.h"
#include "fyt/movie/FytFilterMovie.h"
#include "fyt/value/QxString.h"

struct FytCharacter;
struct FytCharacterAnimation;
class FytMovieClipLoader;
class FytCIH;

class FytFile : public FytSharedPtrRefCount {
public:
    enum State { Invalid = 0, Queued = 1, WaitingForData = 2, WaitingForImports = 3, Resolved = 4, Zombie = 5, Unloaded = 6 };

    // A new file, in the non-collected pool.
    static FytFile* Create(const char* name);
    static void Destroy(FytFile* file);

    const QxStringC& GetName() const { return mName; }
    State GetState() const { return mState; }
    State GetPrevState() const { return mPrevState; }
    void setState(State s) { mPrevState = mState; mState = s; }
    FytCharacterAnimation* GetMainCharacter() const { return mCharacter; }
    void setDataPointers(void* data, FytCharacterAnimation* character, void* userData)
    {
        mFytData = data;
        mCharacter = character;
        mUserData = userData;
    }
    // The character this movie exports under `name`, or null.
    FytCharacter* FindExport(const char* name) const;
    // Whether one of this movie's imports names that file.
    bool isFileImported(const FytFile* file) const;
    // The watcher holds one reference while it watches.
    void SetMovieClipLoader(FytMovieClipLoader* loader);
    // 0 load start, 1 load complete, 2 load init, 3 load error; 2 and 3 detach the watcher.
    void NotifyMovieClipLoader(long notification);
    bool IsBuiltIn() const { return reinterpret_cast<uintptr_t>(mUserData) == kFytBuiltInMovieUserData; }

    QxStringC mName;
    State mState = Queued;
    State mPrevState = Queued;
    void* mFytData = nullptr;
    FytCharacterAnimation* mCharacter = nullptr;
    void* mUserData = nullptr;
    FytMovieClipLoader* mMovieClipLoader = nullptr;
};

// The last reference hands the file to the render list, which deletes it
// once no render buffer draws its geometry.
void FytSharedPtrLastRelease(FytFile* file);
// Takes the file off the loader's list and frees it.
void FytFileDelete(FytFile* file);

class FytLoader {
public:
    FytLoader() = default;
    ~FytLoader();
    FytLoader(const FytLoader&) = delete;
    FytLoader& operator=(const FytLoader&) = delete;

    // The listed file of that name, else a new queued file at the front.
    FytSharedPtr<FytFile> Load(const char* name);
    FytFile* findFile(const char* name) const;
    // The listed file of that name once it is linked, else null.
    FytFile* IsLoaded(const char* name) const;
    void Update();
    bool AllImportsAvailable(const FytFile* file) const;
    void CompleteLoad(FytFile* file, void* data, void* constTable, void* userData);
    void notify(FytFile* file);
    void Invalidate(FytFile* file);
    int GetFileVector(FytSharedPtr<FytFile>* out, int max) const;
    void CancelPreloadedAnimation(const char* name);

    struct Node {
        FytFile* file;
        Node* next;
    };
    Node* mFiles = nullptr;
};
// The simulation target's loader (a spare one while no target exists).
FytLoader& FytSimulationLoader();
// A destroyed file leaves every loader's list.
void FytLoaderForgetFile(FytFile* file);
// The listed file whose movie has that main character, or null.
FytFile* FytLoaderFindMovie(const FytCharacterAnimation* main);
// A script loader that goes watches no file any more.
void FytLoaderForgetMovieClipLoader(FytMovieClipLoader* loader);
// Offers the loaders that files watch to the collector: a loader is kept
// while a file it watches loads, even when no script holds it.
void FytLoaderRegisterReferences();

// A request to show a movie in a clip.
struct FytLinkerThingy : FytSharedPtrRefCount {
    FytSharedPtr<FytFile> mFile;
    FytCIH* pTarget = nullptr;  // one reference
    bool mAttachedToMovie = false;
};
void FytSharedPtrLastRelease(FytLinkerThingy* request);

class FytLinker {
public:
    FytLinker() = default;
    ~FytLinker();
    FytLinker(const FytLinker&) = delete;
    FytLinker& operator=(const FytLinker&) = delete;

    // Asks that the clip at the target path show the movie (an empty name: nothing).
    void Load(const QxStringC& fileName, QxStringC target, FytMovieClipLoader* loader);
    void Notify(FytFile* file);
    void Update();
    FytCIH* ConvertToZombie(FytCIH* clip);
    void CancelLoad(const FytCIH* clip);
    FytLinkerThingy* findLinkerData(const FytCIH* clip) const;
    // Whether some requested movie imports a movie of that file's name.
    int isFileImported(const FytFile* file) const;

    struct Node {
        FytSharedPtr<FytLinkerThingy> data;
        Node* next;
    };
    Node* mLinkerDataList = nullptr;
    FytSharedPtr<FytFile>* mLoadedFilesWaitingForLink = nullptr;
    long mnWaiting = 0;
    long mnWaitingCapacity = 0;

private:
    void RemoveRequest(Node* node);
    bool Unload();
    bool AttachNext(FytFile* file);
    void ClearWaiting();
};

// The host's answer to a load request: the image, the constant file and its
// handle of the movie's assets. Null data reports a failed read.
void FytCompleteAnimationAsyncLoad(FytSharedPtr<FytFile> file, void* pFytData, void* pConstTable, void* pUserData);
void GlobalNotificationFunction(FytFile* file);

// Movie names compare without regard to case, '\' as '/', after a leading "./" or "x/".
bool FileNameCompare(const char* a, const char* b);
