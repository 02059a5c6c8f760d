// Interim: the host geometry of one shape, counted, with its owning movie;
// the last release hands the geometry back to the host. The render list's
// renderables replace this once they exist.
#pragma once

#include <cstdint>

class FytFile;

class FytRenderableGeometry {
public:
    // Interim: counted from 1, from the non-collected pool.
    static FytRenderableGeometry* Create(void* renderUnit, FytFile* file);
    void AddRef() { ++mnRefCount; }
    void Release();
    FytFile* GetFile() const { return mpFile; }

    void* mRenderUnit = nullptr;
    FytFile* mpFile = nullptr;
    int32_t mnRefCount = 1;
};
