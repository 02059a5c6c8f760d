// One-shot pick-up sounds (interim; see PickupEvent.h).
#include "sound/PickupEvent.h"

void zyl::Audio::PickupEvent::PlaySingleShotPickup(const unsigned long& soundHash, ISimable* at)
{
    sLastSound = soundHash;
    sLog[sNumPlayed % kLogSize] = Played{soundHash, at};
    ++sNumPlayed;
}
