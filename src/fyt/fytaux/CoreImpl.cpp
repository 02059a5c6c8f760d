// The core's tables, its current target per thread and the releases it
// passes on to the game's factories.
#include "fyt/fytaux/CoreImpl.h"

#include <algorithm>

#include "fyt/fytaux/AnimationTargetImpl.h"
#include "fyt/fytaux/RenderMetrics.h"

namespace Qx::fytaux::runtime {

// While this is null the draw callbacks return early, and CurrentTargetPolicy answers null.
CoreImpl* CoreImpl::sSingleton = nullptr;

namespace {

// Up to 16 effects can be active at once before the list has to grow during a draw.
constexpr unsigned kActiveEffectsReserved = 16;

}  // namespace

CoreImpl::CoreImpl(const AnimationPolicy* policy, IGame* game)
    : mDefaultAnimationPolicy(policy),
      mpGame(game),
      mBaseRenderParams(nullptr, MASK_STATE_NONE, 0, false),
      mpRenderMetrics(RenderMetrics::GetInstance()),
      mRenderUnitTimer(qv::core::timer::Stopwatch::UnitsMicroseconds, false),
      mStringTimer(qv::core::timer::Stopwatch::UnitsMicroseconds, false),
      mCustCtrlTimer(qv::core::timer::Stopwatch::UnitsMicroseconds, false)
{
    SetupFytCallbacks();
    mEffectList.reserve(kActiveEffectsReserved);
    // Clears the slot of the constructing thread only; each other thread has its own.
    mtlspCurrentAnimationTarget.SetValue(nullptr);
}

// Factories, variables and commands belong to the game: none is destroyed here.
CoreImpl::~CoreImpl() = default;

IAnimationTarget* CoreImpl::CreateAnimationTarget(AnimationPolicy* policy)
{
    // A null policy selects the core's default, passed by address from inside the core object.
    return FYTAUX_NEW("AnimationTargetImpl") AnimationTargetImpl(policy ? policy : &mDefaultAnimationPolicy);
}

void CoreImpl::AddExternVariable(IExternValue* value)
{
    // The entry is filed under the name the value reports at this moment. A null value is ignored,
    // as it is for commands.
    if (value) mExternValueTable.Set(mExternValueTableLock, value->GetName(), value);
}

void CoreImpl::AddCommand(IFsCommand* command)
{
    if (command) mCommandTable.Set(mCommandTableLock, command->GetName(), command);
}

void CoreImpl::AddCustomControlFactory(const char* name, ICustomControlFactory* factory)
{
    mCustomControlFactoryTable.Set(mCustomControlFactoryTableLock, name, factory);
}

ICustomControlFactory* CoreImpl::RemoveCustomControlFactory(const char* name)
{
    return mCustomControlFactoryTable.Remove(mCustomControlFactoryTableLock, name);
}

void CoreImpl::AddEffectFactory(const char*, IEffectFactory* factory)
{
    // The lock keeps two threads from changing the vector at the same time, as push_back may move
    // its storage.
    mEffectFactoryTableLock.Lock();
    mEffectFactoryTable.push_back(factory);
    mEffectFactoryTableLock.Unlock();
}

void CoreImpl::RemoveEffectFactory(const char*, IEffectFactory* factory)
{
    mEffectFactoryTableLock.Lock();
    // Matches by pointer, not by name, and takes out the first match only: a factory added twice
    // needs two removals. An unknown factory changes nothing.
    const auto it = std::find(mEffectFactoryTable.begin(), mEffectFactoryTable.end(), factory);
    if (it != mEffectFactoryTable.end()) mEffectFactoryTable.erase(it);
    mEffectFactoryTableLock.Unlock();
}

void CoreImpl::RenderRelease()
{
    mCustomControlFactoryTable.ForEach([](ICustomControlFactory* f) { f->RenderRelease(); });
}

void CoreImpl::OnUnloadCustomControl(FytValue* value)
{
    mCustomControlFactoryTable.ForEach([value](ICustomControlFactory* f) { f->OnUnload(value); });
}

void CoreImpl::SimulationRelease()
{
    // Reaches the custom control factories only; the effect factories get their release in
    // SimulationShutdown.
    mCustomControlFactoryTable.ForEach([](ICustomControlFactory* f) { f->SimulationRelease(); });
}

void CoreImpl::SimulationShutdown()
{
    // Drops the pointers without deleting the effects, which belong to the containers that
    // FytCallbackDestroyEffect frees.
    mEffectList.clear();
    for (IEffectFactory* factory : mEffectFactoryTable)
        if (factory) factory->SimulationRelease();
}

void CoreImpl::SetCurrentAnimationTargetSimulation(AnimationTargetImpl* target)
{
    // Simulation and render share one slot per thread, so on a single thread the later of the two
    // calls replaces the earlier target.
    mtlspCurrentAnimationTarget.SetValue(target);
}

void CoreImpl::SetCurrentAnimationTargetRender(AnimationTargetImpl* target)
{
    mtlspCurrentAnimationTarget.SetValue(target);
}

AnimationTargetImpl* CoreImpl::GetCurrentAnimationTarget()
{
    return static_cast<AnimationTargetImpl*>(mtlspCurrentAnimationTarget.GetValue());
}

AnimationPolicy* CoreImpl::CurrentTargetPolicy()
{
    // Static, so that the host callbacks can ask for the policy without first testing for a core.
    AnimationTargetImpl* target = sSingleton ? sSingleton->GetCurrentAnimationTarget() : nullptr;
    return target ? target->GetPolicy() : nullptr;
}

// A slot left holding the pointer would let GetCurrentAnimationTarget hand out a destroyed target,
// as it returns the slot unchecked. Storing null with SetValue would clear only the calling
// thread's slot.
void CoreImpl::ForgetAnimationTarget(AnimationTargetImpl* target) { mtlspCurrentAnimationTarget.ClearValue(target); }

IExternValue* CoreImpl::LookupExternVariable(const char* name)
{
    // A target without the name does not end the search: its null falls through to the core's
    // table, as does having no current target.
    if (AnimationTargetImpl* target = GetCurrentAnimationTarget())
        if (IExternValue* value = target->GetExternVariable(name)) return value;
    return mExternValueTable.Find(mExternValueTableLock, name);
}

IFsCommand* CoreImpl::LookupFsCommand(const char* name)
{
    if (AnimationTargetImpl* target = GetCurrentAnimationTarget())
        if (IFsCommand* command = target->GetCommand(name)) return command;
    return mCommandTable.Find(mCommandTableLock, name);
}

ICustomControlFactory* CoreImpl::LookupCustomControlFactory(const char* name)
{
    // FytCallbackCreateCustomControlZid comes here with the type read from the clip, so two
    // targets can serve the same type name with different factories.
    if (AnimationTargetImpl* target = GetCurrentAnimationTarget())
        if (ICustomControlFactory* factory = target->GetCustomControlFactory(name)) return factory;
    return mCustomControlFactoryTable.Find(mCustomControlFactoryTableLock, name);
}

}  // namespace Qx::fytaux::runtime
