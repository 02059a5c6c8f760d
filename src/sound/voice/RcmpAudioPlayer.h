// The movie player's audio: a factory of one audio player at a time, each
// playing the movie's audio file as a disc stream.
#pragma once

namespace zyl { namespace Audio {

class StreamFilePlayer;

class AudioPlayer {
public:
    virtual void Release() = 0;
    virtual void QueueStream(const char* path) = 0;
    // Blocks, keeping the game alive, until the queued stream is buffered.
    virtual void WaitForPlayRequestQueued() = 0;
    virtual void Play() = 0;
    virtual bool IsAudioOn() const = 0;
    virtual bool IsAudioFinished() const = 0;
    virtual void SetPlaybackSpeed(float speed) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual int GetPlayTime() const = 0;

protected:
    virtual ~AudioPlayer() {}
};

class AudioPlayerFactory {
public:
    virtual bool IsAudioInitialized() = 0;
    virtual AudioPlayer* CreateAudioPlayer() = 0;
    virtual void Release() = 0;

protected:
    virtual ~AudioPlayerFactory() {}
};

class RcmpAudioPlayer : public AudioPlayer {
public:
    RcmpAudioPlayer() = default;
    ~RcmpAudioPlayer() override;

    // Frees this player; the factory forgets it.
    void Release() override;
    // A missing file leaves the player without a stream, and so silent.
    void QueueStream(const char* path) override;
    void WaitForPlayRequestQueued() override;
    void Play() override;
    bool IsAudioOn() const override;
    bool IsAudioFinished() const override;
    void SetPlaybackSpeed(float speed) override;
    void SetVolume(float volume) override;
    int GetPlayTime() const override;

    StreamFilePlayer* mpStreamPlayer = nullptr;
};

class RcmpPlayerFactory : public AudioPlayerFactory {
public:
    static RcmpPlayerFactory& Instance();

    // Whether the sound system's driver started.
    bool IsAudioInitialized() override;
    AudioPlayer* CreateAudioPlayer() override;
    // The player must be released first.
    void Release() override;

    RcmpAudioPlayer* mpAudioPlayer = nullptr;
};

}}  // namespace zyl::Audio
