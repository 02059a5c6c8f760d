// A movie file the runtime knows: its name, its state and, once its data has
// arrived, its relocated image and main character.
// Interim: the record and its export lookup only; the loader that moves a
// file through its states, and the notifications, are not built yet.
#pragma once

#include "fyt/FytSharedPtr.h"
#include "fyt/value/QxString.h"

struct FytCharacter;
struct FytCharacterAnimation;
class FytMovieClipLoader;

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

// Interim: the simulation target's loader, reduced to its list of files and
// the request a movie makes for each of its imports.
class FytLoader {
public:
    // The listed file of that name, else a new queued file at the front.
    FytSharedPtr<FytFile> Load(const char* name);
    FytFile* findFile(const char* name) const;
    void Invalidate(FytFile* file);

    struct Node {
        FytFile* file;
        Node* next;
    };
    Node* mFiles = nullptr;
};
FytLoader& FytSimulationLoader();

// Movie names compare without regard to case, '\' as '/', after a leading "./" or "x/".
bool FileNameCompare(const char* a, const char* b);
