// Saved-input recording, playback and the checkpoints that hold playback
// while a movie it expects is still loading.
#include "fyt/FytSavedInputs.h"

#include <cstdio>
#include <cstring>

#include "fyt/FytInputTypes.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytAnimationTarget.h"

int gbSavedInputsEnabled = 0;
SavedInputPlayback gSIPlayback;
FytSavedInputCheckpoints* gpSavedInputCheckpoints = nullptr;

namespace {

using State = FytFileSavedInputState::State;

// The one instance; gpSavedInputCheckpoints points here between create and destroy and is null
// otherwise, which means nothing holds playback.
FytSavedInputCheckpoints sCheckpoints;

constexpr size_t kMaxCheckpointBody = kFytSavedInputMaxCheckpointBody;

size_t RoundUp4(size_t n) { return (n + 3) & ~size_t(3); }

uint32_t ReadWord(const unsigned char* p)
{
    uint32_t w;
    std::memcpy(&w, p, sizeof(w));
    return w;
}

void AddSavedInput(const void* record, int size)
{
    if (gFytFuncs.pfnDebugAddSavedInput)
        gFytFuncs.pfnDebugAddSavedInput(static_cast<FytSavedInputRecord*>(const_cast<void*>(record)), size);
}

void ScreenGrabPending(unsigned tick)
{
    if (!gFytFuncs.pfnDebugSetScreenGrabPending) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%06u", tick);
    gFytFuncs.pfnDebugSetScreenGrabPending(text);
}

bool CanContinue() { return !gpSavedInputCheckpoints || gpSavedInputCheckpoints->CanContinueSavedInputs(); }

void EndPlayback(bool finished, const char* reason)
{
    // Cleared before the callback, so a stream the host starts from inside it is kept.
    gSIPlayback.pSavedInputs = gSIPlayback.pCurSavedInput = nullptr;
    if (gFytFuncs.pfnPlaySavedInputsDone) gFytFuncs.pfnPlaySavedInputsDone(finished, reason);
    if (finished) gbSavedInputsEnabled = 0;
}

const unsigned char* StreamStart() { return reinterpret_cast<const unsigned char*>(gSIPlayback.pSavedInputs); }
const unsigned char* Cursor() { return reinterpret_cast<const unsigned char*>(gSIPlayback.pCurSavedInput); }
size_t Consumed() { return static_cast<size_t>(Cursor() - StreamStart()); }
size_t Left()
{
    const size_t used = Consumed();
    return used < static_cast<size_t>(gSIPlayback.nInputFileSize) ? gSIPlayback.nInputFileSize - used : 0;
}

// The size of the record at the cursor, or 0 when it does not fit in what is left.
size_t RecordSize(const unsigned char* p, size_t left)
{
    if (left < 8) return 0;
    const unsigned char kind = p[4];
    // Tick and word make 8 bytes. That size stands for plain input words, screen grabs and K & 15
    // == 15, which ApplyRecord ignores.
    size_t size = 8;
    if ((kind & 3) <= 1) {
        const long type = static_cast<long>(ReadWord(p + 4) >> 17);
        if (type == FytInputType_LeftAnalogStick || type == FytInputType_RightAnalogStick) size = 24;
    } else if ((kind & 3) == 2) {
        // The search for the name's zero stays inside the stream; left is at least 8 here, so left
        // - 5 cannot wrap. For "abc" the zero is at offset 8, giving size 9 and, after rounding,
        // 12.
        const size_t room = left - 5 < kMaxCheckpointBody ? left - 5 : kMaxCheckpointBody;
        const void* end = std::memchr(p + 5, 0, room);
        if (!end) return 0;
        size = static_cast<size_t>(static_cast<const unsigned char*>(end) - p) + 1;
    } else if ((kind & 15) == kFytSavedInputKindCustom) {
        uint16_t custom;
        std::memcpy(&custom, p + 6, sizeof(custom));
        size = 8 + size_t(custom);
    } else if ((kind & 15) == kFytSavedInputKindAnalogSample) {
        size = 24;
    }
    if (size > left) return 0;
    // Padding that the stream's end cuts short is not missed.
    size = RoundUp4(size);
    // A custom record with S = 5 is 13 bytes and rounds to 16; with 14 bytes left the result is
    // 14, so the cursor lands exactly on the end.
    return size < left ? size : left;
}

// Relies on RecordSize having accepted the record, since it reads the payload without knowing how
// much is left. Without an animation target, input words and stick samples are dropped, while the
// other kinds still take effect.
void ApplyRecord(const unsigned char* p)
{
    FytAnimationTarget* pool = FytSimAnimationTarget();
    const unsigned char kind = p[4];
    if ((kind & 3) <= 1) {
        const uint32_t word = ReadWord(p + 4);
        const long type = static_cast<long>(word >> 17);
        if (type == FytInputType_LeftAnalogStick || type == FytInputType_RightAnalogStick) {
            FytAnalogStickInfo info;
            std::memcpy(&info, p + 8, sizeof(info));
            if (pool) pool->AddAnalogInput(info);
        } else if (pool) {
            pool->AddInput(word);
        }
    } else if ((kind & 3) == 2) {
        if (gpSavedInputCheckpoints) gpSavedInputCheckpoints->Checkpoint(reinterpret_cast<const char*>(p + 5));
    } else if ((kind & 15) == kFytSavedInputKindScreenGrab) {
        // While recording, FytSavedInputScreenGrab makes this request itself after a tick, so the
        // one in the stream is skipped.
        if (!gbSavedInputsEnabled) ScreenGrabPending(gSIPlayback.nCurTick);
    } else if ((kind & 15) == kFytSavedInputKindCustom) {
        uint16_t size;
        std::memcpy(&size, p + 6, sizeof(size));
        if (gFytFuncs.pfnCustomSavedInputHandler) gFytFuncs.pfnCustomSavedInputHandler(const_cast<unsigned char*>(p + 8), size);
    } else if ((kind & 15) == kFytSavedInputKindAnalogSample) {
        FytAnalogStickInfo info;
        std::memcpy(&info, p + 8, sizeof(info));
        if (pool) pool->AddAnalogInput(info);
    }
}

// Applies the records due by now; false when playback ended on a bad record.
bool ApplyDueRecords()
{
    while (gSIPlayback.pSavedInputs && Left() > 0) {
        const unsigned char* p = Cursor();
        const size_t left = Left();
        // At nCurTick 100 a record for 100 or earlier is applied and one for 101 waits. Fewer than
        // 4 bytes cannot hold a tick and fall through to RecordSize, which rejects them.
        if (left >= 4 && ReadWord(p) > gSIPlayback.nCurTick) return true;
        const size_t size = RecordSize(p, left);
        if (size == 0) {
            EndPlayback(false, "saved-input record runs past the end of the stream");
            return false;
        }
        // Moved on before the record is applied; otherwise a custom handler that starts another
        // stream would have its new cursor overwritten.
        gSIPlayback.pCurSavedInput = reinterpret_cast<FytSavedInputRecord*>(const_cast<unsigned char*>(p + size));
        ApplyRecord(p);
    }
    return true;
}

}  // namespace

void FytDebugEnableSavedInputs(int enable)
{
    gbSavedInputsEnabled = enable;
    gnCurTick = 0;
}

void FytDebugPlaySavedInputs(FytSavedInputRecord* records, int size)
{
    gSIPlayback.pSavedInputs = gSIPlayback.pCurSavedInput = records;
    gSIPlayback.nInputFileSize = size > 0 ? size : 0;
    gSIPlayback.nCurTick = 0;
}

bool FytSavedInputPlaybackActive() { return gSIPlayback.pSavedInputs != nullptr; }

// Advances one millisecond at a time so that records are applied at their own tick: from tick 100
// with deltaTime 33 it makes up to 33 calls of _tick and stops at 133. When held it returns early,
// and the unused time is lost, because the next call counts from the tick reached.
void FytSavedInputPlaybackStep(unsigned deltaTime, FytAnimLevelE eAnimLevels)
{
    const unsigned targetTick = gSIPlayback.nCurTick + deltaTime;
    while (gSIPlayback.pSavedInputs) {
        if (gSIPlayback.nCurTick == targetTick) return;
        FytAnimationTarget* pool = FytSimAnimationTarget();
        if (CanContinue()) {
            if (!ApplyDueRecords()) return;
        } else if (Left() >= 4 && ReadWord(Cursor()) > gSIPlayback.nCurTick + 1 && pool) {
            // nCurTick stands still while playback is held, but the interval timers get 16 if the
            // next record is more than one tick away: at tick 100 a record for 102 allows it, one
            // for 101 does not.
            pool->TickIntervalTimers(16);
        }
        if (Left() == 0) {
            EndPlayback(true, nullptr);
            return;
        }
        // Asked again because ApplyDueRecords may just have added a checkpoint that holds
        // playback.
        if (CanContinue() && pool && pool->GetRootMovie()) {
            if (pool->_tick(1, eAnimLevels)) FytSavedInputScreenGrab();
            gSIPlayback.nCurTick += 1;
            continue;
        }
        FytSimLinkerUpdate();
        return;
    }
}

void FytSavedInputScreenGrab()
{
    if (!gbSavedInputsEnabled) return;
    ScreenGrabPending(gnCurTick);
    const uint32_t record[2] = {static_cast<uint32_t>(gnCurTick), kFytSavedInputKindScreenGrab};
    AddSavedInput(record, sizeof(record));
}

bool FytSavedInputWriteCheckpoint(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    // Kind byte, name and zero share the body, so the longest name is 253 characters. A null name
    // counts as empty.
    if (length + 2 > kMaxCheckpointBody) {
        if (gFytFuncs.pfnAssertFailMsg)
            gFytFuncs.pfnAssertFailMsg("length + 2 <= 255", "movie name too long for a saved-input checkpoint",
                                       __FILE__, __LINE__);
        return false;
    }
    unsigned char record[4 + kMaxCheckpointBody + 3] = {};
    const uint32_t tick = gnCurTick;
    std::memcpy(record, &tick, sizeof(tick));
    record[4] = kFytSavedInputKindCheckpoint;
    if (length) std::memcpy(record + 5, name, length);
    // The 6 covers the tick, the kind byte and the closing zero, which the cleared array supplies:
    // a 3-letter name gives 9, passed on as 12.
    AddSavedInput(record, static_cast<int>(RoundUp4(length + 6)));
    return true;
}

void FytSavedInputCheckpointsCreate()
{
    sCheckpoints.AllLinked();
    gpSavedInputCheckpoints = &sCheckpoints;
}

void FytSavedInputCheckpointsDestroy()
{
    sCheckpoints.AllLinked();
    gpSavedInputCheckpoints = nullptr;
}

FytFileSavedInputState* FytSavedInputCheckpoints::Find(const char* name)
{
    for (int i = 0; i < mnPending; ++i)
        if (FileNameCompare(mPending[i].mName.c_str(), name)) return &mPending[i];
    return nullptr;
}

void FytSavedInputCheckpoints::Add(const char* name, State state)
{
    // A full list drops the entry: playback then goes on without waiting for it.
    if (mnPending == kCapacity) return;
    mPending[mnPending].mName = QxStringC(name);
    mPending[mnPending].mState = state;
    ++mnPending;
}

// Checkpoint and FileLoaded can come in either order and meet in ReadyToBeLinked. Checkpoint first
// adds the name as unavailable and FileLoaded raises it; FileLoaded first adds it as
// LoadedButNotAtCheckpoint and Checkpoint raises it. Entries in other states are left alone.
void FytSavedInputCheckpoints::Checkpoint(const char* name)
{
    if (FytFileSavedInputState* entry = Find(name)) {
        if (entry->mState == FytFileSavedInputState::LoadedButNotAtCheckpoint)
            entry->mState = FytFileSavedInputState::ReadyToBeLinked;
        return;
    }
    const bool loaded = FytTarget::GetTargetSim() && FytSimulationLoader().IsLoaded(name);
    Add(name, loaded ? FytFileSavedInputState::ReadyToBeLinked : FytFileSavedInputState::ExpectedBySavedInputButUnavailable);
}

void FytSavedInputCheckpoints::FileLoaded(const char* name)
{
    updateState(name, FytFileSavedInputState::ExpectedBySavedInputButUnavailable, FytFileSavedInputState::ReadyToBeLinked,
                FytFileSavedInputState::LoadedButNotAtCheckpoint);
}

// An empty list passes. A movie loaded ahead of its checkpoint must not hold playback, since the
// stream has to run on to reach that checkpoint. ReadyToBeLinked does hold it, until the entry
// becomes Linked or AllLinked empties the list.
bool FytSavedInputCheckpoints::CanContinueSavedInputs() const
{
    return allStatesAre2(FytFileSavedInputState::Linked, FytFileSavedInputState::LoadedButNotAtCheckpoint);
}

void FytSavedInputCheckpoints::AllLinked()
{
    for (int i = 0; i < mnPending; ++i) mPending[i] = FytFileSavedInputState();
    mnPending = 0;
}

void FytSavedInputCheckpoints::updateState(const char* name, State lookFor, State setTo, State ifNotFound)
{
    if (FytFileSavedInputState* entry = Find(name)) {
        // An entry in another state keeps it, so a repeated load changes nothing and adds no
        // duplicate.
        if (entry->mState == lookFor) entry->mState = setTo;
        return;
    }
    Add(name, ifNotFound);
}

bool FytSavedInputCheckpoints::allStatesAre2(State s0, State s1) const
{
    for (int i = 0; i < mnPending; ++i)
        if (mPending[i].mState != s0 && mPending[i].mState != s1) return false;
    return true;
}
