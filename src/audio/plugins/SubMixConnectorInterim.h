// Interim: the input end of a submix until the submix plug-in is built: its
// mix buffer with the per-block writer count, the declick totals of
// disconnected inputs, and the routes' ends that connect to it.
#pragma once

#include <cstdint>

#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {

class PlugIn;
class System;
class Voice;
struct SubMixConnector;

// A route's end of a connection; not connected while mNumSubMixChannels is 0.
struct SubMixConnectorLocal {
    // Records the target and joins its list; the caller has disconnected before.
    void Connect(Voice* voice, SubMixConnector* connector);
    // Leaves the target's list; with values, adds one per submix channel to
    // its declick totals. Nothing happens when not connected.
    void Disconnect(const float* declickValues);

    ListDNode mListNode;
    float* mpSubMixBuffer = nullptr;  // 256 floats per submix channel
    PlugIn* mpSubMix = nullptr;
    SubMixConnector* mpSubMixConnector = nullptr;
    uint16_t mBufferRequestsOffset = 0;  // bytes from the buffer to the writer count
    uint8_t mNumSubMixChannels = 0;
};

struct SubMixConnector {
    static constexpr uint32_t kBlockFrames = 256;
    static constexpr uint32_t kMaxDeClickChannels = 8;

    // 1, or 0 when the mix buffer for the owner's output channels cannot be had.
    int Initialize(PlugIn* plugIn, System* system);
    int IsInitialized() const { return mpBuffer != nullptr; }
    // Disconnects every input without declick values, then frees the buffer.
    void Release(System* system);
    uint32_t& WriterCount() { return *reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(mpBuffer) + mBufferRequestsOffset); }

    PlugIn* mpPlugIn = nullptr;
    ListDStack mConnected;
    float* mpBuffer = nullptr;
    float mDeClickTotals[kMaxDeClickChannels] = {};
    uint16_t mBufferRequestsOffset = 0;
    uint8_t mDeClickPending = 0;
};

}}}  // namespace qv::audio::core
