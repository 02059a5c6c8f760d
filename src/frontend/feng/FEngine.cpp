// The packaged-screen engine: message queue, delivery and responses, and
// the package-command queue, markers and button records.
#include "frontend/feng/FEngine.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngStd.h"

// Runs the message traffic of the screens and turns their scripted responses into actions.
// QueueMessage appends to MsgQ, and ProcessMessageQueue takes messages off the front and routes
// them by target to packages, objects or the game interface. Objects and packages answer through
// ProcessResponses, which may queue further messages or package commands. Commands are queued with
// the controller mask they carry, and queuing one takes control away from the package that held
// it. Package markers form a stack, while button records form a ring keyed by package hash.
unsigned long FEngine::SysGUID = 1;

bool AssertListBoxHashes()
{
    // FEScrollStep switches on these constants, so each must equal the hash of its message name or
    // scroll messages would go unrecognised by the lists.
    return FEHashUpper("Scroll Right") == FEMsg::SCROLL_RIGHT && FEHashUpper("Scroll Down") == FEMsg::SCROLL_DOWN &&
           FEHashUpper("Scroll Left") == FEMsg::SCROLL_LEFT && FEHashUpper("Scroll Up") == FEMsg::SCROLL_UP;
}

FEngine::FEngine()
    : bExecuting(true), bLoadObjectNames(true), bLoadScriptNames(true), pJoyPad(nullptr), FastRep(0),
      FastRepCache(0), PadHoldRegistered(0), HoldDecrement{}, HeldButtons{}, WrapMode(Wrap_None), NumJoyPads(0),
      uGroupContext(0), pInterface(nullptr), CurrentPackageRecordIndex(0), RecordedPackageNames{},
      NextButtonRecordIndex(0), RecordedPackageButtons{}, bErrorScreenMode(false), NumErrorPackages(0),
      bRenderedRecently(false), bDebugMessages(false), LoadDepth(0), LoadingNames{}, NumReportedOverflows(0),
      ReportedOverflows{}
{
    bAssert(AssertListBoxHashes());
    TypeLib.Startup();
}

FEngine::~FEngine()
{
    // Queued messages and commands hold bare pointers to packages and objects, so both queues are
    // emptied before the package lists.
    MsgQ.Purge();
    PackageCommands.Purge();
    PackList.Purge();
    IdleList.Purge();
    LibraryList.Purge();
    delete[] pJoyPad;
}

// pTarget may be a real object or one of the FETarget values carried as a pointer, so it must not
// be dereferenced until ProcessMessageQueue has ruled those values out.
void FEngine::QueueMessage(unsigned long MsgID, FEObject* pFrom, FEPackage* pPackage, FEObject* pTarget,
                           unsigned long ControlMask)
{
    FEMessageNode* node = new (kMemCategory_FE, "FEMessageNode", 0) FEMessageNode;
    node->pMsgFrom = pFrom;
    node->pMsgTarget = pTarget;
    node->pFromPackage = pPackage;
    node->MsgID = MsgID;
    node->ControlMask = ControlMask;
    if (bDebugMessages && pInterface != nullptr)
        pInterface->DebugMessageQueued(MsgID, pFrom, pPackage, pTarget, ControlMask);
    MsgQ.AddTail(node);
}

namespace {
// A package as a whole: its own response, then the objects that listen for the message.
void FEDeliverToPackage(FEngine* engine, FEPackage* pkg, unsigned long msg, unsigned long mask)
{
    engine->ProcessGlobalMessage(pkg, msg, mask);
    if (FEMsgTargetList* targets = pkg->GetMessageTargets(msg))
        for (unsigned long i = 0; i < targets->Count; ++i) engine->ProcessObjectMessage(targets->pTargets[i], pkg, msg, mask);
}
}  // namespace

void FEngine::ProcessMessageQueue()
{
    // Runs until the queue is empty, so a message queued by a response is handled in this same
    // call, after those already waiting. Responses that keep answering each other would keep the
    // loop going.
    while (FEMinNode* head = MsgQ.RemHead()) {
        FEMessageNode* node = static_cast<FEMessageNode*>(head);
        const unsigned long msg = node->MsgID;
        const unsigned long mask = node->ControlMask;
        FEPackage* pkg = node->pFromPackage;
        if (bDebugMessages && pInterface != nullptr)
            pInterface->DebugMessageProcessed(msg, node->pMsgTarget, node->pMsgFrom, pkg, mask);
        // The special targets are told apart by value first; only what remains is treated as an
        // object pointer.
        switch (FETargetValue(node->pMsgTarget)) {
        case FETarget_AllPackages:
            for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
                FEDeliverToPackage(this, p, msg, mask);
            break;
        case FETarget_Game:
            if (pInterface != nullptr) pInterface->NotificationMessage(msg, node->pMsgFrom, mask, reinterpret_cast<unsigned long>(pkg));
            break;
        case FETarget_PackageResponses:
            for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
                ProcessGlobalMessage(p, msg, mask);
            break;
        case FETarget_OwnResponses:
            if (pkg != nullptr) ProcessGlobalMessage(pkg, msg, mask);
            break;
        case FETarget_OwnPackage:
            // A package unloaded since the message was queued hears nothing.
            if (IsPackageActive(pkg)) FEDeliverToPackage(this, pkg, msg, mask);
            break;
        case FETarget_Sound:
            if (pInterface != nullptr) pInterface->NotifySoundMessage(msg, node->pMsgFrom, mask, reinterpret_cast<unsigned long>(pkg));
            break;
        case FETarget_Engine:
            if (pkg != nullptr && msg == FEMsg::DISABLE_PACKAGE_INPUT) pkg->bInputEnabled = false;
            if (pkg != nullptr && msg == FEMsg::ENABLE_PACKAGE_INPUT) pkg->bInputEnabled = true;
            break;
        default:
            ProcessObjectMessage(node->pMsgTarget, pkg, msg, mask);
            break;
        }
        delete node;
    }
}

void FEngine::ProcessObjectMessage(FEObject* obj, FEPackage* pkg, unsigned long msg, unsigned long mask)
{
    if (obj == nullptr) return;
    // A list takes the four scroll messages itself, so a scripted response to one of them on a
    // list object does not run. Other messages fall through to the object's responses.
    if (ProcessListBoxResponses(obj, pkg, msg) || ProcessCodeListBoxResponses(obj, pkg, msg)) return;
    if (FEMessageResponse* response = obj->FindResponse(msg)) ProcessResponses(response, obj, pkg, mask);
}

void FEngine::ProcessGlobalMessage(FEPackage* pkg, unsigned long msg, unsigned long mask)
{
    if (FEMessageResponse* response = pkg->FindResponse(msg)) ProcessResponses(response, nullptr, pkg, mask);
}

namespace {
// The selection step of a scroll message; false for any other message.
bool FEScrollStep(unsigned long msg, long& columns, long& rows)
{
    // Both steps are cleared first, so a scroll message moves along one axis only: right gives
    // columns 1 and rows 0, up gives columns 0 and rows -1.
    columns = rows = 0;
    switch (msg) {
    case FEMsg::SCROLL_RIGHT: columns = 1; return true;
    case FEMsg::SCROLL_DOWN: rows = 1; return true;
    case FEMsg::SCROLL_LEFT: columns = -1; return true;
    case FEMsg::SCROLL_UP: rows = -1; return true;
    default: return false;
    }
}
}  // namespace

bool FEngine::ProcessListBoxResponses(FEObject* obj, FEPackage*, unsigned long msg)
{
    FEListBox* list = FEObjectAs<FEListBox>(obj, FE_List);
    long columns, rows;
    if (list == nullptr || !FEScrollStep(msg, columns, rows)) return false;
    list->ScrollSelection(columns, rows);
    return true;
}

bool FEngine::ProcessCodeListBoxResponses(FEObject* obj, FEPackage*, unsigned long msg)
{
    FECodeListBox* list = FEObjectAs<FECodeListBox>(obj, FE_CodeList);
    long columns, rows;
    if (list == nullptr || !FEScrollStep(msg, columns, rows)) return false;
    list->ScrollSelection(columns, rows);
    return true;
}

// Runs the commands in order, with i serving as a program counter that the conditional commands
// move. obj is null for a package-level response and pkg may be null as well, so each command
// checks what it uses.
void FEngine::ProcessResponses(FEMessageResponse* response, FEObject* obj, FEPackage* pkg, unsigned long mask)
{
    for (unsigned long i = 0; i < response->Count; ++i) {
        const FEResponse& command = response->pResponseList[i];
        const unsigned long param = command.ResponseParam;
        switch (command.ResponseID) {
        case FERC_StartScript:
            if (obj != nullptr)
                if (FEScript* script = obj->FindScript(param)) {
                    obj->SetCurrentScript(script);
                    // Rewinds the script even if it was already the current one, so the command
                    // also restarts it.
                    script->CurTime = 0;
                }
            break;
        case FERC_SendMessage: {
            FEObject* target = FETargetObject(command.ResponseTarget);
            if (command.ResponseTarget != FETarget_Game && command.ResponseTarget != FETarget_OwnPackage) {
                // A GUID no object of the package has goes to every package.
                target = pkg != nullptr ? pkg->FindObjectByGUID(command.ResponseTarget) : nullptr;
            }
            QueueMessage(param, obj, pkg, target, mask);
            break;
        }
        case FERC_SendGameMessage:
            QueueMessage(param, obj, pkg, FETargetObject(FETarget_Game), mask);
            break;
        case FERC_SendSoundMessage:
            QueueMessage(param, obj, pkg, FETargetObject(FETarget_Sound), mask);
            break;
        case FERC_SetCurrentButton:
            if (pkg == nullptr) break;
            // A parameter of 0 clears the current button, while a GUID not found in the package
            // leaves the button as it was.
            if (param == 0) {
                pkg->SetCurrentButton(nullptr, false, true);
            } else if (FEObject* button = pkg->FindObjectByGUID(param)) {
                pkg->SetCurrentButton(button, true, true);
            }
            break;
        case FERC_SetInputEnabled:
            if (pkg != nullptr) pkg->bInputEnabled = param == 1;
            break;
        case FERC_RecordButton:
            if (pkg != nullptr)
                RecordLastPackageButton(pkg->nameHash, pkg->pCurrentButton != nullptr ? pkg->pCurrentButton->GUID : 0);
            break;
        case FERC_RecallButton: {
            if (pkg == nullptr) break;
            const unsigned long recorded = RecallLastPackageButton(pkg->nameHash);
            FEObject* button = recorded != 0 ? pkg->FindObjectByGUID(recorded) : nullptr;
            // The recorded button comes first, then the one named by param. With neither found,
            // the current button is cleared if param is 0 and otherwise stays unchanged.
            if (button == nullptr && param != 0) button = pkg->FindObjectByGUID(param);
            if (button != nullptr)
                pkg->SetCurrentButton(button, true, true);
            else if (param == 0)
                pkg->SetCurrentButton(nullptr, false, true);
            break;
        }
        case FERC_NoAutoNavigation:
            break;
        case FERC_TransferToChild:
            QueuePackageUserTransfer(pkg, true, mask);
            break;
        case FERC_TransferAllToChild:
            // The full mask is cut down to the package's own controllers when the transfer is
            // queued, so this moves all of them and not just those that sent the message.
            QueuePackageUserTransfer(pkg, true, 0xFFFF);
            break;
        case FERC_TransferToParent:
            QueuePackageUserTransfer(pkg, false, mask);
            break;
        case FERC_TransferAllToParent:
            QueuePackageUserTransfer(pkg, false, 0xFFFF);
            break;
        case FERC_SwitchPackage:
            if (pkg != nullptr) QueuePackageSwitch(command.GetStringParam(), pkg->Controllers);
            break;
        case FERC_PushPackage:
            if (pkg != nullptr) QueuePackagePush(command.GetStringParam(), pkg->Controllers);
            break;
        case FERC_PushPackagePerController:
            // Queues one push per controller bit: a mask of 0x5 gives two pushes, with masks 0x1
            // and 0x4.
            for (int port = 0; port < 8; ++port)
                if ((mask & (1u << port)) != 0) QueuePackagePush(command.GetStringParam(), 1u << port);
            break;
        case FERC_PopPackage:
            QueuePackagePop();
            break;
        case FERC_PushPackageNoControl:
            QueuePackagePush(command.GetStringParam(), 0);
            break;
        case FERC_RecordMarker:
            if (pkg != nullptr) RecordPackageMarker(pkg->name);
            break;
        case FERC_RecallMarker:
            // Recalling takes the marker off the stack even when pkg is null and no switch
            // follows.
            if (const char* marker = RecallPackageMarker())
                if (pkg != nullptr) QueuePackageSwitch(marker, pkg->Controllers);
            break;
        case FERC_ClearMarkers:
            ClearPackageMarkers();
            break;
        case FERC_IfScript:
        case FERC_IfNotScript: {
            // A package-level response has no object and so no current script: the test fails.
            const bool isCurrent = obj != nullptr && obj->pCurrentScript != nullptr && obj->pCurrentScript->ID == param;
            // Both tests need an object. IfNotScript passes for an object with no current script,
            // since isCurrent is then false.
            const bool passes = obj != nullptr && (command.ResponseID == FERC_IfScript ? isCurrent : !isCurrent);
            // The loop's own increment still follows, so execution resumes at the command after
            // the returned index.
            if (!passes) i = response->FindConditionBranchTarget(i);
            break;
        }
        case FERC_Else:
            // Reached in sequence, at the end of a branch that was taken, so the alternative is
            // jumped over.
            i = response->FindConditionBranchTarget(i);
            break;
        default:
            break;
        }
    }
}

// Searches from the tail, so when several packages have controllers the one latest in the list is
// chosen.
FEPackage* FEngine::FindPackageWithControl() const
{
    for (FEMinNode* n = PackList.GetTail(); n != nullptr; n = n->prev)
        if (static_cast<FEPackage*>(n)->Controllers != 0) return static_cast<FEPackage*>(n);
    return nullptr;
}

FEPackageCommand* FEngine::FindQueuedNodeWithControl() const
{
    for (FEMinNode* n = PackageCommands.GetTail(); n != nullptr; n = n->prev)
        if ((static_cast<FEPackageCommand*>(n)->iCommand & FEPC_Push) != 0) return static_cast<FEPackageCommand*>(n);
    return nullptr;
}

// Settles the mask a command carries and strips pkg of control. With Controllers 0x3 and mask 0 it
// returns 0x3, leaving OldControllers 0x3 and Controllers 0. A non-zero mask is returned as given,
// but the package still loses all its controllers.
unsigned long FEngine::HandOffPackageControlMask(FEPackage* pkg, unsigned long mask)
{
    if (pkg != nullptr) {
        if (mask == 0) mask = pkg->Controllers;
        pkg->OldControllers = pkg->Controllers;
        pkg->Controllers = 0;
        return mask;
    }
    if (mask != 0) return mask;
    // With no controlling package, control may already have been handed to a waiting command, so
    // the latest queued push supplies the mask. If there is none, 0xFFF is used.
    const FEPackageCommand* queued = FindQueuedNodeWithControl();
    return queued != nullptr ? queued->uControlMask : 0xFFF;
}

void FEngine::QueuePackageCommand(long command, unsigned long mask, const char* name)
{
    FEPackage* owner = FindPackageWithControl();
    FEPackageCommand* node = new (kMemCategory_FE, "FEPackageCommand", 0) FEPackageCommand;
    node->iCommand = command;
    node->pPackage = owner;
    // Done before the node joins the queue, so the search for an earlier push cannot find this
    // command itself.
    node->uControlMask = HandOffPackageControlMask(owner, mask);
    node->SetName(name);
    PackageCommands.AddTail(node);
}

void FEngine::QueuePackageUserTransfer(FEPackage* pkg, bool toChild, unsigned long mask)
{
    if (pkg == nullptr) return;
    FEPackageCommand* node = new (kMemCategory_FE, "FEPackageCommand", 0) FEPackageCommand;
    node->iCommand = toChild ? FEPC_ToChild : FEPC_ToParent;
    // Only controllers the package holds can be transferred: 0xFFFF with Controllers 0x3 gives
    // 0x3. The package keeps its mask here, unlike in QueuePackageCommand.
    node->uControlMask = mask & pkg->Controllers;
    node->pPackage = pkg;
    PackageCommands.AddTail(node);
}

bool FEngine::RecordPackageMarker(const char* name)
{
    // A full stack refuses the new marker and keeps the old ones. Names are cut to fit their
    // 256-byte slots.
    if (CurrentPackageRecordIndex >= FEngMaxRecordedPackages) return false;
    bSafeStrCpy(RecordedPackageNames[CurrentPackageRecordIndex++], name, 256);
    return true;
}

const char* FEngine::RecallPackageMarker()
{
    // Returns the newest marker and frees its slot. The text stays in place until the next record
    // overwrites it, so a caller must use or copy it before then.
    return CurrentPackageRecordIndex > 0 ? RecordedPackageNames[--CurrentPackageRecordIndex] : nullptr;
}

void FEngine::RecordLastPackageButton(unsigned long packageHash, unsigned long buttonGUID)
{
    // Older records of the package are blanked first, so a recall finds just the latest. If a
    // package in slot 3 is recorded again at slot 7, slot 3 gets hash 0 and waits for the ring to
    // come round.
    for (FEPackageButtonRec& rec : RecordedPackageButtons)
        if (rec.PackageHash == packageHash) rec.PackageHash = 0;
    RecordedPackageButtons[NextButtonRecordIndex] = {packageHash, buttonGUID};
    // Once the ring is full, the oldest slot is overwritten next.
    NextButtonRecordIndex = (NextButtonRecordIndex + 1) % FEngMaxRecordedButtons;
}

unsigned long FEngine::RecallLastPackageButton(unsigned long packageHash) const
{
    for (const FEPackageButtonRec& rec : RecordedPackageButtons)
        if (rec.PackageHash == packageHash) return rec.ButtonGUID;
    // A result of 0 covers both a package with no record and one recorded without a current
    // button; the recall command treats the two alike.
    return 0;
}
