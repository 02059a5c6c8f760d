/*
 * Gives the music engine file loading, a millisecond clock and a regular service call on top of
 * the platform. In the base class LoadFile returns once the whole file is read, so LoadFileDone
 * has nothing to wait for; the async class normally starts a background read, and its LoadFileDone
 * must be polled until it answers non-zero. Either way the buffer comes from PATHI_memalloc.
 */
#include "audio/path/PathToPlenk6.h"

#include <cstdio>

#include "audio/path/PathEngine.h"
#include "platform/PlenkAbort.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkTimer.h"
#include "platform/file/PlenkAsyncFile.h"
#include "platform/file/PlenkFileSync.h"
#include "platform/stream/PlenkStream.h"

namespace Path {

namespace {
void IgnoreLoadDone(int) {}
}  // namespace

// noexcept makes a `new` that gets null from PATHI_memalloc yield null instead of running the
// constructor.
void* PathToPlenk::operator new(size_t size) noexcept { return PATHI_memalloc(static_cast<int>(size)); }
void PathToPlenk::operator delete(void* p) { PATHI_memfree(p); }

PathToPlenk6::PathToPlenk6()
{
    pathabortmsg = PLENK_abortmessage;
    pathprintf = std::printf;
    pathlogf = nullptr;
    SYNCTASK_add(TaskService, 5, 100, nullptr);
}

PathToPlenk6::~PathToPlenk6()
{
    pathabortmsg = nullptr;
    pathprintf = pathlogf = nullptr;
    SYNCTASK_del(TaskService);
}

void PathToPlenk6::TaskService(void*, int) { PATHI_servicetask(); }

unsigned PathToPlenk6::GetMilliseconds()
{
    // A timer rate of 0 would divide by zero; 50 ticks at 100 per second give 500.
    if (TIMERhz <= 0) return 0;
    return static_cast<unsigned>(1000.0f * static_cast<float>(TIMER_gettick()) / static_cast<float>(TIMERhz));
}

int PathToPlenk6::GetMinStreamBufferSize(int requests) { return STREAM_overhead(requests, 0, 0) + 6144; }

char* PathToPlenk6::LoadFile(const char* name, int& handle, int size)
{
    if (size == 0) size = FILE_size(name);
    if (size <= 0) return nullptr;
    char* buffer = static_cast<char*>(PATHI_memalloc(size));
    if (buffer) {
        // A handle is any non-zero word (it may read negative); 0 is a failed open.
        const int file = FILESYS_opensync(name, 1, 0);
        const int read = file != 0 ? FILESYS_readsync(file, 0, buffer, size, 0) : -1;
        if (file != 0) FILESYS_closesync(file, 0);
        // A file that cannot be read whole is not handed out as loaded.
        if (read != size) {
            PATHI_memfree(buffer);
            buffer = nullptr;
        }
    }
    ++handle;
    return buffer;
}

// `data` stays as it was; in FILELOAD_SYNC mode PATHI_subbankready then goes on with the buffer
// LoadFile returned.
int PathToPlenk6::LoadFileDone(int, char*&) { return 1; }

char* PathToPlenk6::LoadFileSync(const char* name, int size)
{
    int scratch = 0;
    return PathToPlenk6::LoadFile(name, scratch, size);
}

int PathToPlenk6::FileExists(const char* name) { return FILE_exists(name); }
int PathToPlenk6::FileSize(const char* name) { return FILE_size(name); }

PathToPlenk6Async::PathToPlenk6Async() { synchmode = FILELOAD_ASYNC; }

char* PathToPlenk6Async::LoadFile(const char* name, int& handle, int size)
{
    if (synchmode != FILELOAD_ASYNC) {
        handle = kSyncHandle;
        int scratch = 0;
        return PathToPlenk6::LoadFile(name, scratch, size);
    }
    if (size <= 0) size = FILE_size(name);
    if (size <= 0) return nullptr;
    char* buffer = static_cast<char*>(PATHI_memalloc(size));
    if (!buffer) return nullptr;
    const int id = ASYNCFILE_loadat(name, buffer, size);
    if (id == 0) {
        PATHI_memfree(buffer);
        return nullptr;
    }
    handle = id;
    ASYNCFILE_setcallback(id, IgnoreLoadDone);
    return buffer;
}

int PathToPlenk6Async::LoadFileDone(int handle, char*& data)
{
    // kSyncHandle marks a load already finished in LoadFile, so there is no background load to ask
    // about.
    if (handle == kSyncHandle) return 1;
    switch (ASYNCFILE_getstatus(handle)) {
    // Answers done but leaves `data` alone, which PATHI_subbankready takes as a lost load in async
    // mode.
    case -1: return 1;
    case 1: {
        void* buffer = nullptr;
        int size = 0;
        ASYNCFILE_release(handle, &buffer, &size);
        data = static_cast<char*>(buffer);
        return 1;
    }
    default: return 0;
    }
}

IPathToPlenk* PATH_vectortoplenk6async()
{
    // The old services must go before the new ones are built: ~PathToPlenk6 clears the print hooks
    // and removes the service task that the new object's constructor sets up.
    delete IPathToPlenk::plenkimp;
    IPathToPlenk::plenkimp = nullptr;
    if (PATHI_lock(PATH_WAITFOREVER)) PATHI_unlock();
    IPathToPlenk::plenkimp = new PathToPlenk6Async();
    return IPathToPlenk::plenkimp;
}

}  // namespace Path
