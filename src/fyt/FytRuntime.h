// The runtime's shared state that the value system needs: the start-up record,
// the simulation lock, the two pools' start-up, sized blocks and the format
// version of the playing movie.
#pragma once

#include "core/thread/Futex.h"
#include "fyt/FytInitParms.h"

extern FytInitParmsT gFytInitParms;
extern Qx::Thread::Futex gFytSimThreadMutex;
extern bool gbGarbageCollectThisFrame;

void FytUpdateLock();
void FytUpdateUnlock();

// Holds the simulation lock for a scope.
class FytSimLock {
public:
    FytSimLock() { gFytSimThreadMutex.Lock(); }
    ~FytSimLock() { gFytSimThreadMutex.Unlock(); }
    FytSimLock(const FytSimLock&) = delete;
    FytSimLock& operator=(const FytSimLock&) = delete;
};

// Collected pool main and overflow sizes, then the plain pool's.
void FytAllocatorInitialize(unsigned long gcPoolSize, unsigned long gcOverflowSize, unsigned long poolSize,
                            unsigned long overflowSize);
void FytAllocatorShutdown();

void* FytNonGCAllocSaveSize(unsigned long size);
void FytNonGCFreeSavedSize(void* p);

float Fyt_atoff(const char* text);

// The format version of the first movie attached to a clip (the built-in one
// does not count); 0 before any. The value conversions follow it.
extern long nSwfVersion;
long FytGetSwfVersion();
// The frame loop's tick counter in milliseconds.
extern unsigned gnCurTick;

void FytPartialGarbageCollection();
void FytRegisterGlobalReferences();
void CleanAllNativeFunctions();
