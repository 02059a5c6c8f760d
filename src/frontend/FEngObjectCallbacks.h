// The walks the engine binding runs over a package's objects as the package
// loads and before it unloads: start or stop its movie, hide the objects
// meant for another platform, hand group flags down to the children, and drop
// the renderer's cached draws.
#pragma once

#include "frontend/feng/FEObject.h"

class FEPackage;
class cFEngRender;

// Starts the package's first movie object; the walk stops there.
// Interim: the movie player is not built, so the movie object is only found.
class FEngMovieStarter : public FEObjectCallback {
public:
    explicit FEngMovieStarter(FEPackage* package) : pPackage(package) {}
    bool Callback(FEObject* obj) override;
    FEPackage* pPackage;
    FEObject* mStarted = nullptr;  // the movie object the walk stopped on
};

// Stops the movie player on the package's first movie object; the walk stops there.
class FEngMovieStopper : public FEObjectCallback {
public:
    bool Callback(FEObject* obj) override;
};

// Hides the objects flagged for another platform.
class FEngHidePCObjects : public FEObjectCallback {
public:
    static constexpr unsigned long kPCOnlyFlags = 0x1000 | 0x8;
    bool Callback(FEObject* obj) override;
};

// A group carrying any of the flags hands them to each of its children, down the tree.
class FEngTransferFlagsToChildren : public FEObjectCallback {
public:
    explicit FEngTransferFlagsToChildren(unsigned long flag) : FlagToTransfer(flag) {}
    bool Callback(FEObject* obj) override;
    unsigned long FlagToTransfer;
};

// Drops each object's cached render.
class RenderObjectDisconnect : public FEObjectCallback {
public:
    explicit RenderObjectDisconnect(cFEngRender* renderer) : pFEngRenderer(renderer) {}
    bool Callback(FEObject* obj) override;
    cFEngRender* pFEngRenderer;
};

// Marks each object changed and drops its cached render, so that it is drawn anew.
class ObjectDirtySetter : public FEObjectCallback {
public:
    bool Callback(FEObject* obj) override;
};
