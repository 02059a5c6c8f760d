// The vector UI's start-up, frame and shut-down.
#include "frontend/fyt/FytIntegration.h"

#include <cstdio>
#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "frontend/fyt/FECmdTranslatorMan.h"
#include "frontend/fyt/FytAssetPackage.h"
#include "frontend/fyt/FytCamera.h"
#include "frontend/fyt/FytCustomControls.h"
#include "frontend/fyt/FytExternVariable.h"
#include "frontend/fyt/FytGame.h"
#include "frontend/fyt/FytGeometry.h"
#include "frontend/fyt/FytInputIntegration.h"
#include "frontend/fyt/FytStringImpl.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/fytaux/AnimationPolicy.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/IAnimationTarget.h"
#include "fyt/fytaux/NewDelete.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "host/os/OSReport.h"
#include "menus/cmdtranslators/FlowCmdTranslator.h"
#include "platform/startup/ConsoleShell.h"

using namespace Qx::fytaux::runtime;

// Owns the runtime and its host objects through one singleton, and carries it from start-up to
// shut-down. The instance is created first, then initialised, then updated and rendered each
// frame, and at last released. Loading is driven by the same update as normal play: a wait repeats
// updates until a static callback, which reaches the object through this pointer, marks the movie
// as loaded. Another callback records a failed movie in the object's text buffers, and the next
// completed update stops on it. Tear-down unregisters objects from the runtime before it deletes
// them.
FytIntegration* FytIntegration::mFytIntegrationInst = nullptr;
unsigned int FytIntegration::mUpdateCounter = 0;

namespace {

// The component movies every screen shares, kept loaded while the vector UI lives.
const char* const kFytPreloads[] = {
    "mivo/components/stdVirKB", "mivo/components/stdPopupZYL", "library/WiiText", "library/FooterAnimation",
    "library/artLibrary",       "library/StateManager/StateManagerComponent",
};

// Allocates in the front end's memory category under the given tag. The cast forwards each
// argument as it was passed, so a variable stays an lvalue and a temporary stays movable.
template <class T, class... Args> T* FytNew(const char* tag, Args&&... args)
{
    return new (kMemCategory_FE_Fyt, tag, 0) T(static_cast<Args&&>(args)...);
}

// Fills in the limits handed to the runtime when it is created. The two main pools are 0x200000 (2
// MiB) and 0xB0000 (704 KiB); each overflow pool is 0x20000 (128 KiB).
CoreInitParams FytCoreParams()
{
    CoreInitParams params;
    params.miMaxNewMovieClipsPerFrame = 2000;
    params.miCallStackDepth = 128;
    params.miRegArraySize = 256;
    params.miLookupArraySize = 2048;
    params.miZombieVectorSize = 32;
    params.mbCustomControlUseZid = true;
    params.miGCPoolSize = 0x200000;
    params.miNonGCPoolSize = 0xB0000;
    params.miGCOverflowPoolSize = 0x20000;
    params.miNonGCOverflowPoolSize = 0x20000;
    return params;
}

}  // namespace

void FytIntegration::CreateInstance()
{
    // A repeated call keeps the existing instance and its state.
    if (mFytIntegrationInst != nullptr) return;
    mFytIntegrationInst = new (kMemCategory_FE_Fyt, "FytIntegration", 0) FytIntegration;
}

void FytIntegration::Initialize()
{
    bAssert(mFytIntegrationInst);
    // Leaving because of a disc error does not set mInitDone, so a later call can still do the
    // whole job.
    if (mInitDone || InDVDErrorTask) return;

    mGame = FytNew<FytGame>("Fyt Game");
    // The game object is attached before the core is created; Release undoes this last, with
    // Shutdown ahead of deleting the game.
    Core::AttachGame(mGame);
    mAssetPackageFactory = FytNew<FytAssetPackageFactory>("Fyt Asset Package Factory");
    mFontFactory = FytNew<FytFontFactory>("Fyt Font Factory");
    mGeometryFactory = FytNew<FytGeometryFactory>("Fyt Geometry Factory");
    mSavedInputs = FytNew<FytSavedInputs>("Fyt Saved Inputs");
    // Takes the font factory as an argument, so that one has to be built first.
    mStringFactory = FytNew<FytStringFactory>("Fyt String Factory", mFontFactory);
    mTextureFactory = FytNew<FytTextureFactory>("Fyt Texture Factory");
    mEffectFactory = FytNew<FytEffectFactory>("Fyt Effect Factory");
    IFytCCFactory* const factories[kNumCCFactories] = {
        FytNew<FytScreenFXCCFactory>("Fyt ScreenFX CC Factory", 2ul),
        FytNew<FytSwappableTextureCCFactory>("Fyt Swappable Texture CC Factory", 128ul),
        FytNew<FytTextToolCCFactory>("Fyt TextTool CC Factory", 1ul),
        FytNew<FytLogoPaintCCFactory>("Fyt LogoPaint CC Factory", 1ul),
    };
    // The counter ends at 4 and is what registration and Release loop over, so a factory added to
    // the array must also be reflected in kNumCCFactories.
    for (IFytCCFactory* factory : factories) mCCFactories[mNumCCFactories++] = factory;

    const CoreInitParams params = FytCoreParams();
    // Gives the runtime pointers to the factories. They remain owned by this object and are
    // deleted in Release after the core is gone.
    AnimationPolicy policy;
    policy.mpAssetPackageFactory = mAssetPackageFactory;
    policy.mpTextureFactory = mTextureFactory;
    policy.mpGeometryFactory = mGeometryFactory;
    policy.mpStringFactory = mStringFactory;
    policy.mpFontFactory = mFontFactory;
    policy.mpSavedInputs = mSavedInputs;
    Core* core = Core::CreateInstance(&params, &policy);
    // Both hooks must be in place before "main" is requested: without the first, the wait below
    // would not see the load finish and would run to its limit.
    gFytFuncs.pfnLoadAnimationCompleted = FytCallbackFileLoadComplete;
    FytAssetPackageFactory::sMissingFileHook = FytCallbackMissingFile;
    // If the core could not be made the target stays null, and Update and Render then return at
    // once.
    mAnimationTarget = core != nullptr ? core->CreateAnimationTarget(nullptr) : nullptr;
    if (core != nullptr) {
        core->AddEffectFactory("", mEffectFactory);
        // Each factory is registered under the name it reports itself; Release asks for that name
        // again to remove it, so it must not change in between.
        for (int i = 0; i < mNumCCFactories; ++i)
            if (mCCFactories[i] != nullptr) core->AddCustomControlFactory(mCCFactories[i]->GetName().c_str(), mCCFactories[i]);
        mCmdTranslatorMan = FytNew<FECmdTranslatorMan>("FE CmdTranslator Man");
    }

    mCamera = FytNew<FytCamera>("Fyt Camera");
    if (mCamera != nullptr) {
        mCamera->SetPerspective(90.0f, 0.0f, 1000.0f);
        // The first two points lie 320 units apart. A 90-degree angle spans 2 x 320 x tan 45 = 640
        // units at that distance.
        mCamera->LookAt(bVector3(0.0f, 0.0f, -320.0f), bVector3(0.0f, 0.0f, 0.0f), bVector3(0.0f, -1.0f, 0.0f));
    }
    mInputHandler = FytNew<FytInputIntegration>("FytInputIntegration");
    // Built after the animation target because it receives it.
    mVariableMan = FytNew<FytExternVariable>("FytExternVariable", mAnimationTarget);
    if (mVariableMan != nullptr) mVariableMan->Initialize();

    if (mAnimationTarget != nullptr) {
        mAnimationTarget->LoadRootAnimation("main");
        // Runs ordinary updates from inside Initialize, so everything Update uses, such as the
        // input handler, is set up above. The preloads are requested once this wait ends, whether
        // or not the root movie arrived.
        WaitForLoadAnimationComplete("main");
        for (const char* movie : kFytPreloads) {
            if (mPreloadFilePtrArrayCounter >= MAX_FYT_PRELOAD_ANIMATIONS) break;
            mPreloadFilePtrArray[mPreloadFilePtrArrayCounter++] = FytPreloadAnimation(movie);
        }
    }
    // Since the loop stops at the limit, a full array is the sign that names may have been left
    // out. The six names of today pass; a count of 15 fails the check although the array holds 15.
    bAssertMsg(mPreloadFilePtrArrayCounter < MAX_FYT_PRELOAD_ANIMATIONS,
               "Too Many Fyt Preloads, increase MAX_FYT_PRELOAD_ANIMATIONS!");
    // Set even when there is no core or target, so a later call does not try again.
    mInitDone = true;
}

// Compares the text of the name, so the name waited for must be spelled as the runtime reports it.
// Other movies that finish meanwhile are ignored, and outside a wait mAnimationName is null and
// nothing matches.
void FytIntegration::FytCallbackFileLoadComplete(const char* file, const char*)
{
    FytIntegration* self = mFytIntegrationInst;
    if (self != nullptr && self->mAnimationName != nullptr && file != nullptr && std::strcmp(file, self->mAnimationName) == 0)
        self->mAnimationLoaded = true;
}

void FytIntegration::FytCallbackMissingFile(const char* screen, const char* extension)
{
    // Without its root movie the front end goes on after a bounded wait, and
    // says so; a root movie that is there but damaged stops the game below.
    if (screen != nullptr && std::strcmp(screen, "main") == 0) return;
    FytCallbackMovieFailed(screen, extension, "the UI screen's file is missing or cannot be read");
}

void FytIntegration::FytCallbackMovieFailed(const char* movie, const char* extension, const char* reason,
                                            const char* partner)
{
    FytIntegration* self = mFytIntegrationInst;
    // The file name buffer doubles as the "already failed" flag: once it is filled, later failures
    // leave the first report untouched.
    if (self == nullptr || movie == nullptr || self->mFailedMovieFile[0] != '\0') return;
    // The menus go on without the shared components, as they always have.
    for (const char* preload : kFytPreloads)
        if (std::strcmp(movie, preload) == 0) return;
    // The movie name is cut at 100 characters, which leaves 59 for the path and the extension in
    // the 160-byte buffer; snprintf shortens anything longer and still ends the text.
    std::snprintf(self->mFailedMovieFile, sizeof(self->mFailedMovieFile), "%s%.100s%s", kFytScreensPath,
                  movie, extension != nullptr ? extension : "");
    std::snprintf(self->mFailedMovieReason, sizeof(self->mFailedMovieReason), "%s", reason != nullptr ? reason : "");
    // Left empty when no partner is given, which makes StopOnFailedMovie pass null for the
    // location.
    self->mFailedMovieWhere[0] = '\0';
    if (partner != nullptr)
        std::snprintf(self->mFailedMovieWhere, sizeof(self->mFailedMovieWhere), "checked with %s%.100s%s",
                      kFytScreensPath, movie, partner);
}

// The runtime leaves a failed file waiting for ever, and the screen that asked
// for it with it: a menu that cannot come is a damaged disc.
void FytIntegration::StopOnFailedMovie() const
{
    // The reason goes through "%s" so that a percent sign in it is printed and not read as a
    // format.
    if (mFailedMovieFile[0] != '\0')
        bDataError(mFailedMovieFile, mFailedMovieWhere[0] != '\0' ? mFailedMovieWhere : nullptr, "%s", mFailedMovieReason);
}

void FytIntegration::WaitForLoadAnimationComplete(const char* name)
{
    // The caller's pointer is kept, not copied, so it must stay valid until the wait ends; it is
    // cleared below so that the callback cannot read it afterwards.
    mAnimationName = name;
    mAnimationLoaded = false;
    // The loaded flag is raised by the callback, not by this loop. Progress depends on Update
    // doing its work, so the menus must be enabled during a wait; otherwise the loop just counts
    // to its limit.
    for (int i = 0; i < kMaxLoadWaitUpdates && !mAnimationLoaded; ++i) Update();
    if (!mAnimationLoaded)
        OSReport("FytIntegration: the UI movie \"%s\" did not load within %d updates; going on without it\n",
                 name != nullptr ? name : "", kMaxLoadWaitUpdates);
    mAnimationName = nullptr;
}

void FytIntegration::Update()
{
    if (mFytIntegrationInst == nullptr || mAnimationTarget == nullptr) return;
    // A requested collection gets one update through even while the menus are disabled; its flag
    // is cleared below, so the following ones stop here again.
    if (!mEnabled && !mRequestedGC) return;
    ++mUpdateCounter;
    // With 600 updates per collection this is true at 600, 1200 and so on. The counter is static
    // and is not set back when the singleton is released.
    if (mUpdateCounter % kUpdatesPerCollection == 0 || mRequestedGC) {
        mAnimationTarget->GarbageCollectNextFrame();
        mRequestedGC = false;
    }
    // In any other state, or without the flow manager, controllers are not read at all, and the
    // movies still advance.
    const FEFytMainStateManager* flow = FEFytMainStateManager::spInstance;
    if (flow != nullptr && flow->mCurState == FEFytMainStateManager::MAIN_STATE_IDLE && mInputHandler != nullptr)
        mInputHandler->Update(mAnimationTarget);
    mAnimationTarget->SimulateFrame(FytAnimLevel_ALL);
    // Callbacks just record a failure; checking after the step raises the stop from here and not
    // from within the runtime's call.
    StopOnFailedMovie();
}

void FytIntegration::Render()
{
    if (mFytIntegrationInst != nullptr && mEnabled && mAnimationTarget != nullptr)
        mAnimationTarget->RenderFrame(FytAnimLevel_ALL);
}

void FytIntegration::ChangeScreen(const char* screen, const char* param, bool wait)
{
    if (Core::GetInstance() == nullptr) return;  // nothing plays yet
    if (param != nullptr) {
        if (mCmdTranslatorMan != nullptr && mCmdTranslatorMan->mFlowCmdTranslator != nullptr)
            mCmdTranslatorMan->mFlowCmdTranslator->ChangeFytScreen(screen, param);
    } else {
        // The 1 is the number of arguments that follow, so it has to change along with them.
        FytCallFunction("gblGotoScreen", nullptr, 0, "_level0._root", 1, screen);
    }
    if (wait) WaitForLoadAnimationComplete(screen);
}

void FytIntegration::SetPointersEnabled(bool enabled)
{
    if (cFEng::Get() == nullptr || cFEng::Get()->mFEng == nullptr) return;
    for (FEMouse& mouse : cFEng::Get()->mFEng->Mouse) mouse.bIsEnabled = enabled;
}

void FytIntegration::Disable()
{
    SetPointersEnabled(false);
    mEnabled = false;
}

void FytIntegration::Enable()
{
    SetPointersEnabled(true);
    // Pads are not refreshed while the menus are disabled. Bringing them up to date first keeps a
    // button pressed in that time from arriving as a new press in the first update.
    if (mInputHandler != nullptr) mInputHandler->Reset();
    mEnabled = true;
}

// Takes things down in dependency order: what uses the runtime goes first, then the animation
// target, then the core, and then the factories that the core was given.
void FytIntegration::Release()
{
    bAssert(mFytIntegrationInst);
    FytIntegration* self = mFytIntegrationInst;
    if (self == nullptr) return;
    // Drops the shared file references while the core still exists.
    for (unsigned int i = self->mPreloadFilePtrArrayCounter; i > 0; --i) self->mPreloadFilePtrArray[i - 1].reset();
    self->mPreloadFilePtrArrayCounter = 0;
    delete self->mCamera;
    delete self->mVariableMan;
    Core* core = Core::GetInstance();
    if (core != nullptr) core->RemoveEffectFactory("", self->mEffectFactory);
    // Each factory is unregistered before it is deleted, so the core does not keep a name that
    // leads to a dead object.
    for (int i = 0; i < self->mNumCCFactories; ++i) {
        if (core != nullptr && self->mCCFactories[i] != nullptr)
            core->RemoveCustomControlFactory(self->mCCFactories[i]->GetName().c_str());
        delete self->mCCFactories[i];
        self->mCCFactories[i] = nullptr;
    }
    self->mNumCCFactories = 0;
    if (self->mAnimationTarget != nullptr) {
        // The root movie is unloaded first, and the target is then freed with the runtime's own
        // core allocator, not with plain delete.
        self->mAnimationTarget->UnloadRootAnimation();
        FYTAUX_DELETE(self->mAnimationTarget, kFytAuxAllocatorCore);
        self->mAnimationTarget = nullptr;
    }
    Core::DeleteInstance();
    delete self->mAssetPackageFactory;
    delete self->mFontFactory;
    delete self->mGeometryFactory;
    delete self->mSavedInputs;
    delete self->mStringFactory;
    delete self->mTextureFactory;
    delete self->mEffectFactory;
    delete self->mCmdTranslatorMan;
    delete self->mInputHandler;
    if (self->mGame != nullptr) {
        Core::Shutdown();
        delete self->mGame;
    }
    // Each hook is cleared when it still points here, so one installed by other code in the
    // meantime survives.
    if (gFytFuncs.pfnLoadAnimationCompleted == FytCallbackFileLoadComplete) gFytFuncs.pfnLoadAnimationCompleted = nullptr;
    if (FytAssetPackageFactory::sMissingFileHook == FytCallbackMissingFile) FytAssetPackageFactory::sMissingFileHook = nullptr;
    delete self;
    mFytIntegrationInst = nullptr;
}
