// Audio start-up in its fixed order: the registry and the core, the
// sound-module stream pool, the patch manager and its plug-ins and patch
// files, the master voice as the mastering submix, then the sound-module
// runtime's factory or submixes.
#include "audio/product/AudioCore.h"

#include "audio/codec/DecoderRegistry.h"
#include "audio/output/Dac.h"
#include "audio/qums/QumsInstance.h"
#include "host/ax/AXHost.h"
#include "audio/core/Guid.h"
#include "audio/core/System.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/QvPatchManager.h"
#include "audio/qums/Qums.h"
#include "audio/stream/StreamPool.h"
#include "audio/trel/Trel.h"
#include "core/thread/Thread.h"
#include "sound/voice/MasterVoice.h"

namespace zyl { namespace Audio {

using qv::audio::core::System;

// The two allocators differ in their own flags. mAudioAllocator carries 1, which overrides the
// request's flags and sends all its requests to the temporary allocator. mAudioTempAllocator
// carries 0, so the request's flags decide: 0 goes to the permanent allocator, 1 to the temporary
// one.
AudioCore::AudioCore() : mQumsPoolGuid(qv::audio::core::MakeGuid("QUMS")), mAudioAllocator(1, 0, 0), mAudioTempAllocator(0, 0, 0)
{
}

void AudioCore::RunPendingCommands()
{
    if (mpQVAudioCore == nullptr) return;
    // A mixer that takes no commands for a second of frames is not mixing.
    for (int frames = 0; qv::audio::core::Dac::gWiiThreadActive && mpQVAudioCore->mCommandIndex > 0; ++frames) {
        ZYL_AUDIO_ASSERT(frames < 333, "the audio thread runs its commands", "audiocore");
        AXHostWaitFrame();
    }
    // The loop also ends when the output stops with commands still queued. An output that is still
    // active here has emptied the queue; otherwise no thread is left to do it, so this one does.
    if (qv::audio::core::Dac::gWiiThreadActive) return;
    mpQVAudioCore->ExecuteCommandsLock();
    mpQVAudioCore->ExecuteCommands();
    mpQVAudioCore->ExecuteCommandsUnlock();
}

// A null core marks the audio as not started or already shut down, so a repeated call does
// nothing.
void AudioCore::ShutdownAudioCore()
{
    if (mpQVAudioCore == nullptr) return;
    if (mpMasterVoice != nullptr) {
        mpMasterVoice->Release();
        // Commands queued up to here run before the delete, so none of them runs after the voice
        // is gone.
        RunPendingCommands();
        delete mpMasterVoice;
        mpMasterVoice = nullptr;
    }
    RunPendingCommands();
    if (mpPatchManager != nullptr) {
        // Must come before the destructor, which clears the list of registries that the unloading
        // walks to free the patch files.
        mpPatchManager->UnloadPatchData();
        mpPatchManager->~QvPatchManager();
        // The block came straight from the permanent allocator and carries no tag, so
        // AudioAllocator::Free cannot take it.
        GetPermMemAllocator()->Free(mpPatchManager, 0);
        mpPatchManager = nullptr;
    }
    if (mpQumsStreamPool != nullptr) mpQumsStreamPool->Release();
    mpQumsStreamPool = nullptr;
    System::DestroyInstance();
    mpQVAudioCore = nullptr;
    // The output thread's stack came from the core's allocator, a member.
    Qx::Thread::ReapFinishedThreads();
    Snd9::QumsHostReset();
    Trel::System::HostReset();
}

QvPatchManager* AudioCore::GetPatchMan() const
{
    ZYL_AUDIO_ASSERT(mpPatchManager != nullptr, "mpPatchManager", "audiocore");
    return mpPatchManager;
}

void AudioCore::AudioSysLock() { mpQVAudioCore->Lock(); }
void AudioCore::AudioSysUnlock() { mpQVAudioCore->Unlock(); }

void AudioCore::InitQVAudioCore(bool debug)
{
    Trel::System::SetAllocator(&mAudioTempAllocator);
    Trel::System::Init();
    // The core keeps using this allocator, a member, so this object must outlive it.
    mpQVAudioCore = System::CreateInstance(&mAudioTempAllocator, kCommandBufferSize);
    // Nothing after this works without the core.
    ZYL_AUDIO_ASSERT(mpQVAudioCore != nullptr, "System::CreateInstance", "audiocore");
    if (!debug) mpQVAudioCore->mDebugFeatures[4] = 0;
    mpQVAudioCore->VectorToTrelMutex();
    mpQVAudioCore->Lock();
    mpQVAudioCore->mCpuLoadLimit = 100.0f;  // no CPU culling
    mpQVAudioCore->GetDecoderRegistry()->RegisterAllDecoders();
    mpQVAudioCore->Unlock();
}

void AudioCore::InitQUMSStreamPool()
{
    mpQVAudioCore->Lock();
    mpQumsStreamPool = qv::audio::core::StreamPool::CreateInstance(mQumsPoolGuid, kQumsStreams, kQumsStreamBytes, 1,
                                                                   mpQVAudioCore, mpQVAudioCore->mpAllocator, 0);
    mpQVAudioCore->Unlock();
    // Checked after the unlock, so a failure does not halt with the core locked.
    ZYL_AUDIO_ASSERT(mpQumsStreamPool != nullptr, "StreamPool::CreateInstance", "audiocore");
}

// Both game allocators must be installed first, because an AudioAllocator request asserts both,
// whichever it uses.
void AudioCore::InitializeAudioCore(Snd9::IQumsSamplePlayerFactory* factory, GamePatchesEnumerator* patches,
                                    MasterVoiceFactory* masterVoiceFactory, bool debug)
{
    InitQVAudioCore(debug);
    InitQUMSStreamPool();

    void* m = GetPermMemAllocator()->Alloc(sizeof(QvPatchManager), "QVPatchManager", 1);
    ZYL_AUDIO_ASSERT(m != nullptr, "mpPatchManager", "audiocore");
    mpPatchManager = new (m) QvPatchManager();
    mpPatchManager->Init(&mAudioAllocator);
    // Fills the list that both RegisterPlugins and LoadPatchData walk, so it comes before them.
    mpPatchManager->RegisterPatches(patches);
    mpQVAudioCore->Lock();
    mpPatchManager->RegisterPlugins(mpQVAudioCore->GetPlugInRegistry());
    mpQVAudioCore->Unlock();

    // Looks up plug-in descriptors by GUID, so the plug-ins must be registered by now.
    Initialize(mpQVAudioCore);
    mpPatchManager->LoadPatchData(&mAudioAllocator);

    mpMasterVoice = masterVoiceFactory->CreateMasterVoice(this);
    ZYL_AUDIO_ASSERT(mpMasterVoice != nullptr, "mpMasterVoice", "audiocore");
    qv::audio::core::PlugIn* master = mpMasterVoice->GetMasterSubmix();
    mpQVAudioCore->SetMasteringSubMix(master);
    mpMasterVoice->Start();

    // A given factory is passed to the sound-module runtime and no submix is set here. Without
    // one, the dry and the effects bus both go to the master submix.
    if (factory) {
        Snd9::Qums::SetSamplePlayerFactory(factory);
    } else {
        mpQVAudioCore->Lock();
        Snd9::Qums::SetDrySubMix(master);
        Snd9::Qums::SetFxBusSubMix(master);
        mpQVAudioCore->Unlock();
    }
}

}}  // namespace zyl::Audio
