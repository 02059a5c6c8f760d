// Key of a gameplay collection, as messages and events carry it.
#pragma once

class GRuntimeInstance;
class GCharacter;

// Interim: the key word that messages copy by value and its way to and from
// the loaded instance; the gameplay subsystem grows the rest of the key.
struct GCollectionKey {
    unsigned int mCollectionKey;

    GCollectionKey() = default;
    // The instance's collection key; 0 for null.
    explicit GCollectionKey(const GRuntimeInstance* instance);
    // The loaded instance with this key, or null.
    GRuntimeInstance* GetInstance() const;
    operator GRuntimeInstance*() const { return GetInstance(); }
};
static_assert(sizeof(GCollectionKey) == 4);
