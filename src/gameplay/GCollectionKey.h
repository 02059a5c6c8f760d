// A handle on one gameplay collection key, as messages and attributes carry
// it: made from an instance it takes that instance's key (0 for none), and it
// finds the registered instance of its key again.
#pragma once

class GRuntimeInstance;

struct GCollectionKey {
    unsigned int mCollectionKey;

    GCollectionKey() = default;
    explicit GCollectionKey(const GRuntimeInstance* instance);
    // The registered instance with this key, or null.
    GRuntimeInstance* GetInstance() const;
    operator GRuntimeInstance*() const { return GetInstance(); }
};
static_assert(sizeof(GCollectionKey) == 4);
