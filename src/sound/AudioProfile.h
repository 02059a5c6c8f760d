// The audio engine's core system singleton and its profile capture.
// Interim: there is no audio core yet (the singleton stays null); a capture
// only tracks whether it runs and which writer it holds.
#pragma once

namespace qv { namespace audio {

namespace core {
class System {
public:
    static inline System* spInstance = nullptr;  // null when none
};
}  // namespace core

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
