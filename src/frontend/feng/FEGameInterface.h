// What the packaged-screen engine needs of the game: package bytes,
// resources, controllers, drawing and the messages addressed to it. The game
// implements it; the engine knows nothing else of the game.
#pragma once

#include "frontend/feng/FEObjectSorter.h"

class FECodeListBox;
class FEObject;
class FEPackage;
struct FEMatrix4;
struct FEMouse;
struct FEMouseInfo;
struct FEResourceRequest;

// The levels come with the game's warning output.
enum FEng_WarningLevel : int {};

class FEGameInterface {
public:
    // The bytes of a package and their count; when `owns` comes back true the
    // engine releases the buffer (with delete[]) once it has read it.
    virtual bool GetPackageData(const char* name, unsigned char** buffer, bool& owns, unsigned long& size) = 0;
    virtual bool LoadResources(FEPackage* package, long count, FEResourceRequest* requests) = 0;
    virtual void UnloadResources(FEPackage* package, long count, FEResourceRequest* requests) = 0;
    virtual void PackageWasLoaded(FEPackage* package) = 0;
    virtual bool PackageWillUnload(FEPackage* package) = 0;
    virtual bool UnloadUnreferencedLibrary(FEPackage*) { return false; }
    // Messages to the game (target -1) and to its sound hook (target -5).
    virtual void NotificationMessage(unsigned long msg, FEObject* from, unsigned long controlMask,
                                     unsigned long package) = 0;
    virtual void NotifySoundMessage(unsigned long msg, FEObject* from, unsigned long controlMask,
                                    unsigned long package) = 0;
    virtual void BeginPackageRendering(FEPackage* package) = 0;
    virtual void EndPackageRendering(FEPackage* package) = 0;
    virtual void GenerateRenderContext(unsigned short context, FEObject* group) = 0;
    virtual bool GetContextTransform(unsigned short context, FEMatrix4& transform) = 0;
    // Draws a package's sorted list: far objects first, so each entry's
    // RenderObject from the last to the first.
    virtual void RenderObjectList(FEObjectListEntry* list, unsigned long count)
    {
        for (unsigned long i = count; i-- > 0;) RenderObject(list[i].pObj);
    }
    virtual void RenderObject(FEObject* obj) = 0;
    virtual void DrawMousePointer(FEMouse&) {}
    virtual void GetViewTransformation(FEMatrix4* transform) = 0;
    virtual unsigned long GetJoyPadMask(unsigned char pad) = 0;
    virtual void UpdateDPDState(unsigned char port, bool enabled) = 0;
    virtual void GetMouseInfo(unsigned char port, FEMouseInfo& info) = 0;
    virtual bool DoesPointTouchObject(float, float, FEObject*) { return false; }
    virtual bool SetCellData(FECodeListBox*, unsigned long, unsigned long) { return false; }
    virtual bool IsFEObjectVisible(FEObject*) { return true; }
    virtual void OutputWarning(const char*, FEng_WarningLevel) {}
    virtual void DebugMessageQueued(unsigned long, FEObject*, FEPackage*, FEObject*, unsigned long) {}
    virtual void DebugMessageProcessed(unsigned long, FEObject*, FEObject*, FEPackage*, unsigned long) {}
    virtual void DebugMessageBeginUpdate() {}
    virtual void DebugMessageEndUpdate() {}
};
