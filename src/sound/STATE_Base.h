// A sound state: one slot of sound behaviour bound to one game thing at a
// time, owning the sound objects and controllers made once from its class
// mask and reused by every attachment.
#pragma once

#include "sound/SndBase.h"
#include "sound/SoundTypes.h"

class CSTATEMGR_Base;
class Zub_CarState;

class CSTATE_Base {
public:
    struct StateInfo {
        int StateID;  // bits 0-15 sub-type, 16-23 manager slot, 24-27 allocator index
        const char* stateName;
        StateInfo* baseStateInfo;
        CSTATE_Base* (*createState)(unsigned int allocatorIndex);

        CSTATE_Base* CreateState() const;
        bool DerivesFrom(const StateInfo* base) const;
    };

    // Controllers per state; the sort works on an array of this size.
    static constexpr int MAX_NUM_SFX_CTLS = 64;

    CSTATE_Base();
    CSTATE_Base(const CSTATE_Base&) = delete;
    CSTATE_Base& operator=(const CSTATE_Base&) = delete;
    // Destroys the state's objects and controllers.
    virtual ~CSTATE_Base();

    virtual void Setup(int sfxFlags);
    virtual void PreLoadAssets() {}
    virtual void Attach(void* thing);
    virtual void LoadData();
    virtual void UpdateParams(float dt);
    virtual void ProcessUpdate();
    virtual bool Detach();
    virtual void Destroy();
    virtual const StateInfo* GetStateInfo() const { return &s_StateInfo; }
    virtual const char* GetStateName() const { return GetStateInfo()->stateName; }

    void CreateSFXObjs();
    void CreateSFXCtrls();
    SndBase* NewSFXObj(int classNumber);
    SndBase* NewSFXCtrl(int classNumber);
    bool HasCtrlBeenAdded(int classNumber) const;
    void SortSFXCtl();
    // Controllers no object asks for; they run after the sorted ones.
    void ForceCreateSFXCtrls(int mask);
    SndBase* GetSFXObject(int n) const;
    SndBase* GetSFXCTLObject(int n) const;
    bool IsCarState() const;
    bool IsDataLoaded() const;

    static StateInfo s_StateInfo;

    CSTATE_Base* m_pNextState;
    CSTATE_Base* m_pPreviousState;
    CSTATEMGR_Base* m_pStateMgr;
    int m_InstNum;
    int m_StateInstType;
    void* m_pAttachment;
    SndBase* m_pHeadSFXCTL;
    SndBase* m_pHeadSFXObj;
    int m_SFXFlags;
    int m_NumLoadedSFXObj;
    int m_NumLoadedSFXCTL;
    Zub_CarState* m_pCar;
    bool bIsAttached;
    float t_CurTime;
    float t_DeltaTime;
    eMAINMAPSTATES m_eStateType;

private:
    SndBase* FindByClass(SndBase* head, int n) const;
};

// The create function of a state descriptor.
template <typename T>
CSTATE_Base* CreateSndState(unsigned int allocatorIndex)
{
    const int index = static_cast<int>(allocatorIndex);
    return new (SndCategory(index), T::s_StateInfo.stateName, SndAllocFlags(index)) T();
}
