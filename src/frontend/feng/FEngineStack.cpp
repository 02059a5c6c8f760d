// The package stack: push, pop, switch and unload, the idle and library
// lists, error screens, the command pass at the end of each frame and the
// frame update itself.
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/FrontendServices.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngine.h"

namespace {
// Runs the frame and changes the package stack. Update refreshes pointers and pads, gives input to
// the packages allowed to run, updates them, delivers messages and then runs the queued commands,
// so queued pushes and pops wait until the walk over the packages is done. PushPackage revives an
// idle package or loads one; Unload returns it to the idle list or shuts it down and lets go of
// its libraries. A package that hands off its controllers keeps the mask in OldControllers, from
// which a later pop or a failed push restores it.
constexpr unsigned char kErrorPackageLevel = 106;

// The controller port of a front-end player; -1 when the player has none.
int FEPlayerPort(int player)
{
    // Without a manager, player and port numbers are taken as equal: player 2 is on port 2.
    return FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayersJoystickPort(player) : player;
}
}  // namespace

void FEngine::SetNumJoyPads(unsigned char n)
{
    // The pads are replaced even when n is unchanged, so presses and hold times gathered so far
    // are lost.
    delete[] pJoyPad;
    pJoyPad = n > 0 ? new (kMemCategory_FE, "FEJoyPad", 0) FEJoyPad[n] : nullptr;
    // Must match the array just made, since the loops index pJoyPad up to this count; with 0 the
    // null pointer is never followed.
    NumJoyPads = n;
    for (unsigned long& d : HoldDecrement) d = 0;
}

void FEngine::SetExecution(bool executing)
{
    bExecuting = executing;
    for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage()) p->bExecuting = executing;
}

void FEngine::SetInitialState()
{
    for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage()) p->InitializePackage();
    for (unsigned long j = 0; j < NumJoyPads; ++j) pJoyPad[j].Reset();
    for (FEMouse& mouse : Mouse) mouse.Reset();
}

bool FEngine::ForAllObjects(FEObjectCallback& callback)
{
    // A package whose walk returns false ends the whole walk, and the packages above it are not
    // visited.
    for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
        if (!p->ForAllObjects(callback)) return false;
    return true;
}

void FEngine::Update(const long ticks, unsigned int)
{
    if (bDebugMessages && pInterface != nullptr) pInterface->DebugMessageBeginUpdate();
    // While paused, no input is read here and neither messages nor commands are run, but the
    // packages' own Update is still called below.
    if (bExecuting) {
        PadHoldRegistered = 0;
        for (int p = 0; p < 4; ++p) {
            // Cleared for each player, so a pointer the game fills nothing in for does not inherit
            // the previous player's data.
            FEMouseInfo info{};
            const int port = FEPlayerPort(p);
            // A player without a controller has a disconnected pointer; the game is not asked about port -1.
            if (pInterface != nullptr && port >= 0) {
                pInterface->UpdateDPDState(static_cast<unsigned char>(port), Mouse[p].bIsEnabled);
                pInterface->GetMouseInfo(static_cast<unsigned char>(port), info);
            }
            Mouse[p].Update(info, static_cast<unsigned long>(ticks));
        }
        for (unsigned long j = 0; j < NumJoyPads; ++j) {
            const unsigned long mask = pInterface != nullptr ? pInterface->GetJoyPadMask(static_cast<unsigned char>(j)) : 0;
            pJoyPad[j].Update(mask, static_cast<unsigned long>(ticks));
        }
        for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage()) {
            if (!p->bInputEnabled || !PackageRuns(p)) continue;
            ProcessPadsForPackage(p);
            ProcessMouseForPackage(p);
        }
        // Hold times shrink only after every package has read them, and only for directions that
        // fired.
        for (int b = 0; b < FENumPadButtons; ++b) {
            if ((PadHoldRegistered & (1ul << b)) == 0) continue;
            for (unsigned long j = 0; j < NumJoyPads; ++j) pJoyPad[j].DecrementHold(1ul << b, HoldDecrement[b]);
        }
        for (unsigned long& d : HoldDecrement) d = 0;
        // Taken over at the end, so a direction that fires in one package does not change the
        // threshold for the next package in this frame.
        FastRep = FastRepCache;
    }

    // Objects keep their change flags until a frame has been drawn.
    if (bExecuting) FEPackage::uHoldDirtyFlags = bRenderedRecently ? 0 : 0xFFFFFFFFu;
    for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage()) {
        if (!PackageRuns(p)) continue;
        // An update queues package commands; it never pushes or pops directly.
        FEMinNode* const pCachedNext = p->GetNext();
        // The loop continues from p after its update, so p and its neighbours must still be linked
        // as before; the asserts catch an update that changed the stack directly.
        FEMinNode* const pCachedPrev = p->GetPrev();
        p->Update(this, ticks);
        FEPackage* const pPackage = p;
        bAssert(pPackage->GetNext() == pCachedNext);
        bAssert(pPackage->GetPrev() == pCachedPrev);
    }
    if (bExecuting) {
        ProcessMessageQueue();
        ProcessPackageCommands();
        // Commands can queue messages too, such as CONTROL_TRANSFERRED, and these are still
        // delivered in this frame.
        if (MsgQ.GetHead() != nullptr) ProcessMessageQueue();
        // Only Render can set it again, so a second update without a draw in between holds the
        // change flags.
        bRenderedRecently = false;
    }
    if (bDebugMessages && pInterface != nullptr) pInterface->DebugMessageEndUpdate();
}

FEPackage* FEngine::FindIdlePackage(const char* name) const
{
    return static_cast<FEPackage*>(IdleList.FindNode(name));
}

FEPackage* FEngine::PushPackage(const char* pPackageName, unsigned char Level, unsigned long ControlMask,
                                bool isErrorPackage)
{
    if (pPackageName == nullptr) return nullptr;
    FEPackage* pkg = FindIdlePackage(pPackageName);
    if (pkg == nullptr) {
        // An idle package can also be found by its bare file name: "ui/menu" is looked up again as
        // "menu", with either kind of slash.
        const char* last = nullptr;
        for (const char* c = pPackageName; *c != '\0'; ++c)
            if (*c == '/' || *c == '\\') last = c;
        if (last != nullptr) pkg = FindIdlePackage(last + 1);
    }
    if (pkg != nullptr) {
        pkg->InitializePackage();
        // Makes Unload return the package to the idle list instead of destroying it.
        pkg->bUseIdleList = true;
        IdleList.RemNode(pkg);
        // Its parent was the one of its last time on the stack, which may be gone.
        pkg->pParentPackage = nullptr;
    } else {
        unsigned char* buffer = nullptr;
        bool owns = false;
        unsigned long size = 0;
        if (pInterface == nullptr || !pInterface->GetPackageData(pPackageName, &buffer, owns, size) || buffer == nullptr)
            return nullptr;
        pkg = LoadPackage(buffer, size, false);
        // Freed even when the image was refused. An owned buffer must come from new[], and the
        // loaded package must not keep pointers into it.
        if (owns) delete[] buffer;
        if (pkg == nullptr) return nullptr;
    }
    pkg->Controllers = ControlMask;
    // Has to be set before AddPackage, which places the package by its priority.
    pkg->Priority = Level;
    pkg->bExecuting = bExecuting;
    pkg->bErrorScreen = isErrorPackage;
    pkg->pEnginePtr = this;
    if (pInterface != nullptr) pInterface->PackageWasLoaded(pkg);
    PackList.AddPackage(pkg);
    return pkg;
}

bool FEngine::UnloadPackage(FEPackage* pkg) { return Unload(pkg, pkg != nullptr ? pkg->pParentPackage : nullptr); }

bool FEngine::Unload(FEPackage* pkg, FEPackage* newParentOfChildren)
{
    // No queued message may refer to the package once it is gone.
    ProcessMessageQueue();
    if (pkg == nullptr || !PackList.RemovePackage(pkg)) return false;
    // The answer is kept until after Shutdown, where it decides whether the engine deletes the
    // package. Without a game interface, a package that does not go idle is deleted.
    const bool del = pInterface != nullptr ? pInterface->PackageWillUnload(pkg) : true;
    // Its children would otherwise keep a parent that is no longer on the stack.
    PackList.ReplaceParentLinks(pkg, newParentOfChildren);
    // Commands naming this package would otherwise be run later with a dangling pointer. The
    // command being run is not among them, since the pass took it off the queue first. The loop
    // steps on before it deletes a node.
    for (FEMinNode* n = PackageCommands.GetHead(); n != nullptr;) {
        FEPackageCommand* command = static_cast<FEPackageCommand*>(n);
        n = n->next;
        if (command->pPackage != pkg) continue;
        PackageCommands.RemNode(command);
        delete command;
    }
    if (pkg->bUseIdleList) {
        AddToIdleList(pkg);
        return true;
    }
    for (FEMinNode* n = pkg->LibrariesUsed.GetHead(); n != nullptr; n = n->next) {
        FEPackage* lib = FindLibraryPackage(static_cast<FENode*>(n)->nameHash);
        if (lib == nullptr) continue;
        // With three users the count drops to 2; at 1 the last user is leaving and the library
        // itself may go.
        if (lib->Priority > 1)
            --lib->Priority;
        else
            UnloadLibraryPackage(lib);
    }
    pkg->Shutdown(pInterface);
    if (del) delete pkg;
    return true;
}

void FEngine::UnloadLibraryPackage(FEPackage* lib)
{
    if (pInterface == nullptr || !pInterface->UnloadUnreferencedLibrary(lib)) {
        // Libraries, once loaded, stay for the life of the engine unless the game releases them.
        lib->Priority = 1;
        return;
    }
    // Taken off the list first, so that no lookup can return the library while it is being shut
    // down.
    RemoveFromLibraryList(lib);
    const bool del = pInterface->PackageWillUnload(lib);
    lib->Shutdown(pInterface);
    if (del) delete lib;
}

long FEngine::GetNumPackagesBelowPriority(unsigned char priority) const
{
    long n = 0;
    for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
        if (p->Priority < static_cast<long>(priority)) ++n;
    for (FEMinNode* node = PackageCommands.GetHead(); node != nullptr; node = node->next) {
        const long command = static_cast<FEPackageCommand*>(node)->iCommand;
        if (n == 0 && (command & (FEPC_Pop | FEPC_Push)) != 0)
            ++n;
        else if ((command & FEPC_Push) != 0)
            ++n;
        else if ((command & FEPC_Pop) != 0)
            --n;
    }
    return n;
}

long FEngine::PushErrorPackage(const char* name, unsigned long controlMask)
{
    // Looked up before the push, because afterwards the error screen, on top and holding
    // controllers, could be found instead.
    FEPackage* owner = FindPackageWithControl();
    const unsigned long mask = HandOffPackageControlMask(owner, controlMask);
    FEPackage* pkg = PushPackage(name, kErrorPackageLevel, mask, true);
    if (pkg == nullptr) {
        // Nothing would ever pop it: the owner keeps its controllers and no error screen is up.
        if (owner != nullptr) owner->Controllers = owner->OldControllers;
        return -1;
    }
    pkg->pParentPackage = owner;
    bErrorScreenMode = true;
    return NumErrorPackages++;
}

void FEngine::PopErrorPackage()
{
    // The screen stays until this command runs, while the count falls at once.
    // ProcessPackageCommands needs that count at 0 after the pass to leave error mode.
    QueuePackageCommand(FEPC_ErrorPop, 0, nullptr);
    --NumErrorPackages;
}

void FEngine::TransferControllers(FEPackage* from, FEPackage* to, unsigned long mask)
{
    // Only ports that `from` really holds move: with controllers 6 and mask 3, moved is 2, `from`
    // keeps 4 and `to` gains 2.
    const unsigned long moved = from->Controllers & mask;
    from->Controllers &= ~moved;
    to->Controllers |= moved;
    QueueMessage(FEMsg::CONTROL_TRANSFERRED, nullptr, to, FETargetObject(FETarget_OwnPackage), mask);
}

void FEngine::ProcessPackageCommands()
{
    // Commands queued during the pass wait for the next one.
    for (unsigned long left = PackageCommands.GetNumElements(); left > 0; --left) {
        FEPackageCommand* command = static_cast<FEPackageCommand*>(PackageCommands.RemHead());
        const long bits = command->iCommand;
        // FEPC_ErrorPop (0x11) is a pop with the 0x10 bit that lets it through. Other commands go
        // back to the tail and keep their order among themselves; the count taken at the start
        // still ends the loop.
        if (bErrorScreenMode && (bits & 0x10) == 0) {
            PackageCommands.AddTail(command);
            continue;
        }
        FEPackage* pkg = command->pPackage;
        long prio = -1;
        // A command without a package applies to the topmost one that has controllers. Its mask is
        // saved before it is cleared, so that it can be restored later.
        if (pkg == nullptr) {
            pkg = command->pPackage = FindPackageWithControl();
            if (pkg != nullptr) {
                pkg->OldControllers = pkg->Controllers;
                pkg->Controllers = 0;
            }
        }
        // Stays -1 when no package has control, which makes a pop do nothing.
        if (pkg != nullptr) prio = pkg->Priority;

        FEPackage* popped = nullptr;
        FEPackage* poppedParent = nullptr;
        if ((bits & FEPC_Pop) != 0 && prio >= 0) {
            popped = pkg;
            poppedParent = pkg->pParentPackage;
            if (poppedParent != nullptr) poppedParent->Controllers = poppedParent->OldControllers;
            // A switch hands the children to the package that replaces it once that is pushed.
            Unload(pkg, (bits & FEPC_Push) != 0 ? popped : poppedParent);
            // Unload may have deleted the package, so null keeps the branches below away from it.
            // `popped` is not followed again here, only passed on as the old parent link to
            // replace.
            pkg = nullptr;
            // Makes a replacement land on the same level: popping priority 3 leaves 2, and the
            // push below adds 1 again. A plain push over priority 3 goes to 4.
            --prio;
        }
        if ((bits & FEPC_Push) != 0) {
            // With no package in control this is -1 + 1, so the push lands on level 0.
            FEPackage* pushed = PushPackage(command->GetName(), static_cast<unsigned char>((prio + 1) & 0xFF),
                                            command->uControlMask, false);
            if (popped != nullptr) {
                // Children of the replaced package go to its replacement, or to its parent when none came.
                PackList.ReplaceParentLinks(popped, pushed != nullptr ? pushed : poppedParent);
                // The replacement becomes a child of the same parent, not of the package it
                // replaced.
                if (pushed != nullptr) pushed->pParentPackage = poppedParent;
            } else if (pushed != nullptr && prio >= 0) {
                pushed->pParentPackage = pkg;
            } else if (pushed == nullptr && pkg != nullptr && PackList.IsInList(pkg)) {
                // Nothing took the controllers the package handed off: it keeps them.
                pkg->Controllers = pkg->OldControllers;
            }
        }
        if ((bits & FEPC_ToParent) != 0 && pkg != nullptr && pkg->pParentPackage != nullptr)
            TransferControllers(pkg, pkg->pParentPackage, command->uControlMask);
        if ((bits & FEPC_ToChild) != 0 && pkg != nullptr) {
            for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
                if (p->pParentPackage == pkg) {
                    // If several packages have this parent, only the first from the bottom of the
                    // stack gets the controllers.
                    TransferControllers(pkg, p, command->uControlMask);
                    break;
                }
        }
        // The pass owns a command once it is off the queue; those held back skip this line because
        // the queue has them again.
        delete command;
    }
    // Checked only after the loop, so commands held back in this pass run in the next one at the
    // earliest.
    if (NumErrorPackages == 0) bErrorScreenMode = false;
}
