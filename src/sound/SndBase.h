// The base of every sound object and controller: its type descriptor, its
// place in a state, its exchange block with the mixer and its data loads.
#pragma once

#include "attrib/AttribHash.h"
#include "audio/assets/AudioAssetInterfaces.h"
#include "audio/mixer/DMixIO.h"
#include "core/memory/MemoryOperators.h"
#include "sound/FileLoaderImp.h"

class CSTATE_Base;
class ZubCar;
class SFXCTL;

// Fields of a type descriptor's id and of an instance's object id.
constexpr unsigned int kSndAllocatorShift = 24;
constexpr unsigned int kSndSlotShift = 16;
constexpr unsigned int kSndClassShift = 4;
constexpr unsigned int kSndInstanceShift = 11;
inline int SndAllocatorIndex(unsigned int id) { return static_cast<int>((id >> kSndAllocatorShift) & 0xF); }
inline int SndSlot(unsigned int id) { return static_cast<int>((id >> kSndSlotShift) & 0xFF); }
// A descriptor's class number (12 bits); lookups by instance compare 7 bits.
inline int SndTypeClass(unsigned int id) { return static_cast<int>((id >> kSndClassShift) & 0xFFF); }
inline int SndObjectClass(unsigned int id) { return static_cast<int>((id >> kSndClassShift) & 0x7F); }
inline int SndInstance(unsigned int id) { return static_cast<int>((id >> kSndInstanceShift) & 0x1F); }
// Whether `base` is the descriptor `d` or one of the bases it names through `Base`.
template <typename Info, Info* Info::*Base>
bool SndDescriptorDerivesFrom(const Info* d, const Info* base)
{
    for (; d != nullptr; d = d->*Base)
        if (d == base) return true;
    return false;
}
// Index 0 lives across races, any other for one race.
inline xcore::MemCategoryID SndCategory(int allocatorIndex)
{
    return allocatorIndex == 0 ? kMemCategory_Audio : kMemCategory_AudioTemp;
}
inline unsigned int SndAllocFlags(int allocatorIndex) { return allocatorIndex == 0 ? 1u : 0u; }

class SndBase : public zyl::Audio::AudioObject {
public:
    struct TypeInfo {
        int ObjectID;
        const char* typeName;
        TypeInfo* baseTypeInfo;
        SndBase* (*createObject)(unsigned int allocatorIndex);

        // Null for an abstract class.
        SndBase* CreateObject() const;
        // Whether `base` is this descriptor's or one of its registered bases.
        bool DerivesFrom(const TypeInfo* base) const;
    };

    SndBase();
    SndBase(const SndBase&) = delete;
    SndBase& operator=(const SndBase&) = delete;

    // Slot 0: the data is ready; the mixer output goes on.
    void InitSFX() override;
    CSTATE_Base* GetStateBase() override { return m_pStateBase; }
    virtual ~SndBase();
    virtual const TypeInfo* GetTypeInfo() const { return &s_TypeInfo; }
    virtual const char* GetTypeName() const { return GetTypeInfo()->typeName; }
    // The class number of the i-th controller this object needs, -1 after the last.
    virtual int GetController(int i);
    virtual void AttachController(SFXCTL* controller);
    virtual void SetupSFX(CSTATE_Base* state);
    // Requests the object's data; the base has none and is ready at once.
    virtual void SetupLoadData();
    virtual void Destroy() {}
    virtual void UpdateParams(float) {}
    virtual void ProcessUpdate() {}
    virtual void Detach() {}
    virtual void UpdateMixerOutputs() {}

    int* GetDMixInputPtr() const;
    int* GetDMixOutputPtr() const;
    int GetDMIX_InputValue(int i) const;
    int GetDMixOutput(int i, Morvex::DMixIO::DMX_PRESET_TYPE type) const;
    void TurnOffMixer();
    void LoadAsset(Attrib::StringKey key, zyl::Audio::AssetManagement::eAssetDataPath path, int bankType,
                   long assetType);

    static TypeInfo s_TypeInfo;
    // Set by the sound system once a frame; any new object restarts the running time.
    static float m_fDeltaTime;
    static float m_fRunningTime;

    SndBase* m_pNextSFX;
    bool m_bIsEnabled;
    Morvex::DMixIO* m_pDMixIO;
    CSTATE_Base* m_pStateBase;
    ZubCar* m_pZubCar;
    unsigned short m_refCount;
    unsigned short m_allocatorIndex;
    int objectID;
};

// The create function of a descriptor: the class, allocated as its index says.
template <typename T>
SndBase* CreateSndObject(unsigned int allocatorIndex)
{
    const int index = static_cast<int>(allocatorIndex);
    return new (SndCategory(index), T::s_TypeInfo.typeName, SndAllocFlags(index)) T();
}
