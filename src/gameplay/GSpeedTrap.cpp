// Speed-trap records (interim; see GSpeedTrap.h).
#include "gameplay/GSpeedTrap.h"

#include "gameplay/GManager.h"
#include "gameplay/GRuntimeInstance.h"

void GSpeedTrap::Init(unsigned int key)
{
    *this = GSpeedTrap{};
    mSpeedTrapKey = key;
}

GTrigger* GSpeedTrap::GetTrapTrigger() const
{
    GRuntimeInstance* instance = GManagerBase::Get()->FindInstance(mSpeedTrapKey);
    if (instance == nullptr || instance->GetType() != kGameplayObjType_Trigger) return nullptr;
    return static_cast<GTrigger*>(instance);
}
