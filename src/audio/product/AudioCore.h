// The product's hold on the audio core: starts the core, the sound-module
// stream pool, the patch manager and the master voice in their fixed order,
// wires the sound-module runtime to the master submix, and then serves the
// game's lock, master voice and patch manager.
#pragma once

#include <cstdint>

#include "audio/product/AudioAllocator.h"
#include "audio/product/AudiocoreUtility.h"

namespace qv { namespace audio { namespace core { class StreamPool; } } }
namespace Snd9 { class IQumsSamplePlayerFactory; }

namespace zyl { namespace Audio {

class GamePatchesEnumerator;
class MasterVoice;
class MasterVoiceFactory;
class QvPatchManager;

class AudioCore : public AudiocoreUtility {
public:
    static constexpr uint32_t kCommandBufferSize = 524288;
    static constexpr uint32_t kQumsStreams = 3;
    static constexpr uint32_t kQumsStreamBytes = 131072;

    AudioCore();
    ~AudioCore() {}

    void InitializeAudioCore(Snd9::IQumsSamplePlayerFactory* factory, GamePatchesEnumerator* patches,
                             MasterVoiceFactory* masterVoiceFactory, bool debug);
    // InitializeAudioCore in reverse: the master voice and with it the output
    // and its thread, the patch files, the stream pool, the core and the
    // registries of the sound-module and event runtimes.
    void ShutdownAudioCore();
    // Runs the commands queued for the audio thread: while its output mixes,
    // by letting the mixer take frames; once the output is gone, here.
    void RunPendingCommands();
    QvPatchManager* GetPatchMan() const;
    MasterVoice* GetMasterVoice() const { return mpMasterVoice; }
    void AudioSysLock();
    void AudioSysUnlock();

    qv::audio::core::System* mpQVAudioCore = nullptr;
    QvPatchManager* mpPatchManager = nullptr;
    qv::audio::core::StreamPool* mpQumsStreamPool = nullptr;
    MasterVoice* mpMasterVoice = nullptr;
    uint32_t mQumsPoolGuid;
    AudioAllocator mAudioAllocator;
    AudioAllocator mAudioTempAllocator;

private:
    void InitQVAudioCore(bool debug);
    void InitQUMSStreamPool();
};

}}  // namespace zyl::Audio
