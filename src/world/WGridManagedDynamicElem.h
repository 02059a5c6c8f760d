// Dynamic elements of the world grid (triggers and other moving entries).
// Interim: no grid yet; the refresh counts itself.
#pragma once

class WGridManagedDynamicElem {
public:
    // Refreshes every managed dynamic grid element.
    static void UpdateElems() { ++sUpdates; }
    static inline int sUpdates = 0;
};
