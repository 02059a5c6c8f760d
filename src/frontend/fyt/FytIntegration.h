// The game's host for the vector UI runtime that plays the main menus: it
// builds every host object the runtime asks for, creates the runtime with
// the front end's limits and one animation target, publishes the game's
// variables and script objects, loads the root movie "main" and the shared
// component movies, then drives the runtime from the front end's update and
// render.
#pragma once

#include "fyt/FytSharedPtr.h"

class FECmdTranslatorMan;
class FytAssetPackageFactory;
class FytCamera;
class FytEffectFactory;
class FytExternVariable;
class FytFile;
class FytFontFactory;
class FytGeometryFactory;
class FytInputIntegration;
class FytSavedInputs;
class FytStringFactory;
class FytTextureFactory;
class IFytCCFactory;
namespace Qx::fytaux::runtime {
class IAnimationTarget;
class IGame;
}

class FytIntegration {
public:
    static constexpr unsigned int MAX_FYT_PRELOAD_ANIMATIONS = 15;
    static constexpr int kNumCCFactories = 4;
    // Updates a wait for a movie runs before it goes on without it: five
    // seconds of front-end frames. The disc is read at once, so a movie
    // that is there arrives within a few.
    static constexpr int kMaxLoadWaitUpdates = 300;
    // A garbage collection every this many updates.
    static constexpr unsigned int kUpdatesPerCollection = 600;

    // Creates the singleton when there is none.
    static void CreateInstance();
    // Builds and registers everything, once; not while a disc error is shown.
    void Initialize();
    // One simulation step, with the controllers while the menus are idle.
    void Update();
    void Render();
    // Tears everything down and deletes the singleton.
    static void Release();
    // The root movie's "gblGotoScreen" with the screen (and with a pane,
    // through the Flow translator); `wait` waits for the screen's movie.
    void ChangeScreen(const char* screen, const char* param, bool wait);
    // Runs updates until the named movie has loaded, for at most
    // kMaxLoadWaitUpdates; a movie that never comes is reported by name.
    void WaitForLoadAnimationComplete(const char* name);
    void Enable();
    void Disable();
    // The runtime's notice that a movie file has loaded.
    static void FytCallbackFileLoadComplete(const char* file, const char* target);
    // A screen's movie file the runtime could not use (missing, or refused
    // as damaged): the next update stops the game naming it. The root movie
    // and the shared components are left to go on without, as before.
    // `partner`, when given, is the extension of the file checked with it
    // (a movie's constants), named beside it: either may be the damaged one.
    static void FytCallbackMovieFailed(const char* movie, const char* extension, const char* reason,
                                       const char* partner = nullptr);

    virtual ~FytIntegration() = default;

    static FytIntegration* mFytIntegrationInst;
    // Updates that ran, over the whole run.
    static unsigned int mUpdateCounter;

    FECmdTranslatorMan* mCmdTranslatorMan = nullptr;
    FytExternVariable* mVariableMan = nullptr;
    FytAssetPackageFactory* mAssetPackageFactory = nullptr;
    FytFontFactory* mFontFactory = nullptr;
    FytGeometryFactory* mGeometryFactory = nullptr;
    FytInputIntegration* mInputHandler = nullptr;
    FytSavedInputs* mSavedInputs = nullptr;
    FytStringFactory* mStringFactory = nullptr;
    FytTextureFactory* mTextureFactory = nullptr;
    FytEffectFactory* mEffectFactory = nullptr;
    IFytCCFactory* mCCFactories[kNumCCFactories] = {};
    int mNumCCFactories = 0;
    FytCamera* mCamera = nullptr;
    Qx::fytaux::runtime::IGame* mGame = nullptr;
    Qx::fytaux::runtime::IAnimationTarget* mAnimationTarget = nullptr;
    FytSharedPtr<FytFile> mPreloadFilePtrArray[MAX_FYT_PRELOAD_ANIMATIONS];
    unsigned int mPreloadFilePtrArrayCounter = 0;
    const char* mAnimationName = nullptr;  // not owned; set only during a wait
    bool mAnimationLoaded = false;
    bool mRequestedGC = false;
    bool mInitDone = false;
    bool mEnabled = true;
    // The first movie file that failed since the menus started, and why.
    char mFailedMovieFile[160] = {};
    char mFailedMovieReason[200] = {};
    char mFailedMovieWhere[180] = {};

private:
    FytIntegration() = default;
    void SetPointersEnabled(bool enabled);
    static void FytCallbackMissingFile(const char* screen, const char* extension);
    void StopOnFailedMovie() const;
};
