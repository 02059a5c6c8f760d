// Scripts: a named timeline of one object, with one key track per animated
// field, a play mode, an optional script to chain to and timed events.
#pragma once

#include "frontend/feng/FEKeyTrack.h"

// A message sent when the script's time passes tTime.
struct FEEvent {
    unsigned long EventID;
    unsigned long Target;  // an object GUID or a special target
    unsigned long tTime;
};

// Events sorted by time.
class FEEventList {
public:
    FEEventList() : Count(0), pEvent(nullptr) {}
    FEEventList(const FEEventList& src) : FEEventList() { *this = src; }
    ~FEEventList() { SetCount(0); }
    // 0 frees; otherwise a new array keeping the first min(old, n) events, the rest zero.
    void SetCount(long n);
    FEEventList& operator=(const FEEventList& src);

    long Count;
    FEEvent* pEvent;
};

// Play modes, bits 0..1 of a script's flags.
enum FEScriptMode {
    FEScript_Once = 0,
    FEScript_Loop = 1,
    FEScript_PingPong = 2,
    FEScript_Hold = 3,
    FEScript_ModeMask = 3,
};

class FEScript : public FEMinNode {
public:
    FEScript() : TrackCount(0), pTracks(nullptr), pName(nullptr) { Init(); }
    // Name, id, length, time, flags, tracks and events copied; with `reference`
    // every track shares the source's delta keys. The chain is not copied.
    FEScript(FEScript& src, bool reference);
    ~FEScript() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Clears name, id, length, flags, chain and tracks.
    void Init();
    void SetName(const char* name);
    // Discards every track and makes n default ones.
    void SetTrackCount(long n);
    // The script's and every track's length.
    void SetLength(long length);
    // The track whose offset is the field's; null when none.
    FEKeyTrack* FindTrack(FEKeyTrack_Indices index) const;
    unsigned long GetMode() const { return Flags & FEScript_ModeMask; }
    FEScript* GetNextScript() const { return static_cast<FEScript*>(next); }

    long Length;
    long CurTime;
    unsigned long Flags;
    FEScript* pChainTo;
    unsigned long TrackCount;
    FEKeyTrack* pTracks;
    FEEventList Events;
    char* pName;
    unsigned long ID;  // FEHashUpper of the name
};
