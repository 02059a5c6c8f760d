/*
 * Keeps a track's outstanding requests and its voices, both newest first, and works out the
 * track's status from the newest voice's play position. The derived tracks' Play methods find or
 * create a voice and pass it to StartRequest, which enters the request in the list. CheckStatus
 * walks that list to rebuild mStatus, and GetPathStatus hands out a copy with bar and beat times
 * added. mUpdateStatus marks mStatus as stale: Stop and StartRequest set it, and the next query
 * through RefreshIfNeeded rebuilds the status.
 */
#include "audio/path/PathTrackQVAudioCore.h"

#include <climits>
#include <cstring>

#include "audio/path/AudioCoreLock.h"
#include "audio/path/PathEngine.h"

namespace Path {

namespace {

// The handle -1.0 is what marks a slot empty; CheckStatus ends its walk at the first such slot.
void EmptyRequest(PATHQUEUEINFO& r) { r = PATHQUEUEINFO{0, -1.0f, 0, -1, 0}; }

unsigned Scaled(unsigned v, double factor) { return static_cast<unsigned>(v * factor); }
int Scaled(int v, double factor) { return v > 0 ? static_cast<int>(v * factor) : v; }

}  // namespace

// Being noexcept, a null answer makes the new-expression yield null without running the
// constructor.
void* PathTrackQVAudioCore::operator new(size_t size) noexcept { return PATHI_memalloc(static_cast<int>(size)); }
void PathTrackQVAudioCore::operator delete(void* p) { PATHI_memfree(p); }

PathTrackQVAudioCore::PathTrackQVAudioCore(int maxrequests, PathVoiceFactory* factory) : mpVoiceFactory(factory)
{
    mMaxRequests = maxrequests < 1 ? 1 : maxrequests;
    mRequests = static_cast<PATHQUEUEINFO*>(PATHI_memalloc(static_cast<int>(sizeof(PATHQUEUEINFO)) * mMaxRequests));
    // With no memory the list has zero slots, which keeps the loops and the mMaxRequests tests off
    // the null array.
    if (!mRequests) mMaxRequests = 0;
    for (int i = 0; i < mMaxRequests; ++i) EmptyRequest(mRequests[i]);
    mHandle = -1;
}

PathTrackQVAudioCore::~PathTrackQVAudioCore()
{
    AudioCoreLock lock;
    while (mNumVoices) DropVoice(0);
    PATHI_memfree(mRequests);
    mRequests = nullptr;
}

// Closes the gap so the voices stay newest first, and takes the voice out of the array before
// releasing it. i must be below mNumVoices.
void PathTrackQVAudioCore::DropVoice(int i)
{
    PathVoice* v = mVoiceData[i];
    for (int j = i; j + 1 < mNumVoices; ++j) mVoiceData[j] = mVoiceData[j + 1];
    mVoiceData[--mNumVoices] = nullptr;
    v->Release();
}

// Puts a new voice at index 0. With no room, or nothing from the factory, it answers the voice
// that was newest before, or null if there was none. The Play methods call it only when no voice
// is left, so to them null means failure.
PathVoice* PathTrackQVAudioCore::CreateVoice(void* data, PathVoice::eVoiceType type)
{
    const int room = mMaxVoices < kVoiceCapacity ? mMaxVoices : kVoiceCapacity;
    if (mpVoiceFactory && mNumVoices < room) {
        if (PathVoice* v = mpVoiceFactory->CreateVoice(data, mMaxRequests, type)) {
            for (int j = mNumVoices; j > 0; --j) mVoiceData[j] = mVoiceData[j - 1];
            mVoiceData[0] = v;
            ++mNumVoices;
        }
    }
    UpdateSendGain();
    return RecentVoice();
}

void PathTrackQVAudioCore::ReleaseExpelledVoices()
{
    // Runs from the end because DropVoice moves later entries down; the indices still to visit
    // keep their voices.
    for (int i = mNumVoices - 1; i >= 0; --i)
        if (mVoiceData[i]->IsExpelled()) DropVoice(i);
}

void PathTrackQVAudioCore::UpdateSendGain()
{
    // Both levels run from 0 to 127, so full volume at dry level 64 gives a gain of about 0.5.
    const float gain = (mDryLevel / 127.0f) * (mVolume / 127.0f);
    for (int i = 0; i < mNumVoices; ++i) mVoiceData[i]->SetGain(gain);
}

int PathTrackQVAudioCore::SetLevel(int& level, int value)
{
    if (value < 0 || value >= 128) return -8;
    if (value == level) return 0;
    level = value;
    AudioCoreLock lock;
    UpdateSendGain();
    return 0;
}

int PathTrackQVAudioCore::SetPitchMult(int mult)
{
    if (mult > 16384) return -8;
    AudioCoreLock lock;
    mPitchMult = mult;
    if (PathVoice* v = RecentVoice()) v->SetPitch(static_cast<float>(mult) / kUnity);
    return 0;
}

void PathTrackQVAudioCore::SetName(const char* name)
{
    std::strncpy(mName, name ? name : "", sizeof(mName) - 1);
    mName[sizeof(mName) - 1] = '\0';
}

void PathTrackQVAudioCore::SetFilePath(char* path)
{
    std::strncpy(mPath, path ? path : "", sizeof(mPath) - 1);
    mPath[sizeof(mPath) - 1] = '\0';
}

int PathTrackQVAudioCore::Stop()
{
    AudioCoreLock lock;
    if (PathVoice* v = RecentVoice()) {
        v->StopPlaying();
        DropVoice(0);
    }
    mStatus.readyforrequest = 1;
    if (mMaxRequests) EmptyRequest(mRequests[0]);
    mUpdateStatus = 1;
    return 0;
}

int PathTrackQVAudioCore::Pause(int on)
{
    AudioCoreLock lock;
    if (PathVoice* v = RecentVoice()) {
        if (on) v->Pause();
        else v->Resume();
    }
    return 0;
}

int PathTrackQVAudioCore::CheckStatus()
{
    BeforeStatus();
    AudioCoreLock lock;
    ReleaseExpelledVoices();
    std::memset(&mStatus, 0, sizeof(mStatus));
    mStatus.playingnode = mStatus.currentnode = mStatus.currentrequest = -1;
    mStatus.readyforrequest = 1;
    if (PathVoice* v = RecentVoice()) {
        mActiveRequests = 0;
        float current = -1.0f;
        double position = 0.0, length = 0.0;
        v->GetPlayStatus(current, position, length);
        // Goes from the newest request to the oldest live one. A number above the voice's current
        // request has not started and counts in full, the current one counts what is left of it,
        // and a lower one is over and ends the walk. With request 4 at 7.5 of 10 s and request 5
        // queued for 8000 ms, timeremaining sums to 10500, while timeleftinnode is overwritten
        // down to 2500, that of the request now playing.
        for (int i = 0; i < mMaxRequests; ++i) {
            PATHQUEUEINFO& r = mRequests[i];
            r.timeremaining = 0;
            ++mActiveRequests;
            if (r.requesthandle == -1.0f) break;
            int left;
            if (r.requesthandle < current) left = 0;
            else if (r.requesthandle == current) left = static_cast<int>((length - position) * 1000.0);
            else left = r.duration;
            if (left <= 0) {
                EmptyRequest(r);
                break;
            }
            r.timeremaining = left;
            mStatus.timeleftinnode = static_cast<unsigned>(left);
            mStatus.timeremaining += left;
            mStatus.timebuffered = 0;
            if (r.node >= 0) {
                mStatus.playingnode = r.node;
                mStatus.playingbeat = r.beat;
            }
        }
    }
    if (mMaxRequests) {
        mStatus.currentnode = mRequests[0].node;
        mStatus.nodeduration = static_cast<unsigned>(mRequests[0].duration);
        // Copies the bits of the float handle, not its value: 1.0 arrives as 0x3F800000.
        std::memcpy(&mStatus.currentrequest, &mRequests[0].requesthandle, sizeof(int));
    }
    if (mActiveRequests >= mMaxRequests) mStatus.readyforrequest = 0;
    mUpdateStatus = 0;
    return 0;
}

void PathTrackQVAudioCore::RefreshIfNeeded()
{
    if (mUpdateStatus) CheckStatus();
}

int PathTrackQVAudioCore::GetPathStatus(PATHSTATUS* out)
{
    RefreshIfNeeded();
    // Scaling works on a copy; done on mStatus itself, it would compound with each query between
    // two refreshes.
    PATHSTATUS s = mStatus;
    if (const PATHFINDNODE* n = s.playingnode >= 0 ? PATHI_getnode(s.playingnode) : nullptr) {
        const unsigned bars = n->bars(), beats = n->beats();
        if (bars) s.barduration = s.nodeduration / bars;
        if (bars && beats) s.beatduration = s.nodeduration / (beats * bars);
        // Beats count from 1. A node of 8000 ms with 4 bars of 4 beats has 500 ms beats; with 6800
        // ms left, 1200 / 500 + 1 gives beat 3.
        s.playingbeat = s.beatduration ? static_cast<int>((s.nodeduration - s.timeleftinnode) / s.beatduration + 1) : 0;
        const unsigned bar = bars ? s.nodeduration / bars : 0;
        s.timeleftinbar = bar ? (s.timeleftinnode + 1) % bar : 0;
        s.timeleftinbeat = s.beatduration ? (s.timeleftinnode + 1) % s.beatduration : 0;
    }
    if (mPitchMult != kUnity || mStretchMult != kUnity) {
        const double pitch = mPitchMult ? mPitchMult : kUnity;
        const double stretch = mStretchMult ? mStretchMult : kUnity;
        // A higher pitch shortens times and a higher stretch lengthens them: pitch 8192 at normal
        // stretch gives 0.5, so 8000 ms becomes 4000. A multiplier of 0 was replaced by kUnity
        // above, which keeps the division valid.
        const double factor = (kUnity / pitch) * (stretch / kUnity);
        if (factor == 0.0) {
            s.nodeduration = s.barduration = s.beatduration = INT_MAX;
            s.timeleftinnode = s.timeleftinbar = s.timeleftinbeat = INT_MAX;
            s.timebuffered = s.timeremaining = INT_MAX;
        } else {
            s.nodeduration = Scaled(s.nodeduration, factor);
            s.barduration = Scaled(s.barduration, factor);
            s.beatduration = Scaled(s.beatduration, factor);
            s.timeleftinnode = Scaled(s.timeleftinnode, factor);
            s.timeleftinbar = Scaled(s.timeleftinbar, factor);
            s.timeleftinbeat = Scaled(s.timeleftinbeat, factor);
            s.timebuffered = Scaled(s.timebuffered, factor);
            s.timeremaining = Scaled(s.timeremaining, factor);
        }
    }
    *out = s;
    return 1;
}

int PathTrackQVAudioCore::ReadyForNewRequest()
{
    RefreshIfNeeded();
    return mStatus.readyforrequest;
}

int PathTrackQVAudioCore::TimeBuffered() { return mStatus.timebuffered; }

// Both Play methods call this with the AudioCoreLock held. A negative number from the voice means
// the request was not taken, and the list stays as it was.
int PathTrackQVAudioCore::StartRequest(PathVoice* voice, double starttime, double offset, void* ramdata,
                                       const char* path, unsigned guid, float expelmode, int node, unsigned duration)
{
    const float request = voice->Play(starttime, offset, ramdata, path, guid, expelmode);
    if (request >= 0.0f && mMaxRequests) {
        // Moves from the end so that no entry is overwritten before it is copied; the oldest falls
        // off a full list.
        for (int i = mMaxRequests - 1; i > 0; --i) mRequests[i] = mRequests[i - 1];
        mRequests[0] = PATHQUEUEINFO{static_cast<int>(duration), request, 0, node, -1};
        mActiveRequests = 0;
        for (int i = 0; i < mMaxRequests; ++i)
            if (mRequests[i].requesthandle != -1.0f) mActiveRequests = i + 1;
        // No further request is invited until CheckStatus has counted the list again.
        mStatus.readyforrequest = 0;
    }
    mUpdateStatus = 1;
    return static_cast<int>(request);
}

}  // namespace Path
