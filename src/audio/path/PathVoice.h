// The voices that play music for a track's back end, and the factory the game
// supplies to make them. The back end drives them only through these.
#pragma once

namespace Path {

class PathVoice {
public:
    enum eVoiceType { eStream = 0, eRamTrack = 1 };

    virtual void Release() = 0;
    // Where the current request stands, in seconds.
    virtual void GetPlayStatus(float& currentrequest, double& position, double& length) = 0;
    virtual bool IsExpelled() = 0;
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetStretch(float stretch) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Queues a request; answers its number (negative when refused).
    virtual float Play(double starttime, double streamoffset, void* ramdata, const char* streampath,
                       unsigned streamguid, float expelmode) = 0;
    virtual void StopPlaying() = 0;
    virtual void Unused0() {}
    virtual void Unused1() {}

protected:
    virtual ~PathVoice() {}
};

class PathVoiceFactory {
public:
    virtual PathVoice* CreateVoice(void* data, int requests, PathVoice::eVoiceType type) = 0;
    virtual void Release() = 0;

protected:
    virtual ~PathVoiceFactory() {}
};

}  // namespace Path
