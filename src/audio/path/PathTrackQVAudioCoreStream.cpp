/*
 * Plays a stream file by way of its head, the first part of the file, which is kept in memory. The
 * first Play starts the head's load and answers that the track is not ready; later Play calls and
 * status reads collect the finished load through FinishHeadLoad. Once the head is there, Play
 * finds the entry for the wanted position and starts a request from it. mFileOp tells whether a
 * load is running, and mHeadFailed, once set, makes every later Play fail.
 */
#include <cstdint>

#include "audio/core/System.h"
#include "audio/path/AudioCoreLock.h"
#include "audio/path/PathEngine.h"
#include "audio/path/PathStreamHead.h"
#include "audio/path/PathTrackQVAudioCore.h"
#include "audio/stream/StreamPool.h"

namespace Path {

PathTrackQVAudioCoreStream::~PathTrackQVAudioCoreStream()
{
    AudioCoreLock lock;
    if (mOwnCacheMem) PATHI_memfree(mCacheMem);
    mCacheMem = nullptr;
    if (mStreamPool) mStreamPool->Release();
    mStreamPool = nullptr;
}

int PathTrackQVAudioCoreStream::FailRequests(const char* why)
{
    // Logs the first failure only; nothing clears the flag afterwards.
    if (!mHeadFailed) PATHI_printf("music stream \"%s\": %s; the track plays no more", mPath, why);
    mHeadFailed = true;
    mUpdateStatus = 1;
    return PATHERR_NOSTREAM;
}

// Given memory, takes it as the head without owning it, so it is not freed here. Given null,
// starts loading the head from the file, unless a load is running or a head is present.
int PathTrackQVAudioCoreStream::StreamCache(char* mem, int size)
{
    if (mem) {
        if (mOwnCacheMem) PATHI_memfree(mCacheMem);
        mCacheMem = mem;
        mCacheSize = size;
        mOwnCacheMem = false;
        return 0;
    }
    if (mFileOp != PATH_NOFILEOP || mCacheMem) return 0;
    IPathToPlenk* plenk = IPathToPlenk::plenkimp;
    if (!plenk) return FailRequests("no file services");
    // The head is at most the whole file: the track's size is only a bound.
    const int file = plenk->FileSize(mPath);
    if (file <= 0) return FailRequests("the file is missing or empty");
    // A size of 0 or less asks for the whole file: for a file of 300000 bytes, 0 gives 300000 and
    // 65536 stays.
    if (size <= 0 || size > file) size = file;
    int handle = 0;
    char* data = plenk->LoadFile(mPath, handle, size);
    if (!data) return FailRequests("its head could not be loaded");
    mCacheMem = data;
    mCacheSize = size;
    mOwnCacheMem = true;
    // The buffer may not be filled yet, so Play leaves it alone until this handle is cleared.
    mFileOp = handle;
    return 0;
}

void PathTrackQVAudioCoreStream::FinishHeadLoad()
{
    if (mFileOp == PATH_NOFILEOP) return;
    IPathToPlenk* plenk = IPathToPlenk::plenkimp;
    char* data = nullptr;
    // Still loading: the next Play or status read asks again.
    if (plenk && !plenk->LoadFileDone(mFileOp, data)) return;
    mFileOp = PATH_NOFILEOP;
    // A synchronous load filled the buffer when it started; a background one
    // that is done without handing its buffer over was lost.
    if (data) {
        mCacheMem = data;
    } else if (!plenk || plenk->GetSynchMode() != FILELOAD_SYNC) {
        PATHI_memfree(mCacheMem);
        mCacheMem = nullptr;
        mOwnCacheMem = false;
        FailRequests("its head load was lost");
    }
}

int PathTrackQVAudioCoreStream::Play(int node, unsigned offset, int, int, unsigned duration)
{
    AudioCoreLock lock;
    FinishHeadLoad();
    if (mHeadFailed) return PATHERR_NOSTREAM;
    if (mFileOp != PATH_NOFILEOP) return PATHERR_NOTREADY;
    if (!mCacheMem) {
        StreamCache(nullptr, mTrackInfo ? static_cast<int>(mTrackInfo->maxaram) : 0);
        // Even a load that completes at once answers not ready; the caller has to ask again.
        return mHeadFailed ? PATHERR_NOSTREAM : PATHERR_NOTREADY;
    }
    // offset counts units of 128 bytes. The product needs 64 bits, since 0x02000000 units already
    // make 2^32.
    const uint64_t position = static_cast<uint64_t>(offset) * 128u;
    StreamHeadEntry entry;
    if (position > UINT32_MAX ||
        !FindStreamHeadEntry(reinterpret_cast<const uint8_t*>(mCacheMem), static_cast<size_t>(mCacheSize),
                             static_cast<uint32_t>(position), &entry))
        return FailRequests("its head holds no entry for the position asked for");
    char* header = mCacheMem + entry.headerPos;
    ReleaseExpelledVoices();
    PathVoice* voice = RecentVoice();
    if (!voice) voice = CreateVoice(header, PathVoice::eStream);
    if (!voice) return PATHERR_NOROOM;
    return StartRequest(voice, 0.0, entry.streamPos, header, mPath, static_cast<unsigned>(mHandle), 0.0f, node,
                        duration);
}

// A negative request asks for the total over the list, 0 for the newest request. The times are
// those of the last CheckStatus.
int PathTrackQVAudioCoreStream::TimeRemaining(int request)
{
    if (request < 0) return mStatus.timeremaining;
    if (request >= mMaxRequests) return PATHERR_BADARG;
    const PATHQUEUEINFO& r = mRequests[request];
    return r.requesthandle == -1.0f ? PATHERR_BADARG : r.timeremaining;
}

int PathTrackQVAudioCoreStream::AttachStreamInstance(int id, char*)
{
    // mHandle doubles as the attached flag, -1 meaning none, and Play passes it to the voice as
    // the stream's id.
    if (mHandle != -1) return PATHERR_LOADED;
    mHandle = id;
    mStreamPool = qv::audio::core::StreamPool::GetInstance(static_cast<uint32_t>(id));
    mUpdateStatus = 1;
    return 0;
}

int PathTrackQVAudioCoreStream::DetachStreamInstance(char*&)
{
    if (mHandle == -1) return PATHERR_NOSTREAM;
    mHandle = -1;
    return 0;
}

}  // namespace Path
