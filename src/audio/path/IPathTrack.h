// The seams through which the music engine reaches audio: a track's back end
// (`IPathTrack`) and the factory that makes them (`IPathToSnd`). The engine
// never plays audio itself; the voices side implements these.
#pragma once

#include "audio/path/PathMapFormat.h"

namespace Path {

// Where a back end's playback stands; times in milliseconds.
struct PATHSTATUS {
    int playingnode;
    int playingbar;
    int playingbeat;
    int currentnode;
    int currentrequest;
    int readyforrequest;
    unsigned nodeduration;
    unsigned barduration;
    unsigned beatduration;
    unsigned timeleftinnode;
    unsigned timeleftinbar;
    unsigned timeleftinbeat;
    int timebuffered;
    int timeremaining;
};

// One sub-bank a bank back end can hold.
struct PATHSUBBANKSTATUS {
    PATHSUBBANKINFO info;
    int subbanknum;  // -1 free
    int ready;
    int external;
    int bankhandle;
    void* filedata;
    int lastplaytime;
};

class IPathTrack {
public:
    IPathTrack() = default;
    IPathTrack(const IPathTrack&) = delete;
    IPathTrack& operator=(const IPathTrack&) = delete;
    virtual ~IPathTrack() {}
    virtual void SetTrackInfo(const PATHTRACKINFO* info) { mTrackInfo = info; }
    virtual void UpdateStatus() = 0;
    virtual int Stop() = 0;
    virtual int Pause(int on) = 0;
    virtual int CheckStatus() = 0;
    virtual int GetPathStatus(PATHSTATUS* status) = 0;
    virtual int ReadyForNewRequest() = 0;
    virtual int TimeRemaining(int request) = 0;
    virtual int TimeBuffered() = 0;
    virtual int Play(int node, unsigned offset, int beat, int, unsigned duration) = 0;
    virtual int GetVolume() = 0;
    virtual int SetVolume(int volume) = 0;
    virtual int GetDryLevel() = 0;
    virtual int SetDryLevel(int level) = 0;
    virtual int GetFXSendLevel(int bus) = 0;
    virtual int SetFXSendLevel(int bus, int level) = 0;
    virtual int GetPitchMult() = 0;
    virtual int SetPitchMult(int mult) = 0;
    virtual int GetStretchMult() = 0;
    virtual int SetStretchMult(int mult) = 0;
    virtual int GetHandle() { return mHandle; }
    virtual void* GetPlayOpts() { return mPlayOpts; }
    virtual void SetName(const char* name) = 0;
    virtual void SetFilePath(char* path) = 0;
    virtual int StreamCache(char*, int) { return -8; }
    virtual int ModifyHold(int) { return -1; }
    // Sub-banks: a back end without them answers "none".
    virtual int GetNumSubBanks() { return mTrackInfo ? mTrackInfo->numsubbanks : 0; }
    virtual int GetMaxSubBanks() { return mMaxSubBanks; }
    virtual PATHSUBBANKSTATUS* GetSubBankPtr(int) { return nullptr; }
    virtual PATHSUBBANKSTATUS* GetAvailSubBankPtr() { return nullptr; }
    virtual int AddSubBank(int, void*) { return -8; }
    virtual int AddSubBankDone(int) { return -8; }
    virtual int DetachSubBankHeader(int, int) { return -8; }
    virtual int RemoveSubBank(int) { return -8; }

    int mHandle = -1;
    int mStatusCode = 0;
    int mFXSendLevel = 0;
    int mDryLevel = 127;
    int mVolume = 127;
    int mMaxRequests = 1;
    int mActiveRequests = 0;
    int mUpdateStatus = 1;
    void* mPlayOpts = nullptr;
    PATHSTATUS mStatus{-1, 0, 0, -1, -1, 1, 0, 0, 0, 0, 0, 0, 0, -1};
    const PATHTRACKINFO* mTrackInfo = nullptr;
    int mMaxSubBanks = 0;
    PATHSUBBANKSTATUS* mSubBanks = nullptr;
};

// The track factory, installed by the voices side.
class IPathToSnd {
public:
    virtual ~IPathToSnd() {}
    virtual int CreateStreamTrack(IPathTrack** out, int maxrequests, float bufferseconds, int bytespermillisecond) = 0;
    virtual int CreateBankTrack(IPathTrack** out, int maxsubbanks) = 0;
    virtual void GetDefaultPlayOpts(void*) {}

    static IPathToSnd* sndimp;
};

}  // namespace Path
