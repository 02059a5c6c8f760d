// The packaged-screen engine: the stack of packages by priority, the queue of
// package commands run at the end of each frame, the hand-over of controllers
// from package to package, error screens, markers and button records; the
// message queue and the delivery of messages to objects, packages and the
// game; pad and pointer input; package loading and the per-frame render walk.
// It talks to the game only through FEGameInterface.
#pragma once

#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEList.h"
#include "frontend/feng/FEObjectSorter.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FETypeLib.h"

class FEGameInterface;

class FEMessageNode : public FEMinNode {
public:
    FEObject* pMsgFrom = nullptr;
    FEObject* pMsgTarget = nullptr;  // an object or a special target
    FEPackage* pFromPackage = nullptr;
    unsigned long MsgID = 0;
    unsigned long ControlMask = 0;  // controller ports the message stands for
};

// A queued push, pop, switch or controller hand-over; its name is the package's.
class FEPackageCommand : public FENode {
public:
    long iCommand = 0;
    unsigned long uControlMask = 0;
    FEPackage* pPackage = nullptr;  // the package that had control when it was queued
};

enum FEPackageCommandBits {
    FEPC_Pop = 1,
    FEPC_Push = 2,
    FEPC_Switch = 3,
    FEPC_ToParent = 4,
    FEPC_ToChild = 8,
    FEPC_ErrorPop = 0x11,
};

struct FEPackageButtonRec {
    unsigned long PackageHash;
    unsigned long ButtonGUID;  // 0: none
};

constexpr int FEngMaxRecordedPackages = 16;
constexpr int FEngMaxRecordedButtons = 32;

class FEngine {
public:
    FEngine();
    ~FEngine();
    FEngine(const FEngine&) = delete;
    FEngine& operator=(const FEngine&) = delete;

    void SetNumJoyPads(unsigned char n);
    // Running or paused, for the engine and every active package.
    void SetExecution(bool executing);
    // Every active package's objects back to "Init" at time 0; pads and pointers reset.
    void SetInitialState();
    bool ForAllObjects(FEObjectCallback& callback);

    // One frame of `ticks` (1/1200 s): input, package updates, messages, package commands.
    void Update(const long ticks, unsigned int unused);

    // Packages.
    FEPackage* PushPackage(const char* pPackageName, unsigned char Level, unsigned long ControlMask,
                           bool isErrorPackage);
    // False when the package is not active.
    bool UnloadPackage(FEPackage* pkg);
    void UnloadLibraryPackage(FEPackage* lib);
    void AddToIdleList(FEPackage* pkg) { IdleList.AddTail(pkg); }
    FEPackage* FindIdlePackage(const char* name) const;
    void RemoveFromLibraryList(FEPackage* lib) { LibraryList.RemovePackage(lib); }
    FEPackage* FindLibraryPackage(unsigned long hash) const { return FindLibrary(hash); }
    // Active packages below the priority, counting the queued pushes and pops.
    long GetNumPackagesBelowPriority(unsigned char priority) const;

    // Error screens: pushed at once above everything; the count before the
    // push, or -1 when the package could not be loaded (the owner then keeps
    // its controllers and no error screen is up).
    long PushErrorPackage(const char* name, unsigned long controlMask);
    void PopErrorPackage();

    // Messages.
    void QueueMessage(unsigned long MsgID, FEObject* pFrom, FEPackage* pPackage, FEObject* pTarget,
                      unsigned long ControlMask);
    // Delivers until the queue is empty, messages queued meanwhile included.
    void ProcessMessageQueue();
    void ProcessObjectMessage(FEObject* obj, FEPackage* pkg, unsigned long msg, unsigned long mask);
    void ProcessGlobalMessage(FEPackage* pkg, unsigned long msg, unsigned long mask);
    // The scroll messages move a list's selection and are taken by it.
    bool ProcessListBoxResponses(FEObject* obj, FEPackage* pkg, unsigned long msg);
    bool ProcessCodeListBoxResponses(FEObject* obj, FEPackage* pkg, unsigned long msg);
    void ProcessResponses(FEMessageResponse* response, FEObject* obj, FEPackage* pkg, unsigned long mask);
    bool IsPackageActive(const FEPackage* pkg) const { return pkg != nullptr && PackList.IsInList(pkg); }

    // Package commands, queued for the end of the frame.
    void QueuePackageSwitch(const char* name, unsigned long mask) { QueuePackageCommand(FEPC_Switch, mask, name); }
    void QueuePackagePush(const char* name, unsigned long mask) { QueuePackageCommand(FEPC_Push, mask, name); }
    void QueuePackagePop() { QueuePackageCommand(FEPC_Pop, 0, nullptr); }
    void QueuePackageCommand(long command, unsigned long mask, const char* name);
    // The mask the next package gets; the package loses its controllers at once.
    unsigned long HandOffPackageControlMask(FEPackage* pkg, unsigned long mask);
    // Hands the masked controllers of the package to its child or back to its parent.
    void QueuePackageUserTransfer(FEPackage* pkg, bool toChild, unsigned long mask);
    // From the top down, the first package that takes controllers.
    FEPackage* FindPackageWithControl() const;
    // From the newest back, the first queued push or switch.
    FEPackageCommand* FindQueuedNodeWithControl() const;

    // Runs the queued commands (those queued meanwhile wait for the next pass).
    void ProcessPackageCommands();

    // Input for one package.
    void ProcessPadsForPackage(FEPackage* pkg);
    void ProcessMouseForPackage(FEPackage* pkg);
    void UpdateMouseState(FEPackage* pkg, FEObjectMouseState* state, unsigned char mouse, float x, float y);

    // Reads a package image of `size` bytes; null when it is refused.
    FEPackage* LoadPackage(const void* data, unsigned long size, bool isLibrary);
    // A loaded library by the identifier its users name it with, or null.
    FEPackage* FindLibrary(unsigned long identifier) const;

    // Hands every active package's drawable objects, sorted by depth, to the game.
    void Render();
    void RenderGroup(FEGroup* group, const FEMatrix4& parent, unsigned short context);
    void RenderObject(FEObject* obj, const FEMatrix4& matrix, unsigned short context);

    // Markers and button records.
    bool RecordPackageMarker(const char* name);
    const char* RecallPackageMarker();
    void ClearPackageMarkers() { CurrentPackageRecordIndex = 0; }
    void RecordLastPackageButton(unsigned long packageHash, unsigned long buttonGUID);
    unsigned long RecallLastPackageButton(unsigned long packageHash) const;

    // The next object GUID; objects read from files keep their own.
    static unsigned long SysGUID;

    bool bExecuting;
    bool bLoadObjectNames;
    bool bLoadScriptNames;
    FEJoyPad* pJoyPad;  // NumJoyPads records, by controller port
    FEMouse Mouse[4];   // by player
    unsigned long FastRep;       // direction entries repeating at the fast rate this frame
    unsigned long FastRepCache;  // next frame's FastRep
    unsigned long PadHoldRegistered;  // direction bits that fired this frame
    unsigned long HoldDecrement[FENumPadButtons];  // ticks off every pad's held time at the end of the frame
    FEObject* HeldButtons[FENumPadButtons];  // the current button when each button went down
    FEButtonWrapMode WrapMode;
    unsigned long NumJoyPads;
    unsigned short uGroupContext;
    FEPackageList PackList;
    FEList IdleList;
    FEPackageList LibraryList;  // libraries loaded for other packages; Priority counts their users
    FEGameInterface* pInterface;
    FEObjectSorter Sorter;
    FEMinList MsgQ;
    FEList PackageCommands;
    FETypeLib TypeLib;
    long CurrentPackageRecordIndex;
    char RecordedPackageNames[FEngMaxRecordedPackages][256];
    long NextButtonRecordIndex;
    FEPackageButtonRec RecordedPackageButtons[FEngMaxRecordedButtons];
    bool bErrorScreenMode;  // only error packages take input and updates, only error commands run
    long NumErrorPackages;
    bool bRenderedRecently;
    bool bDebugMessages;
    // The packages being read, outermost first: a library that needs itself is refused.
    static constexpr int MaxLoadDepth = 8;
    int LoadDepth;
    unsigned long LoadingNames[MaxLoadDepth];

private:
    // Whether the package takes input and updates now (error mode lets only error screens).
    bool PackageRuns(const FEPackage* pkg) const { return !bErrorScreenMode || pkg->bErrorScreen; }
    // Queues a message to a target and its copy from `from` to the sound hook.
    void QueueWithSound(unsigned long msg, FEObject* from, FEPackage* pkg, FEObject* target, unsigned long mask);
    // Moves the masked controllers of `from` to `to` and tells `to`.
    void TransferControllers(FEPackage* from, FEPackage* to, unsigned long mask);
    void ReleaseHeldButtons(FEPackage* pkg, FEObject* cur);
    // UnloadPackage, the unloaded package's children taking `newParentOfChildren` as parent.
    bool Unload(FEPackage* pkg, FEPackage* newParentOfChildren);
    // Packages whose draw lists overflowed, already reported.
    static constexpr int MaxReportedOverflows = 16;
    int NumReportedOverflows;
    unsigned long ReportedOverflows[MaxReportedOverflows];
    void ReportDrawOverflow(FEPackage* package);
};

// Marks every object it visits changed, so that each is evaluated and drawn again.
class FEngSetDirtyFlagsCallback : public FEObjectCallback {
public:
    bool Callback(FEObject* obj) override
    {
        obj->Flags |= FF_DirtyFlags;
        return true;
    }
};

// True when the scroll message ids are the hashes of their names.
bool AssertListBoxHashes();
