// Message responses: the small programs an object or a package runs when a
// message reaches it, and the lists of objects that hear a package's messages.
#pragma once

#include <cstddef>

#include "frontend/feng/FEList.h"

// Response commands.
enum FEResponseCommand {
    FERC_StartScript = 0,
    FERC_SendMessage = 1,
    FERC_SendGameMessage = 2,
    FERC_SendSoundMessage = 3,
    FERC_SetCurrentButton = 0x100,
    FERC_SetInputEnabled = 0x101,
    FERC_RecordButton = 0x102,
    FERC_RecallButton = 0x103,
    FERC_NoAutoNavigation = 0x104,
    FERC_TransferToChild = 0x105,
    FERC_TransferAllToChild = 0x106,
    FERC_TransferToParent = 0x107,
    FERC_TransferAllToParent = 0x108,
    FERC_SwitchPackage = 0x200,
    FERC_PushPackage = 0x201,
    FERC_PushPackagePerController = 0x202,
    FERC_PopPackage = 0x203,
    FERC_PushPackageNoControl = 0x204,
    FERC_RecordMarker = 0x2C0,
    FERC_RecallMarker = 0x2C1,
    FERC_ClearMarkers = 0x2C2,
    FERC_IfScript = 0x300,
    FERC_IfNotScript = 0x301,
    FERC_Else = 0x500,
    FERC_EndIf = 0x501,
};

class FEResponse {
public:
    FEResponse() : ResponseID(0), ResponseParam(0), ResponseTarget(0) {}
    FEResponse(const FEResponse& src) : FEResponse() { *this = src; }
    ~FEResponse() { ReleaseParam(); }
    // Releases its own text, copies the id and target, deep-copies a text parameter.
    FEResponse& operator=(const FEResponse& src);
    // Releases the old text and stores a copy (null stores nothing).
    void SetParam(const char* text);
    // Frees the text of a command that has one; clears the parameter.
    void ReleaseParam();
    const char* GetStringParam() const { return reinterpret_cast<const char*>(ResponseParam); }

    static bool IsConditional(unsigned long id) { return id >= FERC_IfScript && id <= FERC_Else; }
    // The package commands own a package name as their parameter.
    static bool HasStringParam(unsigned long id)
    {
        return id == FERC_SwitchPackage || id == FERC_PushPackage || id == FERC_PushPackagePerController ||
               id == FERC_PushPackageNoControl;
    }

    unsigned long ResponseID;
    unsigned long ResponseParam;  // a number, or the owned package name of a package command
    unsigned long ResponseTarget;
};
static_assert(sizeof(void*) == sizeof(unsigned long), "a text parameter is kept in the parameter word");

class FEMessageResponse : public FEMinNode {
public:
    FEMessageResponse() : MsgID(0), Count(0), pResponseList(nullptr) {}
    // The commands deep-copied.
    FEMessageResponse(const FEMessageResponse& src);
    ~FEMessageResponse() override { PurgeResponses(); }
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Init();
    // n equal to Count: nothing; 0: purge; otherwise a new array keeping the first min(old, n) commands.
    void SetCount(unsigned long n);
    void PurgeResponses();
    // Index of the first command with that id, or -1.
    long FindResponse(unsigned long id) const;
    // Where a failed test (or an else run into) resumes: the matching else or end; Count past the list.
    unsigned long FindConditionBranchTarget(unsigned long Index) const;
    FEMessageResponse* GetNextResponse() const { return static_cast<FEMessageResponse*>(next); }

    unsigned long MsgID;
    unsigned long Count;
    FEResponse* pResponseList;
};

class FEObject;

// The objects that want a message sent to their package as a whole.
class FEMsgTargetList {
public:
    FEMsgTargetList() : MsgID(0), Alloc(0), Count(0), pTargets(nullptr) {}
    ~FEMsgTargetList() { Allocate(0); }
    FEMsgTargetList(const FEMsgTargetList&) = delete;
    FEMsgTargetList& operator=(const FEMsgTargetList&) = delete;
    // 0 frees everything; otherwise a new array of n keeping the first min(n, old capacity) entries.
    void Allocate(unsigned long n);
    // Grows by one when full.
    void AppendTarget(FEObject* obj);

    unsigned long MsgID;
    unsigned long Alloc;
    unsigned long Count;
    FEObject** pTargets;
};
