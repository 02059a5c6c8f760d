// The script MovieClipLoader: loads a movie into a clip and tells its
// listener objects how each load goes.
#pragma once

#include "fyt/FytInitParms.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytValueSet.h"

class FytString;

class FytMovieClipLoader : public FytObject {
public:
    FytMovieClipLoader();
    ~FytMovieClipLoader() override {}

    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    // A loader that goes stops watching its files.
    void PreDestroy() override;
    void RegisterReferences() override;
    void DestroyGCPointers() override;
    static void CleanNativeFunctions();

    // Loaders made afterwards get the capacities of these parameters.
    static void Initialize(const FytInitParmsT& params);
    // 0 start, 1 complete, 2 init, 3 error of the movie of that name.
    void NotifyListeners(const QxStringC& sMovie, long notification);
    // Calls member `name` of every listener with the FytValue* arguments.
    void SendToListeners(const char* name, long argCount, ...);
    // Argument i as a load target: an integer is that level's clip.
    static FytValue* GetTargetParameter(long i);

    static FytValue* sMethod_loadClip(FytValue* self, int nArgs);
    static FytValue* sMethod_addListener(FytValue* self, int nArgs);
    static FytValue* sMethod_getProgress(FytValue* self, int nArgs);
    static FytValue* sMethod_removeListener(FytValue* self, int nArgs);
    static FytValue* sMethod_unloadClip(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_loadClip, *psMethod_addListener, *psMethod_getProgress,
        *psMethod_removeListener, *psMethod_unloadClip;

    static int mMaxListeners;
    static int mMaxLoading;
    static const char* const maListenerFunctions[4];

    FytValueSet<FytValue> mListenersSet;
    // One key per load in progress: the movie's name, "*", the target's path.
    FytValueSet<FytString> mLoadingSet;
};
