// The runtime's public face: the start-up record and the simulation lock, the
// start-up and shut-down of the pools and of the update and render halves,
// the two per-frame calls, the collector's hooks and the zombie vector.
#pragma once

#include "core/thread/Futex.h"
#include "core/thread/Mutex.h"
#include "fyt/FytInitParms.h"

class FytValueVector;
class FytSafeQueueFixed;

extern FytInitParmsT gFytInitParms;
extern Qx::Thread::Futex gFytSimThreadMutex;
extern bool gbGarbageCollectThisFrame;
extern Qx::Thread::MutexParameters mutexParms;
extern Qx::Thread::Mutex gFytFreeTextureMutex;
extern Qx::Thread::Mutex gFytFreeCustCtrlMutex;
extern bool gbUpdateInitialized;
extern bool gbRenderInitialized;
extern bool gbCommonInitialized;
// Clips kept whole while script functions of their movie live; null when the
// start-up record asks for none.
extern FytValueVector* gpZombieVector;
// The render-side free queues: textures of unloaded movies, controls of destroyed clips.
extern FytSafeQueueFixed sFreeTextureQueue;
extern FytSafeQueueFixed sFreeCustomCtrlQueue;
// The default mouse-wheel switch of new dynamic text fields; off at every start-up.
extern bool gbDefaultMouseWheelFlag;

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

// A null record selects the defaults. Without a default target the host
// makes its targets afterwards.
void FytInitialize(const FytInitParmsT* params, bool createDefaultTarget);
void FytUpdateInitialize(const FytInitParmsT* params, bool createDefaultTarget);
void FytRenderInitialize();
void FytCommonInitialize(const FytInitParmsT* params);
void FytShutdown(int quiet);
void FytUpdateShutdown(int quiet);
void FytRenderShutdown();
void FytCommonShutdown();
void FytInitializeGC();

// Simulates the current simulation target by deltaTime milliseconds and
// fills the next render buffer (update thread).
void FytUpdate(unsigned deltaTime, FytAnimLevelE eAnimLevels);
// Plays the newest finished render buffer and frees what the update side
// queued for the render thread; takes no simulation lock. The first argument is unused.
void FytRender(unsigned long, FytAnimLevelE eAnimLevels);
void _FytInternalRender(FytAnimLevelE eAnimLevels);
void FytFreeOutstandingCustomControls();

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
// Releases the zombies whose script functions are all gone (every zombie when clean).
void FytUpdateZombieVector(bool clean);
void FytRegisterGlobalReferences();
void CleanAllNativeFunctions();
