// The test plug-ins.
#include "PlugInTestSupport.h"

#include <cstring>

namespace audiotest {

namespace {
const ParameterDescRunTime kTestPointerParam = {PARAMETERDIRECTION_IN, PARAMETERTYPE_POINTER, UNIT_UNCLASSIFIED, 0, 0, 0,
                                            nullptr};
const ParameterDescRunTime kTestFloatParam = {PARAMETERDIRECTION_IN, PARAMETERTYPE_FLOAT32, UNIT_UNCLASSIFIED, 0, 0, 1e6,
                                          nullptr};

// Plays the next entry of the script. The samples count up from 1 across blocks and are the same
// on every channel: entries 3 and 2 give 1, 2, 3 and then 4, 5. A lost or repeated sample
// therefore shows, and 0 can only be silence.
BufferStatus ScriptedProcess(PlugIn* p, Mixer* mixer, bool)
{
    Script* s = static_cast<ScriptedSource*>(p)->script;
    s->mixTimes.push_back(mixer->mCurrentMixTime);
    // A negative entry is a gap: nothing is given this time, but the script moves on, so later
    // entries still play. After the last entry every call is unavailable. An entry of 0 counts as
    // available with no frames.
    const int n = s->next < s->frames.size() ? s->frames[s->next] : -1;
    ++s->next;
    if (n < 0) return BUFFERSTATUS_UNAVAILABLE;
    for (uint32_t c = 0; c < s->channels; ++c) {
        float* row = mixer->mpSampleBuffer[0]->LockChannel(c);
        for (int i = 0; i < n; ++i) row[i] = static_cast<float>(s->given + i + 1);
    }
    s->given += n;
    mixer->mSrcNumSamples = n;
    mixer->mSrcNumChannels = s->channels;
    mixer->mSrcSampleRate = 32000.0f;
    return BUFFERSTATUS_AVAILABLE;
}

// Answers a request for frames with the same number, as these sources work at the rate they are
// asked for.
int32_t TestAsAsked(PlugIn*, Mixer*, bool, int32_t frames) { return frames; }

// Copies one block of the chosen channel and leaves the samples as they are, so it can sit in a
// chain unnoticed. Each call adds one flag and one block, so flags[i] belongs to blocks[i].
BufferStatus RecorderProcess(PlugIn* p, Mixer* mixer, bool discontinuity)
{
    Recorder::Log* log = static_cast<Recorder*>(p)->log;
    log->flags.push_back(discontinuity);
    const float* row = mixer->mpSampleBuffer[0]->LockChannel(log->channel);
    log->blocks.emplace_back(row, row + Mixer::kBlockFrames);
    return BUFFERSTATUS_AVAILABLE;
}

BufferStatus SineProcess(PlugIn* p, Mixer* mixer, bool)
{
    auto* s = static_cast<SineSource*>(p);
    // Radians per sample at 32000 samples a second; 1000 Hz gives 2 pi / 32, a full wave every 32
    // samples.
    const double step = 2.0 * 3.14159265358979323846 * s->frequency / 32000.0;
    // Bit c of the mask turns channel c on: mask 5 sounds channels 0 and 2. The others are written
    // as zeros, not skipped, because all 4 are reported as valid.
    for (uint32_t c = 0; c < 4; ++c) {
        float* row = mixer->mpSampleBuffer[0]->LockChannel(c);
        for (uint32_t i = 0; i < Mixer::kBlockFrames; ++i)
            row[i] = (s->mask >> c & 1) ? static_cast<float>(s->amplitude * std::sin(s->phase + step * i)) : 0.0f;
    }
    // Moved on once, after all the channels, so that they stay in phase and the next block
    // continues the wave without a click.
    s->phase += step * Mixer::kBlockFrames;
    mixer->mSrcNumSamples = Mixer::kBlockFrames;
    mixer->mSrcNumChannels = 4;
    mixer->mSrcSampleRate = 32000.0f;
    return BUFFERSTATUS_AVAILABLE;
}

const PlugInModule kScriptedModule = {nullptr, TestAsAsked, ScriptedProcess};
const PlugInModule kRecorderModule = {nullptr, nullptr, RecorderProcess};
const PlugInModule kSineModule = {nullptr, TestAsAsked, SineProcess};

template <typename T>
uint32_t TestPlugInSize(const PlugInConfig1*)
{
    // No room for attributes, which fits the attribute offset of 0 that the create functions below
    // pass to Initialize.
    return PlugIn::InstanceSize<T>(0);
}

PlugInDescRunTime TestPlugInDesc(const char* name, uint32_t guid, uint8_t type, uint32_t (*size)(const PlugInConfig1*),
                           int (*create)(PlugIn*, const Param*), const PlugInModule* module,
                           ParameterDescRunTime* params, uint8_t numConstructor)
{
    // Fields not set here stay zero, so these plug-ins have no attributes and no events.
    PlugInDescRunTime d{};
    d.name = name;
    d.GetSize = size;
    d.CreateInstance = create;
    d.pPlugInModule = module;
    d.pParameterDescRunTime = params;
    d.guid = guid;
    d.plugInType = type;
    d.numConstructorParameters = numConstructor;
    return d;
}
}  // namespace

Param PointerParam(void* p)
{
    Param param;
    param.mSafePointer.paramType = Param::TAG_POINTER;
    param.mSafePointer.value = p;
    return param;
}

PlugInDescRunTime* ScriptedSource::Desc()
{
    // A copy of the constant, since registration may rewrite the defaults. It is static, as is the
    // descriptor: later calls return the same address, and a conversion done once stays done for
    // later tests.
    static ParameterDescRunTime params[] = {kTestPointerParam};
    static PlugInDescRunTime d = TestPlugInDesc(
        "Scripted", MakeGuid("TSc0"), 0, TestPlugInSize<ScriptedSource>,
        [](PlugIn* m, const Param* c) {
            auto* p = PlugIn::Initialize<ScriptedSource>(m, 0);
            // Only the pointer is kept, so the test's script must outlive the plug-in.
            p->script = static_cast<Script*>(c[0].mSafePointer.value);
            return 1;
        },
        &kScriptedModule, params, 1);
    return &d;
}

PlugInDescRunTime* Recorder::Desc()
{
    static ParameterDescRunTime params[] = {kTestPointerParam};
    static PlugInDescRunTime d = TestPlugInDesc(
        "Recorder", MakeGuid("TRe0"), 4, TestPlugInSize<Recorder>,
        [](PlugIn* m, const Param* c) {
            auto* p = PlugIn::Initialize<Recorder>(m, 0);
            p->log = static_cast<Recorder::Log*>(c[0].mSafePointer.value);
            return 1;
        },
        &kRecorderModule, params, 1);
    return &d;
}

PlugInDescRunTime* Refuser::Desc()
{
    static PlugInDescRunTime d = TestPlugInDesc(
        "Refuser", MakeGuid("TRf0"), 4, TestPlugInSize<Refuser>,
        [](PlugIn* m, const Param*) {
            PlugIn::Initialize<Refuser>(m, 0);
            // The other create functions return 1; this 0 is the refusal, given after the instance
            // was initialized. The module is there only to complete the descriptor.
            return 0;
        },
        &kRecorderModule, nullptr, 0);
    return &d;
}

PlugInDescRunTime* SineSource::Desc()
{
    static ParameterDescRunTime params[] = {kTestFloatParam, kTestFloatParam, kTestFloatParam};
    static PlugInDescRunTime d = TestPlugInDesc(
        "Sine", MakeGuid("TSi0"), 0, TestPlugInSize<SineSource>,
        [](PlugIn* m, const Param* c) {
            auto* p = PlugIn::Initialize<SineSource>(m, 0);
            // The order is frequency, amplitude, mask, all as tagged floats. A 4-bit mask is exact
            // as a float, so converting it back loses nothing.
            p->frequency = c[0].mSafeFloat.value;
            p->amplitude = c[1].mSafeFloat.value;
            p->mask = static_cast<uint32_t>(c[2].mSafeFloat.value);
            return 1;
        },
        &kSineModule, params, 3);
    return &d;
}

// Stores the address of the parameters, not their values, so the caller's array must still exist
// when the voice is created.
PlugInConfig1 Config(PlugInDescRunTime* desc, uint8_t outputChannels, Param* params)
{
    return PlugInConfig1{params, desc, outputChannels};
}

Voice* MakeActiveVoice(System* system, uint8_t stage, std::vector<PlugInConfig1> configs)
{
    Voice* v = Voice::CreateInstance(system, stage, static_cast<uint32_t>(configs.size()), configs.data());
    // Creating a voice only queues its start; running the commands here makes it active before the
    // test mixes. If creation fails there is nothing to start, and the caller gets null.
    if (v) system->ExecuteCommands();
    return v;
}

}  // namespace audiotest
