// Sound states: building the object and controller lists, attaching,
// running and detaching them.
#include "sound/STATE_Base.h"

#include <cstring>

#include "audio/assets/AudioAssetManager.h"
#include "core/Korb.hpp"
#include "sound/STATEMGR_Base.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

namespace {

// Runs the life of a sound state: Setup builds its sound objects from a class mask and then the
// controllers they ask for, Attach binds the state to a thing and starts its data loads,
// UpdateParams drives it each frame, and Detach makes it ready for another thing. Objects and
// controllers sit in two linked lists that the state owns and keeps across attachments until
// Destroy. Controllers run before objects, in the order SortSFXCtl gives them.
zyl::Audio::AssetManagement::AudioAssetManager* StateAssetManager()
{
    return g_pZubSound != nullptr ? g_pZubSound->mpAudioAssetManager : nullptr;
}

// Objects without a mixer block have a null input pointer and are left alone.
void ZeroInputs(SndBase* object)
{
    if (int* inputs = object->GetDMixInputPtr()) std::memset(inputs, 0, Morvex::DMixIO::kSlots * sizeof(int));
}

}  // namespace

// The root descriptor: its null base ends the DerivesFrom walk, and its null create function makes
// CreateState return null.
CSTATE_Base::StateInfo CSTATE_Base::s_StateInfo = {static_cast<int>(0xFFFFFFFF), "CSTATE_Base", nullptr, nullptr};

CSTATE_Base* CSTATE_Base::StateInfo::CreateState() const
{
    if (createState == nullptr) return nullptr;
    return createState(static_cast<unsigned int>(SndAllocatorIndex(static_cast<unsigned int>(StateID))));
}

bool CSTATE_Base::StateInfo::DerivesFrom(const StateInfo* base) const
{
    return SndDescriptorDerivesFrom<StateInfo, &StateInfo::baseStateInfo>(this, base);
}

CSTATE_Base::CSTATE_Base()
    : m_pNextState(nullptr), m_pPreviousState(nullptr), m_pStateMgr(nullptr), m_InstNum(0), m_StateInstType(0),
      m_pAttachment(nullptr), m_pHeadSFXCTL(nullptr), m_pHeadSFXObj(nullptr), m_SFXFlags(0), m_NumLoadedSFXObj(0),
      m_NumLoadedSFXCTL(0), m_pCar(nullptr), bIsAttached(false), t_CurTime(0.0f), t_DeltaTime(0.0f),
      m_eStateType(eMM_MAIN)
{
}

CSTATE_Base::~CSTATE_Base() { CSTATE_Base::Destroy(); }

// The state manager and instance number have to be set beforehand; without a manager both lists
// stay empty. Objects come first because they name the controllers. A second call would append a
// second set of objects.
void CSTATE_Base::Setup(int sfxFlags)
{
    m_SFXFlags = sfxFlags;
    m_pAttachment = nullptr;
    bIsAttached = false;
    CreateSFXObjs();
    CreateSFXCtrls();
}

// Each set bit is a class number, taken from low to high: a mask of 0x5 creates class 0 and then
// class 2.
void CSTATE_Base::CreateSFXObjs()
{
    for (int i = 0; i < 32; ++i)
        if (static_cast<unsigned int>(m_SFXFlags) & (1u << i)) NewSFXObj(i);
}

SndBase* CSTATE_Base::NewSFXObj(int classNumber)
{
    SndBase* object = m_pStateMgr != nullptr ? m_pStateMgr->CreateSFX(m_InstNum, classNumber) : nullptr;
    if (object == nullptr) return nullptr;
    // Set up before it is linked, so the object knows its state by the time a list walk can reach
    // it. Appending at the tail keeps the creation order.
    object->SetupSFX(this);
    ++m_NumLoadedSFXObj;
    SndBase** tail = &m_pHeadSFXObj;
    while (*tail != nullptr) tail = &(*tail)->m_pNextSFX;
    *tail = object;
    return object;
}

void CSTATE_Base::CreateSFXCtrls()
{
    m_NumLoadedSFXCTL = 0;
    // Objects that name the same class share one controller, because NewSFXCtrl returns the
    // existing one. The reinterpret_cast does not adjust the address, so SndBase must lie at the
    // very start of SFXCTL.
    for (SndBase* object = m_pHeadSFXObj; object != nullptr; object = object->m_pNextSFX)
        for (int i = 0, c; (c = object->GetController(i)) != -1; ++i)
            object->AttachController(reinterpret_cast<SFXCTL*>(NewSFXCtrl(c)));
    // Controllers may ask for controllers: the walk follows the list as it grows.
    for (SndBase* ctl = m_pHeadSFXCTL; ctl != nullptr; ctl = ctl->m_pNextSFX)
        for (int i = 0, c; (c = ctl->GetController(i)) != -1; ++i)
            ctl->AttachController(reinterpret_cast<SFXCTL*>(NewSFXCtrl(c)));
    SortSFXCtl();
}

// By the class's own descriptor: an instance's id also holds its state's
// instance number above the class.
bool CSTATE_Base::HasCtrlBeenAdded(int classNumber) const
{
    // An instance id ending in 0x1830 is class 3 of instance 3, yet its 12-bit field reads 0x183;
    // the descriptor's 0x0030 gives the plain 3.
    for (SndBase* ctl = m_pHeadSFXCTL; ctl != nullptr; ctl = ctl->m_pNextSFX)
        if (SndTypeClass(static_cast<unsigned int>(ctl->GetTypeInfo()->ObjectID)) == classNumber) return true;
    return false;
}

SndBase* CSTATE_Base::NewSFXCtrl(int classNumber)
{
    if (HasCtrlBeenAdded(classNumber)) return GetSFXCTLObject(classNumber);
    if (classNumber == -1) {
        bAssertFail("false", "STATE_Base.cpp", __LINE__);
        return nullptr;
    }
    SndBase* ctl = m_pStateMgr != nullptr ? m_pStateMgr->CreateSFXCTL(m_InstNum, classNumber) : nullptr;
    if (ctl == nullptr) return nullptr;
    ctl->SetupSFX(this);
    SndBase** tail = &m_pHeadSFXCTL;
    while (*tail != nullptr) tail = &(*tail)->m_pNextSFX;
    *tail = ctl;
    ++m_NumLoadedSFXCTL;
    return ctl;
}

// Must follow Setup, whose sort would otherwise mix these in. Nothing is attached to an object
// here, and controllers that the new ones ask for are not created. Classes already present are not
// duplicated.
void CSTATE_Base::ForceCreateSFXCtrls(int mask)
{
    for (int i = 0; i < 32; ++i)
        if (static_cast<unsigned int>(mask) & (1u << i)) NewSFXCtrl(i);
}

// Relinks the list by rising class number, picking the smallest remaining entry on each pass.
// Controllers of classes 5, 2 and 5 come out as 2, 5, 5, with the two equal ones in their old
// order because the comparison is strict.
void CSTATE_Base::SortSFXCtl()
{
    bAssert(m_NumLoadedSFXCTL < MAX_NUM_SFX_CTLS);
    SndBase* array[MAX_NUM_SFX_CTLS] = {};
    int count = 0;
    for (SndBase* ctl = m_pHeadSFXCTL; ctl != nullptr && count < MAX_NUM_SFX_CTLS; ctl = ctl->m_pNextSFX)
        array[count++] = ctl;
    SndBase** tail = &m_pHeadSFXCTL;
    for (int left = count; left > 0; --left) {
        int pick = -1;
        for (int i = 0; i < count; ++i)
            if (array[i] != nullptr &&
                (pick < 0 || SndObjectClass(static_cast<unsigned int>(array[i]->objectID)) <
                                 SndObjectClass(static_cast<unsigned int>(array[pick]->objectID))))
                pick = i;
        *tail = array[pick];
        // The old next pointers are overwritten as the chain grows; the last one is cleared after
        // the loop, or it could still lead back into the list.
        tail = &array[pick]->m_pNextSFX;
        array[pick] = nullptr;
    }
    *tail = nullptr;
}

// Compares the 7-bit class field, so the instance number held above it does not matter.
SndBase* CSTATE_Base::FindByClass(SndBase* head, int n) const
{
    for (SndBase* s = head; s != nullptr; s = s->m_pNextSFX)
        if (SndObjectClass(static_cast<unsigned int>(s->objectID)) == n) return s;
    return nullptr;
}

SndBase* CSTATE_Base::GetSFXObject(int n) const { return FindByClass(m_pHeadSFXObj, n); }
SndBase* CSTATE_Base::GetSFXCTLObject(int n) const { return FindByClass(m_pHeadSFXCTL, n); }

bool CSTATE_Base::IsCarState() const
{
    return m_eStateType == eMM_PLAYERCAR || m_eStateType == eMM_AIRACECAR || m_eStateType == eMM_COPCAR ||
           m_eStateType == eMM_TRAFFIC || m_eStateType == eMM_TRUCK;
}

bool CSTATE_Base::IsDataLoaded() const
{
    // With no asset manager there is nothing to wait for, so the state counts as loaded.
    auto* manager = StateAssetManager();
    return manager == nullptr || manager->IsDataLoaded(const_cast<CSTATE_Base*>(this));
}

// The attachment is stored first so that controllers and objects can read it while they
// initialise. Controllers are enabled at once; objects go through SetupLoadData.
void CSTATE_Base::Attach(void* thing)
{
    m_pAttachment = thing;
    bIsAttached = true;
    for (SndBase* ctl = m_pHeadSFXCTL; ctl != nullptr; ctl = ctl->m_pNextSFX) ctl->InitSFX();
    LoadData();
}

void CSTATE_Base::LoadData()
{
    for (SndBase* object = m_pHeadSFXObj; object != nullptr; object = object->m_pNextSFX) object->SetupLoadData();
}

void CSTATE_Base::UpdateParams(float dt)
{
    // A pause stops only the state's own clock; the controllers and objects below still receive
    // dt.
    if (zyl::Audio::SoundPause::Instance().IsPaused()) {
        t_DeltaTime = 0.0f;
    } else {
        t_DeltaTime = dt;
        t_CurTime += dt;
    }
    if (!bIsAttached) return;
    // Controllers publish their mixer outputs before any object updates, so objects work with this
    // frame's values.
    for (SndBase* ctl = m_pHeadSFXCTL; ctl != nullptr; ctl = ctl->m_pNextSFX) {
        ctl->UpdateParams(dt);
        ctl->UpdateMixerOutputs();
    }
    for (SndBase* object = m_pHeadSFXObj; object != nullptr; object = object->m_pNextSFX) {
        object->UpdateParams(dt);
        object->UpdateMixerOutputs();
    }
}

void CSTATE_Base::ProcessUpdate()
{
    for (SndBase* object = m_pHeadSFXObj; object != nullptr; object = object->m_pNextSFX) object->ProcessUpdate();
}

// Unbinds the state but keeps its lists for the next attachment. Dropping the loading references
// separates the objects from requests made for the old thing, and clearing the mixer inputs keeps
// its values from reaching the next one.
bool CSTATE_Base::Detach()
{
    m_pAttachment = nullptr;
    bIsAttached = false;
    auto* manager = StateAssetManager();
    for (SndBase* object = m_pHeadSFXObj; object != nullptr; object = object->m_pNextSFX) {
        object->Detach();
        object->TurnOffMixer();
        if (manager != nullptr) manager->DeleteRefToLoadingAsset(object);
        ZeroInputs(object);
    }
    for (SndBase* ctl = m_pHeadSFXCTL; ctl != nullptr; ctl = ctl->m_pNextSFX) {
        ctl->Detach();
        ZeroInputs(ctl);
    }
    return true;
}

void CSTATE_Base::Destroy()
{
    for (SndBase* ctl = m_pHeadSFXCTL; ctl != nullptr;) {
        // The link is read before the delete, since it lives in the object being freed.
        SndBase* next = ctl->m_pNextSFX;
        delete ctl;
        ctl = next;
    }
    for (SndBase* object = m_pHeadSFXObj; object != nullptr;) {
        SndBase* next = object->m_pNextSFX;
        delete object;
        object = next;
    }
    // Cleared heads make a repeated call harmless, as when the destructor runs after an explicit
    // Destroy.
    m_pHeadSFXCTL = m_pHeadSFXObj = nullptr;
    m_NumLoadedSFXCTL = m_NumLoadedSFXObj = 0;
}
