// The controller system: the registered controller kinds, the registered
// patch definitions (patch files used in place), the live patches, and the
// objects that kinds share.
#pragma once

#include "audio/controller/Patch.h"

namespace qv { namespace audio { namespace controller {

class System {
public:
    static constexpr int kDescriptorSlots = 10;  // slot 0 unused

    System();
    // Host teardown: gives every shared object back through its release function.
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Error Initialize(Qx::Allocator::ICoreAllocator* allocator);
    Error RegisterController(const ControllerDescriptor* descriptor);
    // Registers a patch file once; the block is rewritten and must outlive its patches.
    void RegisterPatch(void* patchFile);
    // The same for a file of `size` bytes read from outside: a damaged one,
    // or one naming a kind not registered, is refused with a message naming
    // it and nothing is registered.
    bool RegisterPatch(void* patchFile, uint32_t size, const char* fileName);
    Error CreatePatch(const char* name, Patch*& patch);
    PatchHeaderBinary* GetPatchAssetHandle(const char* name) const;
    Error GetParameterHandle(PatchHeaderBinary* header, const char* name, Type type, ParameterHandle& handle) const;
    // The seconds since the previous update, set by the sound root before patches update.
    void SetElapsedTime(float seconds) { mElapsedTime = seconds; }

    // Whether the file's layout holds: the checks of the outside-file form.
    bool CheckPatchFile(const void* patchFile, uint32_t size, const char** why) const;
    // The descriptor slot (1 to count) of a kind, or 0.
    uint32_t FindDescriptor(Guid guid) const;

    struct DefinitionList {
        PatchHeaderBinary* phead = nullptr;
        PatchHeaderBinary* ptail = nullptr;
    };

    ObjectRegistry mObjectRegistry;
    Qx::Allocator::ICoreAllocator* mpAllocator = nullptr;
    ControllerDescriptor mControllerDescriptor[kDescriptorSlots] = {};
    DefinitionList mPatchRegistry;
    PatchList mPatchInstances;
    float mElapsedTime = -1.0f;
    Patch* mpGlobalPatch = nullptr;
    void (*mpPatchRegistrationCallback)(const char* name, void* userData) = nullptr;
    void* mpPatchRegistrationCallbackUserData = nullptr;
    uint8_t mNumControllersRegistered = 0;
};

}}}  // namespace qv::audio::controller
