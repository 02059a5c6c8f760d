// Shared pieces of the fuzz targets.
#include "FuzzSupport.h"

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <pthread.h>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"

// Leak detection hangs at exit under user-mode emulation, and the host
// runtime's buffers are freed through the game's own operator delete. Freed
// blocks are not held back: under emulation the sanitizer's allocator fails
// once its regions spread past the room the emulated address space leaves.
// Replayed with the tests (ZYL_FUZZ_REPLAY), the targets take the test run's settings.
#ifndef ZYL_FUZZ_REPLAY
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:alloc_dealloc_mismatch=0:allocator_may_return_null=1:quarantine_size_mb=0:"
           "thread_local_quarantine_size_kb=0";
}
#endif

static void ThrowRejection(const char* text)
{
    FuzzRejected rejected;
    std::snprintf(rejected.text, sizeof(rejected.text), "%s", text);
    throw rejected;
}

void FuzzInit()
{
    bAssertFailFunction = ThrowRejection;
    bDataErrorFunction = ThrowRejection;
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
        // libFuzzer's timer signal must land on the main thread: under
        // user-mode emulation a handler that runs on a thread can move that
        // thread's thread-local storage, and the game's threads keep their
        // identity there.
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGALRM);
        sigaddset(&blocked, SIGINT);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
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
        // A stack in the program's own data: under user-mode emulation a
        // stack mapped for the thread can land where the address sanitizer
        // does not expect program memory.
        alignas(64) static unsigned char stack[16 << 20];
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstack(&attr, stack, sizeof(stack));
        pthread_t thread;
        if (pthread_create(&thread, &attr, [](void* p) -> void* {
                static_cast<Worker*>(p)->Loop();
                return nullptr;
            }, w) != 0)
            std::abort();
        pthread_attr_destroy(&attr);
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

int FuzzTopChunks(unsigned char* block, size_t size, bChunk** chunks, int max)
{
    char* const end = reinterpret_cast<char*>(block) + size;
    int n = 0;
    for (char* at = reinterpret_cast<char*>(block); end - at >= 8 && n < max;) {
        bChunk* chunk = reinterpret_cast<bChunk*>(at);
        if (chunk->Size < 0 || chunk->Size > end - at - 8) break;
        chunks[n++] = chunk;
        at = reinterpret_cast<char*>(chunk->GetNext());
    }
    return n;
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
