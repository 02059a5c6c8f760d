// One-shot pick-up sounds (interim; see PickupEvent.h).
#include "sound/PickupEvent.h"

void zyl::Audio::PickupEvent::PlaySingleShotPickup(const unsigned long& soundHash, ISimable*)
{
    sLastSound = soundHash;
}
