// Plug-in instances, their attributes and the copying of parameter defaults.
#include "audio/core/PlugIn.h"

#include <cstring>

#include "audio/core/System.h"
#include "audio/core/Voice.h"

namespace qv { namespace audio { namespace core {

namespace {
// Creates plug-ins in memory supplied by the caller, hands them their default parameters and
// carries attribute changes over to the audio thread. Defaults are converted to Param form on
// first use, after which they are copied as raw bytes. CreateInstance passes voice, descriptor and
// channel counts to the base constructor through a static pointer. SetAttribute only queues an
// AttributeCommand; SetAttributeHandler later writes the value into the instance.
struct AttributeCommand {
    // Has to stay first, since the handler casts the Command pointer back to the whole struct.
    Command head;
    int32_t index;
    float value;
};
static_assert(sizeof(AttributeCommand) == System::kCommandSizePlugInAttribute, "attribute command");
Param TaggedDefault(uint32_t tag, uint32_t word)
{
    Param p;
    p.mSafeGuid.paramType = tag;
    // Also serves the two pointer types with a zero word: a Param is 8 bytes with a 4-byte tag, so
    // the pointer behind the tag is 4 bytes too.
    p.mSafeGuid.value = word;
    return p;
}

// Descriptors are static records; their defaults are converted in place.
const ParameterDescRunTime* Optimized(const PlugInDescRunTime* desc)
{
    OptimizeDefaultValues(const_cast<PlugInDescRunTime*>(desc));
    return desc->pParameterDescRunTime;
}
}  // namespace

uint32_t NumParameterDescs(const PlugInDescRunTime* desc) { return EventParamsStart(desc, desc->numEvents); }

void OptimizeDefaultValues(PlugInDescRunTime* desc)
{
    // A second pass would read the tagged bytes as a plain number and destroy the defaults.
    if (desc->isParametersOptimized) return;
    desc->isParametersOptimized = 1;
    const uint32_t n = NumParameterDescs(desc);
    for (uint32_t i = 0; i < n; ++i) {
        ParameterDescRunTime& d = desc->pParameterDescRunTime[i];
        Param p;
        p.mDouble = d.defaultValue;
        switch (d.parameterType) {
        case PARAMETERTYPE_ENUM:
        case PARAMETERTYPE_FLOAT32: p.SetFloat(static_cast<float>(d.defaultValue)); break;
        case PARAMETERTYPE_GUID: p = TaggedDefault(Param::TAG_GUID, static_cast<uint32_t>(d.defaultValue)); break;
        case PARAMETERTYPE_POINTER: p = TaggedDefault(Param::TAG_POINTER, 0); break;
        case PARAMETERTYPE_POINTERTOSTRING: p = TaggedDefault(Param::TAG_PSTRING, 0); break;
        default: break;
        }
        std::memcpy(&d.defaultValue, &p, sizeof(Param));
    }
}

void InitParams(uint32_t count, const ParameterDescRunTime* descs, Param* out)
{
    for (uint32_t i = 0; i < count; ++i) std::memcpy(&out[i], &descs[i].defaultValue, sizeof(Param));
}

void InitConstructorParams(System*, const PlugInDescRunTime* desc, Param* out)
{
    InitParams(desc->numConstructorParameters, Optimized(desc), out);
}

// With 2 constructor parameters, 3 attributes and events of 1 and 4 parameters, event 1 starts at
// 6. Passing numEvents gives the total, here 10, which NumParameterDescs uses.
uint32_t EventParamsStart(const PlugInDescRunTime* desc, int32_t event)
{
    uint32_t start = desc->numConstructorParameters + desc->numAttributes;
    for (int32_t e = 0; e < event; ++e) start += static_cast<uint32_t>(desc->pEventDescRunTime[e].numParameters);
    return start;
}

void InitEventParams(System*, const PlugInDescRunTime* desc, int32_t event, Param* out)
{
    // An unknown event leaves out untouched.
    if (event < 0 || event >= desc->numEvents) return;
    InitParams(static_cast<uint32_t>(desc->pEventDescRunTime[event].numParameters),
               Optimized(desc) + EventParamsStart(desc, event), out);
}

PlugIn::PlugIn()
{
    // Set only while CreateInstance runs the class's creation function; an instance built
    // elsewhere gets no voice, no descriptor and zero channels.
    const Setup* s = spSetup;
    mpAttributeEventFn = nullptr;
    mpSystemUseGetSystemAccessor = System::spInstance;
    mpVoice = s ? s->voice : nullptr;
    mpAttribute = nullptr;
    mpPlugInDescRunTime = s ? s->desc : nullptr;
    mpPauseTimerHandle[0] = nullptr;
    mLatencyInSamples = 0.0f;
    mDecaySamples = 0.0f;
    mCpuTicks = 0;
    mBypass = 0;
    mInputChannels = s ? s->inputChannels : 0;
    mOutputChannels = s ? s->outputChannels : 0;
    mNumPauseTimerHandles = 0;
}

void PlugIn::EventEvent(int32_t, Param*) {}

PlugIn* PlugIn::CreateInstance(void* memory, Voice* voice, PlugInDescRunTime* desc, const PlugInConfig1* config,
                               uint8_t inputChannels)
{
    const Setup setup{voice, desc, inputChannels, config->outputChannels};
    // Points to a local, so it must be cleared again before this function returns.
    spSetup = &setup;
    const int ok = desc->CreateInstance(static_cast<PlugIn*>(memory), config->pConstructorParams);
    spSetup = nullptr;
    PlugIn* plugIn = static_cast<PlugIn*>(memory);
    if (!ok) {
        // ReleaseEvent is virtual, so a class that refuses must already have constructed its
        // object here, and the release has to come before the destructor. The memory itself is not
        // freed.
        plugIn->ReleaseEvent();
        plugIn->~PlugIn();
        return nullptr;
    }
    return plugIn;
}

void PlugIn::DefaultAttributes(const PlugInDescRunTime* desc, Param* out)
{
    InitParams(desc->numAttributes, Optimized(desc) + desc->numConstructorParameters, out);
}

void PlugIn::SetAttribute(int32_t index, float value)
{
    // An index past the array would be written on the audio thread, over
    // whatever follows the instance.
    if (!mpAttribute || index < 0 || index >= mpPlugInDescRunTime->numAttributes) return;
    auto* c = static_cast<AttributeCommand*>(mpSystemUseGetSystemAccessor->GetCommandSlot(sizeof(AttributeCommand)));
    c->head.handler = SetAttributeHandler;
    c->head.pObject = this;
    c->index = index;
    c->value = value;
}

uint32_t SetAttributeHandler(Command* command)
{
    auto* c = reinterpret_cast<AttributeCommand*>(command);
    auto* plugIn = static_cast<PlugIn*>(c->head.pObject);
    // Stored before the callback, which therefore finds the new value in the array as well. The
    // index was checked when the command was queued, and the plug-in must still exist when it
    // runs.
    plugIn->mpAttribute[c->index].SetFloat(c->value);
    plugIn->CallAttributeEventFn(c->index, c->value);
    return sizeof(AttributeCommand);
}

void PlugIn::SetPauseTimerHandle(TimerHandle* handle)
{
    if (!handle) {
        mpPauseTimerHandle[0] = nullptr;
        mNumPauseTimerHandles = 0;
        return;
    }
    // A further handle is ignored until a null call has cleared the present one.
    if (mNumPauseTimerHandles >= 1) return;  // one pause timer per plug-in
    mpPauseTimerHandle[mNumPauseTimerHandles++] = handle;
}

void PlugIn::SetDecay(float samples)
{
    // Only the difference goes to the voice, so a change from 100 to 300 adds 200 to its sum. The
    // old value must be read before it is overwritten below.
    if (mpVoice) mpVoice->mDecaySamples += samples - mDecaySamples;
    mDecaySamples = samples;
}

}}}  // namespace qv::audio::core
