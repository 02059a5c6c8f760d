// The music engine's track back ends on the audio core: each request to play
// a node becomes a request on a music voice the game's factory makes. A
// stream track plays from a stream file through its own stream pool, a bank
// track from sub-bank files in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/path/IPathTrack.h"
#include "audio/path/PathVoice.h"

namespace qv { namespace audio { namespace core {
class StreamPool;
}}}  // namespace qv::audio::core

namespace Path {

// One outstanding request, newest first in a track's list.
struct PATHQUEUEINFO {
    int duration;         // ms
    float requesthandle;  // the voice's request number, -1.0 empty
    int timeremaining;    // ms
    int node;             // -1 none
    int beat;
};

// The table at the head of a sub-bank.
struct GigaSampleOffsets {
    uint16_t index;     // sample number
    uint16_t subindex;  // beat number
    uint32_t snroffset; // the sample's header inside the sub-bank
    uint32_t snsoffset; // its data
};
static_assert(sizeof(GigaSampleOffsets) == 12);

class PathTrackQVAudioCore : public IPathTrack {
public:
    static constexpr int kUnity = 4096;
    static constexpr int kVoiceCapacity = 4;

    // Back ends live in the engine's memory.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p);

    PathTrackQVAudioCore(int maxrequests, PathVoiceFactory* factory);
    ~PathTrackQVAudioCore() override;

    void UpdateStatus() override { mUpdateStatus = 1; }
    int Stop() override;
    int Pause(int on) override;
    int CheckStatus() override;
    int GetPathStatus(PATHSTATUS* status) override;
    int ReadyForNewRequest() override;
    int TimeBuffered() override;
    int GetVolume() override { return mVolume; }
    int SetVolume(int volume) override { return SetLevel(mVolume, volume); }
    int GetDryLevel() override { return mDryLevel; }
    int SetDryLevel(int level) override { return SetLevel(mDryLevel, level); }
    int GetFXSendLevel(int) override { return mFXSendLevel; }
    int SetFXSendLevel(int, int) override { return 0; }
    int GetPitchMult() override { return mPitchMult; }
    int SetPitchMult(int mult) override;
    int GetStretchMult() override { return mStretchMult; }
    int SetStretchMult(int) override { return -8; }
    void SetName(const char* name) override;
    void SetFilePath(char* path) override;
    virtual void UpdateSendGain();

    int MaxRequests() const { return mMaxRequests; }
    const PATHQUEUEINFO& Request(int i) const { return mRequests[i]; }
    int NumVoices() const { return mNumVoices; }

protected:
    // Finishes what must be done before the status is read (a head load).
    virtual void BeforeStatus() {}
    PathVoice* RecentVoice() { return mNumVoices ? mVoiceData[0] : nullptr; }
    PathVoice* CreateVoice(void* data, PathVoice::eVoiceType type);
    void ReleaseExpelledVoices();
    // Starts a request on the voice and, when it is taken, puts it first in
    // the request list. Answers the voice's request number.
    int StartRequest(PathVoice* voice, double starttime, double offset, void* ramdata, const char* path,
                     unsigned guid, float expelmode, int node, unsigned duration);
    void RefreshIfNeeded();

    char mName[16] = {};
    char mPath[128] = {};
    int mPitchMult = kUnity;
    int mStretchMult = kUnity;
    int mSavedPitchMult = kUnity;
    PATHQUEUEINFO* mRequests = nullptr;
    int mMaxVoices = 1;
    PathVoice* mVoiceData[kVoiceCapacity] = {};  // most recent first
    int mNumVoices = 0;
    PathVoiceFactory* mpVoiceFactory;

private:
    int SetLevel(int& level, int value);
    void DropVoice(int i);
};

class PathTrackQVAudioCoreStream : public PathTrackQVAudioCore {
public:
    PathTrackQVAudioCoreStream(int maxrequests, PathVoiceFactory* factory) : PathTrackQVAudioCore(maxrequests, factory) {}
    ~PathTrackQVAudioCoreStream() override;

    int Play(int node, unsigned offset, int beat, int, unsigned duration) override;
    int TimeRemaining(int request) override;
    int StreamCache(char* mem, int size) override;
    virtual int AttachStreamInstance(int id, char*);
    virtual int DetachStreamInstance(char*& out);
    virtual void SetStreamPool(qv::audio::core::StreamPool* pool) { mStreamPool = pool; }

    bool HeadFailed() const { return mHeadFailed; }
    // The head in memory (null until loaded) and its bytes.
    const char* Head() const { return mFileOp == static_cast<int>(0xBEDFACED) ? mCacheMem : nullptr; }
    int HeadSize() const { return mCacheSize; }

protected:
    void BeforeStatus() override { FinishHeadLoad(); }

private:
    void FinishHeadLoad();
    int FailRequests(const char* why);

    qv::audio::core::StreamPool* mStreamPool = nullptr;
    char* mCacheMem = nullptr;
    int mCacheSize = 0;
    int mFileOp = static_cast<int>(0xBEDFACED);  // no load in progress
    bool mOwnCacheMem = false;
    // A head that could not be loaded or that has no entry asked for ends
    // the track's requests: every later one is refused at once.
    bool mHeadFailed = false;
};

class PathTrackQVAudioCoreBank : public PathTrackQVAudioCore {
public:
    PathTrackQVAudioCoreBank(int maxsubbanks, PathVoiceFactory* factory);
    ~PathTrackQVAudioCoreBank() override;

    int Play(int node, unsigned offset, int beat, int, unsigned duration) override;
    int TimeRemaining(int request) override { return request == 0 ? mStatus.timeremaining : -1; }
    PATHSUBBANKSTATUS* GetSubBankPtr(int n) override;
    PATHSUBBANKSTATUS* GetAvailSubBankPtr() override;
    int AddSubBank(int n, void* data) override;
    int AddSubBankDone(int n) override { return GetSubBankPtr(n) ? 1 : 0; }
    int RemoveSubBank(int n) override;
    // Registers sub-bank memory the game owns (`size` bytes).
    virtual int AttachSubBank(int n, void* data, uint32_t size);
    virtual int DetachSubBank(int n) { return RemoveSubBank(n); }

private:
    int mPatchNum = -1;
};

class PathToQVAudioCore : public IPathToSnd {
public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p);

    explicit PathToQVAudioCore(PathVoiceFactory* factory) : mpVoiceFactory(factory) {}
    int CreateStreamTrack(IPathTrack** out, int maxrequests, float bufferseconds, int bytespermillisecond) override;
    int CreateBankTrack(IPathTrack** out, int maxsubbanks) override;

    // A stream pool's bytes for `seconds` at `rate` bytes a millisecond (0:
    // 48), a multiple of 16.
    static uint32_t StreamPoolBytes(float seconds, int rate);
    // The next stream pool's id.
    static uint32_t sNextStreamId;

private:
    PathVoiceFactory* mpVoiceFactory;
};

// Replaces the installed track factory with one on the audio core that makes
// its voices with `factory`; null without memory.
IPathToSnd* PATH_vectortoqvaudiocore(PathVoiceFactory* factory);

}  // namespace Path
