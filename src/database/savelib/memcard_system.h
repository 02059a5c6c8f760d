// What the game hands the save library: its allocator, a thread and a mutex
// to make the library's own from, and the source of the player texts.
#pragma once

#include "core/qx/QxAllocator.h"

namespace Plenkmc {

class IThread {
public:
    virtual IThread* CreateInstance() = 0;
    virtual int AddRef() { return 0; }
    virtual int Release() { return 0; }
    virtual void SetStackSize(unsigned size) = 0;
    virtual void Begin(int (*function)(void*)) = 0;
    virtual void WaitForEnd(int timeout) = 0;
    virtual void Sleep(int milliseconds) = 0;
    virtual void SetPriority(int priority) = 0;
    virtual ~IThread() {}
};

class IMutex {
public:
    virtual IMutex* CreateInstance() = 0;
    virtual int AddRef() { return 0; }
    virtual int Release() { return 0; }
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~IMutex() {}
};

// The text of a message id, read as UTF-16 units up to a 0 unit.
typedef const char* (*GetStrCallback)(int messageId);

struct SystemInterface {
    Qx::Allocator::ICoreAllocator* mAllocator = nullptr;
    IThread* mThread = nullptr;
    IMutex* mMutex = nullptr;
    GetStrCallback mGetStrCallback = nullptr;
};

// The library's memory: every request of `size` bytes asks the allocator for
// size - (size mod 32) + 32 bytes.
void SetMemAllocator(Qx::Allocator::ICoreAllocator* allocator);
void* AllocateMem(const char* name, int size, int alignment, int unused1, int unused2);
void FreeMem(void* block);

// Holds a mutex for the life of a scope.
class MutexLock {
public:
    explicit MutexLock(IMutex* mutex) : mMutex(mutex) { if (mMutex) mMutex->Lock(); }
    ~MutexLock() { if (mMutex) mMutex->Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    IMutex* mMutex;
};

}  // namespace Plenkmc
