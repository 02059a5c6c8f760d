// The base of every unit of audio processing (players, filters, gains,
// panners, sends, submixes, the output) and the static descriptors through
// which the core sizes, creates, parameterises and runs a plug-in without
// knowing its class.
#pragma once

#include <cstdint>
#include <new>

#include "audio/core/Guid.h"
#include "audio/core/List.h"
#include "audio/core/Param.h"

namespace qv { namespace audio { namespace core {

class Mixer;
class PlugIn;
class System;
class Voice;
struct Command;
struct TimerHandle;

enum BufferStatus : uint32_t {
    BUFFERSTATUS_UNAVAILABLE = 0,
    BUFFERSTATUS_AVAILABLE = 1,
};

enum ParameterType : uint32_t {
    PARAMETERTYPE_ENUM = 0,
    PARAMETERTYPE_FLOAT32 = 1,
    PARAMETERTYPE_FLOAT64 = 2,
    PARAMETERTYPE_POINTERTOSTRING = 3,
    PARAMETERTYPE_POINTER = 4,
    PARAMETERTYPE_GUID = 5,
    PARAMETERTYPE_NANPATTERN = 0x7FF7FFF0u,
};

enum Unit : uint8_t {
    UNIT_UNCLASSIFIED = 0,
    UNIT_LINEARAMPLITUDE = 1,
    UNIT_PITCHRATIO = 2,
    UNIT_TIMERATIO = 3,
    UNIT_DB = 4,
    UNIT_SECONDS = 5,
    UNIT_MILLISECONDS = 6,
    UNIT_HERTZ = 7,
    UNIT_METERS = 8,
    UNIT_DEGREES = 9,
    UNIT_BYTES = 10,
};

enum ParameterDirection : uint8_t { PARAMETERDIRECTION_IN = 0, PARAMETERDIRECTION_OUT = 1 };

struct PlugInModule {
    void (*pLoadModulesFn)();  // unused on this console
    // Input frames the plug-in needs from the one before it to give `frames`.
    int32_t (*pPreProcessFn)(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t frames);
    BufferStatus (*pProcessFn)(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
};

struct PlugInDescRunTime;

// One per plug-in when a voice is built.
struct PlugInConfig1 {
    Param* pConstructorParams;
    PlugInDescRunTime* plugInHandle;
    uint8_t outputChannels;
};

struct PlugInLocationDesc {
    const PlugInModule* pPlugInModule;
    uint16_t instanceSize;
};

// Channel counts a plug-in accepts; the list ends with (-1, -1).
struct ChannelMapPair {
    int8_t input;
    int8_t output;
};

struct EnumMemberDesc {
    const char* pNameCpp;
    const char* pNameSaf;
    const char* help;
    int32_t value;
};

struct EnumDesc {
    const char* name;
    const char* help;
    uint32_t numMembers;
    const EnumMemberDesc* pEnumMemberDesc;
};

struct ParameterDescToolSide {
    const char* pNameCpp;
    const char* pNameSaf;
    const char* help;
    double minValue;
    double maxValue;
    const EnumDesc* pEnumDesc;
};

struct EventDescToolSide {
    const char* pEventNameCppEnum;
    const char* pEventParametersNameCppEnum;
    const char* pNameSaf;
    const char* help;
};

struct PlugInDescToolSide {
    const char* help;
};

struct ParameterDescRunTime {
    uint8_t parameterDirection;
    uint8_t parameterType;
    uint8_t unit;
    // A plain value until registration, then the 8 bytes of its Param form.
    double defaultValue;
    double minExtremeValue;
    double maxExtremeValue;
    const ParameterDescToolSide* pParameterDescToolSide;
};

struct EventDescRunTime {
    int32_t numParameters;
    const EventDescToolSide* pEventDescToolSide;
};

struct PlugInDescRunTime {
    const char* name;
    uint32_t (*GetSize)(const PlugInConfig1* config);
    int (*CreateInstance)(PlugIn* memory, const Param* constructorParams);
    const PlugInModule* pPlugInModule;
    const ChannelMapPair* pChannelMaps;
    ParameterDescRunTime* pParameterDescRunTime;
    EventDescRunTime* pEventDescRunTime;
    const PlugInDescToolSide* pPlugInDescToolSide;
    ListNode listNode;
    uint32_t guid;
    uint8_t plugInType;
    uint8_t numConstructorParameters;
    uint8_t numAttributes;
    uint8_t numEvents;
    uint8_t isVariableInputChannels;
    uint8_t isVariableOutputChannels;
    uint8_t isParametersOptimized;
};

// Copies `count` defaults as raw 8-byte values (converted at registration).
void InitParams(uint32_t count, const ParameterDescRunTime* descs, Param* out);
void InitConstructorParams(System* system, const PlugInDescRunTime* desc, Param* out);
// Defaults of event `event`: its descriptors follow the constructor
// parameters, the attributes and the parameters of every lower event.
void InitEventParams(System* system, const PlugInDescRunTime* desc, int32_t event, Param* out);
// Index of the first parameter descriptor of event `event`.
uint32_t EventParamsStart(const PlugInDescRunTime* desc, int32_t event);
// Parameter descriptors of a descriptor: constructor, attributes, events.
uint32_t NumParameterDescs(const PlugInDescRunTime* desc);
// Converts a descriptor's defaults into Param form, once: at registration,
// or when defaults are first copied from a descriptor never registered.
void OptimizeDefaultValues(PlugInDescRunTime* desc);

class PlugIn {
public:
    typedef void (PlugIn::*AttributeEventFn)(int32_t index, float value);

    virtual void ReleaseEvent() {}
    virtual void EventEvent(int32_t event, Param* params);
    virtual uint32_t GetPpuTicksEvent() const { return 0; }
    virtual ~PlugIn() = default;

    // Builds the plug-in of `desc` in `memory` for `voice`; null when the
    // class refused (it is then released and destroyed in place).
    static PlugIn* CreateInstance(void* memory, Voice* voice, PlugInDescRunTime* desc, const PlugInConfig1* config,
                                  uint8_t inputChannels);
    // Constructs T in `memory` (when given); a non-zero offset places the
    // attribute array there and fills it with the defaults.
    template <typename T>
    static T* Initialize(void* memory, uint32_t attributeOffset)
    {
        if (!memory) return nullptr;
        T* p = new (memory) T();
        if (attributeOffset) {
            p->mpAttribute = reinterpret_cast<Param*>(static_cast<char*>(memory) + attributeOffset);
            DefaultAttributes(p->mpPlugInDescRunTime, p->mpAttribute);
        }
        return p;
    }
    // Where the attribute array of class T follows its fields, and the size
    // of an instance with `numAttributes` of them.
    template <typename T>
    static constexpr uint32_t AttributeOffset() { return (sizeof(T) + 7) / 8 * 8; }
    template <typename T>
    static constexpr uint32_t InstanceSize(uint32_t numAttributes) { return AttributeOffset<T>() + 8 * numAttributes; }

    static void DefaultAttributes(const PlugInDescRunTime* desc, Param* out);

    // Game thread, under the system lock: the value reaches the attribute
    // when the command runs on the audio thread.
    void SetAttribute(int32_t index, float value);
    void GetAttribute(int32_t index, float* out) const { *out = mpAttribute[index].mSafeFloat.value; }
    void GetAttribute(int32_t index, double* out) const { *out = mpAttribute[index].mDouble; }
    void CallAttributeEventFn(int32_t index, float value)
    {
        if (mpAttributeEventFn) (this->*mpAttributeEventFn)(index, value);
    }
    // Runs the event at once on the calling thread.
    void Event1(int32_t event, Param* params) { EventEvent(event, params); }
    void SetPauseTimerHandle(TimerHandle* handle);
    // The voice's decay is the sum of its plug-ins' decays.
    void SetDecay(float samples);

    AttributeEventFn mpAttributeEventFn;
    System* mpSystemUseGetSystemAccessor;
    Voice* mpVoice;
    Param* mpAttribute;
    PlugInDescRunTime* mpPlugInDescRunTime;
    TimerHandle* mpPauseTimerHandle[1];
    float mLatencyInSamples;
    float mDecaySamples;
    uint32_t mCpuTicks;
    uint8_t mBypass;
    uint8_t mInputChannels, mOutputChannels;
    uint8_t mNumPauseTimerHandles;

protected:
    // Takes the fields the creation set up (see CreateInstance).
    PlugIn();

private:
    // What CreateInstance gives the instance being built, under the system lock.
    struct Setup {
        Voice* voice;
        PlugInDescRunTime* desc;
        uint8_t inputChannels, outputChannels;
    };
    static inline const Setup* spSetup = nullptr;
};

uint32_t SetAttributeHandler(Command* command);

}}}  // namespace qv::audio::core
