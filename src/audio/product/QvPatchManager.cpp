// Patch manager: the controller system, the game's patch files, and the
// binding of game patches to controller patches and voices.
#include "audio/product/QvPatchManager.h"

#include <cstdio>

#include "audio/controller/ControllerSystem.h"
#include "audio/controller/QvAudioCoreVoice.h"
#include "audio/controller/Snapshot.h"
#include "audio/product/AudioAssert.h"
#include "core/DataError.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "platform/gamefile/bFile.h"

namespace zyl { namespace Audio {

using qv::audio::controller::Patch;

// Only empties the list and deletes no registry. The controller system and the patch files are
// released by UnloadPatchData, which has to be called first.
QvPatchManager::~QvPatchManager() { mPatchList.Clear(); }

void QvPatchManager::Init(Qx::Allocator::ICoreAllocator* allocator)
{
    ZYL_AUDIO_ASSERT(mQvAudioControllerSystem == nullptr, "mQvAudioControllerSystem == NULL", "QvPatchManager");
    mQvAudioControllerSystem =
        new (kMemCategory_Audio, "qv::audio::controller::System", 1) qv::audio::controller::System();
    ZYL_AUDIO_ASSERT(mQvAudioControllerSystem != nullptr, "mQvAudioControllerSystem", "QvPatchManager");
    mQvAudioControllerSystem->Initialize(allocator);
    // Kept because LocateVoice searches for voices by this descriptor's GUID.
    mVoiceControllerDescriptor = qv::audio::controller::QvAudioCoreVoice::GetDescriptor();
    mQvAudioControllerSystem->RegisterController(mVoiceControllerDescriptor);
    mQvAudioControllerSystem->RegisterController(qv::audio::controller::Snapshot::GetDescriptor());
}

// Refused while files are loaded: they are freed by walking this list, so a changed list would
// lose them. Clearing first keeps a repeated call from adding the same registries twice.
void QvPatchManager::RegisterPatches(GamePatchesEnumerator* patches)
{
    ZYL_AUDIO_ASSERT(!mPatchDataLoaded, "mPatchDataLoaded == false", "QvPatchManager");
    mPatchList.Clear();
    patches->AddPatches(mPatchList);
}

void QvPatchManager::RegisterPlugins(qv::audio::core::PlugInRegistry* registry)
{
    for (uint32_t i = 0; i < mPatchList.mCount; ++i) mPatchList.mItems[i]->RegisterPlugins(registry);
}

// For each registry in turn: reads its file, registers it with the controller system, then leaves
// the buffer with the registry until UnloadPatchData.
void QvPatchManager::LoadPatchData(Qx::Allocator::ICoreAllocator*)
{
    ZYL_AUDIO_ASSERT(!mPatchDataLoaded, "mPatchDataLoaded == false", "QvPatchManager");
    for (uint32_t i = 0; i < mPatchList.mCount; ++i) {
        PatchRegistry* r = mPatchList.mItems[i];
        char path[256];
        // The folder takes 19 characters and the terminator one, so a file name of up to 236 fits;
        // a longer one is cut off.
        std::snprintf(path, sizeof path, "Sound\\VoiceBuilder\\%s", r->getPatchBinaryFileName());
        int size = 0;
        void* pPatchDefinition = bGetFile(path, &size, 1, _kCategoryIndex_Audio, 128, 0);
        // The file comes from the disc, and no voice plays without its patch:
        // a missing or damaged one stops the game naming it.
        if (pPatchDefinition == nullptr) bDataError(path, nullptr, "the sound patch is missing or cannot be read");
        if (!mQvAudioControllerSystem->RegisterPatch(pPatchDefinition, uint32_t(size), path))
            bDataError(path, nullptr, "the sound patch is damaged");
        r->SetPatchData(pPatchDefinition);
    }
    mPatchDataLoaded = true;
}

// The controller system goes first, so it is gone before the file buffers registered with it are
// freed. Each pointer is cleared on release, so a second call frees nothing twice.
void QvPatchManager::UnloadPatchData()
{
    if (mQvAudioControllerSystem != nullptr) {
        mQvAudioControllerSystem->~System();
        operator delete(mQvAudioControllerSystem);
        mQvAudioControllerSystem = nullptr;
    }
    for (uint32_t i = 0; i < mPatchList.mCount; ++i) {
        PatchRegistry* r = mPatchList.mItems[i];
        delete[] static_cast<char*>(r->mPatchData);
        // Set directly, since SetPatchData accepts no change to a pointer that is not null. The
        // registry's destructor also asserts that it is null.
        r->mPatchData = nullptr;
    }
    // Patches can be registered again from here on, but loading them needs a new Init, as the
    // controller system is gone.
    mPatchDataLoaded = false;
}

// First of the two steps for a game patch: creates the controller patch by its name and binds it.
// ConstructPatch comes after, because getQvPatch asserts that a patch is bound.
void QvPatchManager::InitializePatch(PatchInterface* patch)
{
    Patch* qvPatch = nullptr;
    mQvAudioControllerSystem->CreatePatch(patch->getRegistry()->getPatchName(), qvPatch);
    // The file was loaded, but holds no patch under the registry's name, so the error gives both.
    if (qvPatch == nullptr) {
        char path[256];
        std::snprintf(path, sizeof path, "Sound\\VoiceBuilder\\%s", patch->getRegistry()->getPatchBinaryFileName());
        bDataError(path, nullptr, "the sound patch holds no patch named %s", patch->getRegistry()->getPatchName());
    }
    patch->InitPatch(qvPatch);
}

void QvPatchManager::ConstructPatch(BasePatch* patch)
{
    // Builds the voices, so it must come before the search below.
    patch->Construct();
    const int nVoices = patch->getNumVoices();
    ZYL_AUDIO_ASSERT(nVoices > 0, "nVoices > 0", "QvPatchManager");
    for (int i = 0; i < nVoices; ++i) {
        VoiceWrapper* pVoiceWrapper = patch->getVoiceWrapper(i);
        ZYL_AUDIO_ASSERT(pVoiceWrapper != nullptr, "pVoiceWrapper", "QvPatchManager");
        // The wrapper's name must match the name of a voice controller in the patch; one without a
        // match stops the game at the assertion.
        qv::audio::core::Voice* pQvVoice = LocateVoice(patch, pVoiceWrapper->mVoiceName);
        ZYL_AUDIO_ASSERT(pQvVoice != nullptr, "pQvVoice", "QvPatchManager");
        pVoiceWrapper->SetVoiceData(pQvVoice);
    }
}

// Returns null when the patch has no voice controller of that name, or when the controller has no
// voice.
qv::audio::core::Voice* QvPatchManager::LocateVoice(BasePatch* patch, const char* voiceName)
{
    qv::audio::controller::Controller* c = patch->getQvPatch()->GetController(mVoiceControllerDescriptor->guid, voiceName);
    // The cast holds because the search was limited to the GUID of the voice controller's
    // descriptor.
    return c ? static_cast<qv::audio::controller::QvAudioCoreVoice*>(c)->mpQvacVoice : nullptr;
}

}}  // namespace zyl::Audio
