// A state manager: the fixed pool of states of one manager slot, made when
// the world is entered and run every frame; and the type registry through
// which states make their objects and controllers by class number.
#pragma once

#include "core/containers/UTLVector.h"
#include "sound/STATE_Base.h"

class CSTATEMGR_Base {
public:
    static constexpr unsigned int kMaxSFXClasses = 40;
    static constexpr unsigned int kMaxSFXCTLClasses = 30;
    static constexpr unsigned int kMaxStateClasses = 30;
    using SFXClassList = UTL::FixedVector<SndBase::TypeInfo*, kMaxSFXClasses, 16>;
    using SFXCTLClassList = UTL::FixedVector<SndBase::TypeInfo*, kMaxSFXCTLClasses, 16>;
    using StateClassList = UTL::FixedVector<CSTATE_Base::StateInfo*, kMaxStateClasses, 16>;

    CSTATEMGR_Base();
    CSTATEMGR_Base(const CSTATEMGR_Base&) = delete;
    CSTATEMGR_Base& operator=(const CSTATEMGR_Base&) = delete;
    // Deletes the states still held.
    virtual ~CSTATEMGR_Base();
    virtual void Initialize(eMAINMAPSTATES slot) { m_eStateType = slot; }
    // The concrete managers make their states here.
    virtual void EnterWorld(eSndGameMode mode);
    // The first state not attached; the thing is for the managers that choose.
    virtual CSTATE_Base* GetFreeState(void* thing);
    virtual void UpdateParams(float dt);
    virtual void ProcessUpdate();
    virtual void ExitWorld();
    virtual bool IsDataLoaded();

    CSTATE_Base* GetStateObj(int n) const;
    CSTATE_Base* GetStateObj(void* thing) const;

    // The registered class that answers for `classNumber` in this manager's
    // slot, made for state `instance`; null when none answers.
    SndBase* CreateSFX(int instance, int classNumber);
    SndBase* CreateSFXCTL(int instance, int classNumber);
    // A state of this slot's most derived class with that sub-type (else the
    // slot's first class), appended to the list; null when the slot has none.
    CSTATE_Base* CreateState(int subType, int unused);

    static void RegisterSFX(SndBase::TypeInfo* info);
    static void RegisterSFXCTL(SndBase::TypeInfo* info);
    static void RegisterSTATE(CSTATE_Base::StateInfo* info);
    static void ClearClassLists();

    static inline constinit SFXClassList m_SFXClassList;
    static inline constinit SFXCTLClassList m_SFXCTRLClassList;
    static inline constinit StateClassList m_STATEClassList;

    float m_CurTime;
    float m_DeltaTime;
    eMAINMAPSTATES m_eStateType;
    CSTATE_Base* m_pHeadStateObj;
    int m_CurNumStates;
    bool bIsInitialized;

private:
    template <typename List>
    SndBase* CreateFromList(const List& list, int instance, int classNumber);
};

// The whole catalogue, in registration order.
void RegisterSFX();
void RegisterStates();
