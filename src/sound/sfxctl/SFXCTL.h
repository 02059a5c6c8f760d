// The base of every sound controller: a sound object that owns no voice and
// turns car and world state into numbers that sound objects and the mixer
// read. Controllers find each other by class number.
#pragma once

#include "sound/SndBase.h"

class SFXCTL : public SndBase {
public:
    // Controllers start nothing in the mixer when their state attaches.
    void InitSFX() override {}
    void UpdateParams(float) override {}
    ~SFXCTL() override {}
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }

    // The class number a controller's descriptor gives it.
    static int ClassNumber(const SFXCTL* ctl)
    {
        return ctl != nullptr ? SndTypeClass(static_cast<unsigned int>(ctl->GetTypeInfo()->ObjectID)) : -1;
    }

    static TypeInfo s_TypeInfo;

protected:
    // The mixer input i, when the mixer has connected this controller.
    void SetInput(int i, int value)
    {
        if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(i, value);
    }
    int GetInput(int i) const { return m_pDMixIO != nullptr ? m_pDMixIO->GetDMixInput(i) : 0; }
};

// The controller as the class a link expects, or null: a class number names
// different classes in different manager slots.
template <typename T>
T* ControllerAs(SFXCTL* ctl)
{
    return ctl != nullptr && ctl->GetTypeInfo()->DerivesFrom(&T::s_TypeInfo) ? static_cast<T*>(ctl) : nullptr;
}

// The type id of a controller or sound object of a manager slot.
constexpr int SndTypeId(int slot, int classNumber, int allocator = 0)
{
    return allocator << kSndAllocatorShift | slot << kSndSlotShift | classNumber << kSndClassShift;
}
