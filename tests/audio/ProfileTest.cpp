// The audio profile stream: its header and sections, one frame per block
// with the shown timers, the voices and their plug-ins.
#include <algorithm>
#include <string>

#include "PlugInTestSupport.h"
#include "sound/AudioProfile.h"

namespace {

using namespace audiotest;
using qv::audio::profile::IStreamWriter;
using qv::audio::profile::Profile;

// Records every write as one token.
struct TokenWriter : IStreamWriter {
    // Tokens stay in call order and are matched by value. Pointers, floats, doubles and four-byte
    // blocks leave just their kind, so a comparison does not depend on addresses or timings;
    // integers, bytes, words and strings keep their value.
    std::vector<std::string> t;
    // Counted apart from the tokens, so a Stop does not shift the positions that the tests index.
    int stops = 0;
    void Start() override { t.push_back("start"); }
    void Stop() override { ++stops; }
    void Flush() override { t.push_back("flush"); }
    void WriteMetric(const void*) override { t.push_back("ptr"); }
    void WriteMetric(const unsigned int& v) override { t.push_back("u" + std::to_string(v)); }
    void WriteMetric(const float&) override { t.push_back("f"); }
    void WriteMetric(const double&) override { t.push_back("d"); }
    void WriteMetric(const char* s) override { t.push_back(std::string("m:") + s); }
    void WriteChars(const char* s) override { t.push_back(std::string("chars:") + s); }
    void WriteElement(const char* name, unsigned char type) override
    {
        t.push_back(std::string("el:") + name + ":" + std::to_string(type));
    }
    void WriteString(const char* s) override { t.push_back(std::string("s:") + s); }
    int GetLength(const char* s) override { return int(std::char_traits<char>::length(s)); }
    void WriteByte(unsigned char v) override { t.push_back("b" + std::to_string(v)); }
    void WriteWord(const unsigned char* p) override
    {
        // Copied byte by byte because the pointer may be unaligned. The value is read in the
        // host's byte order.
        uint16_t v;
        std::memcpy(&v, p, 2);
        t.push_back("w" + std::to_string(v));
    }
    void Write4Bytes(const unsigned char*) override { t.push_back("4"); }
    // Matches whole tokens: "4" counts four-byte writes and does not match "w4" or "b4".
    size_t Count(const std::string& s) const { return size_t(std::count(t.begin(), t.end(), s)); }
};

struct ProfileTest : AudioSystem {
    void SetUp() override
    {
        // The base set-up has to come first, since the next line already works on the system.
        AudioSystem::SetUp();
        system->SetSampleRate(32000.0f);
    }
    TokenWriter writer;
};

TEST_F(ProfileTest, StartingTwiceWritesOneHeaderAndAStopWhileStoppedDoesNothing)
{
    Profile profile;
    // Stop before any Start must not reach a writer.
    profile.Stop();
    EXPECT_EQ(writer.stops, 0);
    // Both calls pass the same writer. The second must leave the running stream alone, which the
    // single header text below shows.
    profile.Start(system, &writer);
    profile.Start(system, &writer);
    EXPECT_EQ(writer.Count("chars:QvAudioProfile"), 1u);
    // Guards the fixed positions read below. They hold as long as one token precedes the three
    // bytes.
    ASSERT_GE(writer.t.size(), 4u);
    EXPECT_EQ(writer.t[1], "b1");
    EXPECT_EQ(writer.t[2], "b0");
    EXPECT_EQ(writer.t[3], "b6") << "six record types follow";
    EXPECT_EQ(writer.Count("el:sampleframe:65"), 1u);
    EXPECT_EQ(writer.Count("el:adress:9"), 2u);
    EXPECT_EQ(writer.Count("el:QvAudioProfile:192"), 1u);
    // The registry section: every plug-in class of the core, newest registration first.
    const auto registry = std::find(writer.t.begin(), writer.t.end(), "flush") + 1;
    // The section opens with the number of classes as a word; each class then gives a four-byte
    // token followed by its name.
    ASSERT_LT(registry + 3, writer.t.end());
    EXPECT_EQ(registry[0], "w47");
    EXPECT_EQ(registry[1], "4");
    EXPECT_EQ(registry[2], "s:WiiRemoteSpeaker");
    // A class's four-byte token stands before its name, so finding none from this name onward
    // means that no further class follows it.
    const auto last = std::find(registry, writer.t.end(), "s:AiffWriter");
    ASSERT_NE(last, writer.t.end());
    EXPECT_EQ(std::count(last, writer.t.end(), "4"), 0) << "the first registered is listed last";
    for (const char* name : {"s:Pan3D", "s:Dac", "s:ReverbIR1", "s:Delay", "s:SndPlayer1", "s:HwFxReturn"})
        EXPECT_EQ(writer.Count(name), 1u) << name;
    EXPECT_TRUE(profile.IsRunning());
    profile.Stop();
    profile.Stop();
    EXPECT_EQ(writer.stops, 1);
    EXPECT_FALSE(profile.IsRunning());
}

TEST_F(ProfileTest, AFrameListsShownTimersVoicesAndEachPlugInWithAnEmptyAttributeList)
{
    // Two mono passes of 256 frames, with the position, the sample count and the mix times still
    // at their start.
    Script script{{256, 256}, 1, 0, 0, {}};
    Recorder::Log log1, log2;
    Param s = PointerParam(&script), r1 = PointerParam(&log1), r2 = PointerParam(&log2);
    Voice* v = MakeActiveVoice(system, 0,
                               {Config(ScriptedSource::Desc(), 1, &s), Config(Recorder::Desc(), 1, &r1),
                                Config(Recorder::Desc(), 1, &r2)});
    ASSERT_NE(v, nullptr);
    // The handle lives on this stack and is linked into the timer manager, so it has to be removed
    // before the test returns.
    TimerHandle hidden;
    system->mTimerManager.AddTimer(&hidden, [](void*, float) {}, nullptr, "hidden one", TIMERSTAGE_BEFOREMIXER,
                                   TIMERVISIBILITY_HIDDEN);
    Profile profile;
    profile.Start(system, &writer);
    // Start has already written the header and the registry; remembering the size lets the frame
    // be cut out of the tokens that follow.
    const size_t start = writer.t.size();
    system->ExecuteCommands();  // the profile's timer writes a frame
    const std::vector<std::string> frame(writer.t.begin() + long(start), writer.t.end());
    ASSERT_GE(frame.size(), 9u);
    // A frame opens with a double and a float. Its first flush is at index 7, and the timer
    // section begins after it with the number of timers shown.
    EXPECT_EQ(frame[0], "d");
    EXPECT_EQ(frame[1], "f");
    EXPECT_EQ(frame[7], "flush");
    EXPECT_EQ(frame[8], "w1") << "only the profile's own timer is shown";
    EXPECT_EQ(frame[9], "s:qvaudioprofile");
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "s:hidden one"), 0);
    const auto voices = std::find(frame.begin(), frame.end(), "w" + std::to_string(system->mNumActiveVoices));
    ASSERT_NE(voices, frame.end());
    // The voice's record, then its three plug-ins, each with no attributes.
    const auto plugIns = std::find(voices, frame.end(), "w3");
    ASSERT_NE(plugIns, frame.end());
    EXPECT_EQ(std::count(plugIns, frame.end(), "4"), 3);
    EXPECT_EQ(std::count(plugIns, frame.end(), "w0"), 3);
    profile.Stop();
    system->RemoveTimer(&hidden);
    // The plug-ins were handed pointers to the script and logs on this stack, so the voice is
    // released while those still exist.
    v->ReleaseImmediate(false);
}

TEST_F(ProfileTest, AnAttributeOfAnotherTypeFailsTheAssertion)
{
    Recorder::Log log;
    Param r = PointerParam(&log);
    Voice* v = MakeActiveVoice(system, 0, {Config(Recorder::Desc(), 1, &r)});
    ASSERT_NE(v, nullptr);
    PlugIn* p = v->GetPlugIn(0);
    // Describes one input attribute as a pointer, a type that LogAttributes refuses. The array can
    // be changed, so the same descriptor serves the accepted type further down.
    static ParameterDescRunTime params[1] = {{PARAMETERDIRECTION_IN, PARAMETERTYPE_POINTER, 0, 0, 0, 0, nullptr}};
    PlugInDescRunTime desc{};
    desc.pParameterDescRunTime = params;
    desc.numAttributes = 1;
    Param attribute[1] = {};
    // The plug-in's own attributes are put back before the voice is released; otherwise it would
    // keep pointing at a local array.
    Param* saved = p->mpAttribute;
    p->mpAttribute = attribute;
    Profile profile;
    // Writer and filter are set directly and Start is not called, so no header gets into the
    // tokens compared below.
    profile.mStreamWriter = &writer;
    profile.mFilter[Profile::FILTER_ATTRIBUTES] = 1;
    // The death check runs the call in a child process. Whatever it wrote before the assertion is
    // missing from this process's writer, so the next comparison starts from an empty list. The
    // brackets hold the attribute's index.
    EXPECT_DEATH(profile.LogAttributes(&desc, p), "Assertion Failed! \\[0\\]");
    // Float attributes are written as floats, enumerations as their value.
    params[0].parameterType = PARAMETERTYPE_ENUM;
    // The value is stored as the float 2.0 and comes out as the unsigned integer 2, after a count
    // of one and before a flush.
    attribute[0].SetFloat(2.0f);
    profile.LogAttributes(&desc, p);
    EXPECT_EQ(writer.t, (std::vector<std::string>{"w1", "u2", "flush"}));
    // With the default filter no attribute is listed.
    writer.t.clear();
    profile.mFilter[Profile::FILTER_ATTRIBUTES] = 0;
    profile.LogAttributes(&desc, p);
    // With the filter off a count of zero is still written, so a reader finds the section, but no
    // flush follows.
    EXPECT_EQ(writer.t, (std::vector<std::string>{"w0"}));
    p->mpAttribute = saved;
    v->ReleaseImmediate(false);
}

}  // namespace
