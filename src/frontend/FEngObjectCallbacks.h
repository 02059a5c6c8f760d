// The walks run over a package's or group's objects: as a package loads and
// before it unloads (start or stop its movie, hide the objects meant for
// another platform, hand group flags down to the children, drop the
// renderer's cached draws) and to relabel or print into a group's texts.
#pragma once

#include "frontend/feng/FEObject.h"

class FEPackage;
class FEString;
class cFEngRender;

// Starts the package's first movie object; the walk stops there. A movie
// that cannot play (skipped, refused name, missing video) still tells the
// package it finished, so a screen waiting on it goes on.
class FEngMovieStarter : public FEObjectCallback {
public:
    explicit FEngMovieStarter(FEPackage* package) : pPackage(package) {}
    bool Callback(FEObject* obj) override;
    FEPackage* pPackage;
    FEObject* mStarted = nullptr;  // the movie object the walk stopped on
};

// Whether a movie name from package data or a script may be formatted into a
// disc path: no separators, "..", drive letters, and short enough.
bool FEngIsSafeMovieName(const char* name);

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

// Marks each object changed and drops its cached render, so that it is drawn
// anew; an image looks its texture up again then (the loaded packs changed).
class ObjectDirtySetter : public FEObjectCallback {
public:
    bool Callback(FEObject* obj) override;
};

// Sets its visibility on each object.
class ObjectVisibilitySetter : public FEObjectCallback {
public:
    explicit ObjectVisibilitySetter(bool visible) : Visible(visible) {}
    bool Callback(FEObject* obj) override;
    bool Visible;
};

// Relabels each text below a group.
class FEngSetGroupLanguageHash : public FEObjectCallback {
public:
    explicit FEngSetGroupLanguageHash(unsigned int hash) : Hash(hash) {}
    bool Callback(FEObject* obj) override;
    unsigned int Hash;
};

// Gives each text below a group the same literal text.
class FEngSetGroupString : public FEObjectCallback {
public:
    explicit FEngSetGroupString(const short* text) : string(text) {}
    bool Callback(FEObject* obj) override;
    const short* string;
};

// Stores one already formatted text into each text below a group.
class FEngGroupFEPrintf : public FEObjectCallback {
public:
    explicit FEngGroupFEPrintf(const char* text) : string(text) {}
    bool Callback(FEObject* obj) override;
    const char* string;
};

// Stores a formatted text into a text object as printing does: cut to the
// buffer the text was authored with, shown literally.
void FEngStoreFormattedText(FEString* text, char* formatted);
