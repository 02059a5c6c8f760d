// The audio core's one central object: its memory, the command buffer that
// carries work from the game thread to the audio thread, the system and
// execute-commands locks, the voice lists, the timers and the registry of
// shared objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "audio/core/List.h"
#include "audio/core/Param.h"
#include "audio/core/Timer.h"
#include "core/qx/QxAllocator.h"
#include "core/thread/Futex.h"

namespace qv { namespace audio { namespace core {

class PlugIn;
class PlugInRegistry;
class DecoderRegistry;
class EncoderRegistry;
class ModuleRegistry;
class JobScheduler;
class Voice;
struct VoiceListNode;

// The head of every command slot; the payload follows in the same slot.
struct Command {
    // Runs the command and returns its whole size in bytes.
    uint32_t (*handler)(Command* command);
    void* pObject;
};
static_assert(sizeof(Command) == 8, "a command head is the handler and its object");

// Sixteen objects shared under four-character keys.
struct ObjectRegistry {
    static constexpr int kEntries = 16;
    typedef void (*ReleaseFn)(class System* system, void* object, uint32_t guid);
    uint32_t guid[kEntries];  // 0: free
    void* pObject[kEntries];
    ReleaseFn pReleaseFn[kEntries];
};

struct StackMemoryHandle {
    void* pMem;
    void* pLastTop;
};

// Per-block scratch memory: allocations move the top down in 128-byte
// steps and are given back in reverse order by restoring the top.
struct StackAllocator {
    void Init(void* lower, void* upper);
    void Alloc(StackMemoryHandle* handle, uint32_t size);
    void Free(const StackMemoryHandle& handle) { mpTop = handle.pLastTop; }

    void* mpUpperLimit;
    void* mpLowerLimit;
    void* mpTop;
};

// 0 when a < b, else the largest multiple of b not above a.
uintptr_t AlignDown(uintptr_t a, uintptr_t b);

class System {
public:
    static constexpr uint32_t kSystemBlockSize = 31232;
    static constexpr uint32_t kStackSize = 30720;
    static constexpr uint32_t kBlockSamples = 256;
    static constexpr uint32_t kCommandSizeVoiceCreate = 8;
    static constexpr uint32_t kCommandSizeVoiceRelease = 8;
    static constexpr uint32_t kCommandSizeVoicePriority = 12;
    static constexpr uint32_t kCommandSizePlugInAttribute = 16;
    static constexpr uint32_t kCommandSizeStreamPoolRelease = 8;
    static constexpr uint32_t ParamCommandSize(uint32_t n) { return sizeof(Command) + n * sizeof(Param); }

    static inline System* spInstance = nullptr;

    // Null when an allocation or the hardware layer fails (nothing is kept).
    static System* CreateInstance(Qx::Allocator::ICoreAllocator* allocator, uint32_t commandBufferSize);
    ~System();
    // Host teardown (tests): frees the hardware layer, the system and what it allocated.
    static void DestroyInstance();

    void SetSampleRate(float rate);
    static uint32_t GetProcessorsCount() { return 1; }
    void EnableAllDebugFeatures();
    void SetQvAudioCoreThreadId(const void* threadId);
    void AddRef() { ++mRefCount; }
    void DecRef() { --mRefCount; }
    uint32_t GetOverheadCpuTicks() const;

    // A slot of `size` bytes at the end of this batch; the caller holds the lock.
    void* GetCommandSlot(uint32_t size);
    void SetParamHandler(uint32_t (*handler)(Command*), void* object, uint32_t count, const Param* params);
    void ExecuteCommands();
    void ExecuteCommandsLock() { mpExecuteCommandsMutex->Lock(); }
    void ExecuteCommandsUnlock() { mpExecuteCommandsMutex->Unlock(); }
    void Lock();
    void Unlock();
    // The system lock becomes the control-interface registry's lock.
    void VectorToTrelMutex();

    // Created on first use.
    PlugInRegistry* GetPlugInRegistry();
    DecoderRegistry* GetDecoderRegistry();
    void SetMasteringSubMix(PlugIn* plugIn) { mpMasteringSubMix = plugIn; }
    PlugIn* GetMasteringSubMix() const { return mpMasteringSubMix; }

    int AddObject(uint32_t guid, void* object, ObjectRegistry::ReleaseFn release);
    void* LocateObject(uint32_t guid) const;

    void RemoveTimer(TimerHandle* handle) { mTimerManager.RemoveTimer(handle); }
    void PauseTimer(TimerHandle* handle) { mTimerManager.PauseTimer(handle); }
    void UnpauseTimer(TimerHandle* handle) { mTimerManager.UnpauseTimer(handle); }

    // The voice-list steps of a block.
    void UpdateExpellingVoices();
    void UpdatePausingVoices();
    void UpdateUnpausingVoices();

    // Object of type T in memory of the allocator (null: the system's).
    template <typename T>
    void New2(T** out, const char* name, uint32_t size, uint32_t alignment,
              Qx::Allocator::ICoreAllocator* allocator, uint32_t flags)
    {
        void* mem = New2Alloc(name, size ? size : sizeof(T), alignment, allocator, flags);
        *out = mem ? new (mem) T() : nullptr;
    }
    template <typename T>
    void Delete(T* object, Qx::Allocator::ICoreAllocator* allocator)
    {
        if (!object) return;
        object->~T();
        New2Free(object, allocator);
    }
    void* New2Alloc(const char* name, uint32_t size, uint32_t alignment, Qx::Allocator::ICoreAllocator* allocator,
                    uint32_t flags);
    void New2Free(void* object, Qx::Allocator::ICoreAllocator* allocator);

    // Carves `size` bytes at `alignment` from a cursor into one allocation.
    template <typename T>
    static void LinearAlloc(T** out, uintptr_t* cursor, uint32_t size, uint32_t alignment)
    {
        const uintptr_t p = (*cursor + alignment - 1) / alignment * alignment;
        *out = reinterpret_cast<T*>(p);
        *cursor = p + size;
    }

    StackAllocator* mpStackAllocator;
    double mSystemTime;
    ListDStack mExpelledVoiceList, mExpellingVoiceList, mPausedVoiceList, mPausingVoiceList, mUnpausingVoiceList;
    Qx::Allocator::ICoreAllocator* mpAllocator;
    void* (*mpPhysicalAlloc)(uint32_t size);
    void (*mpPhysicalFree)(void* p);
    uint8_t* mpCommandBuffer;
    PlugIn* mpMasteringSubMix;
    PlugInRegistry* mpPlugInRegistry;
    DecoderRegistry* mpDecoderRegistry;
    EncoderRegistry* mpEncoderRegistry;
    ModuleRegistry* mpModuleRegistry;
    JobScheduler* mpJobScheduler;
    uint32_t mJobAffinity;
    bool (*mMutexIsLockedFn)();
    void (*mMutexLockFn)();
    void (*mMutexUnlockFn)();
    Qx::Thread::Futex* mpExecuteCommandsMutex;
    Qx::Thread::Futex* mpMutex;
    uint32_t* mpLockThreadId;
    uint32_t* mpQvAudioCoreThreadId;
    VoiceListNode* mpVoiceListNodes;
    TimerManager mTimerManager;
    uint32_t (*mGetTrelLibraryType)();
    ObjectRegistry* mpObjectIdRegistry;
    uint32_t mCommandBufferSize;
    uint32_t mCommandIndex;
    uint32_t mCommandBufferHighWater;
    float mSystemTimerPeriod;
    float mSampleRate;
    float mCpuFrequency;
    float mCpuLoadLimit;
    uint32_t mMixerCpuTicks, mCommandExecutionCpuTicks, mTimerExecutionCpuTicks, mLoadBalancerCpuTicks,
        mVoiceHandlingCpuTicks;
    uint32_t mPluginCacheSize;
    uint32_t mMaxChannels;
    uint32_t mCommandTimeStamp;
    int32_t mRefCount;
    int32_t mThreadPriority;
    uint32_t mThreadStackSize;
    uint32_t mVoiceHighWater;
    uint32_t mInitialMaxNumVoices;
    uint16_t mNumActiveVoices, mMaxActiveVoices;
    uint8_t mCommandsExecuting, mMutexLockAttempted;
    uint8_t mProcessor;
    uint8_t mDebugFeatures[6];

private:
    System();
    void CreatePlugInRegistry();
    void FreeCreationAllocations();
};

}}}  // namespace qv::audio::core
