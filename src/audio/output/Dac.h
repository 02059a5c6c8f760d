// The output plug-in: the last plug-in of the mastering voice and the only
// one that drives mixing. It owns the mixer, runs the audio thread that
// executes queued commands and mixes 256-sample blocks, encodes the
// four-channel mix to two channels and hands it to the audio hardware's
// aux-B callback through a 512-sample ring. The aux callbacks also capture
// the hardware voices' effect sends and tick the hardware timers.
#pragma once

#include <cstdint>

#include "audio/core/CpuLoadBalancer.h"
#include "audio/core/PlugIn.h"
#include "audio/output/ProLogic2Encoder.h"
#include "core/thread/Thread.h"
#include "host/os/OSThread.h"

namespace qv { namespace audio { namespace core {

class Mixer;

struct WiiDacInfo {
    OSThreadQueue threadQueue;  // the audio thread sleeps here
    uint32_t numSamplesMixed;  // in the ring, not yet consumed; interrupts off to touch
};

class Dac : public PlugIn {
public:
    enum Attribute { ATTRIBUTE_GETMODE = 0, ATTRIBUTE_GETSAMPLERATE = 1, ATTRIBUTE_GETLATENCY = 2, NUM_ATTRIBUTES = 3 };
    enum Event {
        EVENT_ENUMERATEMODE = 0,
        EVENT_SETMODE = 1,
        EVENT_SETSAMPLERATE = 2,
        EVENT_UNUSED = 3,
        EVENT_START2 = 4,
        EVENT_STOP = 5,
        EVENT_OFFLINEMIXFRAME = 6,
        NUM_EVENTS = 7,
    };
    enum EnumerateModeParam { ENUMERATEMODEPARAM_MODE, ENUMERATEMODEPARAM_ISSUPPORTED, ENUMERATEMODEPARAM_MODENAME };
    enum SetModeParam { SETMODEPARAM_MODE };
    enum SetSampleRateParam { SETSAMPLERATEPARAM_SAMPLERATE };
    enum Start2Param { START2PARAM_STARTMODE };
    enum Mode { MODE_MONO, MODE_STEREO, MODE_QUAD, MODE_5POINT1, MODE_7POINT1, MODE_PROLOGIC2, NUM_MODES };
    enum StartMode { STARTMODE_REALTIME = 0, STARTMODE_OFFLINE = 1 };
    enum ProcessingMode { PROCESSING_STOPPED = 0, PROCESSING_REALTIME = 1, PROCESSING_OFFLINE = 2 };

    static constexpr uint32_t kRingSamples = 512;
    static constexpr uint32_t kFrameSamples = 96;
    static constexpr uint32_t kBlockSamples = 256;
    static constexpr uint32_t kOutputRate = 32000;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    // Links the tool-side records into the run-time descriptor and the registry.
    static const PlugInDescToolSide* GetPlugInDescToolSide();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;

    void StartImmediate(int32_t startMode);
    void StopImmediate();
    void RestartImmediate();
    void Mix();
    void OfflineModeMixFrame();
    void WiiThread();
    static long WiiThreadFunc(void* dac);
    static void WiiAuxACallback(void* data, void* context);
    static void WiiAuxBCallback(void* data, void* context);
    void WiiDownMix();
    // A block in which the mastering voice never reached this plug-in (its
    // source ran dry): the ring gets silence in place of the samples it
    // held, and the hardware plug-ins keep their turn.
    void DownMixSilence();
    // Unregisters the aux callbacks whose context is this Dac, B first;
    // callbacks other code registered stay.
    void UnregisterOwnAuxCallbacks();

    static const char* const sModeNames[NUM_MODES];
    static inline volatile int32_t sProcessingMode = PROCESSING_STOPPED;
    static inline int32_t sOldProcessingMode = PROCESSING_STOPPED;
    static inline volatile bool gWiiThreadActive = false;
    static inline int32_t sCapModes[1] = {MODE_PROLOGIC2};
    static inline uint32_t sCapNumModes = 0;
    static inline float sCapSampleRates[7] = {};
    static inline uint32_t sCapNumSampleRates = 0;
    static const float sPossibleSampleRates[7];
    static inline CpuLoadBalancer sCpuLoadBalancer;

    Mixer* mpMixer = nullptr;
    ProLogic2Encoder mProLogic2Encoder;
    uint16_t mWiiDownMixBufReadIndex = 0;
    uint16_t mWiiDownMixBufWriteIndex = 0;
    WiiDacInfo* mWiiDacInfo = nullptr;
    void* mpWiiBuffers = nullptr;
    int32_t* mpWiiDownMixBuf[2] = {nullptr, nullptr};
    Qx::Thread::Thread mThread;
    bool mDownMixed = false;  // this block's mix reached Process

private:
    bool OnAudioThread() const;
    void WakeAudioThread();
};

}}}  // namespace qv::audio::core
