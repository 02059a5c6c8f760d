// Key of a gameplay collection, as messages and events carry it.
#pragma once

// Interim: only the key word that messages copy by value; the gameplay
// subsystem grows this into the full key with its instance look-up.
struct GCollectionKey {
    unsigned int mCollectionKey;
};
static_assert(sizeof(GCollectionKey) == 4);

class GRuntimeInstance;
class GCharacter;
