// Test support of the simulation kernel, through its own calls: a simulation
// made without a kernel activity, and a host kernel activity that keeps the
// state a test forces, made by name as the game makes its kernels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

#include "core/memory/MemoryOperators.h"
#include "sim/Sim.h"
#include "sim/SimActivity.h"
#include "sim/SimInternal.h"
#include "sim/SimSystem.h"
#include "sim/interfaces/IStateManager.h"
#include "sim/interfaces/ITimeManager.h"

namespace SimHost {

// Keeps the state the test forces; leaves the speed and the input pause as
// they are. `mKey` is the name it was made under (null when forced in).
class Kernel final : public Sim::Activity, public Sim::IStateManager, public Sim::ITimeManager {
public:
    explicit Kernel(UCrc32 key) : Sim::Activity(2), Sim::IStateManager(this), Sim::ITimeManager(this), mKey(key) {}
    Sim::State OnManageState(Sim::State) override { return mState; }
    bool ShouldPauseInput() override
    {
        return Sim::Internal::mSystem != nullptr && Sim::Internal::mSystem->IsInputPaused();
    }
    float OnManageTime(float, float speed) override { return speed; }

    static Kernel* Make(UCrc32 key) { return new (kMemCategory_Gameplay, "HostKernel", 0) Kernel(key); }

    UCrc32 mKey;
    Sim::State mState = Sim::STATE_NONE;
};

// The running simulation's kernel activity when it is a host one.
inline Kernel* CurrentKernel()
{
    SimSystem* system = Sim::Internal::mSystem;
    return system != nullptr ? dynamic_cast<Kernel*>(system->GetKernel()) : nullptr;
}

// The name key of the host kernel the running simulation was made with; null
// without one.
inline UCrc32 KernelKey()
{
    const Kernel* kernel = CurrentKernel();
    return kernel != nullptr ? kernel->mKey : UCrc32::kNull;
}

// Makes (or ends) a simulation; made here it has no kernel activity.
inline void SetExists(bool exists)
{
    if (exists && !Sim::Exists()) Sim::Init(UCrc32::kNull, Sim::USER_SINGLE);
    if (!exists && Sim::Exists()) Sim::Shutdown();
}

// Forces the simulation's state from now on; a simulation without a kernel
// activity gets a host one. Nothing without a simulation.
inline void SetState(Sim::State state)
{
    SimSystem* system = Sim::Internal::mSystem;
    if (system == nullptr) return;
    if (system->GetKernel() == nullptr) system->SetKernel(Kernel::Make(UCrc32::kNull));
    if (Kernel* kernel = CurrentKernel()) kernel->mState = state;
    system->mState = state;
}

// A kernel name as a template argument.
template <std::size_t N>
struct KernelName {
    constexpr KernelName(const char (&text)[N]) { std::copy_n(text, N, mText); }
    char mText[N];
};

// From the first call on, Sim::Init with this kernel name makes a host
// kernel: registered while the tests run, it is the newest prototype of the
// name and stands in for any the game registers.
template <KernelName Name>
void ServeKernel()
{
    static Sim::IActivity::Prototype prototype(
        UCrc32(Name.mText), [](Sim::Param) -> Sim::IActivity* { return Kernel::Make(UCrc32(Name.mText)); });
}

}  // namespace SimHost
