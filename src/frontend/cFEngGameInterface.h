// The game's side of the packaged-screen engine: package bytes, resource
// handles, whether and how packages are drawn, the pointer, and the messages
// package scripts send to the game's screens and sounds.
#pragma once

#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEMath.h"

// Colours of objects flagged to take the game mode's colour.
extern FEColor gNormal;     // outside a race
extern FEColor gTint;       // while a race status exists
extern FEColor gRapsheet;   // the third mode
FEColor FEColorFromARGB(unsigned int argb);

// Objects with this flag take the colour of the current game mode.
constexpr unsigned long kFEObjectGameModeColourFlag = 0x10u;
// Package name hash of the disc-error screen, the only one drawn during a disc error.
constexpr unsigned int kDiscErrorPackageHash = 0x942C98B5u;
// Resource type whose handle is a copy of the movie's name.
constexpr unsigned long kMovieResourceType = 4;
constexpr int kMovieFilenameSize = 256;

class cFEngGameInterface : public FEGameInterface {
public:
    static cFEngGameInterface* pInstance;

    bool GetPackageData(const char* name, unsigned char** buffer, bool& owns, unsigned long& size) override;
    bool LoadResources(FEPackage* package, long count, FEResourceRequest* requests) override;
    void UnloadResources(FEPackage* package, long count, FEResourceRequest* requests) override;
    void PackageWasLoaded(FEPackage* package) override;
    bool PackageWillUnload(FEPackage* package) override;
    void NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package) override;
    void NotifySoundMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package) override;
    void BeginPackageRendering(FEPackage* package) override;
    void EndPackageRendering(FEPackage* package) override;
    void GenerateRenderContext(unsigned short context, FEObject* group) override;
    bool GetContextTransform(unsigned short context, FEMatrix4& out) override;
    void RenderObject(FEObject* obj) override;
    void GetViewTransformation(FEMatrix4* out) override;
    unsigned long GetJoyPadMask(unsigned char port) override;
    void UpdateDPDState(unsigned char port, bool enable) override;
    void GetMouseInfo(unsigned char port, FEMouseInfo& info) override;
    bool DoesPointTouchObject(float x, float y, FEObject* obj) override;
    bool IsFEObjectVisible(FEObject* obj) override;

    bool RenderThisPackage = true;
    int iGameMode = 0;
};

// The upper-cased base name of a resource file: after the last separator,
// before the last '.'; empty when that '.' stands before the separator.
// Writes at most `size` bytes with the terminator; false when it did not fit.
bool FEngResourceBaseName(const char* filename, char* out, int size);

// The pointer's screen position from the remote's pointing position (-1 to 1):
// x over -107 to 747 on a wide screen, 0 to 640 otherwise; y over 0 to 480.
long FEngPointerX(float pointingX, bool wide);
long FEngPointerY(float pointingY);

// Debug: when set, only the package of this name is drawn.
extern const char* FEngPleaseRenderSinglePackage;
// Debug: prints each pointer's port and button state where it points.
extern bool displayMe;
