// The voice a splice sample plays on, and the factory that makes them; both
// are the game's.
#pragma once

namespace zyl { namespace Audio { namespace Splicer {

class SpliceVoice {
public:
    virtual void Release() = 0;
    virtual void Play(void* sample, const float seekTime, void* seekTable) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Update() = 0;
    virtual void SetPitch(const float) = 0;
    virtual void SetGain(const float) = 0;
    virtual void SetAzimuth(const float) = 0;
    virtual void SetTimeStretch(const float) = 0;

protected:
    ~SpliceVoice() = default;
};

class SpliceVoiceFactory {
public:
    virtual SpliceVoice* CreateVoice() = 0;
    virtual void Release() = 0;

protected:
    ~SpliceVoiceFactory() = default;
};

}}}  // namespace zyl::Audio::Splicer
