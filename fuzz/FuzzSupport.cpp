// Shared pieces of the fuzz targets.
#include "FuzzSupport.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/Korb.hpp"

// Leak detection hangs at exit under user-mode emulation, and the host
// runtime's buffers are freed through the game's own operator delete. The
// 32-bit address space also holds the game's arenas, so freed blocks are
// kept in a small quarantine only.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:alloc_dealloc_mismatch=0:allocator_may_return_null=1:quarantine_size_mb=16";
}

static void ThrowRejection(const char* text)
{
    FuzzRejected rejected;
    std::snprintf(rejected.text, sizeof(rejected.text), "%s", text);
    throw rejected;
}

void FuzzInit()
{
    bAssertFailFunction = ThrowRejection;
}

namespace {

struct Worker {
    std::mutex lock;
    std::condition_variable changed;
    void (*body)(const uint8_t*, size_t) = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool busy = false;

    void Loop()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [this] { return busy; });
            try {
                body(data, size);
            } catch (const FuzzRejected& rejected) {
                FuzzReport(rejected);
            }
            busy = false;
            changed.notify_all();
        }
    }
};

}  // namespace

int FuzzRun(void (*body)(const uint8_t* data, size_t size), const uint8_t* data, size_t size)
{
    static Worker* worker = [] {
        Worker* w = new Worker;
        std::thread(&Worker::Loop, w).detach();
        return w;
    }();
    std::unique_lock<std::mutex> hold(worker->lock);
    worker->body = body;
    worker->data = data;
    worker->size = size;
    worker->busy = true;
    worker->changed.notify_all();
    worker->changed.wait(hold, [] { return !worker->busy; });
    return 0;
}

void FuzzReport(const FuzzRejected& rejected)
{
    static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "rejected: %s\n", rejected.text);
}

FuzzBuffer::FuzzBuffer(const void* data, size_t size, size_t alignment) : mData(nullptr), mSize(size)
{
    void* block = nullptr;
    if (posix_memalign(&block, alignment, size ? size : 1) != 0) std::abort();
    mData = static_cast<unsigned char*>(block);
    if (data != nullptr && size != 0) std::memcpy(mData, data, size);
}

FuzzBuffer::~FuzzBuffer()
{
    std::free(mData);
}
