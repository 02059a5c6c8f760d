// A packaged screen at run time: its objects, package-level responses,
// message target lists, input switch and current button, and the per-frame
// playing of its objects' scripts.
// The package stack, resources, buttons map and pointer targets are
// completed by the engine's own package handling.
#pragma once

#include "frontend/feng/FEList.h"
#include "frontend/feng/FEMessageResponse.h"
#include "frontend/feng/FEObject.h"

class FEngine;
class FEGroup;

class FEPackage : public FENode {
public:
    FEPackage();
    ~FEPackage() override;

    // Depth first in list order, a group before its children; false once a callback returns false.
    bool ForAllObjects(FEObjectCallback& callback);
    FEObject* FindObjectByHash(unsigned long hash);
    FEObject* FindObjectByGUID(unsigned long guid);
    FEMessageResponse* FindResponse(unsigned long msg) const;
    // The listeners of a message, or null.
    FEMsgTargetList* GetMessageTargets(unsigned long msg) const;
    // Replaces the target lists with n empty ones.
    void SetNumMsgTargets(unsigned long n);
    // With messages, the old button is unhighlighted and the new one
    // highlighted (or unhighlighted), each also to the sound hook.
    void SetCurrentButton(FEObject* obj, bool withMessages, const bool highlight);

    // One frame of every top-level object.
    void Update(FEngine* engine, long ticks);
    // Advances the object's current script by `ticks`, fires its events,
    // chains or wraps it, and writes its tracks into the data block.
    void UpdateObject(FEObject* obj, long ticks);
    void UpdateObjectTracks(FEObject* obj, FEScript* script);
    void UpdateGroup(FEGroup* group, long ticks);
    // Fires the script's events with from <= time < to (to included at the script's end).
    void IssueScriptMessages(FEngine* engine, FEObject* obj, FEScript* script, long from, long to);
    FEPackage* GetNextPackage() const { return static_cast<FEPackage*>(next); }

    // All ones while the engine holds the objects' change flags (no frame drawn since the last update).
    static unsigned long uHoldDirtyFlags;

    bool bExecuting;
    long Priority;
    unsigned long Controllers;     // controller ports whose input it takes
    unsigned long OldControllers;  // Controllers saved while handed to another package
    bool bInputEnabled;
    FEngine* pEnginePtr;  // engine of the last update
    long iTickIncrement;
    FEPackage* pParentPackage;
    unsigned long UserParam;
    FEMinList Objects;    // top-level objects
    FEMinList Responses;  // package-level responses
    unsigned long NumMsgTargets;
    FEMsgTargetList* pMsgTargets;
    FEObject* pCurrentButton;
};

// Active packages in ascending priority; among equals the later added comes later.
class FEPackageList : public FEList {
public:
    void AddPackage(FEPackage* package);
    FEPackage* GetFirstPackage() const { return static_cast<FEPackage*>(GetHead()); }
};

// Counts, over all objects, the distinct response ids and how many objects answer each.
class FECountMsgs : public FEObjectCallback {
public:
    ~FECountMsgs() override;
    bool Callback(FEObject* obj) override;

    unsigned long NumMsgs = 0;
    unsigned long Alloc = 0;
    unsigned long* pMsgIDs = nullptr;
    unsigned long* pCounts = nullptr;
};

// Appends each object to its package's list of every id it answers.
class FEBuildMsgs : public FEObjectCallback {
public:
    explicit FEBuildMsgs(FEPackage* package) : pPackage(package) {}
    bool Callback(FEObject* obj) override;

    FEPackage* pPackage;
};
