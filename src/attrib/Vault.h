// One loaded attribute vault.
// Interim: only the reference count that classes and collections hold on
// their source vault; the vault image loader grows this class.
#pragma once

namespace Attrib {

class Vault {
public:
    Vault() : mRefCount(1) {}

    void AddRef(unsigned int key = 0)
    {
        (void)key;
        ++mRefCount;
    }
    // True when the count reached 0.
    bool Release(unsigned int key = 0)
    {
        (void)key;
        if (mRefCount == 0) return false;
        return --mRefCount == 0;
    }

    unsigned int mRefCount;
};

}  // namespace Attrib
