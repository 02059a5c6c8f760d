// Clip events: which events a clip reacts to, and queueing its placement
// actions and handler members on the animation target's action queue.
#include "fyt/FytActionInterpreter.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytClipEvents.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytStringPool.h"

namespace {

// Decides which events a clip reacts to and gets the reactions run or queued. Two sources feed it:
// action blocks attached at placement, and script handlers found as members of the clip or its
// prototypes. Handler presence is cached as bits in each hash's nEventHandlers, which lets a clip
// without a matching reaction be turned away without member lookups. Initialize, construct and
// unload blocks run at once; the other reactions go to the front or back of the animation target's
// action queue.
struct FytClipEventRow {
    uint32_t flag;
    StringCode name;
};

// Searched first to last.
const FytClipEventRow _aClipEvents[] = {
    {kFytEventEnterFrame, SC_onEnterFrame}, {0x400, SC_onPress},       {0x800, SC_onRelease},
    {0x1000, SC_onReleaseOutside},          {0x10, SC_onMouseDown},    {0x20, SC_onMouseUp},
    {0x8, SC_onMouseMove},                  {0x80, SC_onKeyUp},        {0x40, SC_onKeyDown},
    {kFytEventLoad, SC_onLoad},             {kFytEventUnload, SC_onUnload}, {0x100, SC_onData},
    {kFytEventRollOver, SC_onRollOver},     {kFytEventRollOut, SC_onRollOut}, {0x8000, SC_onDragOver},
    {0x10000, SC_onDragOut},                {0x80000, SC_onMouseWheel},
};

FytNativeHash* FytProtoHash(const FytNativeHash* hash)
{
    // A missing or undefined prototype gives null, which ends the walk in HasEventMember.
    FytValue* proto = hash ? hash->mp__proto__ : nullptr;
    return proto && proto->getIsDefined() ? proto->GetNativeHashVirtual() : nullptr;
}

// Runs a placement block at once as a temporary function named after the event.
void FytRunBlockAsFunction(FytCIH* clip, const unsigned char* actions, StringCode nameCode)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    auto* function = new FytScriptFunctionByteCodeBlock(actions, -1, in.constantPool,
                                                        StringPool::GetString(nameCode).c_str(), clip, nullptr);
    if (!function) return;
    FytActionSetup setup;
    void* token = in.PrepareForExecution(&setup);
    in.thisStack.push(clip);
    // This reference keeps the temporary function alive through the call; the Release after it
    // lets the function go.
    function->AddRef();
    // The call may leave results on the stack, so it is cut back to its earlier height: 5 before
    // and 6 after pops 1.
    const long height = in.stackCount();
    in.callFunction(clip, function, 0, nullptr, nullptr, false);
    in.stackSafePop(in.stackCount() - height);
    function->Release();
    in.thisStack.pop();
    in.CleanupAfterExecution(token, &setup);
}

}  // namespace

FytValue* FytBindHandlerToClip(FytValue* handler, FytCIH* clip)
{
    if (!handler || !handler->isScriptFunction()) return handler;
    auto* function = static_cast<FytScriptFunctionBase*>(handler);
    // A function with no clip, or already tied to this one, is returned as it is, so only handlers
    // from elsewhere cost a duplicate.
    if (!function->mpCIH || function->mpCIH == clip) return handler;
    // A handler defined in another clip runs bound to this one.
    FytScriptFunctionBase* bound = function->Duplicate(clip);
    if (!bound) return handler;
    FytCIH* newRoot = function->mpCIH->GetRootAnimation();
    if (bound->mpParentAnim != newRoot) {
        // A function holds its root movie by both a zombie count and a reference. The count is
        // dropped first, since the release may destroy the root.
        if (FytCIH* oldRoot = bound->mpParentAnim) {
            oldRoot->DecZombieCount();
            oldRoot->Release();
        }
        bound->mpParentAnim = newRoot;
        if (newRoot) {
            newRoot->IncZombieCount();
            newRoot->AddRef();
        }
    }
    bound->setGCRoot(1);
    return bound;
}

long FytCIH::HasClipEvent(long flags) const
{
    const FytCharacterSpriteInstBase* sprite = GetSpriteInstBase();
    // The result is the matching bits, not a plain 1, and 0 for a clip without a sprite instance.
    return sprite ? static_cast<long>(sprite->GetObjectClipActions() & static_cast<uint32_t>(flags)) : 0;
}

long FytCIH::HasEventMember(long flags) const
{
    int guard = 0;  // a prototype chain that loops ends here
    // The first hash with any match decides and later prototypes are not merged in: asked for
    // 0xC00, an own hash with 0x400 gives 0x400 even if the prototype has 0x800.
    for (const FytNativeHash* h = GetNativeHash(); h && guard < 256; h = FytProtoHash(h), ++guard)
        if (h->nEventHandlers & static_cast<uint32_t>(flags)) return static_cast<long>(h->nEventHandlers & flags);
    return 0;
}

bool FytCIH::FindAndSetEvents()
{
    FytNativeHash* hash = GetNativeHash();
    if (!hash) return false;
    bool input = false;
    for (const FytClipEventRow& row : _aClipEvents) {
        // Bits already noted are skipped, so the result speaks only for handlers this call newly
        // finds. findChild also sees inherited members, yet the bit is written to the clip's own
        // hash.
        if ((hash->nEventHandlers & row.flag) || !(row.flag & kFytClipActionTriggers)) continue;
        FytValue* member = findChild(&StringPool::GetString(row.name), nullptr, false);
        if (!member || !member->getIsDefined()) continue;
        hash->nEventHandlers |= row.flag;
        if (row.flag & kFytInputClipActionTriggers) input = true;
    }
    return input;
}

bool FytCIH::queueClipEvents(int nEventFlags, unsigned int input, int bFromListenerSet)
{
    const FytCharacterType kind = GetKind();
    if (kind == FytCharacterType_Text || kind == FytCharacterType_Shape || kind == FytCharacterType_StaticText)
        return false;
    const uint32_t events = static_cast<uint32_t>(nEventFlags);
    // Both tests read cached bits, so a handler whose bit was never set is not found here.
    if (!HasClipEvent(nEventFlags) && !HasEventMember(nEventFlags)) return false;
    FytAnimationTarget* target = FytSimAnimationTarget();
    FytActionQueueC* queue = target ? target->mpFytActionPool : nullptr;
    bool queued = false;

    FytCharacterSpriteInstBase* sprite = GetSpriteInstBase();
    if (const FytEventActionSet* set = sprite ? sprite->mpClipActions : nullptr) {
        for (int32_t i = 0; i < set->nEventActions; ++i) {
            const FytEventActionBlock& block = set->aEventActions[i];
            const uint32_t hit = block.nTriggers & events;
            if (!hit) continue;
            // These blocks run immediately and need no queue; the first one that matches ends the
            // call.
            if (hit & (kFytEventInitialize | kFytEventConstruct | kFytEventUnload)) {
                FytRunBlockAsFunction(this, block.actions, (hit & kFytEventInitialize) ? SC_onLoad : SC_onUnload);
                return true;
            }
            if (!queue) continue;
            if (hit & kFytEventEnterFrame) {
                queue->AddActionFront(block.actions, this, 0);
            } else if (hit & kFytEventKeyPress) {
                // The key code sits in input from bit 17 up: 0x1A0000 >> 17 is 13, so only blocks
                // with key code 13 are queued.
                if (block.nKeyCode != static_cast<int32_t>(input >> 17)) continue;
                queue->AddActionFront(block.actions, this, input);
            } else {
                queue->AddActionBack(block.actions, this, input);
            }
            queued = true;
        }
    }

    // Handler members are considered only when the caller passes bFromListenerSet; otherwise the
    // placement actions alone decide the result.
    if (!bFromListenerSet || !HasEventMember(nEventFlags) || !queue) return queued;
    const FytClipEventRow* row = nullptr;
    // One call queues at most one handler member, the earliest row that matches: 0x400 | 0x800
    // picks onPress, not onRelease.
    for (const FytClipEventRow& r : _aClipEvents)
        if (r.flag & events) {
            row = &r;
            break;
        }
    if (!row) return queued;
    const QxStringC& name = StringPool::GetString(row->name);
    const bool rollEvent = row->flag == kFytEventRollOver || row->flag == kFytEventRollOut;
    FytNativeHash* own = GetNativeHash();
    // A handler in the clip's own hash is queued without rebinding. Roll handlers go to the back
    // of the queue and others to the front.
    if (FytValue* member = own ? own->Lookup(&name) : nullptr) {
        if (rollEvent)
            queue->AddFunctionBack(this, member, 0, input);
        else
            queue->AddFunctionFront(this, member, 0, input);
        return true;
    }
    FytValue* found = findChild(&name, nullptr, false);
    if (!found || !found->getIsDefined()) return queued;
    // An inherited handler may belong to another clip, so it is bound to this one before queueing.
    // On this path onLoad joins the roll handlers at the back.
    found = FytBindHandlerToClip(found, this);
    if (rollEvent || row->flag == kFytEventLoad)
        queue->AddFunctionBack(this, found, 0, input);
    else
        queue->AddFunctionFront(this, found, 0, input);
    return true;
}
