// The channel plug-ins: the explicit map, the up- and down-mix, and the
// route into a submix with its pause fades, declick hand-over and the
// channel ranges both ends allow.
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/core/System.h"
#include "audio/plugins/MapChannels.h"
#include "audio/plugins/Rechannel.h"
#include "audio/plugins/Route.h"

namespace {

using namespace audiotest;

// A submix's input end, answering its first event with its connector.
struct TestSubMix : PlugIn {
    // The count has to be in place before SubMix hands this object to the connector's Initialize.
    // It bounds which target channels a route may write.
    explicit TestSubMix(uint8_t channels) { mOutputChannels = channels; }
    // Connect gives the route this plug-in, not its connector; event 0 is the way from one to the
    // other. Other events leave the parameters as they were.
    void EventEvent(int32_t event, Param* params) override
    {
        if (event == 0) params[0].mSafePointer = {Param::TAG_POINTER, &connector};
    }
    SubMixConnector connector;
};

Param FloatParam(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

// Runs channel plug-ins directly on the mixer's sample buffers, without mixing a whole frame. A
// test fills the current buffer with Input, calls a plug-in's Process and reads the result through
// In. The fixture owns the plug-ins' storage and the submixes, so the raw pointers handed out by
// Make and SubMix last until TearDown.
struct ChannelPlugInTest : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->SetSampleRate(32000.0f);
        mixer = std::make_unique<Mixer>(system);
        ASSERT_TRUE(mixer->IsValid());
        // A block without voices lays the sample buffers over the mix buffers.
        MixerExecuteParams p{0.0, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, 0, 0};
        mixer->Execute(&p);
    }
    // The order matters. A connected route is a node in its submix's send list, so plug-ins are
    // released before the connectors. Voices outlive the plug-ins that point at them, and
    // everything must be returned before the base destroys the system and expects no live blocks.
    void TearDown() override
    {
        for (PlugIn* p : made) {
            p->ReleaseEvent();
            // The object was built in storage that belongs to memory, so it is destroyed in place
            // and never deleted.
            p->~PlugIn();
        }
        for (auto& s : subMixes) s->connector.Release(system);
        subMixes.clear();
        mixer.reset();
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        AudioSystem::TearDown();
    }
    template <typename T>
    T* Make(uint8_t outputs, const Param* ctor = nullptr, uint8_t inputs = 0, Voice* voice = nullptr)
    {
        PlugInDescRunTime* desc = T::GetPlugInDescRunTime();
        PlugInConfig1 config{const_cast<Param*>(ctor), desc, outputs};
        // Words of 8 bytes keep the storage aligned, and the + 1 covers the remainder of the
        // division: 44 bytes give 5 + 1 words, or 48 bytes. When memory grows, the inner vectors
        // are moved and their buffers stay put, so plug-ins made earlier keep their addresses.
        memory.emplace_back(desc->GetSize(&config) / 8 + 1);
        PlugIn* p = PlugIn::CreateInstance(memory.back().data(), voice, desc, &config, inputs);
        if (p) made.push_back(p);
        return static_cast<T*>(p);
    }
    TestSubMix* SubMix(uint8_t channels)
    {
        // Held by pointer because the address is given to Initialize and to routes, and must not
        // change when the vector grows.
        subMixes.push_back(std::make_unique<TestSubMix>(channels));
        EXPECT_EQ(subMixes.back()->connector.Initialize(subMixes.back().get(), system), 1);
        return subMixes.back().get();
    }
    // Sample i of input channel c is 100 c + i + 1.
    void Input(uint32_t channels, int32_t n)
    {
        for (uint32_t c = 0; c < channels; ++c)
            for (int32_t i = 0; i < n; ++i) In(c)[i] = float(100 * c + i + 1);
        mixer->mSrcNumSamples = n;
        mixer->mSrcNumChannels = uint8_t(channels);
    }
    // Looks up mpSampleBuffer[0] on each call, because a plug-in may swap the buffers. After such
    // a Process this reads the output, not the block that Input wrote.
    float* In(uint32_t c) const { return mixer->mpSampleBuffer[0]->LockChannel(c); }
    // The event is sent with the system locked, and the commands are executed after the unlock, so
    // the connection is in effect when this returns. The source and target are first channels, and
    // count is how many to route from there.
    void Connect(Route* route, PlugIn* subMix, float source, float target, float count)
    {
        Param p[4] = {PointerParam(subMix), FloatParam(source), FloatParam(target), FloatParam(count)};
        system->Lock();
        route->Event1(Route::EVENT_CONNECTBYPOINTER, p);
        system->Unlock();
        system->ExecuteCommands();
    }

    std::unique_ptr<Mixer> mixer;
    std::vector<std::vector<uint64_t>> memory;
    std::vector<PlugIn*> made;
    std::vector<std::unique_ptr<TestSubMix>> subMixes;
};

TEST_F(ChannelPlugInTest, MapChannelsCopiesEachOutputFromItsMappedInput)
{
    struct Case {
        const char* what;
        std::vector<float> map;  // empty: no constructor parameters
        uint32_t inputs, outputs;
        std::vector<int> expected;  // per output: the input channel, or -1 for silence
        bool swaps;
    };
    const Case cases[] = {
        {"{1, 0} swaps a pair", {1, 0}, 2, 2, {1, 0}, true},
        {"{0, -1} silences the right", {0, -1}, 2, 2, {0, -1}, true},
        {"a channel the source lacks is silent", {1, 0, 2}, 2, 3, {1, 0, -1}, true},
        {"an entry out of range names nothing", {70, 1}, 2, 2, {-1, 1}, true},
        {"identity: mono on two outputs", {}, 1, 2, {0, -1}, false},
        {"identity: more inputs than outputs", {}, 3, 2, {0, 1}, false},
    };
    // The cases share one mixer, so a buffer still holds what the previous case left. In the mono
    // identity case, channel 1 starts out with the samples mapped there just before, and it reads
    // as silence only because the plug-in clears it.
    for (const Case& c : cases) {
        std::vector<Param> params(MapChannels::NUM_CONSTRUCTORPARAMS);
        // Entries beyond the case's map name their own index, so the unused ones are an identity.
        for (uint32_t j = 0; j < params.size(); ++j) params[j] = FloatParam(j < c.map.size() ? c.map[j] : float(j));
        auto* m = Make<MapChannels>(uint8_t(c.outputs), c.map.empty() ? nullptr : params.data());
        ASSERT_NE(m, nullptr) << c.what;
        Input(c.inputs, 200);
        SampleBuffer* before = mixer->mpSampleBuffer[0];
        EXPECT_EQ(MapChannels::Process(m, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
        // An identity map works in place. Any other map reads one buffer and writes the other,
        // since {1, 0} done in place would overwrite a channel before it was copied.
        EXPECT_EQ(mixer->mpSampleBuffer[0] != before, c.swaps) << c.what;
        EXPECT_EQ(mixer->mSrcNumChannels, c.outputs) << c.what;
        for (uint32_t j = 0; j < c.outputs; ++j)
            for (int32_t i = 0; i < 200; i += 37) {
                const float want = c.expected[j] < 0 ? 0.0f : float(100 * c.expected[j] + i + 1);
                ASSERT_EQ(In(j)[i], want) << c.what << " output " << j << " sample " << i;
            }
    }
}

TEST_F(ChannelPlugInTest, RechannelFoldsOnlyWhenTheCountsDiffer)
{
    auto* same = Make<Rechannel>(2);
    Input(2, 256);
    SampleBuffer* before = mixer->mpSampleBuffer[0];
    Rechannel::Process(same, mixer.get(), false);
    EXPECT_EQ(mixer->mpSampleBuffer[0], before);
    EXPECT_EQ(In(1)[10], 111.0f);

    auto* up = Make<Rechannel>(2);
    Input(1, 0);
    Rechannel::Process(up, mixer.get(), false);
    EXPECT_EQ(up->mInputChannels, 1);  // an empty pass records the source's count
    Input(1, 256);
    Rechannel::Process(up, mixer.get(), false);
    EXPECT_NE(mixer->mpSampleBuffer[0], before);
    EXPECT_EQ(mixer->mSrcNumChannels, 2);
    EXPECT_GT(In(0)[10], 0.0f);
    // Samples 10 and 200 went in as 11 and 201. Equal quotients mean one constant gain over the
    // block, without tying the test to the gain's value.
    EXPECT_FLOAT_EQ(In(0)[10] / 11.0f, In(0)[200] / 201.0f);
    EXPECT_EQ(In(0)[10], In(1)[10]);
}

TEST_F(ChannelPlugInTest, RouteAddsIntoTheSubmixAndLeavesItsBlockAlone)
{
    TestSubMix* target = SubMix(2);
    auto* route = Make<Route>(4, nullptr, 4);
    float* bus = target->connector.mpSubMixBuffer;
    Input(4, 256);
    Route::Process(route, mixer.get(), false);  // never connected: nothing
    for (uint32_t i = 0; i < 512; ++i) ASSERT_EQ(bus[i], 0.0f);

    // A count of 0 must not even enter the route in the submix's send list, which is why SendCount
    // is checked along with the bus.
    Connect(route, target, 0, 0, 0);  // channel count 0: nothing
    Route::Process(route, mixer.get(), false);
    EXPECT_EQ(target->connector.SendCount(), 0u);
    for (uint32_t i = 0; i < 512; ++i) ASSERT_EQ(bus[i], 0.0f);

    // Source channels 2 and 3 into target channel 1: only one fits the
    // submix's two channels.
    Connect(route, target, 2, 1, 2);
    Route::Process(route, mixer.get(), false);
    EXPECT_EQ(target->connector.SendCount(), 1u);
    for (uint32_t i = 0; i < 256; i += 51) {
        EXPECT_EQ(bus[i], 0.0f);
        // Channels lie one after another in the bus, 256 samples each, so target channel 1 begins
        // at 256. Source channel 2 arrives there unscaled: sample 51 is 252.
        EXPECT_EQ(bus[256 + i], float(200 + i + 1));
    }
    EXPECT_EQ(In(3)[5], 306.0f);
    Param answer[1];
    route->Event1(Route::EVENT_GETSUBMIXCONNECTOR, answer);
    EXPECT_EQ(answer[0].mSafePointer.value, &target->connector);
}

TEST_F(ChannelPlugInTest, RouteFadesWithThePauseAndHandsOverItsLastValues)
{
    Script script;
    script.frames.assign(8, 256);
    Param s = PointerParam(&script);
    Voice* voice = MakeActiveVoice(system, 0, {Config(ScriptedSource::Desc(), 1, &s)});
    ASSERT_NE(voice, nullptr);
    TestSubMix* first = SubMix(1);
    TestSubMix* second = SubMix(1);
    auto* route = Make<Route>(1, nullptr, 1, voice);
    Connect(route, first, 0, 0, 1);

    auto block = [&](uint8_t pause) {
        voice->mPauseState = pause;
        Input(1, 256);
        // The route adds to the bus, so without clearing it the previous block would show up in
        // the next one's values.
        std::fill(first->connector.mpSubMixBuffer, first->connector.mpSubMixBuffer + 256, 0.0f);
        Route::Process(route, mixer.get(), false);
    };
    block(PAUSESTATE_PAUSEREQUESTED);
    const float* bus = first->connector.mpSubMixBuffer;
    // The fade takes 64 samples and starts at full gain: sample 0 is 1, sample 32 is 33 * 0.5 =
    // 16.5, sample 63 is 64 / 64 = 1, and the rest of the block is silent. The resume below
    // mirrors it, starting from a gain of 0.
    for (uint32_t k = 0; k < 64; ++k) EXPECT_FLOAT_EQ(bus[k], float(k + 1) * (1.0f - k / 64.0f)) << k;
    for (uint32_t k = 64; k < 256; ++k) ASSERT_EQ(bus[k], 0.0f) << k;
    EXPECT_EQ(In(0)[100], 101.0f);  // the voice's own block is untouched
    block(PAUSESTATE_RESUMEREQUESTED);
    for (uint32_t k = 0; k < 64; ++k) EXPECT_FLOAT_EQ(bus[k], float(k + 1) * (k / 64.0f)) << k;
    EXPECT_EQ(bus[200], 201.0f);
    block(PAUSESTATE_RUNNING);
    EXPECT_EQ(bus[0], 1.0f);

    // Reconnecting elsewhere first hands the last sample to the old target.
    Connect(route, second, 0, 0, 1);
    EXPECT_EQ(first->connector.mDeClickRequired, 1);
    // The running block ended on sample 255, whose value is 256. Dropping the route would make the
    // old target jump from there to 0, so the value moves into that target's declick total and the
    // route's own copy is cleared.
    EXPECT_EQ(first->connector.mDeClickValueTotal[0], 256.0f);
    EXPECT_TRUE(first->connector.mSendList.IsEmpty());
    EXPECT_EQ(route->mDeClickValue[0], 0.0f);
    EXPECT_EQ(second->connector.mSendList.phead, &route->mSubMixConnector.mListNode);
}

}  // namespace
