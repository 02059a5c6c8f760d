// Test sound classes for the registry, the states and the sound system: each
// object or controller records what is done to it in one shared journal,
// and a fixture lends the registry's class lists to the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "sound/STATEMGR_Base.h"
#include "sound/LodInfoState.h"
#include "sound/ZubCarStates.h"

namespace soundprobe {

// What happened, in order: "<what> <class>" entries.
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}
inline void Note(const char* what, const SndBase* s)
{
    Journal().push_back(std::string(what) + " " + std::to_string(SndObjectClass(static_cast<unsigned>(s->objectID))));
}

constexpr int TypeId(int allocator, int slot, int classNumber)
{
    return allocator << kSndAllocatorShift | slot << kSndSlotShift | classNumber << kSndClassShift;
}

// An object or controller that asks for the controller classes it is given.
class Probe : public SndBase {
public:
    explicit Probe(std::vector<int> wants) : mWants(std::move(wants)) {}
    ~Probe() override { ++sDestroyed; }
    int GetController(int i) override { return i < static_cast<int>(mWants.size()) ? mWants[i] : -1; }
    void AttachController(SFXCTL* c) override { mAttached.push_back(reinterpret_cast<SndBase*>(c)); }
    void InitSFX() override
    {
        ++mInits;
        SndBase::InitSFX();
    }
    void SetupLoadData() override
    {
        ++mLoads;
        SndBase::SetupLoadData();
    }
    void UpdateParams(float dt) override
    {
        mLastDt = dt;
        Note("update", this);
    }
    void UpdateMixerOutputs() override { Note("outputs", this); }
    void ProcessUpdate() override { Note("process", this); }
    void Detach() override { ++mDetaches; }

    std::vector<int> mWants;
    std::vector<SndBase*> mAttached;
    int mInits = 0, mLoads = 0, mDetaches = 0;
    float mLastDt = -1.0f;
    static inline int sDestroyed = 0;
};

// A probe class with its descriptor.
template <int Id, int... Wants>
class ProbeOf : public Probe {
public:
    ProbeOf() : Probe({Wants...}) {}
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    static inline TypeInfo s_TypeInfo = {Id, "ProbeOf", nullptr, CreateSndObject<ProbeOf>};
};

// A test state of a slot, of sub-type 0; of the class the game keeps in that
// slot (the sound objects and the sound system take it as one), but bound to
// whatever it is given and updated as the car states' base is.
template <int Slot>
using ProbeStateBase = std::conditional_t<
    Slot == eMM_PLAYERCAR, ZubTunerCar,
    std::conditional_t<Slot == eMM_AIRACECAR, ZubAITunerCar,
                       std::conditional_t<Slot == eMM_COPCAR, ZubCopCar,
                                          std::conditional_t<Slot == eMM_TRUCK, ZubTruck,
                                                             std::conditional_t<Slot == eMM_TRAFFIC, ZubTrafficCar,
                                                                                zyl::Audio::LodInfoState>>>>>;
template <int Slot, int SubType = 0>
class ProbeState : public ProbeStateBase<Slot> {
public:
    void Attach(void* thing) override { zyl::Audio::LodInfoState::Attach(thing); }
    bool Detach() override { return zyl::Audio::LodInfoState::Detach(); }
    void UpdateParams(float dt) override { zyl::Audio::LodInfoState::UpdateParams(dt); }
    void ProcessUpdate() override { zyl::Audio::LodInfoState::ProcessUpdate(); }
    using StateInfo = CSTATE_Base::StateInfo;
    const StateInfo* GetStateInfo() const override { return &s_StateInfo; }
    static inline StateInfo s_StateInfo = {Slot << kSndSlotShift | SubType, "ProbeState", nullptr,
                                           CreateSndState<ProbeState>};
};

// The registry's lists belong to the test while it runs; the catalogue's
// own registrations come back afterwards.
struct RegistryScope : ::testing::Test {
    void SetUp() override
    {
        mObjects = CSTATEMGR_Base::m_SFXClassList;
        mControllers = CSTATEMGR_Base::m_SFXCTRLClassList;
        mStates = CSTATEMGR_Base::m_STATEClassList;
        CSTATEMGR_Base::ClearClassLists();
        Journal().clear();
        Probe::sDestroyed = 0;
    }
    void TearDown() override
    {
        CSTATEMGR_Base::m_SFXClassList = mObjects;
        CSTATEMGR_Base::m_SFXCTRLClassList = mControllers;
        CSTATEMGR_Base::m_STATEClassList = mStates;
    }
    // A manager of `slot` with its states made and set up with `mask`.
    static void Fill(CSTATEMGR_Base& manager, eMAINMAPSTATES slot, int states, int mask)
    {
        manager.Initialize(slot);
        for (int i = 0; i < states; ++i) manager.CreateState(0, 0)->Setup(mask);
        manager.EnterWorld(SND_STREETRACE);
    }

    CSTATEMGR_Base::SFXClassList mObjects;
    CSTATEMGR_Base::SFXCTLClassList mControllers;
    CSTATEMGR_Base::StateClassList mStates;
};

// The registry's class lists put aside for a scope, empty for it to fill,
// and the catalogue's own given back at its end.
class ClassListsAside {
public:
    ClassListsAside()
        : mObjects(CSTATEMGR_Base::m_SFXClassList), mControllers(CSTATEMGR_Base::m_SFXCTRLClassList),
          mStates(CSTATEMGR_Base::m_STATEClassList)
    {
        CSTATEMGR_Base::ClearClassLists();
    }
    ~ClassListsAside()
    {
        CSTATEMGR_Base::m_SFXClassList = mObjects;
        CSTATEMGR_Base::m_SFXCTRLClassList = mControllers;
        CSTATEMGR_Base::m_STATEClassList = mStates;
    }
    ClassListsAside(const ClassListsAside&) = delete;
    ClassListsAside& operator=(const ClassListsAside&) = delete;

private:
    CSTATEMGR_Base::SFXClassList mObjects;
    CSTATEMGR_Base::SFXCTLClassList mControllers;
    CSTATEMGR_Base::StateClassList mStates;
};

}  // namespace soundprobe
