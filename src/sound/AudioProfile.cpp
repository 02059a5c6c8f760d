// The profile stream: header, structure section, registry dump and frames.
#include "sound/AudioProfile.h"

#include "audio/core/PlugIn.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/Voice.h"
#include "core/Korb.hpp"

namespace qv { namespace audio { namespace profile {

using namespace core;

namespace {
// One named, typed slot of a record. The name is written once in the structure section, and frames
// then carry bare values.
struct Field {
    const char* name;
    uint8_t type;
};
// The count says how many entries of the fixed array are real. A record with more than nine fields
// needs a larger array.
struct RecordType {
    const char* name;
    uint8_t type;
    uint8_t count;
    Field fields[9];
};

// Each count must match its initialised fields, because WriteFileStructure trusts it: timer says
// 3, so the six zeroed entries after it are not written. The order of fields is what gives the
// unnamed values in a frame their meaning.
const RecordType kRecordTypes[] = {
    {"timer", ELEMENT_TIMER, 3, {{"name", ELEMENT_NAME}, {"adress", ELEMENT_ADDRESS}, {"cpu", ELEMENT_METRIC}}},
    {"attribute", ELEMENT_ATTRIBUTE, 2, {{"name", ELEMENT_NAME}, {"value", ELEMENT_ATTRIBUTEVALUE}}},
    {"plugin",
     ELEMENT_PLUGIN,
     5,
     {{"name", ELEMENT_NAME},
      {"cpu", ELEMENT_METRIC},
      {"ppu", ELEMENT_METRIC},
      {"channels", ELEMENT_BYTE},
      {"ListOfAttributes", ELEMENT_LISTOFATTRIBUTES}}},
    {"voice",
     ELEMENT_VOICE,
     5,
     {{"name", ELEMENT_NAME},
      {"adress", ELEMENT_ADDRESS},
      {"cpu", ELEMENT_METRIC},
      {"ppu", ELEMENT_METRIC},
      {"listOfPlugins", ELEMENT_LISTOFPLUGINS}}},
    {"sampleframe",
     ELEMENT_FRAME,
     9,
     {{"time", ELEMENT_METRIC},
      {"frqMultiplier", ELEMENT_METRIC},
      {"overhead", ELEMENT_METRIC},
      {"mixer", ELEMENT_METRIC},
      {"commandExecution", ELEMENT_METRIC},
      {"timersExecution", ELEMENT_METRIC},
      {"loadBalancer", ELEMENT_METRIC},
      {"listOfTimers", ELEMENT_LISTOFTIMERS},
      {"listOfVoices", ELEMENT_LISTOFVOICES}}},
    {"QvAudioProfile", ELEMENT_PROFILE, 1, {{"ListOfFrames", ELEMENT_LISTOFFRAMES}}},
};
}  // namespace

Profile::Profile() = default;

Profile::~Profile()
{
    // The timer was registered with this object as its client pointer, so it must not outlive the
    // object.
    if (mProfilingStarted && mpQvacSystem) mpQvacSystem->RemoveTimer(&mTimerHandle);
}

void Profile::WriteWord(uint32_t value)
{
    // Narrowing into a 16-bit copy first makes the address passed on point at the low half on any
    // byte order. Only that half survives: 65537 would go out as 1.
    const uint16_t word = uint16_t(value);
    mStreamWriter->WriteWord(reinterpret_cast<const unsigned char*>(&word));
}

void Profile::Start(System* system, IStreamWriter* writer)
{
    if (mProfilingStarted || !system || !writer) return;
    mStreamWriter = writer;
    mpQvacSystem = system;
    writer->WriteChars("QvAudioProfile");
    writer->WriteByte(1);
    writer->WriteByte(0);
    // Held from the registry lookup until the timer is registered, and released on the single path
    // out.
    system->Lock();
    mpPlugInRegistry = system->GetPlugInRegistry();
    WriteFileStructure();
    if (mpPlugInRegistry) WritePlugInRegistry();
    // Added only after the header, structure and registry are in the stream, so no frame can
    // precede them. The client pointer is what QvacTimerClient casts back to a Profile.
    system->mTimerManager.AddTimer(&mTimerHandle, &QvacTimerClient, this, "qvaudioprofile", TIMERSTAGE_BEFORECOMMANDS,
                                   TIMERVISIBILITY_SHOWN);
    system->Unlock();
    mProfilingStarted = true;
}

void Profile::Stop()
{
    if (!mProfilingStarted) return;
    mpQvacSystem->Lock();
    // The timer goes before the writer is stopped, so that no further frame is sent to a stopped
    // writer.
    mpQvacSystem->RemoveTimer(&mTimerHandle);
    mpQvacSystem->Unlock();
    mStreamWriter->Stop();
    mProfilingStarted = false;
}

void Profile::WriteFileStructure()
{
    // The table size goes out as one byte, currently 6, and follows the table when a record type
    // is added.
    mStreamWriter->WriteByte(uint8_t(sizeof(kRecordTypes) / sizeof(kRecordTypes[0])));
    for (const RecordType& r : kRecordTypes) {
        mStreamWriter->WriteElement(r.name, r.type);
        mStreamWriter->WriteByte(r.count);
        for (uint8_t i = 0; i < r.count; ++i) mStreamWriter->WriteElement(r.fields[i].name, r.fields[i].type);
    }
    mStreamWriter->Flush();
}

void Profile::WritePlugInRegistry()
{
    PlugInRegistry* registry = mpPlugInRegistry;
    // Registration comes before the counting, so that the count and the entries both cover every
    // plug-in it adds.
    registry->RegisterAllPlugIns();
    uint32_t guid, count = 0;
    registry->EnumerateReset();
    while (registry->EnumerateGuid(&guid)) ++count;
    WriteWord(count);
    // The count precedes the entries, which takes two passes; the first one ran the enumeration to
    // its end, so it has to be rewound here.
    registry->EnumerateReset();
    while (registry->EnumerateGuid(&guid)) {
        const PlugInDescRunTime* desc = registry->GetPlugInHandle(guid);
        mStreamWriter->Write4Bytes(reinterpret_cast<const unsigned char*>(&guid));
        // A guid without a descriptor still gets an entry, with an empty name and no attributes,
        // to keep the number of entries equal to the count.
        mStreamWriter->WriteString(desc ? desc->name : "");
        const uint32_t attributes = desc ? desc->numAttributes : 0;
        WriteWord(attributes);
        for (uint32_t a = 0; a < attributes; ++a) {
            // Constructor parameters come first in the shared array. With 2 of them, attribute 0
            // is entry 2.
            const ParameterDescRunTime* p = &desc->pParameterDescRunTime[desc->numConstructorParameters + a];
            const char* name = PlugInRegistry::GetParameterNameSaf(p);
            mStreamWriter->WriteString(name ? name : "");
            mStreamWriter->WriteByte(p->parameterType);
            const EnumDesc* e = p->pParameterDescToolSide ? p->pParameterDescToolSide->pEnumDesc : nullptr;
            // Only enum parameters carry a member list. One without a description still writes a
            // member count of 0.
            if (p->parameterType != PARAMETERTYPE_ENUM) continue;
            const uint32_t members = e ? e->numMembers : 0;
            WriteWord(members);
            for (uint32_t m = 0; m < members; ++m) {
                const char* member = PlugInRegistry::GetEnumMemberNameSaf(e, m);
                mStreamWriter->WriteString(member ? member : "");
                // The description is non-null here, since a null one gave zero members.
                const uint32_t value = uint32_t(e->pEnumMemberDesc[m].value);
                mStreamWriter->Write4Bytes(reinterpret_cast<const unsigned char*>(&value));
            }
        }
        mStreamWriter->Flush();
    }
}

void Profile::QvacTimerClient(void* profile, float)
{
    auto* p = static_cast<Profile*>(profile);
    System* s = p->mpQvacSystem;
    IStreamWriter* w = p->mStreamWriter;
    w->WriteMetric(s->mSystemTime);
    // A zero frequency yields 0 instead of a division by zero. As an example, a sample rate of
    // 48000 and a frequency of 225000 give 57600000 / 57600000 = 1.
    const float percent = s->mCpuFrequency > 0.0f ? s->mSampleRate * 1200.0f / (256.0f * s->mCpuFrequency) : 0.0f;
    w->WriteMetric(percent);
    // Same order as overhead to loadBalancer in the sampleframe record; reordering either side
    // alone would mislabel the values.
    const unsigned int ticks[5] = {s->GetOverheadCpuTicks(), s->mMixerCpuTicks, s->mCommandExecutionCpuTicks,
                                   s->mTimerExecutionCpuTicks, s->mLoadBalancerCpuTicks};
    for (const unsigned int& t : ticks) w->WriteMetric(t);
    w->Flush();
    p->LogTimers();
    p->LogVoices();
}

void Profile::LogTimers()
{
    TimerIterator it;
    uint32_t count = 0;
    // A filter that is off leaves the count at zero, and that zero is still written so the list
    // keeps its place in the frame.
    if (mFilter[FILTER_TIMERS]) {
        it.Reset(mpQvacSystem);
        for (; it.GetTimer(); it.Next()) ++count;
    }
    WriteWord(count);
    if (!count) return;
    // The counting pass left the iterator at the end.
    it.Reset(mpQvacSystem);
    for (; it.GetTimer(); it.Next()) {
        const TimerHandle* t = it.GetTimer();
        mStreamWriter->WriteString(t->mpName);
        // The handle's address is written as a value, which tells apart timers that share a name.
        mStreamWriter->WriteMetric(static_cast<const void*>(t));
        const unsigned int ticks = t->mCpuTicks;
        mStreamWriter->WriteMetric(ticks);
        mStreamWriter->Flush();
    }
}

void Profile::LogVoices()
{
    // Switching voices off also drops their plug-ins and attributes, which are logged only from
    // inside this loop.
    const uint32_t count = mFilter[FILTER_VOICES] ? mpQvacSystem->mNumActiveVoices : 0;
    WriteWord(count);
    for (uint32_t i = 0; i < count; ++i) {
        Voice* v = mpQvacSystem->mpVoiceListNodes[i].pVoice;
        if (!v) continue;
        mStreamWriter->WriteString(v->mpName);
        mStreamWriter->WriteMetric(static_cast<const void*>(v));
        const unsigned int ppu = v->GetPpuTicks(), cpu = v->mCpuTicks;
        mStreamWriter->WriteMetric(ppu);
        mStreamWriter->WriteMetric(cpu);
        mStreamWriter->Flush();
        LogPlugIns(v);
    }
}

void Profile::LogPlugIns(Voice* voice)
{
    const uint32_t count = mFilter[FILTER_PLUGINS] ? voice->mNumPlugIns : 0;
    WriteWord(count);
    for (uint32_t i = 0; i < count; ++i) {
        const PlugIn* p = voice->GetPlugIn(i);
        const PlugInDescRunTime* desc = p ? p->mpPlugInDescRunTime : nullptr;
        // An empty plug-in slot is written as zeros rather than skipped, so the entries still
        // match the count.
        const uint32_t guid = desc ? desc->guid : 0;
        mStreamWriter->Write4Bytes(reinterpret_cast<const unsigned char*>(&guid));
        const unsigned int ppu = p ? p->GetPpuTicksEvent() : 0, cpu = p ? p->mCpuTicks : 0;
        mStreamWriter->WriteMetric(ppu);
        mStreamWriter->WriteMetric(cpu);
        mStreamWriter->WriteByte(p ? p->mOutputChannels : 0);
        mStreamWriter->Flush();
        LogAttributes(desc, p);
    }
}

void Profile::LogAttributes(const PlugInDescRunTime* desc, const PlugIn* plugIn)
{
    // This filter is 0 by default, so normally just a zero count follows each plug-in.
    const uint32_t count = (mFilter[FILTER_ATTRIBUTES] == 1 && desc && plugIn) ? desc->numAttributes : 0;
    WriteWord(count);
    for (uint32_t a = 0; a < count; ++a) {
        const ParameterDescRunTime& p = desc->pParameterDescRunTime[desc->numConstructorParameters + a];
        // The value array starts at the first attribute, while the descriptor array needs the
        // constructor offset: with 2 constructor parameters, value 0 pairs with descriptor 2.
        const Param& v = plugIn->mpAttribute[a];
        switch (p.parameterType) {
        case PARAMETERTYPE_FLOAT32: mStreamWriter->WriteMetric(v.mSafeFloat.value); break;
        case PARAMETERTYPE_FLOAT64: mStreamWriter->WriteMetric(v.mDouble); break;
        case PARAMETERTYPE_ENUM: {
            const float f = v.mSafeFloat.value;
            // Enum values are held as floats. Converting one outside the unsigned range is
            // undefined in C++, so negatives, values from 2^32 up and NaN become 0; 3.0 becomes 3.
            const unsigned int value = f >= 0.0f && f < 4294967296.0f ? (unsigned int)f : 0u;
            mStreamWriter->WriteMetric(value);
            break;
        }
        default: bAssert(0); break;
        }
        mStreamWriter->Flush();
    }
}

}}}  // namespace qv::audio::profile
