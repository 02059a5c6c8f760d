// Voices: their single allocation, their commands, and their moves between
// the system's voice lists.
#include "audio/core/Voice.h"

#include <cstring>

#include "audio/core/PlugIn.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Builds a voice with its plug-ins in one memory block and moves it between the system's active
// array and its linked lists. CreateInstance, Release and SetPriority run on the game thread and
// write commands; the handlers later apply them on the audio thread, so list changes happen there.
// An expelling or pausing voice is on its list and still in the active array, while an expelled,
// paused or unpausing one is only on its list. Each voice has a single list link, so it must leave
// one list before it joins another.
constexpr uint32_t VoiceRoundUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// Which list a voice at this home is linked into (none when active).
ListDStack* ListOfHome(System* s, uint8_t home)
{
    // The result is also null for an unknown value, so a caller must either test it, as
    // ExpelImmediate does, or check the home first, as ReleaseImmediate does.
    switch (home) {
    case VOICEHOME_EXPELLING: return &s->mExpellingVoiceList;
    case VOICEHOME_EXPELLED: return &s->mExpelledVoiceList;
    case VOICEHOME_PAUSING: return &s->mPausingVoiceList;
    case VOICEHOME_PAUSED: return &s->mPausedVoiceList;
    case VOICEHOME_UNPAUSING: return &s->mUnpausingVoiceList;
    default: return nullptr;
    }
}

// The Command must stay the first member, because SetPriorityHandler receives a Command pointer
// and casts it back to this struct.
struct PriorityCommand {
    Command head;
    float priority;
};
static_assert(sizeof(PriorityCommand) == System::kCommandSizeVoicePriority, "priority command");

// The object is stored as a bare pointer, so the voice must still exist when the handler runs.
// Freeing a voice through a command of its own keeps it behind the commands written earlier.
void WriteVoiceCommand(System* s, uint32_t (*handler)(Command*), Voice* voice)
{
    auto* c = static_cast<Command*>(s->GetCommandSlot(sizeof(Command)));
    c->handler = handler;
    c->pObject = voice;
}

// The voice record with its plug-in pointers, rounded to 8 bytes.
uint32_t RecordBytes(uint32_t numPlugIns) { return VoiceRoundUp(sizeof(Voice) + numPlugIns * sizeof(PlugIn*), 8); }
}  // namespace

// Sizes the whole block first, then fills it in the same order: voice record, plug-in pointers,
// location records, plug-in instances. The voice is complete on return, but it enters the active
// array only when its create command runs.
Voice* Voice::CreateInstance(System* system, uint8_t stage, uint32_t numPlugIns, const PlugInConfig1* configs)
{
    // The count is kept in a uint8_t, hence the limit of 255. A voice without plug-ins is allowed
    // and needs no configs.
    if (numPlugIns > 255 || (numPlugIns && !configs)) return nullptr;
    uint32_t size = RecordBytes(numPlugIns) + numPlugIns * sizeof(PlugInLocationDesc);
    for (uint32_t i = 0; i < numPlugIns; ++i) {
        if (!configs[i].plugInHandle) return nullptr;  // a plug-in nobody registered
        // Each instance starts on a 16-byte boundary, and this sum has to match the LinearAlloc
        // calls below. With 300 bytes so far and a 40-byte plug-in, the size becomes 304 + 40 =
        // 344.
        size = VoiceRoundUp(size, 16) + configs[i].plugInHandle->GetSize(&configs[i]);
    }

    void* mem = system->New2Alloc(nullptr, size, 16, system->mpAllocator, 0);
    if (!mem) return nullptr;
    Voice* v = new (mem) Voice();
    uintptr_t cursor = reinterpret_cast<uintptr_t>(mem);
    v->mpPlugIns = reinterpret_cast<PlugIn**>(cursor + sizeof(Voice));
    // The slots are cleared before any plug-in is built, so that a release halfway through can
    // skip those not yet made.
    for (uint32_t i = 0; i < numPlugIns; ++i) v->mpPlugIns[i] = nullptr;
    v->mSize = size;
    v->mpSystem = system;
    v->mNumPlugIns = static_cast<uint8_t>(numPlugIns);
    v->mProcessingStage = stage;
    v->mCreationTimeStamp = system->mCommandTimeStamp;
    v->mCpuCycleAverager.OverRide(51200.0f);

    cursor += RecordBytes(numPlugIns);
    v->mpPlugInLocationDescs = reinterpret_cast<PlugInLocationDesc*>(cursor);
    cursor += numPlugIns * sizeof(PlugInLocationDesc);
    for (uint32_t i = 0; i < numPlugIns; ++i) {
        PlugInDescRunTime* desc = configs[i].plugInHandle;
        // The last plug-in with a type of 3 or less wins, since a later match overwrites the
        // index. Without a match it stays kNoInputStage.
        if (desc->plugInType <= 3) v->mInputPlugInStartPoint = static_cast<uint8_t>(i);
        const uint32_t bytes = desc->GetSize(&configs[i]);
        v->mpPlugInLocationDescs[i].instanceSize = static_cast<uint16_t>(bytes);
        v->mpPlugInLocationDescs[i].pPlugInModule = nullptr;
        void* instance = nullptr;
        System::LinearAlloc(reinterpret_cast<uint8_t**>(&instance), &cursor, bytes, 16);
        // A plug-in takes as many input channels as the one before it puts out; the first has
        // none.
        const uint8_t inputs = i == 0 ? 0 : configs[i - 1].outputChannels;
        PlugIn* plugIn = PlugIn::CreateInstance(instance, v, desc, &configs[i], inputs);
        if (!plugIn) {
            // No command has been written yet and the voice is on no list, so it can be torn down
            // at once.
            v->ReleaseImmediate(true);
            return nullptr;
        }
        v->mpPlugIns[i] = plugIn;
        v->mpPlugInLocationDescs[i].pPlugInModule = desc->pPlugInModule;
    }
    WriteVoiceCommand(system, CreateInstanceHandler, v);
    return v;
}

// The voice stays valid until the handler runs; after that the pointer is dead.
void Voice::Release() { WriteVoiceCommand(mpSystem, ReleaseHandler, this); }

void Voice::SetPriority(float priority)
{
    auto* c = static_cast<PriorityCommand*>(mpSystem->GetCommandSlot(sizeof(PriorityCommand)));
    c->head.handler = SetPriorityHandler;
    c->head.pObject = this;
    c->priority = priority;
}

// Each handler returns the size of its command, the same size that was asked of GetCommandSlot
// when it was written.
uint32_t CreateInstanceHandler(Command* command)
{
    static_cast<Voice*>(command->pObject)->AddActiveVoice();
    return sizeof(Command);
}

uint32_t ReleaseHandler(Command* command)
{
    static_cast<Voice*>(command->pObject)->ReleaseImmediate(false);
    return sizeof(Command);
}

uint32_t SetPriorityHandler(Command* command)
{
    auto* c = reinterpret_cast<PriorityCommand*>(command);
    static_cast<Voice*>(c->head.pObject)->mPriority = c->priority;
    return sizeof(PriorityCommand);
}

// Inserts the voice into the array, which is kept sorted by rising processing stage, and grows the
// array when it is full. If it cannot grow, the voice goes to the expelled list with an error
// reason and the result is 0.
int Voice::AddActiveVoice()
{
    System* s = mpSystem;
    if (s->mNumActiveVoices == s->mMaxActiveVoices) {
        // The first allocation takes the initial count and later ones add 32, so 64 entries become
        // 96.
        const uint32_t grown = s->mMaxActiveVoices + (s->mMaxActiveVoices == 0 ? s->mInitialMaxNumVoices : 32u);
        auto* nodes = static_cast<VoiceListNode*>(s->New2Alloc("qv::audio::core::System::mpVoiceListNodes",
                                                               grown * sizeof(VoiceListNode), 16, s->mpAllocator, 0));
        // The capacity is stored in 16 bits, so growth from 65504 to 65536 is refused. The old
        // array stays in use.
        if (!nodes || grown > 0xFFFF) {
            if (nodes) s->New2Free(nodes, s->mpAllocator);
            mCurrentHomeList = VOICEHOME_EXPELLED;
            mExpelReason = EXPELREASON_ERROR;
            s->mExpelledVoiceList.Push(&mVoiceNode);
            return 0;
        }
        if (s->mNumActiveVoices) std::memcpy(nodes, s->mpVoiceListNodes, s->mNumActiveVoices * sizeof(VoiceListNode));
        if (s->mpVoiceListNodes) s->New2Free(s->mpVoiceListNodes, s->mpAllocator);
        s->mpVoiceListNodes = nodes;
        s->mMaxActiveVoices = static_cast<uint16_t>(grown);
    }
    // The strict comparison stops at the first voice of the same stage, so a new voice goes ahead
    // of its equals. For stages 0, 1, 1, 2 a new voice of stage 1 lands at index 1.
    uint32_t at = 0;
    while (at < s->mNumActiveVoices && s->mpVoiceListNodes[at].pVoice->mProcessingStage < mProcessingStage) ++at;
    // Moves entries from the end downwards, so none is overwritten before it has been copied.
    for (uint32_t j = s->mNumActiveVoices; j > at; --j) s->mpVoiceListNodes[j] = s->mpVoiceListNodes[j - 1];
    s->mpVoiceListNodes[at] = VoiceListNode{this, mSize};
    ++s->mNumActiveVoices;
    if (s->mNumActiveVoices > s->mVoiceHighWater) s->mVoiceHighWater = s->mNumActiveVoices;
    return 1;
}

// Closes the gap by shifting the later entries down, which keeps the stage order. The result 0
// means the voice was not in the array; ReleaseImmediate and PauseActiveVoice branch on it.
int Voice::RemoveActiveVoice()
{
    System* s = mpSystem;
    for (uint32_t i = 0; i < s->mNumActiveVoices; ++i) {
        if (s->mpVoiceListNodes[i].pVoice != this) continue;
        for (uint32_t j = i + 1; j < s->mNumActiveVoices; ++j) s->mpVoiceListNodes[j - 1] = s->mpVoiceListNodes[j];
        --s->mNumActiveVoices;
        return 1;
    }
    return 0;
}

void Voice::ExpelImmediate(ExpelReason reason)
{
    // A second expel changes nothing, so the first reason is kept.
    if (mCurrentHomeList == VOICEHOME_EXPELLED) return;
    // A voice is on one list at a time: it leaves the one holding it first.
    if (ListDStack* list = ListOfHome(mpSystem, mCurrentHomeList)) list->Remove(&mVoiceNode);
    mCurrentHomeList = VOICEHOME_EXPELLED;
    mExpelReason = reason;
    mCpuCycleAverager.OverRide(0.0f);
    mCpuTicks = 0;
    for (uint32_t i = 0; i < mNumPlugIns; ++i)
        if (mpPlugIns[i]) mpPlugIns[i]->mCpuTicks = 0;
    // Needed for active, expelling and pausing voices; for a paused or unpausing one it finds
    // nothing.
    RemoveActiveVoice();
    mpSystem->mExpelledVoiceList.Push(&mVoiceNode);
}

// Marks an active voice for expulsion but leaves it in the active array, so its tail can still
// play. The decay length is copied at this moment, and a voice in any other home is left alone.
void Voice::ExpelAfterDecay()
{
    if (mCurrentHomeList != VOICEHOME_ACTIVE) return;
    mExpelAfterDecaySamples = mDecaySamples;
    mCurrentHomeList = VOICEHOME_EXPELLING;
    mpSystem->mExpellingVoiceList.Push(&mVoiceNode);
}

// Ends the plug-ins, unlinks the voice and frees its block. With duringCreation set the unlinking
// is skipped, because such a voice was never on a list.
void Voice::ReleaseImmediate(bool duringCreation)
{
    for (uint32_t i = 0; i < mNumPlugIns; ++i) {
        if (!mpPlugIns[i]) continue;
        mpPlugIns[i]->ReleaseEvent();
        // The instances live inside the voice's block, so they are destroyed in place and their
        // memory goes with the voice.
        mpPlugIns[i]->~PlugIn();
    }
    if (!duringCreation) {
        // These two homes also have an entry in the active array, so the list link goes here and
        // the array entry just below.
        if (mCurrentHomeList == VOICEHOME_EXPELLING || mCurrentHomeList == VOICEHOME_PAUSING)
            ListOfHome(mpSystem, mCurrentHomeList)->Remove(&mVoiceNode);
        if (!RemoveActiveVoice() && (mCurrentHomeList == VOICEHOME_EXPELLED || mCurrentHomeList == VOICEHOME_PAUSED ||
                                     mCurrentHomeList == VOICEHOME_UNPAUSING))
            ListOfHome(mpSystem, mCurrentHomeList)->Remove(&mVoiceNode);
    }
    // Copied out first, because the member may not be read once the destructor has run.
    System* s = mpSystem;
    this->~Voice();
    s->New2Free(this, s->mpAllocator);
}

// Pausing takes two steps: a request only changes the state, and PAUSED then puts an active voice
// on the pausing list, from which PauseActiveVoice takes it out of the array. Resuming moves a
// paused voice to the unpausing list for UnpauseActiveVoice.
void Voice::SetPauseState(uint8_t requested)
{
    System* s = mpSystem;
    const bool active = mCurrentHomeList == VOICEHOME_ACTIVE;
    const bool paused = mCurrentHomeList == VOICEHOME_PAUSED;
    switch (requested) {
    case PAUSESTATE_PAUSEREQUESTED: mPauseState = active ? PAUSESTATE_PAUSEREQUESTED : PAUSESTATE_PAUSED; break;
    case PAUSESTATE_PAUSED:
        if (active) {
            s->mPausingVoiceList.Push(&mVoiceNode);
            mCurrentHomeList = VOICEHOME_PAUSING;
        }
        mPauseState = PAUSESTATE_PAUSED;
        break;
    case PAUSESTATE_RESUMEREQUESTED:
    case PAUSESTATE_RUNNING:
        if (paused) {
            s->mPausedVoiceList.Remove(&mVoiceNode);
            s->mUnpausingVoiceList.Push(&mVoiceNode);
            mCurrentHomeList = VOICEHOME_UNPAUSING;
            // Even when RUNNING was asked for, the voice is only marked as resuming, since it is
            // not back in the active array yet. A later RUNNING request, once it is active,
            // completes the change.
            mPauseState = PAUSESTATE_RESUMEREQUESTED;
        } else if (requested == PAUSESTATE_RESUMEREQUESTED) {
            mPauseState = PAUSESTATE_RESUMEREQUESTED;
        } else if (active) {
            mPauseState = PAUSESTATE_RUNNING;
        }
        // Running asked of a voice on the expelling, pausing or unpausing
        // list: it stays where it is, its state unchanged.
        break;
    default: break;
    }
}

// Second half of a pause; the voice must be on the pausing list. It leaves that list before
// joining the paused one, as both use the same link.
void Voice::PauseActiveVoice()
{
    mpSystem->mPausingVoiceList.Remove(&mVoiceNode);
    mCurrentHomeList = VOICEHOME_ACTIVE;
    if (!RemoveActiveVoice()) return;
    mpSystem->mPausedVoiceList.Push(&mVoiceNode);
    mCurrentHomeList = VOICEHOME_PAUSED;
    mCpuCycleAverager.OverRide(0.0f);
    mCpuTicks = 0;
}

void Voice::UnpauseActiveVoice()
{
    mpSystem->mUnpausingVoiceList.Remove(&mVoiceNode);
    // Set before the voice is added, because AddActiveVoice changes the home to expelled when the
    // array cannot grow.
    mCurrentHomeList = VOICEHOME_ACTIVE;
    AddActiveVoice();
}

void Voice::SetPlugInTimersPaused(bool paused)
{
    for (uint32_t i = 0; i < mNumPlugIns; ++i) {
        PlugIn* p = mpPlugIns[i];
        if (!p) continue;
        for (uint32_t t = 0; t < p->mNumPauseTimerHandles; ++t) {
            if (paused) mpSystem->PauseTimer(p->mpPauseTimerHandle[t]);
            else mpSystem->UnpauseTimer(p->mpPauseTimerHandle[t]);
        }
    }
}

uint32_t Voice::GetPpuTicks() const
{
    uint32_t ticks = 0;
    for (uint32_t i = 0; i < mNumPlugIns; ++i)
        if (mpPlugIns[i]) ticks += mpPlugIns[i]->GetPpuTicksEvent();
    return ticks;
}

void VoiceIterator::Reset(System* system)
{
    mpSystem = system;
    mActiveVoiceIndex = 0;
    mpCurrentExpelledNode = system->mExpelledVoiceList.phead;
}

void VoiceIterator::Next()
{
    // Stepping past the last active voice only moves the index to the count, and GetVoice then
    // returns the expelled head. With two active voices the index goes 0, 1, 2, and from there the
    // list node advances.
    if (mActiveVoiceIndex < mpSystem->mNumActiveVoices) ++mActiveVoiceIndex;
    else if (mpCurrentExpelledNode) mpCurrentExpelledNode = mpCurrentExpelledNode->pnext;
}

// Null marks the end of the walk, and is also the answer before Reset has been called.
Voice* VoiceIterator::GetVoice() const
{
    if (!mpSystem) return nullptr;
    if (mActiveVoiceIndex < mpSystem->mNumActiveVoices) return mpSystem->mpVoiceListNodes[mActiveVoiceIndex].pVoice;
    return mpCurrentExpelledNode ? Voice::FromNode(mpCurrentExpelledNode) : nullptr;
}

}}}  // namespace qv::audio::core
