// The audio engine's profile capture: once started it writes, through a
// stream writer, a self-describing byte stream for the profiling tool on
// the development PC: a header, the record types and their fields, every
// plug-in descriptor with its attributes, then one frame per mixed block
// with the system's times and its timers, voices, plug-ins and attributes.
// A development feature, started and stopped by the developer hooks.
#pragma once

#include <cstdint>

#include "audio/core/System.h"
#include "audio/core/Timer.h"

namespace qv { namespace audio {

namespace core {
class PlugInRegistry;
class PlugIn;
class Voice;
struct PlugInDescRunTime;
}

namespace profile {

// Element type codes of the structure section.
enum ElementType : uint8_t {
    ELEMENT_METRIC = 0x06,
    ELEMENT_BYTE = 0x07,
    ELEMENT_NAME = 0x08,
    ELEMENT_ADDRESS = 0x09,
    ELEMENT_ATTRIBUTEVALUE = 0x0A,
    ELEMENT_LISTOFFRAMES = 0x21,
    ELEMENT_LISTOFTIMERS = 0x22,
    ELEMENT_LISTOFVOICES = 0x23,
    ELEMENT_LISTOFPLUGINS = 0x24,
    ELEMENT_LISTOFATTRIBUTES = 0x25,
    ELEMENT_FRAME = 0x41,
    ELEMENT_TIMER = 0x42,
    ELEMENT_VOICE = 0x43,
    ELEMENT_PLUGIN = 0x44,
    ELEMENT_ATTRIBUTE = 0x45,
    ELEMENT_PROFILE = 0xC0,
};

// How the bytes are encoded is the writer's.
class IStreamWriter {
public:
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Flush() = 0;
    virtual void WriteMetric(const void* value) = 0;
    virtual void WriteMetric(const unsigned int& value) = 0;
    virtual void WriteMetric(const float& value) = 0;
    virtual void WriteMetric(const double& value) = 0;
    virtual void WriteMetric(const char* text) = 0;
    virtual void WriteChars(const char* text) = 0;
    virtual void WriteElement(const char* name, unsigned char type) = 0;
    virtual void WriteString(const char* text) = 0;
    virtual int GetLength(const char* text) = 0;
    virtual void WriteByte(unsigned char value) = 0;
    virtual void WriteWord(const unsigned char* bytes) = 0;
    virtual void Write4Bytes(const unsigned char* bytes) = 0;

protected:
    ~IStreamWriter() = default;
};

class Profile {
public:
    enum Filter { FILTER_TIMERS = 0, FILTER_VOICES = 1, FILTER_PLUGINS = 2, FILTER_ATTRIBUTES = 3 };

    Profile();
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Game thread. Nothing when already started or without a system or writer.
    void Start(core::System* system, IStreamWriter* writer);
    // Ends the frames and stops the writer; nothing when not started.
    void Stop();
    bool IsRunning() const { return mProfilingStarted; }

    // One frame, on the audio thread before the block's commands.
    static void QvacTimerClient(void* profile, float seconds);
    void WriteFileStructure();
    void WritePlugInRegistry();
    void LogTimers();
    void LogVoices();
    void LogPlugIns(core::Voice* voice);
    void LogAttributes(const core::PlugInDescRunTime* desc, const core::PlugIn* plugIn);

    IStreamWriter* mStreamWriter = nullptr;
    core::TimerHandle mTimerHandle;
    core::System* mpQvacSystem = nullptr;
    core::PlugInRegistry* mpPlugInRegistry = nullptr;
    uint8_t mFilter[4] = {1, 1, 1, 0};
    bool mProfilingStarted = false;

private:
    void WriteWord(uint32_t value);
};

}  // namespace profile
}}  // namespace qv::audio
