// Per-car sound state records (interim; see Zub_CarState.h).
#include "sound/Zub_CarState.h"

namespace {
Zub_CarState* sStates[Zub_CarState::kMaxCars] = {};
}

Zub_CarState::Zub_CarState(unsigned int worldID) : mWorldID(worldID)
{
    for (Zub_CarState*& slot : sStates) {
        if (slot == nullptr) {
            slot = this;
            break;
        }
    }
}

Zub_CarState::~Zub_CarState()
{
    for (Zub_CarState*& slot : sStates) {
        if (slot == this) slot = nullptr;
    }
}

Zub_CarState* Zub_CarState::Find(unsigned int worldID)
{
    for (Zub_CarState* s : sStates) {
        if (s != nullptr && s->mWorldID == worldID) return s;
    }
    return nullptr;
}
