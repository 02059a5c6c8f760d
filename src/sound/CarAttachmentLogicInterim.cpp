// The car attachment logic (interim; see the header).
#include "sound/CarAttachmentLogicInterim.h"

#include "sound/LodInfoState.h"
#include "sound/Zub_CarState.h"

void zyl::Audio::CarAttachmentLogic::OnDestroyCar(Zub_CarState* car)
{
    if (car != nullptr && car->GetAttachedState() != nullptr) car->GetAttachedState()->Detach();
}
