// An animation target of the core: its frames, its movies on levels, its
// script calls and the input it buffers for the next simulated frame.
#include "fyt/fytaux/AnimationTargetImpl.h"

#include "fyt/FytRuntime.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/fytaux/AnimationPackage.h"
#include "fyt/fytaux/AnimationPolicy.h"
#include "fyt/fytaux/CoreImpl.h"
#include "fyt/fytaux/IAsset.h"
#include "fyt/fytaux/IHostHooks.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytAnimationTarget.h"

namespace Qx::fytaux::runtime {

namespace {

// A starting capacity, not a limit: a seventeenth input in one frame just makes the list grow.
constexpr unsigned kInputsReserved = 16;

FytInputState PressState(bool pressed) { return pressed ? FytInputState_Pressed : FytInputState_Released; }

// Controller 0 of the game is the runtime's first gamepad.
FytInputController GamepadController(unsigned long eController)
{
    // Controller 1 becomes FytInputController_Gamepad0 + 1. The index is not checked here, so the
    // caller must pass one the runtime has a gamepad for.
    return static_cast<FytInputController>(eController + FytInputController_Gamepad0);
}

}  // namespace

AnimationTargetImpl::AnimationTargetImpl(AnimationPolicy* policy) : mpPolicy(policy)
{
    // Made current before the runtime instance exists, so a callback during its creation can find
    // this target.
    if (CoreImpl* core = CoreImpl::sSingleton) core->SetCurrentAnimationTargetSimulation(this);
    FytTargetInitParams params;
    if (mpPolicy) mpPolicy->ToFytInitParams(&params);
    mFytTargetInstance = FytCreateTargetInstance(&params);
    ISavedInputs* saved = mpPolicy ? mpPolicy->mpSavedInputs : nullptr;
    // Recording is tested first, so a policy object that reports both saves and does not play.
    if (saved && saved->IsSaving())
        FytDebugEnableSavedInputs(1);
    else if (saved && saved->IsPlaying())
        FytDebugPlaySavedInputs(saved->GetFileBuffer(), static_cast<int>(saved->GetFileBufferSize()));
    mInputStoreList.reserve(kInputsReserved);
}

// The order matters. This target is made current for both simulation and rendering, since tearing
// down the instance can call back into the host. Finished loads are then settled while the
// instance still exists to take or refuse them, and only after that is it destroyed.
AnimationTargetImpl::~AnimationTargetImpl()
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (core) {
        core->SetCurrentAnimationTargetSimulation(this);
        core->SetCurrentAnimationTargetRender(this);
    }
    ProcessAnimLoads();
    FytDestroyTargetInstance(mFytTargetInstance);
    mFytTargetInstance = nullptr;
    // Inputs no frame has taken are dropped, not delivered; the list owns them, so they are freed
    // here.
    for (FytAuxInputStore* input : mInputStoreList) FYTAUX_DELETE(input, kFytAuxAllocatorCore);
    mInputStoreList.clear();
    // A callback that comes later finds no target rather than this one.
    if (core) core->ForgetAnimationTarget(this);
}

// One step of the target. Finished movies are handed over before the buffered input, and both
// before the update, so a movie that has just arrived is in place when this frame's input is
// worked off.
void AnimationTargetImpl::SimulateFrame(FytAnimLevelE levels)
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (core) core->SetCurrentAnimationTargetSimulation(this);
    // The runtime keeps a current target of its own, apart from the one the core was just given.
    FytChangeSimTargetInstance(mFytTargetInstance);
    ProcessAnimLoads();
    ProcessInputs();
    FytUpdateTarget(mFytTargetInstance, GetDeltaTimeSim(), levels);
    if (core) core->SimulationRelease();
}

// Takes neither finished loads nor input: a movie whose assets have arrived waits for the next
// SimulateFrame, however often this runs.
void AnimationTargetImpl::RenderFrame(FytAnimLevelE levels)
{
    CoreImpl* core = CoreImpl::sSingleton;
    if (core) core->SetCurrentAnimationTargetRender(this);
    FytRenderTarget(mFytTargetInstance, GetDeltaTimeRender(), levels);
    if (core) core->RenderRelease();
}

void AnimationTargetImpl::LoadRootAnimation(const char* name) { LoadInternalAnimation(name, "_level0"); }

// Only makes the request. When the movie comes through an asset package, it is handed over later,
// in ProcessAnimLoads.
void AnimationTargetImpl::LoadInternalAnimation(const char* name, const char* target)
{
    FytTargetLoadAnimation(mFytTargetInstance, name, target);
}

// An empty name unloads the level.
void AnimationTargetImpl::UnloadRootAnimation() { FytTargetLoadAnimation(mFytTargetInstance, "", "_level0"); }
void AnimationTargetImpl::UnloadInternalAnimation(const char* target)
{
    FytTargetLoadAnimation(mFytTargetInstance, "", target);
}

void AnimationTargetImpl::CallScriptFunction(const char* name, char* result, int resultSize, const char* thisObject,
                                             int paramCount, ...)
{
    va_list args;
    // The list is started and ended here and only passed on between. paramCount must fit the
    // arguments given, as the list does not mark its own end.
    va_start(args, paramCount);
    FytTargetCallFunctionV(mFytTargetInstance, name, result, resultSize, thisObject, paramCount, args);
    va_end(args);
}

void AnimationTargetImpl::CallScriptFunctionOpti(const char* name, char* result, int resultSize,
                                                 const char* thisObject, int paramCount, ...)
{
    va_list args;
    va_start(args, paramCount);
    FytTargetCallFunctionVOpti(mFytTargetInstance, name, result, resultSize, thisObject, paramCount, args);
    va_end(args);
}

// The caller starts the list and ends it. Once the call has read from it, its position is
// indeterminate, so the caller must not read on from it.
void AnimationTargetImpl::CallScriptFunctionV(const char* name, char* result, int resultSize, const char* thisObject,
                                              int paramCount, va_list args)
{
    FytTargetCallFunctionV(mFytTargetInstance, name, result, resultSize, thisObject, paramCount, args);
}

void AnimationTargetImpl::CallScriptFunctionOptiV(const char* name, char* result, int resultSize,
                                                  const char* thisObject, int paramCount, va_list args)
{
    FytTargetCallFunctionVOpti(mFytTargetInstance, name, result, resultSize, thisObject, paramCount, args);
}

void AnimationTargetImpl::GetAnimationSize(long* width, long* height)
{
    // The runtime writes ints while the interface uses longs, hence the locals. They start at 0,
    // so a size the runtime leaves unset reads as 0. Either output pointer may be null.
    int w = 0, h = 0;
    FytTargetGetAnimationSize(mFytTargetInstance, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void AnimationTargetImpl::GarbageCollectNextFrame() { FytPartialGarbageCollection(); }

// Judged by the size alone: both sides must be above 0, so 1280 by 0 counts as not loaded.
bool AnimationTargetImpl::IsRootAnimationLoaded()
{
    long width = 0, height = 0;
    GetAnimationSize(&width, &height);
    return width > 0 && height > 0;
}

// The path goes to the policy's package factory, so targets that share the factory share the path
// too. Without a policy, a factory or a path nothing happens.
void AnimationTargetImpl::AddAnimationSearchPath(const char* path)
{
    if (mpPolicy && mpPolicy->mpAssetPackageFactory && path) mpPolicy->mpAssetPackageFactory->AddSearchPath(path);
}

// Clears the paths for each target that uses the same factory.
void AnimationTargetImpl::ClearAnimationSearchPaths()
{
    if (mpPolicy && mpPolicy->mpAssetPackageFactory) mpPolicy->mpAssetPackageFactory->ClearSearchPaths();
}

// ---- input

void AnimationTargetImpl::QueueInput(const FytAuxInputStore& input)
{
    // The copy is made before the lock is taken, which keeps the locked part down to the push. The
    // list then owns it until ProcessInputs or the destructor frees it. If the allocation fails,
    // the input is dropped.
    FytAuxInputStore* store = FYTAUX_NEW("FytAuxInputStore") FytAuxInputStore(input);
    if (!store) return;
    mInputStoreListLock.Lock();
    mInputStoreList.push_back(store);
    mInputStoreListLock.Unlock();
}

namespace {

// Keys, mouse buttons, the wheel and pad buttons share this record. eController tells them apart,
// so the same number in eInput can mean different things.
FytAuxInputStore ButtonInput(long input, FytInputState state, FytInputController controller)
{
    FytAuxInputStore s;
    s.eType = FYTAUX_INTPUT_TYPE_BUTTON;
    s.Button.eInput = static_cast<FytInputType>(input);
    s.Button.eState = state;
    s.Button.eController = controller;
    return s;
}

// The side names a stick or, for triggers, the trigger's own code. The controller number is
// narrowed to one byte.
FytAuxInputStore AnalogInput(unsigned long eController, FytInputType side, float x, float y)
{
    FytAuxInputStore s;
    s.eType = FYTAUX_INTPUT_TYPE_ANALOG_INPUT;
    s.AnalogInput.Input.fXAxisValue = x;
    s.AnalogInput.Input.fYAxisValue = y;
    s.AnalogInput.Input.nController = static_cast<uint8_t>(GamepadController(eController));
    s.AnalogInput.Input.nSide = side;
    return s;
}

}  // namespace

void AnimationTargetImpl::QueueKeyboardInput(long charcode, bool bPressed)
{
    QueueInput(ButtonInput(charcode, PressState(bPressed), FytInputController_Keyboard));
}

// The position is stored unsigned and turned back into an int in ProcessInputs, so a negative one
// survives: -5 is held as 4294967291 and comes out as -5.
void AnimationTargetImpl::QueueMouseMoveInput(long xPosition, long yPosition)
{
    FytAuxInputStore s;
    s.eType = FYTAUX_INTPUT_TYPE_MOUSE_POSITION;
    s.MousePosition.nX = static_cast<uint32_t>(xPosition);
    s.MousePosition.nY = static_cast<uint32_t>(yPosition);
    QueueInput(s);
}

// The wheel's value travels in the place of the key code and its direction in the state: 3 upwards
// is input 3 with FytInputState_WheelUp.
void AnimationTargetImpl::QueueMouseWheelInput(long value, bool up)
{
    QueueInput(ButtonInput(value, up ? FytInputState_WheelUp : FytInputState_WheelDown, FytInputController_Mouse));
}

void AnimationTargetImpl::QueueMouseButtonInput(bool bPressed)
{
    QueueInput(ButtonInput(FytInputType_MouseButton0, PressState(bPressed), FytInputController_Mouse));
}

void AnimationTargetImpl::QueueControllerInput(unsigned long eController, long code, bool bPressed)
{
    QueueInput(ButtonInput(code, PressState(bPressed), GamepadController(eController)));
}

// Side 0 is the left stick, any other value the right one. The last argument is not used.
void AnimationTargetImpl::QueueAnalogStickInput(unsigned long eController, ControllerInputSide side, float x, float y,
                                                bool)
{
    QueueInput(AnalogInput(eController, side ? FytInputType_RightAnalogStick : FytInputType_LeftAnalogStick, x, y));
}

// The left trigger moves x, the right one y.
void AnimationTargetImpl::QueueAnalogTriggerInput(unsigned long eController, long code, float analogInput)
{
    // L2 at 0.5 gives (0.5, 0) and R2 at 0.5 gives (0, 0.5). Any other code is still queued, with
    // both axes at 0.
    const float x = code == FytInputType_PadL2 ? analogInput : 0.0f;
    const float y = code == FytInputType_PadR2 ? analogInput : 0.0f;
    QueueInput(AnalogInput(eController, static_cast<FytInputType>(code), x, y));
}

// Delivers the input in the order it was queued. The lock is held for the whole pass, so input
// from another thread waits and falls to the next frame.
void AnimationTargetImpl::ProcessInputs()
{
    mInputStoreListLock.Lock();
    for (FytAuxInputStore* s : mInputStoreList) {
        switch (s->eType) {
        case FYTAUX_INTPUT_TYPE_BUTTON:
            FytTargetAddToInputQueue(mFytTargetInstance, s->Button.eInput, s->Button.eState, s->Button.eController);
            break;
        case FYTAUX_INTPUT_TYPE_MOUSE_POSITION:
            FytTargetSetMousePosition(mFytTargetInstance, static_cast<int>(s->MousePosition.nX),
                                      static_cast<int>(s->MousePosition.nY));
            break;
        case FYTAUX_INTPUT_TYPE_ANALOG_INPUT:
            FytTargetAddToInputAnalogQueue(mFytTargetInstance, s->AnalogInput.Input);
            break;
        default: break;
        }
        // Freed whatever its type, including types the switch passes over. The list is cleared
        // under the same lock, before anyone can meet the freed pointers.
        FYTAUX_DELETE(s, kFytAuxAllocatorCore);
    }
    mInputStoreList.clear();
    mInputStoreListLock.Unlock();
}

// ---- name tables

void AnimationTargetImpl::AddExternVariable(IExternValue* value)
{
    // Stored under the name the value reports for itself. The extern values, commands and control
    // factories each have a table and a lock of their own.
    if (value) mExternValueTable.Set(mExternValueTableLock, value->GetName(), value);
}
IExternValue* AnimationTargetImpl::GetExternVariable(const char* name)
{
    // The table's lock does not cover the use of the returned pointer, so the caller must see that
    // the value is not destroyed meanwhile.
    return mExternValueTable.Find(mExternValueTableLock, name);
}
IExternValue* AnimationTargetImpl::RemoveExternVariable(const char* name)
{
    return mExternValueTable.Remove(mExternValueTableLock, name);
}

void AnimationTargetImpl::AddCommand(IFsCommand* command)
{
    if (command) mCommandTable.Set(mCommandTableLock, command->GetName(), command);
}
IFsCommand* AnimationTargetImpl::GetCommand(const char* name) { return mCommandTable.Find(mCommandTableLock, name); }
IFsCommand* AnimationTargetImpl::RemoveCommand(const char* name)
{
    return mCommandTable.Remove(mCommandTableLock, name);
}

void AnimationTargetImpl::AddCustomControlFactory(const char* name, ICustomControlFactory* factory)
{
    // Commands and extern values name themselves; for a factory the caller supplies the name.
    mCustomControlFactoryTable.Set(mCustomControlFactoryTableLock, name, factory);
}
ICustomControlFactory* AnimationTargetImpl::GetCustomControlFactory(const char* name)
{
    return mCustomControlFactoryTable.Find(mCustomControlFactoryTableLock, name);
}
ICustomControlFactory* AnimationTargetImpl::RemoveCustomControlFactory(const char* name)
{
    return mCustomControlFactoryTable.Remove(mCustomControlFactoryTableLock, name);
}

// ---- movie loads

void AnimationTargetImpl::BeginLoadAnimation(const char* name, FytSharedPtr<FytFile>& file)
{
    // The target travels with the load, so the finished package comes back to this target's own
    // pending list.
    AnimationPackage::CreateAnimationPackage(name, file, this);
}

// On success userData is the package, which HandOver then looks for in the file to learn whether
// it was taken. Null for the buffers and the handle reports a failed load.
void AnimationTargetImpl::CompleteAnimationAsyncLoad(FytSharedPtr<FytFile>& file, void* data, void* constTable,
                                                     void* userData)
{
    FytTargetCompleteAnimationAsyncLoad(mFytTargetInstance, file, data, constTable, userData);
}

// Passes the package to this target, which keeps it until ProcessAnimLoads. The asset callback
// calls this once its last load is answered, hence the lock.
void AnimationTargetImpl::QueueCompleteAnimationLoad(AnimationPackage* package)
{
    if (!package) return;
    mPendingCompletedAnimationLoadsLock.Lock();
    mPendingCompletedAnimationLoads.push_front(package);
    mPendingCompletedAnimationLoadsLock.Unlock();
}

// Newest first: packages are pushed and taken at the front. The lock is not
// held while the runtime takes a package, so one that finishes meanwhile is
// taken in the same pass.
void AnimationTargetImpl::ProcessAnimLoads()
{
    for (;;) {
        mPendingCompletedAnimationLoadsLock.Lock();
        if (mPendingCompletedAnimationLoads.empty()) {
            mPendingCompletedAnimationLoadsLock.Unlock();
            return;
        }
        AnimationPackage* package = mPendingCompletedAnimationLoads.front();
        mPendingCompletedAnimationLoads.pop_front();
        mPendingCompletedAnimationLoadsLock.Unlock();
        // When refused, the package still belongs to this function and is deleted. When taken, it
        // is the movie's user handle and must live on; it then gives up the constant file and its
        // file reference, as file and package would otherwise hold on to each other.
        if (!package->HandOver(*this)) {
            FYTAUX_DELETE(package, kFytAuxAllocatorCore);
            continue;
        }
        package->ReleaseConstData();
        package->ClearFilePtr();
    }
}

}  // namespace Qx::fytaux::runtime
