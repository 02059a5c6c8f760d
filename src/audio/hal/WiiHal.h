// The audio core's layer over the console's hardware voices: per voice slot
// the parameters the hardware plug-ins ask for, pushed to the voices with
// 192-sample ramps so changes never click; the hardware timers; the capture
// of the effect buses; a small state per remote speaker.
#pragma once

#include <cstdint>

#include "audio/hal/HwTimerManager.h"
#include "audio/hal/WiiFxBuffer.h"
#include "host/ax/AX.h"

namespace qv { namespace audio { namespace core {

// Request flags (WiiHalMix::mode).
enum : uint16_t {
    WIIHAL_REQ_PITCH = 0x001,
    WIIHAL_REQ_GAIN = 0x002,
    WIIHAL_REQ_DRY = 0x004,
    WIIHAL_REQ_WET = 0x010,
    WIIHAL_REQ_FILTER_ON = 0x040,
    WIIHAL_REQ_FILTER_OFF = 0x080,
    WIIHAL_REQ_FILTER_COEFS = 0x100,
    WIIHAL_REQ_PAUSED = 0x200,
};
// Acknowledgement flags (WiiUpdateMix::mode): the request flags 0x001,
// 0x002, 0x004 and 0x010 as pushed, and the running ramps.
enum : uint16_t {
    WIIHAL_ACK_DRY_RAMP = 0x008,
    WIIHAL_ACK_WET_RAMP = 0x020,
};

// The twelve levels of a slot, in the voice's mix-channel order; 32767 = 1.0.
struct WiiHalLevels {
    uint16_t vL1, vR1, vS1, vAL1, vAR1, vAS1, vBL1, vBR1, vBS1, vCL1, vCR1, vCS1;
};

// What the plug-ins ask for.
struct WiiHalMix {
    float scaledGain;  // product of this pass's gain requests
    float dry1;
    uint32_t pitch;  // 16.16 rate ratio
    int32_t sampleStartAddr;  // in nibbles
    uint16_t mode;
    uint16_t gain;  // voice volume, 32767 = 1.0
    WiiHalLevels levels;
    uint16_t b0, b1, b2, a1, a2;  // biquad, signed 1.14
};

// What was last pushed to the voice.
struct WiiUpdateMix {
    float dry1;
    uint16_t mode;
    WiiHalLevels levels;
    AXVPB* pAxvpb;  // null when the slot is free
};

class WiiHal {
public:
    static constexpr int kSlots = AX_MAX_VOICES;
    static constexpr uint32_t kRampSamples = 192;
    static constexpr uint32_t kTimerFrames = 2;
    static constexpr int kRemotes = 4;

    static inline WiiHal* spInstance = nullptr;

    // Null without an audio system or when an allocation fails.
    static WiiHal* CreateInstance();
    // Host teardown (tests): removes the timer and frees the layer.
    static void DestroyInstance();

    int AddTimer(HwTimerHandle* handle, HwTimerCallback callback, void* context, const char* name, uint32_t periods)
    {
        return mHwTimerManager.AddTimer(handle, callback, context, name, periods);
    }
    void RemoveTimer(HwTimerHandle* handle) { mHwTimerManager.RemoveTimer(handle); }
    void ExecuteTimers() { mHwTimerManager.ExecuteTimers(); }

    // The slot (the voice's own index), or -1 when that is outside 0..95 or taken.
    int AddVoice(AXVPB* axVoice, const float pan[4], float dry, const float wet[8], float pitch, bool paused);
    void RemoveVoice(int slot);
    void StartVoice(int slot);
    void UpdateVoice(int slot);
    void SetPan(int slot, const float levels[4]);
    void SetPitch(int slot, float ratio);
    void SetGain(int slot, float gain);
    void SetDry(int slot, float dry);
    void SetWet(int slot, float level, int bus);
    void SetFilterOn(int slot, uint16_t b0, uint16_t b1, uint16_t b2, uint16_t a1, uint16_t a2, bool switchOn);
    void SetFilterOff(int slot);
    void SetPause(int slot, float gain, float pitch, bool pause);
    void SetSampleStartAddr(int slot, int32_t address);
    // Samples played since the start address; `done` once the voice stopped.
    int32_t SamplesPlayed(int slot, bool* done) const;
    static bool IsIndexValid(int slot) { return slot >= 0 && slot < kSlots; }

    bool ProcessHwPlugIns() const { return (mProcessHwPlugIns & 1) != 0; }
    void UpdateProcessHwPlugIns();
    static void HwTimerClient(void* context, float period);
    void UpdateMix(int slot);

    bool InitRemoteSpeaker(int remote);
    void ResetRemoteSpeaker(int remote);
    void StartRemoteSpeaker(int remote);
    void StopRemoteSpeaker(int remote);
    void UpdateRemoteSpeaker(int remote);

    WiiHalMix* mpWiiHalMixes;
    WiiUpdateMix* mpWiiUpdateMixes;
    WiiFxBuffer* mpWiiFxBuffer;
    uint8_t* mpStartVoices;
    uint8_t mNumStartVoices;
    HwTimerManager mHwTimerManager;
    HwTimerHandle mHwTimerHandle;
    uint8_t mRemoteState[kRemotes];
    bool mHwTimerAdded;
    uint32_t mProcessHwPlugIns;

private:
    bool HasVoice(int slot) const { return IsIndexValid(slot) && mpWiiUpdateMixes[slot].pAxvpb; }
    void StartQueuedVoice(int slot);
};

}}}  // namespace qv::audio::core
