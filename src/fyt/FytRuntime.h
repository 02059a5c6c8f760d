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

long FytGetSwfVersion();
// Interim: until movies attach, the version the value conversions follow is set here.
void FytInterimSetSwfVersion(long version);

void FytPartialGarbageCollection();
void FytRegisterGlobalReferences();
void CleanAllNativeFunctions();
