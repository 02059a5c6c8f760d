// State managers: their pool of states, the frame passes over it, and the
// type registry's choice of class for a slot and a class number.
#include "sound/STATEMGR_Base.h"

#include "core/Korb.hpp"
#include "sound/SoundPause.h"

CSTATEMGR_Base::CSTATEMGR_Base()
    : m_CurTime(0.0f), m_DeltaTime(0.0f), m_eStateType(eMM_MAIN), m_pHeadStateObj(nullptr), m_CurNumStates(0),
      bIsInitialized(false)
{
}

// Frees the states without detaching them; ExitWorld is the path that detaches first.
CSTATEMGR_Base::~CSTATEMGR_Base()
{
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr;) {
        CSTATE_Base* next = s->m_pNextState;
        delete s;
        s = next;
    }
}

// Opens the gate that UpdateParams and ProcessUpdate check. A derived manager should build its
// pool before calling this.
void CSTATEMGR_Base::EnterWorld(eSndGameMode) { bIsInitialized = true; }

CSTATE_Base* CSTATEMGR_Base::GetFreeState(void*)
{
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (!s->bIsAttached) return s;
    return nullptr;
}

CSTATE_Base* CSTATEMGR_Base::GetStateObj(int n) const
{
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (s->m_InstNum == n) return s;
    return nullptr;
}

// A null thing matches the first state whose m_pAttachment is null.
CSTATE_Base* CSTATEMGR_Base::GetStateObj(void* thing) const
{
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (s->m_pAttachment == thing) return s;
    return nullptr;
}

// A pause stops the manager's own clock: m_DeltaTime becomes 0 and m_CurTime stands still. The
// states are still visited and are passed dt itself.
void CSTATEMGR_Base::UpdateParams(float dt)
{
    if (!bIsInitialized) return;
    if (zyl::Audio::SoundPause::Instance().IsPaused()) {
        m_DeltaTime = 0.0f;
    } else {
        m_DeltaTime = dt;
        m_CurTime += dt;
    }
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState) {
        if (!bIsValidPointer(s, 4)) bAssertFail("CurStateObj", "STATEMGR_Base.cpp", __LINE__);
        s->UpdateParams(dt);
    }
}

void CSTATEMGR_Base::ProcessUpdate()
{
    if (!bIsInitialized) return;
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState) s->ProcessUpdate();
}

void CSTATEMGR_Base::ExitWorld()
{
    // The flag falls first, so the frame passes do nothing until the world is entered again. The
    // count returns to 0 so that new states are numbered from 0.
    bIsInitialized = false;
    m_CurNumStates = 0;
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr;) {
        // The link is read before the delete, as it lies inside the state being freed.
        CSTATE_Base* next = s->m_pNextState;
        s->Detach();
        delete s;
        s = next;
    }
    m_pHeadStateObj = nullptr;
}

// One state still loading makes the whole manager unready; an empty pool counts as loaded.
bool CSTATEMGR_Base::IsDataLoaded()
{
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (!s->IsDataLoaded()) return false;
    return true;
}

// The registry's choice, over objects or controllers alike. A car manager
// (AI race car, cop car, traffic, truck) falls back on the player car's
// class; its own class replaces a fallback, and a derived class its
// registered base; between unrelated own classes the first registered wins.
template <typename List>
SndBase* CSTATEMGR_Base::CreateFromList(const List& list, int instance, int classNumber)
{
    const int slot = m_eStateType;
    const bool carSlot = slot == eMM_AIRACECAR || slot == eMM_COPCAR || slot == eMM_TRAFFIC || slot == eMM_TRUCK;
    SndBase::TypeInfo* best = nullptr;
    for (SndBase::TypeInfo* d : list) {
        const unsigned int id = static_cast<unsigned int>(d->ObjectID);
        if (SndTypeClass(id) != classNumber) continue;
        // The player car's class is taken only while nothing else has been found, so it cannot
        // displace a class of the manager's own slot registered earlier.
        if (carSlot && SndSlot(id) == eMM_PLAYERCAR && best == nullptr) best = d;
        if (SndSlot(id) != slot) continue;
        // For a cop manager, a player car class found first is replaced by the cop class because
        // their slots differ. A later cop class then wins only if it derives from the current
        // choice.
        if (best == nullptr || SndSlot(static_cast<unsigned int>(best->ObjectID)) != slot || d->DerivesFrom(best))
            best = d;
    }
    SndBase* object = best != nullptr ? best->CreateObject() : nullptr;
    // Overwrites the identity with this manager's slot, so an object made from the player car's
    // fallback class still carries, say, the cop slot.
    if (object != nullptr)
        object->objectID = classNumber << kSndClassShift | instance << kSndInstanceShift | slot << kSndSlotShift;
    return object;
}

SndBase* CSTATEMGR_Base::CreateSFX(int instance, int classNumber)
{
    return CreateFromList(m_SFXClassList, instance, classNumber);
}

SndBase* CSTATEMGR_Base::CreateSFXCTL(int instance, int classNumber)
{
    return CreateFromList(m_SFXCTRLClassList, instance, classNumber);
}

// The slot's first class is the starting choice, and a class with the wanted sub-type displaces
// it. With sub-types 0, 2 and a class derived from the second registered in that order, asking for
// 2 yields the derived one; asking for 5 yields the first.
CSTATE_Base* CSTATEMGR_Base::CreateState(int subType, int)
{
    const int slot = m_eStateType;
    const auto sub = [](const CSTATE_Base::StateInfo* d) { return d->StateID & 0xFFFF; };
    CSTATE_Base::StateInfo* best = nullptr;
    for (CSTATE_Base::StateInfo* d : m_STATEClassList) {
        if (SndSlot(static_cast<unsigned int>(d->StateID)) != slot) continue;
        if (best == nullptr) best = d;
        if (sub(d) == subType && (sub(best) != subType || d->DerivesFrom(best))) best = d;
    }
    CSTATE_Base* state = best != nullptr ? best->CreateState() : nullptr;
    if (state == nullptr) return nullptr;
    state->m_pStateMgr = this;
    // Numbers run 0, 1, 2 in creation order and match the list position, since states leave the
    // list together in ExitWorld.
    state->m_InstNum = m_CurNumStates;
    state->m_eStateType = static_cast<eMAINMAPSTATES>(slot);
    state->m_StateInstType = subType;
    // Walks the links by address, so an empty list needs no special case. Appending matters: the
    // free-state searches take the earliest match.
    CSTATE_Base** tail = &m_pHeadStateObj;
    CSTATE_Base* previous = nullptr;
    while (*tail != nullptr) {
        previous = *tail;
        tail = &(*tail)->m_pNextState;
    }
    *tail = state;
    state->m_pPreviousState = previous;
    ++m_CurNumStates;
    return state;
}

// The three lists are static and shared by all managers. They store the pointer, so the info must
// outlive its registration, and the order of calls decides ties in the choice of class.
void CSTATEMGR_Base::RegisterSFX(SndBase::TypeInfo* info) { m_SFXClassList.push_back(info); }
void CSTATEMGR_Base::RegisterSFXCTL(SndBase::TypeInfo* info) { m_SFXCTRLClassList.push_back(info); }
void CSTATEMGR_Base::RegisterSTATE(CSTATE_Base::StateInfo* info) { m_STATEClassList.push_back(info); }

void CSTATEMGR_Base::ClearClassLists()
{
    m_SFXClassList.clear();
    m_SFXCTRLClassList.clear();
    m_STATEClassList.clear();
}
