// The game's list of voice-builder patches, handed to the audio start-up.
#pragma once

#include "audio/product/GamePatch.h"

namespace zyl { namespace Audio {

class ZylPatches : public GamePatchesEnumerator {
public:
    // Appends every patch's registry in load order.
    void AddPatches(PatchRegistryList& list) override;
};

}}  // namespace zyl::Audio
