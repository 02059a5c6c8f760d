// The menus' music. The front end cues it on its music channels: a movie
// screen's close and the main menu start it, the title screen's press stops
// it, and a front end loaded after a race starts it again. It plays the
// playlist's current track from its solo map, the cue's music event picking
// the phrase, through the music engine the races use, at the music state's
// mix; it lives while the front end's sound does.
#pragma once

#include "audio/product/SpliceUpdateParams.h"
#include "events/Dudaza.h"

struct MControlPathfinder;

namespace zyl { namespace Audio {

class FrontEndMusic {
public:
    // A cue with this event starts the music, or lets it play on, with no new phrase.
    static constexpr unsigned int kCarryOn = 0xFFFFFFFFu;
    // A cue's event is an event of the map's first project.
    static constexpr unsigned int kProjectEvent = 0x01000000u;

    FrontEndMusic();
    virtual ~FrontEndMusic();
    FrontEndMusic(const FrontEndMusic&) = delete;
    FrontEndMusic& operator=(const FrontEndMusic&) = delete;

    // Once a frame: loads the track's map once asked, starts it, posts the
    // cued event and keeps the voices at the mix.
    void Update();
    // Unloads the track; the cues are kept.
    void Stop();

    void MsgCue(const MControlPathfinder& m) const;

    enum State { kIdle, kLoading, kPlaying };
    State mState = kIdle;
    // What the last cues asked for (cues arrive in const handlers): the
    // music on or off, the music event of the last cue that named one (the
    // menus' theme until one comes), and whether it is still to be posted.
    mutable bool mbWanted = false;
    mutable int mCueEvent = static_cast<int>(kProjectEvent);
    mutable bool mbCuePending = false;

protected:
    // The music engine's side: every call to it goes out here.
    virtual void PlayTrack(const TrackData& data);
    virtual void PostEvent(int event);
    virtual void UnloadTrack();

private:
    void Load();
    void Start();
    Dudaza::HHANDLER mMsgLicensed;
    Dudaza::HHANDLER mMsgSplash;
};

}}  // namespace zyl::Audio
