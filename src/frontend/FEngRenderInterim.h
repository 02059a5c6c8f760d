// The packaged-screen renderer as the engine binding calls it.
// Interim: counts the packages and objects it is handed, until the renderer is built.
#pragma once

class FEObject;
class FEPackage;
struct FEMatrix4;

class cFEngRender {
public:
    static cFEngRender* mInstance;
    void PrepForPackage(FEPackage*) { ++mPackages; }
    void PackageFinished(FEPackage*) {}
    void GenerateRenderContext(unsigned short, FEObject*) {}
    // The matrix of a render context; null when it does not exist.
    const FEMatrix4* GetRenderContextMatrix(unsigned short) const { return nullptr; }
    void AddToRenderList(FEObject*) { ++mObjects; }
    // Drops an object's cached draw.
    void RemoveCachedRender(FEObject*) { ++mDisconnects; }
    int mPackages = 0;
    int mObjects = 0;
    int mDisconnects = 0;
};
