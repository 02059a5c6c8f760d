// Scripts and their event lists.
#include "frontend/feng/FEScript.h"

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObjectPool.h"
#include "frontend/feng/FEngStd.h"

namespace {
ObjectPool<FEScript, 32>& FEScriptPool()
{
    // Built on first use, so a script can be allocated before this file's other statics are set
    // up.
    static ObjectPool<FEScript, 32> pool;
    return pool;
}
}  // namespace

void* FEScript::operator new(size_t) { return FEScriptPool().AllocSingle(); }
void FEScript::operator delete(void* p) { FEScriptPool().FreeSingle(p); }

void FEEventList::SetCount(long n)
{
    if (n <= 0) {
        FEngFree(pEvent);
        pEvent = nullptr;
        Count = 0;
        return;
    }
    FEEvent* events = static_cast<FEEvent*>(FEngMalloc(n * sizeof(FEEvent), "FEEventList"));
    // Zeroed before the copy, so that growing from 2 to 5 events keeps the first two and leaves
    // the last three zero.
    FEngMemSet(events, 0, n * sizeof(FEEvent));
    if (pEvent != nullptr) FEngMemCpy(events, pEvent, (n < Count ? n : Count) * sizeof(FEEvent));
    FEngFree(pEvent);
    pEvent = events;
    Count = n;
}

FEEventList& FEEventList::operator=(const FEEventList& src)
{
    // Needed because SetCount(0) would otherwise free the very events about to be copied.
    if (&src == this) return *this;
    SetCount(0);
    SetCount(src.Count);
    if (Count > 0) FEngMemCpy(pEvent, src.pEvent, Count * sizeof(FEEvent));
    return *this;
}

FEScript::FEScript(FEScript& src, bool reference) : FEScript()
{
    SetName(src.pName);
    // Overrides the hash set by SetName, since a script loaded without its name has an id but no
    // text to derive it from.
    ID = src.ID;
    Length = src.Length;
    CurTime = src.CurTime;
    Flags = src.Flags;
    SetTrackCount(static_cast<long>(src.TrackCount));
    for (unsigned long i = 0; i < TrackCount; ++i) {
        FEKeyTrack& track = pTracks[i];
        const FEKeyTrack& from = src.pTracks[i];
        if (!reference) {
            track = from;
            continue;
        }
        // Header and base key of its own; the delta keys of the source.
        track.CopyHeader(from);
        track.DeltaKeys.ReferenceList(const_cast<FERefList*>(&from.DeltaKeys));
    }
    Events = src.Events;
}

FEScript::~FEScript()
{
    SetTrackCount(0);
    FEngFree(pName);
}

// Frees the old name and tracks, so pName, pTracks and TrackCount must already be valid; the
// constructor clears them before calling this. Events are left alone.
void FEScript::Init()
{
    SetName(nullptr);
    Length = 0;
    CurTime = 0;
    Flags = 0;
    pChainTo = nullptr;
    SetTrackCount(0);
}

// Also changes ID, so a caller that wants another id must set it afterwards. The old text is freed
// first, so name must not be the script's own pName.
void FEScript::SetName(const char* name)
{
    FEngFree(pName);
    pName = FEngStrDup(name);
    ID = FEHashUpper(pName);
}

// Pointers to earlier tracks become invalid, even when n equals the old count.
void FEScript::SetTrackCount(long n)
{
    delete[] pTracks;
    pTracks = nullptr;
    TrackCount = 0;
    if (n <= 0) return;
    pTracks = new (kMemCategory_FE, "FEKeyTrack", 0) FEKeyTrack[n];
    TrackCount = static_cast<unsigned long>(n);
}

void FEScript::SetLength(long length)
{
    Length = length;
    // Tracks keep only the low 24 bits: a length of 0x1000001 stays whole in the script but
    // becomes 1 in its tracks.
    for (unsigned long i = 0; i < TrackCount; ++i) pTracks[i].Length = static_cast<unsigned long>(length) & 0xFFFFFF;
}

FEKeyTrack* FEScript::FindTrack(FEKeyTrack_Indices index) const
{
    // Keeps the index within FETrackOffsets before it is used there.
    if (index < 0 || index >= Num_BaseFETracks) return nullptr;
    for (unsigned long i = 0; i < TrackCount; ++i)
        if (pTracks[i].LongOffset == FETrackOffsets[index]) return &pTracks[i];
    return nullptr;
}
