// Packages at run time: look-ups, current button and the per-frame playing
// of the objects' scripts.
#include "frontend/feng/FEPackage.h"

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngStd.h"
#include "frontend/feng/FEngine.h"

// Plays and searches the objects of a running screen. Update walks the top-level objects;
// UpdateObject moves each one's script on, fires the events passed over, writes the tracks into
// the object's data and then goes down into groups. Look-ups, message counting and target building
// share one depth-first walk that a callback can stop by returning false. uHoldDirtyFlags is
// shared by all packages: a bit set in it cannot be cleared by FEClearFlags, so changes pile up
// until the engine lets go. FEPackageList keeps packages sorted by priority.
unsigned long FEPackage::uHoldDirtyFlags = 0;

// pEnginePtr stays null until the first Update. SetCurrentButton and IssueScriptMessages test it
// and send nothing before then.
FEPackage::FEPackage()
    : bExecuting(false), bUseIdleList(false), bIsLibrary(false), bStartEqualsAccept(false), bErrorScreen(false),
      Priority(0), Controllers(0xFFF), OldControllers(0xFFF), bInputEnabled(false), VersionNumber(0),
      pEnginePtr(nullptr), iTickIncrement(0), pFilename(nullptr), pParentPackage(nullptr), UserParam(0),
      NumRequests(0), pRequests(nullptr), NumMsgTargets(0), pMsgTargets(nullptr), NumLibRefs(0), pLibRefs(nullptr),
      pCurrentButton(nullptr), pResourceNames(nullptr), MouseObjectStates(nullptr), NumMouseObjects(0)
{
}

FEPackage::~FEPackage()
{
    // The target lists, pointer states and button map only point at objects, so they are dropped
    // before Objects is purged at the end.
    SetFilename(nullptr);
    FEngFree(pRequests);
    SetNumMsgTargets(0);
    FEngFree(pResourceNames);
    FEngFree(MouseObjectStates);
    Comments.Purge();
    SetNumLibraryRefs(0);
    ButtonMap.SetCount(0);
    LibrariesUsed.Purge();
    Responses.Purge();
    Objects.Purge();
}

FEObjectComment::~FEObjectComment() { FEngFree(pStr); }

void FEPackage::SetFilename(const char* name)
{
    // The old copy is freed before the new one is made, so name must not point into the current
    // pFilename.
    FEngFree(pFilename);
    pFilename = FEngStrDup(name);
}

// Runs one callback over the whole tree. An object without an "Init" script keeps the current
// script it had, but is still marked changed.
void FEPackage::InitializePackage()
{
    struct Initializer : FEObjectCallback {
        bool Callback(FEObject* obj) override
        {
            obj->Flags |= FF_DirtyFlags;
            for (FEScript* s = static_cast<FEScript*>(obj->Scripts.GetHead()); s != nullptr; s = s->GetNextScript())
                if (s->ID == FEHashUpper("Init")) {
                    obj->SetCurrentScript(s);
                    s->CurTime = 0;
                    break;
                }
            return true;
        }
    } init;
    ForAllObjects(init);
}

namespace {
// Depth first over a list of objects, each group before its children.
bool FEForAllInList(const FEMinList& list, FEObjectCallback& callback)
{
    // The next link is read after the callback returns, so a callback must not delete or unlink
    // the object it is given.
    for (FEMinNode* n = list.GetHead(); n != nullptr; n = n->next) {
        FEObject* obj = static_cast<FEObject*>(n);
        if (!callback.Callback(obj)) return false;
        FEGroup* group = FEObjectAs<FEGroup>(obj, FE_Group);
        // A false from deep inside a group comes back through here and ends the walk at every
        // level above.
        if (group != nullptr && !group->ForAllChildren(callback)) return false;
    }
    return true;
}

// Turns the walk into a search: the callback returns false on a match, which stops the walk, and
// the result is read from mFound. Where several objects match, the first in depth-first order
// wins; with no match the result is null.
template <typename Match>
FEObject* FEFindObject(FEPackage* package, Match match)
{
    struct Finder : FEObjectCallback {
        explicit Finder(Match m) : mMatch(m) {}
        bool Callback(FEObject* obj) override
        {
            if (!mMatch(obj)) return true;
            mFound = obj;
            return false;
        }
        Match mMatch;
        FEObject* mFound = nullptr;
    } finder(match);
    package->ForAllObjects(finder);
    return finder.mFound;
}
}  // namespace

bool FEPackage::ForAllObjects(FEObjectCallback& callback) { return FEForAllInList(Objects, callback); }

FEObject* FEPackage::FindObjectByHash(unsigned long hash)
{
    return FEFindObject(this, [hash](FEObject* obj) { return obj->NameHash == hash; });
}

FEObject* FEPackage::FindObjectByGUID(unsigned long guid)
{
    return FEFindObject(this, [guid](FEObject* obj) { return obj->GUID == guid; });
}

FEMessageResponse* FEPackage::FindResponse(unsigned long msg) const
{
    for (FEMinNode* n = Responses.GetHead(); n != nullptr; n = n->next)
        if (static_cast<FEMessageResponse*>(n)->MsgID == msg) return static_cast<FEMessageResponse*>(n);
    return nullptr;
}

FEMsgTargetList* FEPackage::GetMessageTargets(unsigned long msg) const
{
    // The result points into the array itself, so it is dead after the next SetNumMsgTargets.
    for (unsigned long i = 0; i < NumMsgTargets; ++i)
        if (pMsgTargets[i].MsgID == msg) return &pMsgTargets[i];
    return nullptr;
}

void FEPackage::SetNumMsgTargets(unsigned long n)
{
    delete[] pMsgTargets;
    // With n = 0 the pointer becomes null, which is how the destructor releases the lists.
    pMsgTargets = n > 0 ? new (kMemCategory_FE, "FEMsgTargetList", 0) FEMsgTargetList[n] : nullptr;
    NumMsgTargets = n;
}

// Queues the messages for the old button before those for the new one, then switches. Passing the
// button that is already current therefore queues an unhighlight followed by a highlight for it.
// The pointer changes even when no message can be sent.
void FEPackage::SetCurrentButton(FEObject* obj, bool withMessages, const bool highlight)
{
    if (withMessages && pEnginePtr != nullptr) {
        FEngine* engine = pEnginePtr;
        if (pCurrentButton != nullptr) {
            engine->QueueMessage(FEMsg::BUTTON_UNHIGHLIGHT, nullptr, this, pCurrentButton, 0);
            // The sound hook gets the button as the sender, whereas the button itself gets its
            // message with no sender.
            engine->QueueMessage(FEMsg::BUTTON_UNHIGHLIGHT, pCurrentButton, this, FETargetObject(FETarget_Sound), 0);
        }
        if (obj != nullptr) {
            const unsigned long msg = highlight ? FEMsg::BUTTON_HIGHLIGHT : FEMsg::BUTTON_UNHIGHLIGHT;
            engine->QueueMessage(msg, nullptr, this, obj, 0);
            engine->QueueMessage(msg, obj, this, FETargetObject(FETarget_Sound), 0);
        }
    }
    pCurrentButton = obj;
}

void FEPackage::Update(FEngine* engine, long ticks)
{
    // Set before the objects run, since UpdateObject hands pEnginePtr to the event code.
    pEnginePtr = engine;
    iTickIncrement = ticks;
    for (FEMinNode* n = Objects.GetHead(); n != nullptr; n = n->next) UpdateObject(static_cast<FEObject*>(n), ticks);
}

void FEPackage::UpdateGroup(FEGroup* group, long ticks)
{
    for (FEObject* child = group->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        // The flags go down before the child's update, so the child already sees them and, if it
        // is a group, passes on those still set.
        child->Flags |= group->Flags & FF_DirtyFlags;
        UpdateObject(child, ticks);
    }
}

namespace {
// Clears flags, unless the engine holds them until the next frame is drawn.
void FEClearFlags(FEObject* obj, unsigned long flags) { obj->Flags &= ~(flags & ~FEPackage::uHoldDirtyFlags); }
// Only ever sets the bit. Clearing it is left to the start of UpdateObject, so a change noticed at
// any point of the update survives to the end of it.
void FEMarkRenderDirty(FEObject* obj)
{
    if ((obj->Flags & FF_ChangeFlags) != 0) obj->Flags |= FF_RenderDirty;
}
}  // namespace

void FEPackage::UpdateObject(FEObject* obj, long ticks)
{
    // Without a pending change, the bit left by the previous update is dropped here. The last line
    // of the method sets it again if this update changes something.
    if ((obj->Flags & FF_ChangeFlags) != 0) obj->Flags |= FF_RenderDirty; else FEClearFlags(obj, FF_RenderDirty);

    // Kept aside because a chain replaces obj->pCurrentScript below.
    FEScript* const s = obj->pCurrentScript;
    bool settled = false;  // a finished once-script whose time did not move
    if (s != nullptr) {
        const long old = s->CurTime;
        s->CurTime += ticks;
        // Negative ticks can run a script backwards, but not past its start.
        if (s->CurTime < 0) s->CurTime = 0;
        const long t = s->CurTime;
        const long L = s->Length;
        // While the package is not executing, time simply runs on: no event fires and nothing
        // wraps or chains.
        if (t >= L && bExecuting) {
            if (FEScript* c = s->pChainTo) {
                // The old script's tracks are written once more before the switch, because the
                // next script need not cover the same fields.
                UpdateObjectTracks(obj, s);
                s->CurTime = 0;
                IssueScriptMessages(pEnginePtr, obj, s, old, L);
                obj->SetCurrentScript(c);
                // The overshoot carries over. With L = 30, old = 25 and 10 ticks, t is 35: the old
                // script fires its events from 25 to 30, and the next one starts at 5 after firing
                // those before 5.
                c->CurTime = t - L;
                IssueScriptMessages(pEnginePtr, obj, c, 0, c->CurTime);
            } else {
                switch (s->GetMode()) {
                case FEScript_Once:
                    IssueScriptMessages(pEnginePtr, obj, s, old, L);
                    // L + 1 marks a finished script. On later updates the range runs from L + 1 to
                    // L, which IssueScriptMessages rejects, so the closing events fire once.
                    s->CurTime = L + 1;
                    break;
                case FEScript_Loop:
                    // A loop of no length would divide by zero below.
                    if (L < 1) {
                        s->CurTime = 0;
                        break;
                    }
                    IssueScriptMessages(pEnginePtr, obj, s, old, L);
                    // With L = 30, old = 25 and t = 35, the events from 25 to 30 fire, the time
                    // becomes 5 and the events before 5 follow.
                    s->CurTime = t % L;
                    IssueScriptMessages(pEnginePtr, obj, s, 0, s->CurTime);
                    obj->SetupMoveToTracks();
                    break;
                case FEScript_PingPong:
                    // The clock covers the way out and the way back, 2 * L in all: with L = 30, t
                    // = 65 becomes 5. No length means no modulo.
                    s->CurTime = L < 1 ? 0 : t % (2 * L);
                    break;
                default:
                    break;
                }
            }
        } else if (bExecuting && s->Events.Count > 0) {
            switch (s->GetMode()) {
            case FEScript_Once:
                // The end is left out, so an event at exactly t waits for the next step, whose
                // range begins there.
                IssueScriptMessages(pEnginePtr, obj, s, old, t);
                break;
            case FEScript_Loop:
                if (t < old) {
                    IssueScriptMessages(pEnginePtr, obj, s, old, L);
                    IssueScriptMessages(pEnginePtr, obj, s, 0, t);
                } else {
                    IssueScriptMessages(pEnginePtr, obj, s, old, t);
                }
                break;
            case FEScript_PingPong:
                if (old < L) {
                    if (t < L) {
                        IssueScriptMessages(pEnginePtr, obj, s, old, t);
                    } else {
                        IssueScriptMessages(pEnginePtr, obj, s, old, L);
                        IssueScriptMessages(pEnginePtr, obj, s, L, t - L);
                    }
                } else if (t >= L) {
                    IssueScriptMessages(pEnginePtr, obj, s, old - L, t - L);
                } else {
                    IssueScriptMessages(pEnginePtr, obj, s, old - L, 0);
                    IssueScriptMessages(pEnginePtr, obj, s, 0, t);
                }
                break;
            default:
                break;
            }
        }

        // Read again, because a chain above may have changed it.
        FEScript* const current = obj->pCurrentScript;
        // With L = 30, the update that passes the end moves the time from, say, 25 to 31, so the
        // tracks are still written. The next one starts and ends at 31 and skips them, unless
        // FF_ForceUpdate is set.
        settled = bExecuting && current == s && s->CurTime == old && s->CurTime == L + 1 &&
                  (obj->Flags & FF_ForceUpdate) == 0;
        if (!settled && current != nullptr) UpdateObjectTracks(obj, current);
    }

    // Children are updated even when the group itself has settled, since they have scripts of
    // their own.
    if (FEGroup* group = FEObjectAs<FEGroup>(obj, FE_Group)) UpdateGroup(group, ticks);
    if (FEListBox* list = FEObjectAs<FEListBox>(obj, FE_List)) list->Update(static_cast<float>(ticks));
    if (FECodeListBox* list = FEObjectAs<FECodeListBox>(obj, FE_CodeList)) list->Update(static_cast<float>(ticks));
    FEMovie* movie = FEObjectAs<FEMovie>(obj, FE_Movie);
    if (movie != nullptr && bExecuting) movie->CurTime += static_cast<unsigned long>(ticks);

    // A settled object skipped UpdateObjectTracks, which otherwise keeps these two flags.
    if (settled) FEClearFlags(obj, FF_ColorAnimating | FF_TracksAnimating);
    FEClearFlags(obj, FF_ForceUpdate);
    FEMarkRenderDirty(obj);
}

void FEPackage::UpdateObjectTracks(FEObject* obj, FEScript* script)
{
    const long t = script->CurTime;
    // Track 0 counts as the colour track only if it writes to the start of the data block.
    FEKeyTrack* colour = script->TrackCount > 0 && script->pTracks[0].LongOffset == 0 ? &script->pTracks[0] : nullptr;
    // Alpha is word 3 of the block: an invisible object only animates its colour.
    auto alpha = [obj]() { return obj->DataSize >= sizeof(FEColor) ? obj->GetObjData()->Col.a : 0; };
    if (bExecuting) {
        if (colour != nullptr) {
            if (colour->IsAtRest()) FEClearFlags(obj, FF_ColorAnimating); else obj->Flags |= FF_ColorAnimating;
            // Colour goes first because it may change the alpha tested next: an object fading in
            // from alpha 0 gets its other tracks in the same update.
            FEKeyInterpFast(colour, t, FEKeyTrackField(colour, obj));
        } else {
            FEClearFlags(obj, FF_ColorAnimating);
        }
        if (alpha() != 0) {
            bool allAtRest = true;
            for (unsigned long i = 0; i < script->TrackCount; ++i) {
                FEKeyTrack* track = &script->pTracks[i];
                // Only the rest test is cut short once a moving track is found; the interpolation
                // below still runs for each track.
                allAtRest = allAtRest && track->IsAtRest();
                FEKeyInterpFast(track, t, FEKeyTrackField(track, obj));
            }
            if (allAtRest) FEClearFlags(obj, FF_TracksAnimating); else obj->Flags |= FF_TracksAnimating;
        } else {
            FEClearFlags(obj, FF_TracksAnimating);
        }
    } else {
        // Outside execution the values are written in the same order, but the animating flags are
        // left alone.
        if (colour != nullptr) FEKeyInterp(colour, t, FEKeyTrackField(colour, obj));
        if (alpha() != 0)
            for (unsigned long i = 0; i < script->TrackCount; ++i)
                FEKeyInterp(&script->pTracks[i], t, FEKeyTrackField(&script->pTracks[i], obj));
    }
    FEMarkRenderDirty(obj);
}

void FEPackage::IssueScriptMessages(FEngine* engine, FEObject* obj, FEScript* script, long from, long to)
{
    if (to < from || engine == nullptr) return;
    // The range is half open except at the script's end. With Length 30, a step to 20 leaves an
    // event at 20 for the next step, while a step to 30 gives end = 31 and fires an event at 30,
    // as no later step would.
    const unsigned long end = static_cast<unsigned long>(to == script->Length ? to + 1 : to);
    const unsigned long start = static_cast<unsigned long>(from);
    for (long i = 0; i < script->Events.Count; ++i) {
        const FEEvent& event = script->Events.pEvent[i];
        if (event.tTime < start || event.tTime >= end) continue;
        switch (event.Target) {
        case FETarget_Game:
            // The game is told at once, while the other targets get a queued message.
            if (engine->pInterface != nullptr)
                engine->pInterface->NotificationMessage(event.EventID, obj, 0, reinterpret_cast<unsigned long>(this));
            break;
        case FETarget_OwnPackage:
        case FETarget_Sound:
        case FETarget_Engine:
            engine->QueueMessage(event.EventID, obj, this, FETargetObject(event.Target), 0);
            break;
        default: {
            // Target 0 looks for the object with GUID 0, which never exists.
            FEObject* target = event.Target != FETarget_AllPackages ? FindObjectByGUID(event.Target) : nullptr;
            // Carried out here instead of being queued. A target that is not found makes the
            // current button null.
            if (event.EventID == FEMsg::SET_CURRENT_BUTTON)
                SetCurrentButton(target, true, true);
            else
                engine->QueueMessage(event.EventID, obj, this, target, 0);
            break;
        }
        }
    }
}

void FEPackageList::AddPackage(FEPackage* package)
{
    // Stays null when the list is empty or starts with a higher priority, which puts the package
    // at the front. Adding a 2 to priorities 1, 2, 2, 5 stops after the second 2.
    FEMinNode* after = nullptr;
    for (FEMinNode* n = GetHead(); n != nullptr && static_cast<FEPackage*>(n)->Priority <= package->Priority;
         n = n->next)
        after = n;
    AddNode(after, package);
}

bool FEPackageList::RemovePackage(FEPackage* package)
{
    // The package is only unlinked, not deleted.
    if (!IsInList(package)) return false;
    RemNode(package);
    return true;
}

void FEPackageList::ReplaceParentLinks(const FEPackage* old, const FEPackage* replacement)
{
    for (FEPackage* p = GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
        if (p->pParentPackage == old) p->pParentPackage = const_cast<FEPackage*>(replacement);
}

FECountMsgs::~FECountMsgs()
{
    FEngFree(pMsgIDs);
    FEngFree(pCounts);
}

// Finds each id by a linear search of pMsgIDs; pCounts uses the same index, so both arrays must
// grow together.
bool FECountMsgs::Callback(FEObject* obj)
{
    for (FEMinNode* n = obj->Responses.GetHead(); n != nullptr; n = n->next) {
        const unsigned long id = static_cast<FEMessageResponse*>(n)->MsgID;
        if (obj->FindResponse(id) != n) continue;  // an object counts once per id
        unsigned long i = 0;
        while (i < NumMsgs && pMsgIDs[i] != id) ++i;
        if (i == NumMsgs) {
            if (NumMsgs == Alloc) {
                // Raised before grow runs, since both calls size their new array from it and copy
                // the NumMsgs entries in use.
                Alloc += 32;
                auto grow = [this](unsigned long* old) {
                    auto* array = static_cast<unsigned long*>(FEngMalloc(Alloc * sizeof(unsigned long), "FECountMsgs"));
                    if (old != nullptr) FEngMemCpy(array, old, NumMsgs * sizeof(unsigned long));
                    FEngFree(old);
                    return array;
                };
                pMsgIDs = grow(pMsgIDs);
                pCounts = grow(pCounts);
            }
            pMsgIDs[i] = id;
            // The grown array is not cleared, so a new entry needs its zero.
            pCounts[i] = 0;
            ++NumMsgs;
        }
        ++pCounts[i];
    }
    return true;
}

bool FEBuildMsgs::Callback(FEObject* obj)
{
    for (FEMinNode* n = obj->Responses.GetHead(); n != nullptr; n = n->next) {
        const unsigned long id = static_cast<FEMessageResponse*>(n)->MsgID;
        // Skips repeated ids just as FECountMsgs does, so an object is appended once per id and
        // the numbers agree with the counts.
        if (obj->FindResponse(id) != n) continue;
        // The lists must exist before this walk; an id without a list is passed over.
        if (FEMsgTargetList* list = pPackage->GetMessageTargets(id)) list->AppendTarget(obj);
    }
    return true;
}
