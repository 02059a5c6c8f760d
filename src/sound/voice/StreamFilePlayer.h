// Plays one disc stream file through its own "StreamPlayer" patch: queued
// first, so that it buffers ahead while silent, and started on request.
#pragma once

#include "sound/voice/WiiVoice.h"

namespace zyl { namespace Audio {

namespace VoiceBuilder { class StreamPlayer_Patch; }

// The voice record of a stream; destroying it releases the patch.
class StreamVoice : public WiiVoice {
public:
    StreamVoice(VoiceBuilder::StreamPlayer_Patch* patch, eSubSystem subsystem);
    ~StreamVoice() override;

    VoiceBuilder::StreamPlayer_Patch* mpPatch;
};

class StreamFilePlayer {
public:
    StreamFilePlayer() = default;
    virtual ~StreamFilePlayer() { Stop(); }
    StreamFilePlayer(const StreamFilePlayer&) = delete;
    StreamFilePlayer& operator=(const StreamFilePlayer&) = delete;

    void QueueStream(const char* fileName, eSubSystem subsystem);
    void QueueFile(const char* fileName);
    bool IsBuffered() const;
    void Play();
    bool IsAudioOn() const;
    bool IsAudioFinished() const;
    void SetPitch(float pitch);
    void SetVolume(float volume);
    // Milliseconds played, -1 when finished.
    int GetPlayTime() const;
    void Stop();

    float mRequestHandle = 0.0f;
    StreamVoice* mpVoice = nullptr;
};

}}  // namespace zyl::Audio
