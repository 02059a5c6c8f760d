// The plug-in framework: descriptors and their defaults, the registry,
// attributes, decay and pause timers.
#include <cstring>

#include "PlugInTestSupport.h"
#include "audio/core/System.h"

namespace {

using namespace audiotest;

// Reads a parameter as two raw 32-bit words, so that a test can see the tag in word 0 whatever the
// type. The copy avoids reading one union member through another. i must be 0 or 1.
uint32_t Word(const Param& p, int i)
{
    uint32_t w[2];
    std::memcpy(w, &p, 8);
    return w[i];
}

// 1 constructor parameter, 2 attributes (float32 1.0 and a pointer), and
// events of 3 and 1 parameters and a third of 2.
struct Described : AudioSystem {
    static uint32_t Size(const PlugInConfig1*) { return PlugIn::InstanceSize<PlugIn>(2); }
    // One flat table in the order constructor, attributes, event 0, 1, 2. Registering rewrites the
    // defaults in place, so the table belongs to the fixture and every test starts with
    // unconverted numbers. The last three defaults, 7, 8 and 9, differ so that a wrong start index
    // gives a wrong value.
    ParameterDescRunTime params[9] = {
        {0, PARAMETERTYPE_FLOAT64, UNIT_UNCLASSIFIED, 0.25, 0, 1, nullptr},
        {0, PARAMETERTYPE_FLOAT32, UNIT_LINEARAMPLITUDE, 1.0, -100000.0, 100000.0, nullptr},
        {0, PARAMETERTYPE_POINTER, UNIT_UNCLASSIFIED, 0.0, 0, 0, nullptr},
        {0, PARAMETERTYPE_ENUM, UNIT_UNCLASSIFIED, 3.0, 0, 5, nullptr},
        {0, PARAMETERTYPE_GUID, UNIT_UNCLASSIFIED, 1684104240.0, 0, 0, nullptr},
        {0, PARAMETERTYPE_POINTERTOSTRING, UNIT_UNCLASSIFIED, 0.0, 0, 0, nullptr},
        {0, PARAMETERTYPE_FLOAT32, UNIT_HERTZ, 7.0, 0, 10, nullptr},
        {0, PARAMETERTYPE_FLOAT32, UNIT_HERTZ, 8.0, 0, 10, nullptr},
        {0, PARAMETERTYPE_FLOAT64, UNIT_HERTZ, 9.0, 0, 10, nullptr},
    };
    EventDescRunTime events[3] = {{3, nullptr}, {1, nullptr}, {2, nullptr}};
    PlugInDescRunTime desc = [this] {
        // The braces zero every field not set below, among them isParametersOptimized, which marks
        // a table as converted.
        PlugInDescRunTime d{};
        d.name = "Two";
        d.guid = MakeGuid("Two0");
        d.plugInType = 4;
        d.pParameterDescRunTime = params;
        d.pEventDescRunTime = events;
        d.numConstructorParameters = 1;
        d.numAttributes = 2;
        d.numEvents = 3;
        d.GetSize = Size;
        return d;
    }();
};

TEST_F(Described, RegistrationKeepsTheFirstOfOneGuidAndConvertsDefaultsOnce)
{
    PlugInRegistry* r = system->GetPlugInRegistry();
    // The copy shares the parameter table with desc. If registering it converted the defaults as
    // well, the same entries would be converted twice.
    PlugInDescRunTime twin = desc;
    EXPECT_EQ(r->RegisterPlugInRunTime(&desc), &desc);
    EXPECT_EQ(r->RegisterPlugInRunTime(&twin), &desc);
    // Registering the same descriptor again is harmless: it answers with itself, and the list
    // still has one entry.
    EXPECT_EQ(r->RegisterPlugInRunTime(&desc), &desc);
    EXPECT_EQ(r->mPlugInDescRunTimeList.entries, 1u);
    EXPECT_EQ(r->GetPlugInHandle(MakeGuid("Two0")), &desc);
    EXPECT_EQ(r->GetPlugInHandle(MakeGuid("Non0")), nullptr);

    Param p[2];
    PlugIn::DefaultAttributes(&desc, p);
    EXPECT_EQ(Word(p[0], 0), 0x7FF7FFF1u);
    EXPECT_EQ(p[0].mSafeFloat.value, 1.0f);
    EXPECT_EQ(Word(p[1], 0), 0x7FF7FFF4u);
    EXPECT_EQ(p[1].mSafePointer.value, nullptr);
    Param c;
    InitConstructorParams(system, &desc, &c);
    EXPECT_EQ(c.mDouble, 0.25);  // float64 stays a plain double
    Param e0[3];
    InitEventParams(system, &desc, 0, e0);
    EXPECT_EQ(Word(e0[0], 0), 0x7FF7FFF1u);  // an enum is a tagged float
    EXPECT_EQ(e0[0].mSafeFloat.value, 3.0f);
    EXPECT_EQ(Word(e0[1], 0), 0x7FF7FFF5u);
    // The GUID is held as an integer. This one lies above 2^30, where a 32-bit float can only step
    // by 128, so a float would round it.
    EXPECT_EQ(e0[1].mSafeGuid.value, 1684104240u);
    EXPECT_EQ(Word(e0[2], 0), 0x7FF7FFF3u);
    EXPECT_EQ(twin.isParametersOptimized, 0);  // the refused one is left alone
}

TEST_F(Described, EventDefaultsStartAfterConstructorAttributesAndLowerEvents)
{
    EXPECT_EQ(EventParamsStart(&desc, 2), 7u);  // 1 + 2 + 3 + 1
    Param e2[2];
    // Event 2 begins at entry 7, whose default is 8.0. Event 1 begins at 1 + 2 + 3 = 6, whose
    // default is 7.0.
    InitEventParams(system, &desc, 2, e2);
    EXPECT_EQ(e2[0].mSafeFloat.value, 8.0f);
    EXPECT_EQ(e2[1].mDouble, 9.0);
    Param e1;
    InitEventParams(system, &desc, 1, &e1);
    EXPECT_EQ(e1.mSafeFloat.value, 7.0f);
}

TEST_F(Described, EnumerationRunsNewestFirstAndToolSideRecordsLinkByIndex)
{
    PlugInRegistry* r = system->GetPlugInRegistry();
    PlugInDescRunTime other = desc;
    other.guid = MakeGuid("Oth0");
    r->RegisterPlugInRunTime(&desc);
    r->RegisterPlugInRunTime(&other);
    // Enumeration keeps its place in the registry between calls, so it is reset after registering
    // and before the first read. A 0 means that the end was reached.
    r->EnumerateReset();
    uint32_t guid = 0;
    ASSERT_EQ(r->EnumerateGuid(&guid), 1);
    EXPECT_EQ(guid, MakeGuid("Oth0"));
    ASSERT_EQ(r->EnumerateGuid(&guid), 1);
    EXPECT_EQ(guid, MakeGuid("Two0"));
    EXPECT_EQ(r->EnumerateGuid(&guid), 0);

    ParameterDescToolSide tool[9] = {};
    tool[4].pNameSaf = "Fifth";
    EventDescToolSide toolEvents[3] = {};
    // Entry i of each tool-side array is tied to entry i of the run-time table, so the arrays must
    // have the same length and order: 9 parameters and 3 events here.
    r->RegisterParameterDescToolSide(&desc, tool, toolEvents);
    EXPECT_STREQ(PlugInRegistry::GetParameterNameSaf(&params[4]), "Fifth");
    EXPECT_EQ(events[2].pEventDescToolSide, &toolEvents[2]);

    struct Case {
        uint8_t unit;
        // Units without a name give an empty string, never null. 11 is the first number after the
        // last named one tested, and 255 is the largest the field can hold.
        const char* name;
    } cases[] = {{0, ""}, {1, "linear"}, {7, "hertz"}, {10, "bytes"}, {11, ""}, {255, ""}};
    for (const Case& c : cases) {
        ParameterDescRunTime p{};
        p.unit = c.unit;
        // The cast makes a failure print the unit as a number; a uint8_t would be printed as a
        // character.
        EXPECT_STREQ(PlugInRegistry::GetParameterUnits(&p), c.name) << int(c.unit);
    }
}

TEST_F(AudioSystem, DecaysSumIntoTheVoiceAndOnePauseTimerIsKept)
{
    Recorder::Log log;
    Param p = PointerParam(&log);
    PlugInConfig1 config = Config(Recorder::Desc(), 1, &p);
    Voice* v = Voice::CreateInstance(system, 0, 1, &config);
    ASSERT_NE(v, nullptr);
    PlugIn* plugIn = v->GetPlugIn(0);
    // Stands for decay that did not come from this plug-in. SetDecay replaces only the plug-in's
    // own share: 50 + 300 = 350, then 350 - 300 + 100 = 150.
    v->mDecaySamples = 50.0f;
    plugIn->SetDecay(300.0f);
    plugIn->SetDecay(100.0f);
    EXPECT_FLOAT_EQ(v->mDecaySamples, 150.0f);

    TimerHandle a{}, b{};
    plugIn->SetPauseTimerHandle(&a);
    plugIn->SetPauseTimerHandle(&b);  // no room for a second one
    EXPECT_EQ(plugIn->mNumPauseTimerHandles, 1);
    EXPECT_EQ(plugIn->mpPauseTimerHandle[0], &a);
    // Null clears the slot and the count together, which makes room for a new timer.
    plugIn->SetPauseTimerHandle(nullptr);
    EXPECT_EQ(plugIn->mNumPauseTimerHandles, 0);
    EXPECT_EQ(plugIn->mpPauseTimerHandle[0], nullptr);
    // Whatever is still queued runs while the voice exists, and only then is the voice released.
    system->ExecuteCommands();
    v->ReleaseImmediate(false);
}

TEST_F(Described, AnAttributeChangesWhenItsCommandRunsAndCallsTheCallback)
{
    struct Watched : PlugIn {
        void OnAttribute(int32_t index, float value) { seen.push_back({index, value}); }
        std::vector<std::pair<int32_t, float>> seen;
    };
    // The attribute values lie behind the instance in the same block. Size and offset must both be
    // worked out for Watched: with the fixture's Size, which is for a plain PlugIn, the block
    // would have no room for the vector.
    desc.GetSize = [](const PlugInConfig1*) { return PlugIn::InstanceSize<Watched>(2); };
    desc.CreateInstance = [](PlugIn* m, const Param*) {
        auto* w = PlugIn::Initialize<Watched>(m, PlugIn::AttributeOffset<Watched>());
        // The cast lets a member of Watched be called through a PlugIn pointer. That is valid only
        // because the object was created as a Watched just above.
        w->mpAttributeEventFn = static_cast<PlugIn::AttributeEventFn>(&Watched::OnAttribute);
        return 1;
    };
    // The descriptor keeps only the address, so the module is static and outlives the voice.
    static const PlugInModule module = {nullptr, nullptr, nullptr};
    desc.pPlugInModule = &module;
    Param ctor = {};
    PlugInConfig1 config = Config(&desc, 1, &ctor);
    Voice* v = Voice::CreateInstance(system, 0, 1, &config);
    ASSERT_NE(v, nullptr);
    auto* w = static_cast<Watched*>(v->GetPlugIn(0));
    float f = 0.0f;
    w->GetAttribute(0, &f);
    EXPECT_EQ(f, 1.0f);
    // An index outside 0 and 1 has to be refused when the call is made, before anything is queued;
    // the unchanged command index shows this.
    const uint32_t commands = system->mCommandIndex;
    for (int32_t outside : {-1, 2, 1000}) w->SetAttribute(outside, 9.0f);  // no such attribute: no command
    EXPECT_EQ(system->mCommandIndex, commands);
    w->SetAttribute(0, 0.5f);
    w->GetAttribute(0, &f);
    EXPECT_EQ(f, 1.0f);  // not before the audio thread runs the command
    system->ExecuteCommands();
    w->GetAttribute(0, &f);
    EXPECT_EQ(f, 0.5f);
    // One change, one call: neither the refused indices nor the default set at creation reached
    // the callback.
    ASSERT_EQ(w->seen.size(), 1u);
    EXPECT_EQ(w->seen[0].first, 0);
    v->ReleaseImmediate(false);  // destroys the plug-in, its vector with it
}

}  // namespace
