// The snapshot mixer: blends stored mixer snapshots. This game loads no
// snapshot data, so it stays not initialised and its frame work is skipped.
#pragma once

#include "audio/mixer/MixerMemBase.h"

class ZYLMixMap;

namespace Morvex {

class SnapshotMixer : public MixerMemBase {
public:
    enum eState { E_STATE_INVALID = 0, E_STATE_NOT_INITIALISED = 1, E_STATE_INITIALISED = 2 };

    // Nothing to do until snapshot data are loaded.
    void Update(float) {}
    void AttachMap(ZYLMixMap*) {}
    void Reset() { meState = E_STATE_NOT_INITIALISED; }

    const void* mpSnapshotHdr = nullptr;
    eState meState = E_STATE_NOT_INITIALISED;
    void* mpChannels = nullptr;
    void* mpStatuses = nullptr;
    int miNumChannels = 0;
    int miNumStatuses = 0;
    bool mbForceUpdate = false;
};

}  // namespace Morvex
