// The game side of controller patches: the per-kind registry that names a
// patch file, the voice wrappers a generated patch holds, and the base of
// every generated patch class.
#pragma once

#include <cstdint>

namespace qv { namespace audio {
namespace core { class PlugIn; class PlugInRegistry; class Voice; }
namespace controller { struct Patch; }
}}  // namespace qv::audio

namespace zyl { namespace Audio {

// One per patch kind, made by the game.
class PatchRegistry {
public:
    PatchRegistry() = default;
    virtual void RegisterPlugins(qv::audio::core::PlugInRegistry* registry) const = 0;
    // The file under "Sound\VoiceBuilder\".
    virtual const char* getPatchBinaryFileName() const = 0;
    virtual const char* getPatchName() const = 0;
    // The patch data must be gone by now.
    virtual ~PatchRegistry();
    void SetPatchData(void* data);

    void* mPatchData = nullptr;
};

// The list of registries the game declares.
struct PatchRegistryList {
    static constexpr uint32_t kCapacity = 32;
    void Add(PatchRegistry* registry);
    void Clear() { mCount = 0; }
    PatchRegistry* mItems[kCapacity] = {};
    uint32_t mCount = 0;
};

class GamePatchesEnumerator {
public:
    virtual void AddPatches(PatchRegistryList& list) = 0;
    virtual ~GamePatchesEnumerator() {}
};

// One voice of a generated patch, found by its controller's name.
class VoiceWrapper {
public:
    explicit VoiceWrapper(const char* voiceName) : mVoiceName(voiceName) {}
    // Null clears the voice and its plug-in pointers.
    void SetVoiceData(qv::audio::core::Voice* voice);
    qv::audio::core::Voice* getQvVoice() const;

    qv::audio::core::PlugIn** mppPluginPtrs = nullptr;
    const char* mVoiceName;
    qv::audio::core::Voice* mQvVoice = nullptr;
};

class BasePatch {
public:
    BasePatch() = default;
    virtual ~BasePatch();
    virtual PatchRegistry* getRegistry() = 0;
    virtual int getNumVoices() = 0;
    virtual VoiceWrapper* getVoiceWrapper(int index) = 0;

    void SetQvPatch(qv::audio::controller::Patch* patch);
    qv::audio::controller::Patch* getQvPatch() const;
    // Builds the controller patch and with it the patch's voices.
    void Construct();
    // Pushes changed parameters to the plug-ins.
    void Update();
    // Releases the controller patch (its voices go with it) and clears the wrappers.
    void Shutdown();
    // Shuts down when bound, then destroys and frees this patch.
    void Release();

    qv::audio::controller::Patch* mQvPatch = nullptr;
};

class PatchInterface : public BasePatch {
public:
    // Binds the controller patch (SetQvPatch) and resolves the parameter handles.
    virtual void InitPatch(qv::audio::controller::Patch* patch) = 0;
};

}}  // namespace zyl::Audio
