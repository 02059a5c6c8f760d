// Patch registries, voice wrappers and the base of generated patches.
#include "audio/product/GamePatch.h"

#include "audio/controller/Patch.h"
#include "audio/core/Voice.h"
#include "audio/product/AudioAllocator.h"
#include "audio/product/AudioAssert.h"

namespace zyl { namespace Audio {

PatchRegistry::~PatchRegistry()
{
    ZYL_AUDIO_ASSERT(mPatchData == nullptr, "mPatchData == 0", "QvPatchManager");
}

// The registry holds the file but does not free it; QvPatchManager::UnloadPatchData does, and
// clears the pointer. Setting a second file over the first would lose it, hence the assertion.
void PatchRegistry::SetPatchData(void* data)
{
    ZYL_AUDIO_ASSERT(mPatchData == nullptr, "mPatchData == 0", "QvPatchManager");
    mPatchData = data;
}

void PatchRegistryList::Add(PatchRegistry* registry)
{
    // With 32 slots, the last registry fits at index 31 and the next one stops here.
    ZYL_AUDIO_ASSERT(mCount < kCapacity, "mCount < kCapacity", "QvPatchManager");
    mItems[mCount++] = registry;
}

void VoiceWrapper::SetVoiceData(qv::audio::core::Voice* voice)
{
    if (!voice) {
        mQvVoice = nullptr;
        mppPluginPtrs = nullptr;
        return;
    }
    ZYL_AUDIO_ASSERT(voice->mpPlugIns != nullptr, "ppPlugins", "Patch");
    mQvVoice = voice;
    // Points at the voice's own array, so it is good only as long as the voice.
    mppPluginPtrs = voice->mpPlugIns;
}

qv::audio::core::Voice* VoiceWrapper::getQvVoice() const
{
    ZYL_AUDIO_ASSERT(mQvVoice != nullptr, "mQvVoice", "Patch");
    return mQvVoice;
}

BasePatch::~BasePatch()
{
    if (mQvPatch) Shutdown();
}

void BasePatch::SetQvPatch(qv::audio::controller::Patch* patch)
{
    ZYL_AUDIO_ASSERT(patch != nullptr, "patch", "Patch");
    mQvPatch = patch;
}

qv::audio::controller::Patch* BasePatch::getQvPatch() const
{
    ZYL_AUDIO_ASSERT(mQvPatch != nullptr, "mQvPatch", "Patch");
    return mQvPatch;
}

void BasePatch::Construct() { getQvPatch()->Construct(); }

void BasePatch::Update() { getQvPatch()->Update(); }

void BasePatch::Shutdown()
{
    getQvPatch()->Release();
    for (int i = 0; i < getNumVoices(); ++i)
        if (VoiceWrapper* w = getVoiceWrapper(i)) w->SetVoiceData(nullptr);
    // Marks the patch as unbound, so a later Release skips the shutdown.
    mQvPatch = nullptr;
}

void BasePatch::Release()
{
    // Shutdown calls the derived class's getNumVoices and getVoiceWrapper, so it must run before
    // the destructor.
    if (mQvPatch) Shutdown();
    this->~BasePatch();
    // The patch's memory must have come from the temporary allocator.
    GetTempMemAllocator()->Free(this, 0);
}

}}  // namespace zyl::Audio
