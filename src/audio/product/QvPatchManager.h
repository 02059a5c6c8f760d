// The product's patch manager: owns the controller system, loads one patch
// file per patch kind the game declares, and binds the game's generated
// patches to controller patches and to the core voices built for them.
#pragma once

#include <new>

#include "audio/product/AudioAllocator.h"
#include "audio/product/GamePatch.h"

namespace qv { namespace audio { namespace controller {
class System;
struct ControllerDescriptor;
}}}  // namespace qv::audio::controller

namespace zyl { namespace Audio {

class QvPatchManager {
public:
    QvPatchManager() = default;
    virtual ~QvPatchManager();

    void Init(Qx::Allocator::ICoreAllocator* allocator);
    void RegisterPatches(GamePatchesEnumerator* patches);
    // The caller holds the audio system lock.
    void RegisterPlugins(qv::audio::core::PlugInRegistry* registry);
    void LoadPatchData(Qx::Allocator::ICoreAllocator* allocator);
    // The controller system and the patch files go: every registry is left
    // without data, as before LoadPatchData (the audio core's shutdown).
    void UnloadPatchData();

    // A new patch of class T in temporary audio memory, or null.
    template <typename T>
    static T* Create()
    {
        void* m = GetTempMemAllocator()->Alloc(sizeof(T), "Patch", 0);
        return m ? new (m) T() : nullptr;
    }
    void InitializePatch(PatchInterface* patch);
    void ConstructPatch(BasePatch* patch);
    qv::audio::core::Voice* LocateVoice(BasePatch* patch, const char* voiceName);

    qv::audio::controller::System* mQvAudioControllerSystem = nullptr;
    const qv::audio::controller::ControllerDescriptor* mVoiceControllerDescriptor = nullptr;
    PatchRegistryList mPatchList;
    bool mPatchDataLoaded = false;
};

}}  // namespace zyl::Audio
