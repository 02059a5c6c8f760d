// A packaged screen at run time: its objects, package-level responses,
// message target lists, buttons, resource requests, library references and
// pointer targets, and the per-frame playing of its objects' scripts.
#pragma once

#include "frontend/feng/FEList.h"
#include "frontend/feng/FEMessageResponse.h"
#include "frontend/feng/FEObject.h"

class FEngine;
class FEGroup;
class FEGameInterface;
struct FELibraryRef;
struct FEResourceRequest;

enum FEButtonWrapMode {
    Wrap_None = 0,
    Wrap_Horizontal = 1,
    Wrap_Vertical = 2,
    Wrap_Both = 3,
};

// The package's buttons in file order (not owned).
class FEButtonMap {
public:
    FEButtonMap() : pList(nullptr), Count(0) {}
    ~FEButtonMap();
    FEButtonMap(const FEButtonMap&) = delete;
    FEButtonMap& operator=(const FEButtonMap&) = delete;
    // Discards the list and makes a new one of n entries, all empty.
    void SetCount(unsigned long n);
    // Where the object is on screen: its position through its render context's transform when the game has one.
    static void ComputeButtonLocation(FEObject* obj, FEGameInterface* iface, FEVector2& out);
    // The best button in a direction (0 up, then clockwise in eighths), or null.
    FEObject* GetButtonFrom(FEObject* from, long direction, FEGameInterface* iface, FEButtonWrapMode wrap) const;

    FEObject** pList;
    unsigned long Count;
};

// A pointer target of a package and what the pointer did to it at the last check.
struct FEObjectMouseState {
    FEObject* pObject;
    FEPoint Offset;  // position relative to the screen centre, through its groups
    unsigned long Flags;
};

// A comment kept with an object of the package.
class FEObjectComment : public FEMinNode {
public:
    ~FEObjectComment() override;
    unsigned long ObjectGUID = 0;
    char* pStr = nullptr;  // owned
};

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
    // Replaces the owned copy of the file name (null clears it).
    void SetFilename(const char* name);
    // Loads the resources, then connects them and builds the pointer targets
    // whatever the game answered; the game's answer.
    bool Startup(FEGameInterface* iface);
    void Shutdown(FEGameInterface* iface);
    // Every object's "Init" script current at time 0, and every object marked changed.
    void InitializePackage();
    void ConnectObjectResources();
    void BuildMouseObjectStateList();
    FEObjectMouseState* GetMouseObjectState(FEObject* obj) const;
    void UpdateMouseObjectOffsets(FEObject* mouse_obj);
    // Resizes the library references, keeping the first min(old, n).
    void SetNumLibraryRefs(unsigned long n);
    FELibraryRef* FindLibraryReference(unsigned long guid) const;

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
    bool bUseIdleList;
    bool bIsLibrary;
    bool bStartEqualsAccept;
    bool bErrorScreen;
    long Priority;  // stack level; a library's use count
    unsigned long Controllers;     // controller ports whose input it takes
    unsigned long OldControllers;  // Controllers saved while handed to another package
    bool bInputEnabled;
    unsigned long VersionNumber;
    FEngine* pEnginePtr;  // engine of the last update
    long iTickIncrement;
    char* pFilename;
    FEPackage* pParentPackage;
    unsigned long UserParam;
    FEMinList Objects;    // top-level objects
    FEMinList Responses;  // package-level responses
    unsigned long NumRequests;
    FEResourceRequest* pRequests;
    unsigned long NumMsgTargets;
    FEMsgTargetList* pMsgTargets;
    FEList LibrariesUsed;  // names of the library packages it borrows from
    unsigned long NumLibRefs;
    FELibraryRef* pLibRefs;
    FEObject* pCurrentButton;
    FEButtonMap ButtonMap;
    char* pResourceNames;
    FEMinList Comments;
    FEObjectMouseState* MouseObjectStates;
    int NumMouseObjects;

private:
    void AddMouseObjectState(FEObject* obj);
};

// Active packages in ascending priority; among equals the later added comes later.
class FEPackageList : public FEList {
public:
    // Above every package of the same or a lower priority.
    void AddPackage(FEPackage* package);
    bool RemovePackage(FEPackage* package);
    // Every package whose parent is `old` gets `replacement`.
    void ReplaceParentLinks(const FEPackage* old, const FEPackage* replacement);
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
