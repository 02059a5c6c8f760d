// Gameplay runtime instances (interim; see GRuntimeInstance.h): the keyed
// instances are kept in a plain list, newest first.
#include "gameplay/GRuntimeInstance.h"

#include "gameplay/GCollectionKey.h"
#include "gameplay/GManager.h"

namespace {
GRuntimeInstance* sKeyedHead = nullptr;
}

GRuntimeInstance::GRuntimeInstance(unsigned long key) : mCollectionKey(key)
{
    if (key == 0) return;
    mNextKeyed = sKeyedHead;
    sKeyedHead = this;
}

GRuntimeInstance::~GRuntimeInstance()
{
    for (GRuntimeInstance** link = &sKeyedHead; *link != nullptr; link = &(*link)->mNextKeyed) {
        if (*link == this) {
            *link = mNextKeyed;
            return;
        }
    }
}

GRuntimeInstance* GRuntimeInstance::FirstKeyed() { return sKeyedHead; }

GRuntimeInstance* GRuntimeInstance::FindByKey(unsigned long key)
{
    if (key == 0) return nullptr;
    for (GRuntimeInstance* instance = sKeyedHead; instance != nullptr; instance = instance->mNextKeyed)
        if (instance->mCollectionKey == key) return instance;
    return nullptr;
}

bool GRuntimeInstance::IsLiveKeyed(const void* address)
{
    for (const GRuntimeInstance* instance = sKeyedHead; instance != nullptr; instance = instance->mNextKeyed)
        if (instance == address) return true;
    return false;
}

// ---- collection keys --------------------------------------------------------------

GCollectionKey::GCollectionKey(const GRuntimeInstance* instance)
    : mCollectionKey(instance != nullptr ? static_cast<unsigned int>(instance->GetCollectionKey()) : 0u)
{
}

GRuntimeInstance* GCollectionKey::GetInstance() const { return GManagerBase::Get()->FindInstance(mCollectionKey); }
