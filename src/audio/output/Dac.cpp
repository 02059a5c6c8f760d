// The output plug-in: creation, events, the audio thread, the aux
// callbacks and the down-mix into the ring the hardware reads.
#include "audio/output/Dac.h"

#include <cstring>

#include "audio/core/GainKernels.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/hal/WiiHal.h"
#include "host/ax/AX.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSTime.h"

namespace qv { namespace audio { namespace core {

namespace {
// What a handler returns for a command with one parameter. StopHandler, whose command carries
// none, returns sizeof(Command) instead.
constexpr uint32_t kParamCommandBytes = System::ParamCommandSize(1);
static_assert(kParamCommandBytes == 16, "a one-parameter command is 16 bytes");
// Rounds up to a multiple of 8: 12 gives 19 / 8 * 8 = 16, and 16 stays 16.
constexpr uint32_t DacAlign8(uint32_t v) { return (v + 7) / 8 * 8; }
constexpr uint32_t kRingBytes = Dac::kRingSamples * sizeof(int32_t);
// Two rings of 512 * 4 = 2048 bytes and the info block, each rounded to the 8-byte alignment that
// CreateInstance uses when it carves them out of one allocation.
constexpr uint32_t kWiiBuffersBytes = 2 * DacAlign8(kRingBytes) + DacAlign8(sizeof(WiiDacInfo));

uint32_t ReadMixed(const WiiDacInfo* info)
{
    const BOOL level = OSDisableInterrupts();
    const uint32_t n = info->numSamplesMixed;
    OSRestoreInterrupts(level);
    return n;
}

// The aux-B callback subtracts from the same count. If it ran between the read and the write here,
// its subtraction would be lost and the count would no longer match the distance between the ring
// indices.
void AddMixed(WiiDacInfo* info, uint32_t n)
{
    const BOOL level = OSDisableInterrupts();
    info->numSamplesMixed += n;
    OSRestoreInterrupts(level);
}

// AddOverhead adds the time since the latest start. Mix starts the counter again as its last step,
// so an AddOverhead after a mixed block leaves out the mixing itself.
void StartOverheadCounter() { Dac::sCpuLoadBalancer.mOverheadCounter.mCpuCycleStart = OSGetTick(); }
void AddOverhead() { Dac::sCpuLoadBalancer.mOverheadCounter.mCpuCycles += OSGetTick() - Dac::sCpuLoadBalancer.mOverheadCounter.mCpuCycleStart; }

// A requested mode changes nothing: the output stays in the mode CreateInstance set.
uint32_t SetModeHandler(Command*) { return kParamCommandBytes; }

// Takes the first listed rate that is not below the wanted one, or the last in the list when all
// are lower. With 32000 as the one listed rate, requests for 22050 and for 48000 both end at
// 32000.
uint32_t SetSampleRateHandler(Command* command)
{
    auto* dac = static_cast<Dac*>(command->pObject);
    // The parameters lie directly behind the command header, hence command + 1.
    const float wanted = reinterpret_cast<Param*>(command + 1)->mSafeFloat.value;
    if (Dac::sCapNumSampleRates == 0) return kParamCommandBytes;
    float rate = Dac::sCapSampleRates[Dac::sCapNumSampleRates - 1];
    for (uint32_t i = 0; i < Dac::sCapNumSampleRates; ++i) {
        if (Dac::sCapSampleRates[i] >= wanted) {
            rate = Dac::sCapSampleRates[i];
            break;
        }
    }
    dac->mpAttribute[Dac::ATTRIBUTE_GETSAMPLERATE].SetFloat(rate);
    dac->mpSystemUseGetSystemAccessor->SetSampleRate(rate);
    // Empties the ring, so samples mixed before the change are not played after it. A stopped Dac
    // stays stopped.
    dac->RestartImmediate();
    return kParamCommandBytes;
}

uint32_t Start2Handler(Command* command)
{
    auto* dac = static_cast<Dac*>(command->pObject);
    if (Dac::sProcessingMode != Dac::PROCESSING_STOPPED) return kParamCommandBytes;
    const float mode = reinterpret_cast<Param*>(command + 1)->mSafeFloat.value;
    // The range is tested before the cast, so NaN and values an integer cannot hold become -1,
    // which StartImmediate treats as no mode and stays stopped. A value of 1.7 is cut to 1,
    // offline.
    dac->StartImmediate(mode >= 0.0f && mode < 2.0f ? static_cast<int32_t>(mode) : -1);
    Dac::sCpuLoadBalancer.Reset();
    StartOverheadCounter();
    return kParamCommandBytes;
}

uint32_t StopHandler(Command* command)
{
    auto* dac = static_cast<Dac*>(command->pObject);
    if (Dac::sProcessingMode != Dac::PROCESSING_STOPPED) {
        dac->StopImmediate();
        Dac::sCpuLoadBalancer.Balance();
    }
    return sizeof(Command);
}

// Copies `count` ring samples from `index` into `out`, wrapping at the end;
// returns the new index (0 when the copy ends exactly at the end).
uint16_t ReadRing(const int32_t* ring, uint16_t index, int32_t* out, uint32_t count)
{
    if (index + count < Dac::kRingSamples) {
        std::memcpy(out, ring + index, count * sizeof(int32_t));
        return static_cast<uint16_t>(index + count);
    }
    // From index 480, 96 samples split into 32 at the end and 64 at the start, and the new index
    // is 64. From 416 the tail is the full 96, the second copy is empty and the result is 0.
    const uint32_t tail = Dac::kRingSamples - index;
    std::memcpy(out, ring + index, tail * sizeof(int32_t));
    std::memcpy(out + tail, ring, (count - tail) * sizeof(int32_t));
    return static_cast<uint16_t>(count - tail);
}
}  // namespace

uint32_t Dac::GetSize(const PlugInConfig1*) { return InstanceSize<Dac>(NUM_ATTRIBUTES); }

// Returns 1 on success and 0 on failure. A failure returns without undoing the earlier steps, so
// ReleaseEvent has to cope with a Dac that is built only in part.
int Dac::CreateInstance(PlugIn* memory, const Param*)
{
    Dac* dac = Initialize<Dac>(memory, AttributeOffset<Dac>());
    System* system = dac->mpSystemUseGetSystemAccessor;
    // The balancer, the processing modes and the capability lists are static, so creating a Dac
    // resets them for any other instance too.
    sCpuLoadBalancer = CpuLoadBalancer();
    sCpuLoadBalancer.Init(system);
    sProcessingMode = sOldProcessingMode = PROCESSING_STOPPED;

    void* mixerMemory = system->New2Alloc("qv::audio::core::Mixer", sizeof(Mixer), 16, system->mpAllocator, 0);
    if (!mixerMemory) return 0;
    dac->mpMixer = new (mixerMemory) Mixer(system);
    if (!dac->mpMixer->IsValid()) return 0;
    dac->mpMixer->mpSystem = system;

    sCapModes[0] = MODE_PROLOGIC2;
    sCapNumModes = 1;
    dac->mpAttribute[ATTRIBUTE_GETSAMPLERATE].SetFloat(static_cast<float>(kOutputRate));
    sCapNumSampleRates = 0;
    // Zero entries in the table are empty slots; skipping them leaves a packed list whose last
    // entry SetSampleRateHandler can use as its fallback.
    for (float rate : sPossibleSampleRates)
        if (rate > 0.0f) sCapSampleRates[sCapNumSampleRates++] = rate;
    system->SetSampleRate(static_cast<float>(kOutputRate));

    dac->mpWiiBuffers = system->New2Alloc("qv::audio::core::Dac::mpWiiBuffers", kWiiBuffersBytes, 32,
                                          system->mpAllocator, 0);
    if (!dac->mpWiiBuffers) return 0;
    std::memset(dac->mpWiiBuffers, 0, kWiiBuffersBytes);
    uintptr_t cursor = reinterpret_cast<uintptr_t>(dac->mpWiiBuffers);
    // LinearAlloc moves the cursor on, so both rings and the info block lie in the one buffer and
    // go with it. None of the three pointers may be freed by itself.
    System::LinearAlloc(&dac->mpWiiDownMixBuf[0], &cursor, kRingBytes, 8);
    System::LinearAlloc(&dac->mpWiiDownMixBuf[1], &cursor, kRingBytes, 8);
    System::LinearAlloc(&dac->mWiiDacInfo, &cursor, sizeof(WiiDacInfo), 8);
    dac->mWiiDownMixBufReadIndex = dac->mWiiDownMixBufWriteIndex = 0;
    dac->mWiiDacInfo->numSamplesMixed = 0;

    AIInit(nullptr);
    AXInit();
    AXSetCompressor(0);
    dac->mpAttribute[ATTRIBUTE_GETMODE].SetFloat(static_cast<float>(MODE_PROLOGIC2));
    AXSetMode(AX_MODE_DPL2);
    OSInitThreadQueue(&dac->mWiiDacInfo->threadQueue);
    // The queue and this flag must be ready before the thread begins: with the flag still false
    // the thread would skip its sleep and leave the loop on the first pass.
    gWiiThreadActive = true;

    Qx::Thread::ThreadParameters tp;
    tp.mpStack = nullptr;
    tp.mnStackSize = system->mThreadStackSize;
    tp.mnPriority = system->mThreadPriority;
    tp.mnProcessor = system->mProcessor;
    tp.mbSuspended = false;
    tp.mpName = "QvAudioCore Dac";
    Qx::Thread::ThreadId id = dac->mThread.BeginWithAllocator(WiiThreadFunc, dac, &tp, system->mpAllocator);
    if (!id) {
        gWiiThreadActive = false;
        return 0;  // the release frees what was made
    }
    dac->mThread.SetPriority(system->mThreadPriority);
    system->SetQvAudioCoreThreadId(&id);
    // Until the thread sleeps on its queue a wake-up would be lost, and a
    // run would no longer mix the same each time.
    while (!__atomic_load_n(&dac->mWiiDacInfo->threadQueue.head, __ATOMIC_ACQUIRE) &&
           dac->mThread.GetStatus() != Qx::Thread::Thread::kStatusEnded)
        OSYieldThread();

    // Registered last, because the aux-B callback reads the info block and wakes the thread. The
    // context passed here is also how the Dac later recognises its own callbacks.
    AXRegisterAuxBCallback(WiiAuxBCallback, dac);
    AXRegisterAuxACallback(WiiAuxACallback, dac);
    return 1;
}

// Without thread data no thread was begun, and the answer is false. ReleaseEvent asks this because
// a thread that waited for its own end would wait forever.
bool Dac::OnAudioThread() const
{
    const Qx::Thread::QxThreadDynamicData* data = mThread.mThreadData.mpData;
    return data && data->mThreadId == OSGetCurrentThread();
}

void Dac::WakeAudioThread() { OSWakeupThread(&mWiiDacInfo->threadQueue); }

void Dac::ReleaseEvent()
{
    System* system = mpSystemUseGetSystemAccessor;
    // CreateInstance has no failure exit between getting this buffer and starting AI and AX, so a
    // buffer that exists means the libraries were started and must be shut down.
    const bool librariesUp = mpWiiBuffers != nullptr;
    if (mWiiDacInfo) StopImmediate();
    BOOL level = OSDisableInterrupts();
    // Cleared before the wake-up below, so that the thread finds the flag down when it resumes and
    // leaves its loop instead of going back to sleep.
    gWiiThreadActive = false;
    OSRestoreInterrupts(level);
    // The callbacks read the ring and the info block, so they must be gone before the buffer that
    // holds both is freed.
    UnregisterOwnAuxCallbacks();
    // The thread must have left its loop before its queue, the ring, the
    // mixer and the audio libraries go. Run from its own command it leaves
    // as soon as that command returns, touching none of them.
    if (mThread.mThreadData.mpData && !OnAudioThread()) {
        level = OSDisableInterrupts();
        WakeAudioThread();
        OSRestoreInterrupts(level);
        mThread.WaitForEnd();
    }
    if (mpWiiBuffers) system->New2Free(mpWiiBuffers, system->mpAllocator);
    mpWiiBuffers = nullptr;
    mWiiDacInfo = nullptr;
    if (librariesUp) {
        AXQuit();
        AIReset();
        const uint32_t none = 0;
        system->SetQvAudioCoreThreadId(&none);
    }
    if (mpMixer) {
        // The mixer was built with placement new in memory from the system allocator, so the
        // destructor call and the free are separate steps.
        mpMixer->~Mixer();
        system->New2Free(mpMixer, system->mpAllocator);
        mpMixer = nullptr;
    }
}

void Dac::UnregisterOwnAuxCallbacks()
{
    AXAuxCallback callback = nullptr;
    void* context = nullptr;
    AXGetAuxBCallback(&callback, &context);
    if (context == this) AXRegisterAuxBCallback(nullptr, nullptr);
    AXGetAuxACallback(&callback, &context);
    if (context == this) AXRegisterAuxACallback(nullptr, nullptr);
}

void Dac::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    const bool takesParams = event == EVENT_ENUMERATEMODE || event == EVENT_SETMODE ||
                             event == EVENT_SETSAMPLERATE || event == EVENT_START2;
    // These four events read or pass on at least one parameter, so a null pointer drops the event
    // here.
    if (takesParams && !params) return;
    switch (event) {
    case EVENT_ENUMERATEMODE: {
        const float m = params[ENUMERATEMODEPARAM_MODE].mSafeFloat.value;
        // Valid values run from 0 to below 6: 5 names Pro Logic II, while 6, -1 or NaN becomes -1,
        // which matches no entry in sCapModes.
        const int32_t mode = m >= 0.0f && m < static_cast<float>(NUM_MODES) ? static_cast<int32_t>(m) : -1;
        params[ENUMERATEMODEPARAM_MODENAME].mSafePString.paramType = Param::TAG_PSTRING;
        params[ENUMERATEMODEPARAM_MODENAME].mSafePString.value = mode >= 0 ? sModeNames[mode] : "";
        bool supported = false;
        for (uint32_t i = 0; i < sCapNumModes; ++i) supported |= sCapModes[i] == mode;
        params[ENUMERATEMODEPARAM_ISSUPPORTED].SetFloat(supported ? 1.0f : 0.0f);
        break;
    }
    // The count given with each handler has to agree with the size the handler returns: 1 goes
    // with kParamCommandBytes, 0 with sizeof(Command). The offline frame, in contrast, is mixed
    // directly in the caller's thread.
    case EVENT_SETMODE: system->SetParamHandler(SetModeHandler, this, 1, params); break;
    case EVENT_SETSAMPLERATE: system->SetParamHandler(SetSampleRateHandler, this, 1, params); break;
    case EVENT_START2: system->SetParamHandler(Start2Handler, this, 1, params); break;
    case EVENT_STOP: system->SetParamHandler(StopHandler, this, 0, nullptr); break;
    case EVENT_OFFLINEMIXFRAME: OfflineModeMixFrame(); break;
    default: break;
    }
}

BufferStatus Dac::Process(PlugIn* plugIn, Mixer*, bool)
{
    static_cast<Dac*>(plugIn)->WiiDownMix();
    // Tells Mix that this block has reached the ring. Without it Mix would add a block of silence
    // after the real one and move the write index twice.
    static_cast<Dac*>(plugIn)->mDownMixed = true;
    if (WiiHal::spInstance) WiiHal::spInstance->UpdateProcessHwPlugIns();
    return BUFFERSTATUS_AVAILABLE;
}

// Does nothing while already running. Both indices and the count go to zero together, since an
// empty ring needs its read and write positions to be equal. An unknown start mode leaves the Dac
// stopped.
void Dac::StartImmediate(int32_t startMode)
{
    if (sProcessingMode != PROCESSING_STOPPED) return;
    mWiiDownMixBufReadIndex = mWiiDownMixBufWriteIndex = 0;
    const BOOL level = OSDisableInterrupts();
    mWiiDacInfo->numSamplesMixed = 0;
    OSRestoreInterrupts(level);
    if (startMode == STARTMODE_REALTIME) sProcessingMode = PROCESSING_REALTIME;
    else if (startMode == STARTMODE_OFFLINE) sProcessingMode = PROCESSING_OFFLINE;
}

void Dac::StopImmediate()
{
    if (sProcessingMode == PROCESSING_STOPPED) return;
    const BOOL level = OSDisableInterrupts();
    // With a count of 0 the aux-B callback finds less than a frame and plays silence from its next
    // call on.
    mWiiDacInfo->numSamplesMixed = 0;
    OSRestoreInterrupts(level);
    sProcessingMode = PROCESSING_STOPPED;
}

void Dac::RestartImmediate()
{
    const int32_t mode = sProcessingMode;
    if (mode == PROCESSING_STOPPED) return;
    StopImmediate();
    // The two enums are numbered differently: realtime is 1 as a processing mode but 0 as a start
    // mode, so the value cannot be passed straight through.
    StartImmediate(mode == PROCESSING_REALTIME ? STARTMODE_REALTIME : STARTMODE_OFFLINE);
}

void Dac::Mix()
{
    System* s = mpSystemUseGetSystemAccessor;
    sCpuLoadBalancer.Balance();
    MixerExecuteParams params;
    params.systemTime = s->mSystemTime;
    params.pVoiceListNodes = s->mpVoiceListNodes;
    params.outputSampleRate = s->mSampleRate;
    params.maxChannels = s->mMaxChannels;
    params.numVoices = s->mNumActiveVoices;
    params.verifyFloats = s->mDebugFeatures[2] != 0;
    mDownMixed = false;
    mpMixer->Execute(&params);
    if (!mDownMixed) DownMixSilence();
    s->mMixerCpuTicks = mpMixer->mMixerCpuCycles;
    // Time moves on by one period per block, including a block that was filled with silence.
    s->mSystemTime += s->mSystemTimerPeriod;
    StartOverheadCounter();
}

void Dac::OfflineModeMixFrame()
{
    // A command of this batch may release the Dac: after the commands only
    // what outlives it is read until the thread is known to be active.
    System* s = mpSystemUseGetSystemAccessor;
    // The audio thread holds this lock in the stopped and realtime modes and gives it up on the
    // switch to offline, which is what lets the caller's thread run commands and mix here.
    s->ExecuteCommandsLock();
    if (gWiiThreadActive) {
        StartOverheadCounter();
        s->ExecuteCommands();
        // The flag is tested first, since the commands just run may have released the Dac. They
        // may also have stopped it, and then no block is mixed.
        if (gWiiThreadActive && sProcessingMode != PROCESSING_STOPPED) {
            Mix();
            const BOOL level = OSDisableInterrupts();
            // Offline blocks pass through the ring but are not offered to the hardware: with the
            // count at 0 the aux-B callback plays silence.
            mWiiDacInfo->numSamplesMixed = 0;
            OSRestoreInterrupts(level);
            AddOverhead();
        }
    }
    s->ExecuteCommandsUnlock();
}

long Dac::WiiThreadFunc(void* dac)
{
    static_cast<Dac*>(dac)->WiiThread();
    return 0;
}

// Makes one pass per wake-up. sOldProcessingMode is the mode the pass works under, and the command
// lock is held exactly while that mode is not offline. A start command run in the stopped branch
// therefore takes effect at the end of the pass, and the first block is mixed on the next wake-up.
void Dac::WiiThread()
{
    // `this` may be freed by a command this thread runs; every use below
    // follows a check that the thread is still active.
    System* s = mpSystemUseGetSystemAccessor;
    WiiDacInfo* info = mWiiDacInfo;
    sOldProcessingMode = sProcessingMode;
    if (sOldProcessingMode != PROCESSING_OFFLINE) s->ExecuteCommandsLock();
    for (;;) {
        // Checked and slept on with interrupts off, so a release between
        // the two cannot lose its wake-up.
        const BOOL level = OSDisableInterrupts();
        if (gWiiThreadActive) OSSleepThread(&info->threadQueue);
        OSRestoreInterrupts(level);
        if (!gWiiThreadActive) break;
        if (sOldProcessingMode == PROCESSING_STOPPED) {
            s->ExecuteCommands();
            if (!gWiiThreadActive) break;
        }
        if (sOldProcessingMode == PROCESSING_REALTIME) {
            StartOverheadCounter();
            // Below 256 waiting samples there is room for another block: at most 255 + 256 = 511
            // of the 512 places are then in use. WiiDownMix makes no such check itself.
            if (ReadMixed(info) < kBlockSamples) {
                s->ExecuteCommands();
                if (!gWiiThreadActive) break;
                // Read again because a command run just above may have stopped mixing or switched
                // it to offline.
                if (sProcessingMode == PROCESSING_REALTIME) {
                    Mix();
                    AddMixed(info, kBlockSamples);
                }
            }
        }
        if (WiiHal::spInstance) WiiHal::spInstance->mpWiiFxBuffer->UpdateRead();
        if (sProcessingMode != PROCESSING_STOPPED && sOldProcessingMode != PROCESSING_OFFLINE) AddOverhead();
        // Deactivated meanwhile: leave without taking the lock back, which
        // the releasing thread may hold.
        if (!gWiiThreadActive) break;
        // Passes the lock on with the mode: leaving offline takes it back before the next commands
        // run, entering offline frees it for OfflineModeMixFrame.
        if (sProcessingMode != sOldProcessingMode) {
            if (sOldProcessingMode == PROCESSING_OFFLINE) s->ExecuteCommandsLock();
            if (sProcessingMode == PROCESSING_OFFLINE) s->ExecuteCommandsUnlock();
            sOldProcessingMode = sProcessingMode;
        }
    }
    // The exits from the loop come before the mode is updated, so the old mode still tells whether
    // this thread holds the lock.
    if (sOldProcessingMode != PROCESSING_OFFLINE) s->ExecuteCommandsUnlock();
}

void Dac::WiiAuxACallback(void* data, void* context)
{
    auto** buffers = static_cast<int32_t**>(data);
    (void)context;
    WiiFxBuffer* fx = WiiHal::spInstance ? WiiHal::spInstance->mpWiiFxBuffer : nullptr;
    for (uint32_t c = 0; c < 4; ++c) {
        if (fx) fx->Write(buffers[c], c);
        // AX mixes what is left in these buffers back into the output, so the sends are cleared
        // even when there is no effect buffer to capture them.
        std::memset(buffers[c], 0, kFrameSamples * sizeof(int32_t));
    }
}

void Dac::WiiAuxBCallback(void* data, void* context)
{
    auto** buffers = static_cast<int32_t**>(data);
    Dac* dac = static_cast<Dac*>(context);
    WiiHal* hal = WiiHal::spInstance;
    if (hal) hal->ExecuteTimers();
    AXAuxCallback auxA = nullptr;
    void* auxAContext = nullptr;
    AXGetAuxACallback(&auxA, &auxAContext);
    // The aux-B sends go to channels 4 to 7, behind the 0 to 3 that WiiAuxACallback fills. If
    // aux-A belongs to other code those four are not being filled, and the capture is skipped.
    if (hal && auxAContext == dac) {
        for (uint32_t c = 0; c < 4; ++c) hal->mpWiiFxBuffer->Write(buffers[c], 4 + c);
        hal->mpWiiFxBuffer->UpdateWrite();
    }
    WiiDacInfo* info = dac->mWiiDacInfo;
    // Less than one frame is waiting: play silence and leave the count and read index alone, so
    // the remaining samples are kept. While stopped the count is 0, so each callback wakes the
    // thread and queued commands still get run.
    if (info->numSamplesMixed < kFrameSamples) {
        dac->WakeAudioThread();
        for (uint32_t c = 0; c < 4; ++c) std::memset(buffers[c], 0, kFrameSamples * sizeof(int32_t));
        return;
    }
    const uint16_t index = dac->mWiiDownMixBufReadIndex;
    // Both channels must be read from the same index, so the new one is stored just once, with the
    // second copy.
    ReadRing(dac->mpWiiDownMixBuf[0], index, buffers[0], kFrameSamples);
    dac->mWiiDownMixBufReadIndex = ReadRing(dac->mpWiiDownMixBuf[1], index, buffers[1], kFrameSamples);
    std::memset(buffers[2], 0, kFrameSamples * sizeof(int32_t));
    std::memset(buffers[3], 0, kFrameSamples * sizeof(int32_t));
    info->numSamplesMixed -= kFrameSamples;
    // Wakes the thread as soon as a block fits: 256 waiting samples fall to 160, the thread brings
    // them to 416, and two frames later 224 are left and it is woken again.
    if (info->numSamplesMixed < kBlockSamples) dac->WakeAudioThread();
}

// Encodes mixer buffer 0 into buffer 1 and writes the result to the rings. The encoder uses its
// inputs as work space, so buffer 0 no longer holds the mix afterwards.
void Dac::WiiDownMix()
{
    SampleBuffer* inBuffer = mpMixer->mpSampleBuffer[0];
    SampleBuffer* outBuffer = mpMixer->mpSampleBuffer[1];
    float* const in[4] = {inBuffer->LockChannel(0), inBuffer->LockChannel(1), inBuffer->LockChannel(2),
                          inBuffer->LockChannel(3)};
    float* const out[2] = {outBuffer->LockChannel(0), outBuffer->LockChannel(1)};
    mProLogic2Encoder.Encode(out, in);
    const uint16_t index = mWiiDownMixBufWriteIndex;
    uint16_t next = index;
    for (uint32_t c = 0; c < 2; ++c) {
        // The encoder sums several channels and can go beyond full scale, so the samples are
        // limited before they become 16-bit values.
        ClipFloats(out[c], -1.0f, 1.0f, kBlockSamples);
        int32_t* ring = mpWiiDownMixBuf[c];
        // From index 0 the block fits and the next index is 256. From 256 the sum is 512, so the
        // other branch writes a tail of 256, nothing at the start, and returns to 0.
        if (index + kBlockSamples < kRingSamples) {
            FloatsTo16(ring + index, out[c], kBlockSamples);
            next = static_cast<uint16_t>(index + kBlockSamples);
        } else {
            const uint32_t tail = kRingSamples - index;
            FloatsTo16(ring + index, out[c], tail);
            FloatsTo16(ring, out[c] + tail, kBlockSamples - tail);
            next = static_cast<uint16_t>(kBlockSamples - tail);
        }
    }
    mWiiDownMixBufWriteIndex = next;
}

void Dac::DownMixSilence()
{
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t i = 0; i < kBlockSamples; ++i) mpWiiDownMixBuf[c][(mWiiDownMixBufWriteIndex + i) % kRingSamples] = 0;
    // Moves on by the same 256 samples as WiiDownMix, so the amount WiiThread adds to the count is
    // right whichever of the two filled the block.
    mWiiDownMixBufWriteIndex = static_cast<uint16_t>((mWiiDownMixBufWriteIndex + kBlockSamples) % kRingSamples);
    if (WiiHal::spInstance) WiiHal::spInstance->UpdateProcessHwPlugIns();
}

}}}  // namespace qv::audio::core
