// Plug-ins for tests: a source that follows a script of frames per pass, a
// block processor that records what it was handed, one that refuses to be
// created, and a sine source; and a fixture with a registry.
#pragma once

#include <cmath>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/Voice.h"

namespace audiotest {

using namespace qv::audio::core;

// What a scripted source gives, pass by pass: a frame count, or -1 for
// "unavailable". Sample k it gives (over all passes) is k + 1 on every channel.
struct Script {
    std::vector<int> frames;
    uint8_t channels = 1;
    size_t next = 0;
    int given = 0;
    std::vector<double> mixTimes;  // the mixer's time at each pass
};

Param PointerParam(void* p);

struct ScriptedSource : PlugIn {
    static PlugInDescRunTime* Desc();
    Script* script = nullptr;
};

// Records the discontinuity flag and one channel (0 unless asked) of each
// block it sees.
struct Recorder : PlugIn {
    struct Log {
        std::vector<bool> flags;
        std::vector<std::vector<float>> blocks;
        uint32_t channel = 0;
    };
    static PlugInDescRunTime* Desc();
    Log* log = nullptr;
};

// Creation fails; counts its releases and destructions.
struct Refuser : PlugIn {
    static inline int released = 0, destroyed = 0;
    static PlugInDescRunTime* Desc();
    void ReleaseEvent() override { ++released; }
    ~Refuser() override { ++destroyed; }
};

// Constructor parameters: frequency in hertz, amplitude, and a mask of the
// channels (of four) that carry the tone.
struct SineSource : PlugIn {
    static PlugInDescRunTime* Desc();
    double phase = 0.0;
    float frequency = 0.0f, amplitude = 0.0f;
    uint32_t mask = 0;
};

PlugInConfig1 Config(PlugInDescRunTime* desc, uint8_t outputChannels, Param* params = nullptr);

// A voice of the plug-ins, made active (its create command run).
Voice* MakeActiveVoice(System* system, uint8_t stage, std::vector<PlugInConfig1> configs);

}  // namespace audiotest
