// The audio engine's profile capture.
// Interim: a capture only tracks whether it runs and which writer it holds.
#pragma once

#include "audio/core/System.h"

namespace qv { namespace audio {

namespace profile {

class IStreamWriter {
public:
    virtual ~IStreamWriter() {}
    virtual void Close() = 0;
};

class Profile {
public:
    // Begins a capture into the writer (no effect while running).
    void Start(core::System* system, IStreamWriter* writer);
    // Ends it and closes the writer (no effect while stopped).
    void Stop();
    bool IsRunning() const { return mWriter != nullptr; }

    core::System* mSystem = nullptr;
    IStreamWriter* mWriter = nullptr;
};

}  // namespace profile
}}  // namespace qv::audio
