// The audio core system: creation, commands, locks and shared objects.
#include "audio/core/System.h"

#include <cstring>

#include "audio/codec/DecoderRegistry.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/Voice.h"
#include "audio/hal/WiiHal.h"
#include "audio/trel/Trel.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"

namespace qv { namespace audio { namespace core {

namespace {
// Lays out and runs the audio core's single System object. One allocated block holds the object,
// its two locks, the thread ids and the scratch stack with its allocator, while the voice node,
// command buffer and object table are allocated separately. Commands are appended through
// GetCommandSlot; ExecuteCommands later brings the voice lists up to date, runs the commands in
// order between two timer stages and empties the buffer. Lock and Unlock go either to the system's
// own futex or to the functions set by VectorToTrelMutex. CreateInstance has to succeed before the
// rest is used, and DestroyInstance undoes it.
constexpr uint32_t kHeaderEnd = System::kSystemBlockSize - System::kStackSize;

// Where each part of the system block starts, each at the next multiple of 8.
constexpr uint32_t Align8(uint32_t v) { return (v + 7) / 8 * 8; }
// Each offset is built from the one before it plus that part's size, so a new part must be
// inserted into the chain and also constructed at its offset in CreateInstance. Align8 turns 12
// into 16 and leaves 16 as it is.
constexpr uint32_t kMutexOffset = Align8(sizeof(System));
constexpr uint32_t kExecuteMutexOffset = Align8(kMutexOffset + sizeof(Qx::Thread::Futex));
constexpr uint32_t kLockThreadOffset = Align8(kExecuteMutexOffset + sizeof(Qx::Thread::Futex));
constexpr uint32_t kCoreThreadOffset = Align8(kLockThreadOffset + 4);
constexpr uint32_t kStackAllocatorOffset = Align8(kCoreThreadOffset + 4);
// The scratch stack is the block's last 30720 bytes, on a 128-byte boundary.
constexpr uint32_t kStackOffset = kHeaderEnd;
// The header area is 31232 - 30720 = 512 bytes. As 512 and 31232 are both multiples of 128 and the
// block itself is 128-byte aligned, StackAllocator::Init trims nothing and the whole 30720 bytes
// are usable.
static_assert(kStackAllocatorOffset + sizeof(StackAllocator) <= kStackOffset && kStackOffset % 128 == 0,
              "the system, its locks and the stack allocator fit before the scratch stack");
static_assert(System::kSystemBlockSize == 31232, "the system block is 31232 bytes");
static_assert(System::ParamCommandSize(0) == 8 && System::ParamCommandSize(3) == 32, "a parameter command is 8 + 8n bytes");
// The command sizes in the header are plain numbers; these checks tie them to the real layout, 8 +
// 4 = 12 here and 8 + 4 + 4 = 16 below.
static_assert(System::kCommandSizeVoicePriority == sizeof(Command) + sizeof(float), "priority command");
static_assert(System::kCommandSizePlugInAttribute == sizeof(Command) + sizeof(int32_t) + sizeof(float), "attribute command");

constexpr uint32_t kObjectRegistryBytes = ObjectRegistry::kEntries * 3 * 4;
static_assert(sizeof(ObjectRegistry) == kObjectRegistryBytes, "16 entries of three words");

void TrelMutexLock() { Trel::System::Lock(); }
void TrelMutexUnlock() { Trel::System::Unlock(); }
bool TrelMutexIsLocked() { return Trel::System::IsLocked(); }
}  // namespace

// For example, AlignDown(1000, 128) is 7 * 128 = 896.
uintptr_t AlignDown(uintptr_t a, uintptr_t b) { return a < b ? 0 : a / b * b; }

// Rounds the upper end down and the lower end up, so both limits stay inside the given memory and
// every block handed out is 128-byte aligned.
void StackAllocator::Init(void* lower, void* upper)
{
    mpUpperLimit = reinterpret_cast<void*>(AlignDown(reinterpret_cast<uintptr_t>(upper), 128));
    mpLowerLimit = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(lower) + 127) / 128 * 128);
    mpTop = mpUpperLimit;
}

void StackAllocator::Alloc(StackMemoryHandle* handle, uint32_t size)
{
    handle->pLastTop = mpTop;
    // The size is rounded up to whole 128-byte steps: 200 bytes take 256, 128 take 128, and 0
    // takes none, so an empty request shares its address with the previous top.
    mpTop = static_cast<uint8_t*>(mpTop) - (size + 127) / 128 * 128;
    if (mpTop < mpLowerLimit)
        OSPanic(__FILE__, __LINE__, "audio scratch stack: %u bytes do not fit the %u-byte stack", size, System::kStackSize);
    handle->pMem = mpTop;
}

// FreeCreationAllocations tests the buffer, voice node and decoder registry pointers, so they must
// be null before creation can fail at an early step.
System::System()
{
    mpCommandBuffer = nullptr;
    mpVoiceListNodes = nullptr;
    mpDecoderRegistry = nullptr;
    mCpuFrequency = 1.0f;
    mpPhysicalAlloc = nullptr;
    mpPhysicalFree = nullptr;
}

System::~System() = default;  // the timer collections free their node blocks

System* System::CreateInstance(Qx::Allocator::ICoreAllocator* allocator, uint32_t commandBufferSize)
{
    // The 128-byte alignment carries over to the scratch stack. The object sits at offset 0, which
    // lets DestroyInstance free the block through the System pointer.
    uint8_t* block = static_cast<uint8_t*>(allocator->Alloc(kSystemBlockSize, "qv::audio::core::System", 1, 128, 0));
    if (!block) return nullptr;
    System* s = new (block) System();
    spInstance = s;
    s->mpAllocator = allocator;
    s->mpMutex = new (block + kMutexOffset) Qx::Thread::Futex();
    s->mpExecuteCommandsMutex = new (block + kExecuteMutexOffset) Qx::Thread::Futex();
    s->mpLockThreadId = new (block + kLockThreadOffset) uint32_t(0);
    s->mpQvAudioCoreThreadId = new (block + kCoreThreadOffset) uint32_t(0);
    s->mpStackAllocator = new (block + kStackAllocatorOffset) StackAllocator();
    s->mpStackAllocator->Init(block + kStackOffset, block + kSystemBlockSize);

    s->EnableAllDebugFeatures();
    s->mRefCount = 0;
    s->mSampleRate = 0.0f;
    s->mSystemTimerPeriod = 0.0f;
    s->mMaxChannels = 64;
    s->mpMasteringSubMix = nullptr;
    s->mpPlugInRegistry = nullptr;
    s->mSystemTime = 0.0;
    s->mCpuLoadLimit = 90.0f;
    s->mMixerCpuTicks = s->mCommandExecutionCpuTicks = s->mTimerExecutionCpuTicks = 0;
    s->mLoadBalancerCpuTicks = s->mVoiceHandlingCpuTicks = 0;
    s->mPluginCacheSize = 0;
    s->mCommandsExecuting = s->mMutexLockAttempted = 0;
    // Cleared before the first fallible allocation, because the failure path frees whatever this
    // pointer holds.
    s->mpObjectIdRegistry = nullptr;
    s->mGetTrelLibraryType = nullptr;
    s->mJobAffinity = 0;

    bool ok = false;
    s->mpVoiceListNodes = static_cast<VoiceListNode*>(
        allocator->Alloc(sizeof(VoiceListNode), "qv::audio::core::System::mpVoiceListNodes", 1, 16, 0));
    // Each stage below runs only if the allocation before it succeeded. A failure leaves the later
    // pointers null, so control falls through to the cleanup with ok still false.
    if (s->mpVoiceListNodes) {
        s->mNumActiveVoices = s->mMaxActiveVoices = 0;
        s->mVoiceHighWater = 0;
        s->mInitialMaxNumVoices = 32;
        s->mCommandTimeStamp = 1;
        s->mCommandBufferHighWater = s->mCommandIndex = 0;
        s->mCommandBufferSize = commandBufferSize;
        s->mpCommandBuffer =
            static_cast<uint8_t*>(allocator->Alloc(commandBufferSize, "qv::audio::core::CommandBuffer", 1, 4, 0));
    }
    if (s->mpCommandBuffer) {
        s->mpDecoderRegistry = nullptr;
        s->mpEncoderRegistry = nullptr;
        s->mpJobScheduler = nullptr;
        s->mpObjectIdRegistry = static_cast<ObjectRegistry*>(allocator->Alloc(
            kObjectRegistryBytes, "qv::audio::core::System::mpObjectIdRegistry", 1, 32, 0));
    }
    if (s->mpObjectIdRegistry) {
        std::memset(s->mpObjectIdRegistry, 0, kObjectRegistryBytes);  // InitObjectRegistry
        // Null functions make Lock and Unlock use mpMutex until VectorToTrelMutex replaces them.
        s->mMutexIsLockedFn = nullptr;
        s->mMutexLockFn = nullptr;
        s->mMutexUnlockFn = nullptr;
        s->mProcessor = static_cast<uint8_t>(GetProcessorsCount() - 1);
        s->mThreadPriority = 15;
        s->mThreadStackSize = 32768;
        ok = WiiHal::CreateInstance() != nullptr;
    }
    if (ok) {
        s->mpModuleRegistry = nullptr;
        return s;
    }
    s->FreeCreationAllocations();
    s->~System();
    allocator->Free(block, 0);
    spInstance = nullptr;
    return nullptr;
}

PlugInRegistry* System::GetPlugInRegistry()
{
    // A failed creation leaves the pointer null, so the caller gets null and the next call tries
    // again.
    if (!mpPlugInRegistry) CreatePlugInRegistry();
    return mpPlugInRegistry;
}

DecoderRegistry* System::GetDecoderRegistry()
{
    if (!mpDecoderRegistry) mpDecoderRegistry = DecoderRegistry::CreateInstance(this);
    return mpDecoderRegistry;
}

void System::CreatePlugInRegistry()
{
    Lock();
    mpPlugInRegistry = PlugInRegistry::CreateInstance(spInstance);
    Unlock();
}

void System::FreeCreationAllocations()
{
    if (mpPlugInRegistry) Delete(mpPlugInRegistry, nullptr);
    mpPlugInRegistry = nullptr;
    if (mpDecoderRegistry) Delete(mpDecoderRegistry, nullptr);
    mpDecoderRegistry = nullptr;
    if (mpCommandBuffer) mpAllocator->Free(mpCommandBuffer, 0);
    if (mpVoiceListNodes) mpAllocator->Free(mpVoiceListNodes, 0);
    if (mpObjectIdRegistry) mpAllocator->Free(mpObjectIdRegistry, 0);
    mpCommandBuffer = nullptr;
    mpVoiceListNodes = nullptr;
    mpDecoderRegistry = nullptr;
    mpObjectIdRegistry = nullptr;
}

void System::DestroyInstance()
{
    System* s = spInstance;
    if (!s) return;
    WiiHal::DestroyInstance();
    // Shared objects go with the system that owns them.
    ObjectRegistry* objects = s->mpObjectIdRegistry;
    // Runs while the object table and registries still exist, so a release function can still look
    // up other shared objects. Entries without a release function are skipped.
    for (int i = 0; objects && i < ObjectRegistry::kEntries; ++i)
        if (objects->guid[i] && objects->pReleaseFn[i]) objects->pReleaseFn[i](s, objects->pObject[i], objects->guid[i]);
    s->FreeCreationAllocations();
    // The allocator pointer lives inside the block about to be destroyed, so it is copied out
    // first.
    Qx::Allocator::ICoreAllocator* allocator = s->mpAllocator;
    s->~System();
    allocator->Free(s, 0);
    spInstance = nullptr;
}

void System::SetSampleRate(float rate)
{
    mSampleRate = rate;
    // The period is the length of one 256-sample block in seconds: at 32000 Hz it is 256 / 32000 =
    // 0.008. The rate must not be zero.
    mSystemTimerPeriod = static_cast<float>(kBlockSamples) / rate;
    mTimerManager.mTimerPeriod = mSystemTimerPeriod;
}

void System::EnableAllDebugFeatures() { std::memset(mDebugFeatures, 1, sizeof(mDebugFeatures)); }

void System::SetQvAudioCoreThreadId(const void* threadId) { std::memcpy(mpQvAudioCoreThreadId, threadId, 4); }

uint32_t System::GetOverheadCpuTicks() const
{
    return mVoiceHandlingCpuTicks + mLoadBalancerCpuTicks + mCommandExecutionCpuTicks + mTimerExecutionCpuTicks;
}

// Comparing size with the room left, instead of adding it to the index, keeps a huge size from
// wrapping past the check.
void* System::GetCommandSlot(uint32_t size)
{
    // A batch must fit the buffer: writing past it would corrupt the heap.
    if (size > mCommandBufferSize - mCommandIndex)
        OSPanic(__FILE__, __LINE__, "audio command buffer full: a %u-byte command after %u bytes of a %u-byte buffer",
                size, mCommandIndex, mCommandBufferSize);
    void* slot = mpCommandBuffer + mCommandIndex;
    mCommandIndex += size;
    return slot;
}

void System::SetParamHandler(uint32_t (*handler)(Command*), void* object, uint32_t count, const Param* params)
{
    // The handler must return this same size, ParamCommandSize(count), because ExecuteCommands
    // uses it to find the next command. Three parameters take 8 + 3 * 8 = 32 bytes.
    Command* command = static_cast<Command*>(GetCommandSlot(ParamCommandSize(count)));
    command->handler = handler;
    command->pObject = object;
    if (count) std::memcpy(command + 1, params, count * sizeof(Param));
}

void System::ExecuteCommands()
{
    Lock();
    uint32_t start = OSGetTick();
    mTimerManager.ExecuteTimers(TIMERSTAGE_BEFORECOMMANDS);
    // Unsigned subtraction stays right when the tick counter wraps between the readings. The
    // result is kept until the second timer stage is added to it.
    const uint32_t timerTicks = OSGetTick() - start;
    Unlock();

    start = OSGetTick();
    UpdateExpellingVoices();
    Lock();
    UpdatePausingVoices();
    UpdateUnpausingVoices();
    Unlock();
    // The start was read before taking the lock, so this figure includes any wait for it; the
    // command and timer figures start after their lock is held.
    mVoiceHandlingCpuTicks = OSGetTick() - start;

    Lock();
    start = OSGetTick();
    uint8_t* cursor = mpCommandBuffer;
    // The end is fixed before the first handler runs and the index is reset afterwards, so
    // handlers must not queue commands of their own.
    uint8_t* const end = mpCommandBuffer + mCommandIndex;
    while (cursor < end) {
        Command* command = reinterpret_cast<Command*>(cursor);
        // The returned size is the only link to the next command. A wrong value would make the
        // loop read a command head from the middle of a payload, and zero would repeat the same
        // command forever.
        cursor += command->handler(command);
    }
    if (mCommandIndex > mCommandBufferHighWater) mCommandBufferHighWater = mCommandIndex;
    mCommandIndex = 0;
    ++mCommandTimeStamp;
    mCommandExecutionCpuTicks = OSGetTick() - start;
    Unlock();

    Lock();
    start = OSGetTick();
    mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
    // Done once both timer stages have finished, when no node is being walked.
    mTimerManager.Defragment();
    mTimerExecutionCpuTicks = timerTicks + (OSGetTick() - start);
    Unlock();
}

void System::Lock()
{
    if (mMutexLockFn) mMutexLockFn();
    else mpMutex->Lock();
}

void System::Unlock()
{
    if (mMutexUnlockFn) mMutexUnlockFn();
    else mpMutex->Unlock();
}

// Must not be called while the system lock is held: the matching Unlock would then release a
// different mutex from the one that was taken. Repeated calls change nothing.
void System::VectorToTrelMutex()
{
    if (mMutexLockFn == TrelMutexLock && mMutexUnlockFn == TrelMutexUnlock) return;
    mMutexIsLockedFn = TrelMutexIsLocked;
    mMutexLockFn = TrelMutexLock;
    mMutexUnlockFn = TrelMutexUnlock;
}

// Returns 0 both for a stored object and for a key already present, so a caller that must know
// which object is in use has to ask LocateObject. It returns -1 when all 16 slots hold other keys.
// Key 0 marks a free slot and cannot name an object.
int System::AddObject(uint32_t guid, void* object, ObjectRegistry::ReleaseFn release)
{
    ObjectRegistry* r = mpObjectIdRegistry;
    for (int i = 0; i < ObjectRegistry::kEntries; ++i) {
        if (r->guid[i] == guid) return 0;  // the first object stays
        // Slots are filled from the front, so the first free one proves that the key is not
        // further on.
        if (r->guid[i] == 0) {
            r->guid[i] = guid;
            r->pObject[i] = object;
            r->pReleaseFn[i] = release;
            return 0;
        }
    }
    return -1;
}

void* System::LocateObject(uint32_t guid) const
{
    if (guid == 0) return nullptr;
    const ObjectRegistry* r = mpObjectIdRegistry;
    for (int i = 0; i < ObjectRegistry::kEntries && r->guid[i] != 0; ++i)
        if (r->guid[i] == guid) return r->pObject[i];
    return nullptr;
}

void* System::New2Alloc(const char* name, uint32_t size, uint32_t alignment, Qx::Allocator::ICoreAllocator* allocator,
                        uint32_t flags)
{
    return (allocator ? allocator : mpAllocator)->Alloc(size, name, flags, alignment, 0);
}

// Must get the same allocator argument as the matching New2, with null again meaning the system's
// own.
void System::New2Free(void* object, Qx::Allocator::ICoreAllocator* allocator)
{
    (allocator ? allocator : mpAllocator)->Free(object, 0);
}

void System::UpdateExpellingVoices()
{
    ListDNode* node = mExpellingVoiceList.phead;
    while (node) {
        // Read before the voice is handled, because expelling it may change its links.
        ListDNode* next = node->pnext;
        Voice* v = Voice::FromNode(node);
        // The threshold is only ever raised here: with a decay of 4000 samples and a threshold of
        // 1000, the voice stays until 4000 decay samples are eaten.
        if (v->mDecaySamples > v->mExpelAfterDecaySamples) v->mExpelAfterDecaySamples = v->mDecaySamples;
        if (v->mDecayEatenSamples >= v->mExpelAfterDecaySamples) v->ExpelImmediate(EXPELREASON_PLAYBACKOVER);
        node = next;
    }
}

void System::UpdatePausingVoices()
{
    // The head is read afresh on each pass, so the loop ends only because PauseActiveVoice takes
    // the voice off this list; the unpausing loop below depends on UnpauseActiveVoice in the same
    // way.
    while (ListDNode* node = mPausingVoiceList.phead) {
        Voice* v = Voice::FromNode(node);
        v->SetPlugInTimersPaused(true);
        v->PauseActiveVoice();
    }
}

void System::UpdateUnpausingVoices()
{
    while (ListDNode* node = mUnpausingVoiceList.phead) {
        Voice* v = Voice::FromNode(node);
        v->SetPlugInTimersPaused(false);
        v->UnpauseActiveVoice();
    }
}

}}}  // namespace qv::audio::core
