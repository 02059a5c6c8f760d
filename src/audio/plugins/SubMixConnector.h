// The two ends of a connection into a submix-style plug-in: the connector
// inside the submix (its mixing buffer with the per-block count of sends
// that mixed in, and the last values of sends that left, for its declick)
// and the local end inside each send or route.
#pragma once

#include <cstdint>

#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {

class PlugIn;
class System;
class Voice;
struct SubMixConnector;

// A send's end; unconnected while mNumSubMixChannels is 0.
struct SubMixConnectorLocal {
    // Records the connector and joins its send list; the caller has disconnected before.
    void Connect(Voice* voice, SubMixConnector* connector);
    // Leaves the send list; with values, adds one per submix channel to the
    // connector's declick totals. Nothing happens when unconnected.
    void Disconnect(const float* lastValues);
    uint32_t& SendCount() const
    {
        return *reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(mpSubMixBuffer) + mBufferRequestsOffset);
    }

    ListDNode mListNode;
    float* mpSubMixBuffer = nullptr;  // 256 floats per submix channel
    PlugIn* mpSubMix = nullptr;
    SubMixConnector* mpSubMixConnector = nullptr;
    uint16_t mBufferRequestsOffset = 0;  // bytes from the buffer to the send count
    uint8_t mNumSubMixChannels = 0;
};

struct SubMixConnector {
    static constexpr uint32_t kBlockFrames = 256;
    static constexpr uint32_t kMaxDeClickChannels = 8;

    // 1, or 0 when the mixing buffer for the owner's output channels cannot be had.
    int Initialize(PlugIn* owner, System* system);
    int IsInitialized() const { return mpSubMixBuffer != nullptr; }
    // Disconnects every send without declick values, then frees the buffer.
    void Release(System* system);
    uint32_t& SendCount() const
    {
        return *reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(mpSubMixBuffer) + mBufferRequestsOffset);
    }

    PlugIn* mpPlugin = nullptr;
    ListDStack mSendList;
    float* mpSubMixBuffer = nullptr;
    float mDeClickValueTotal[kMaxDeClickChannels] = {};
    uint16_t mBufferRequestsOffset = 0;
    uint8_t mDeClickRequired = 0;
};

}}}  // namespace qv::audio::core
