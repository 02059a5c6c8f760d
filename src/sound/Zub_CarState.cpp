// Per-car sound state records (interim; see Zub_CarState.h).
#include "sound/Zub_CarState.h"

Zub_CarState::Zub_CarState(unsigned int worldID, Sound::Context context) : mWorldID(worldID), mContext(context) {}

Zub_CarState* Zub_CarState::Find(unsigned int worldID)
{
    for (Zub_CarState* s : _mTable)
        if (s->mWorldID == worldID) return s;
    return nullptr;
}
