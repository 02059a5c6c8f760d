// Holds the audio core's system lock for a scope: the audio output thread
// runs the voices and stream pools the music back end touches.
#pragma once

#include "audio/core/System.h"

namespace Path {

class AudioCoreLock {
public:
    AudioCoreLock() : mpSystem(qv::audio::core::System::spInstance)
    {
        if (mpSystem) mpSystem->Lock();
    }
    ~AudioCoreLock()
    {
        if (mpSystem) mpSystem->Unlock();
    }
    AudioCoreLock(const AudioCoreLock&) = delete;
    AudioCoreLock& operator=(const AudioCoreLock&) = delete;

private:
    qv::audio::core::System* mpSystem;
};

}  // namespace Path
