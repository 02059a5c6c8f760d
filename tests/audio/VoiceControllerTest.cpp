// The voice controller on a real audio core: voices built from patch
// definitions, mute, clamped inputs, priorities, channel counts, sub-mix
// connections by name (sub-mixes and side chains), and definitions the
// audio core cannot build.
#include <optional>

#include "ControllerTestSupport.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/Compressor1.h"
#include "audio/plugins/Route.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SubMix.h"

namespace voice_controller_test {

using namespace controller_test;
namespace core = qv::audio::core;

// Registers patch definitions, creates patches from them and looks at the audio core voices that
// result. A test fills a W, passes it to Register, then calls Make, which creates and constructs
// the patch and runs the queued audio commands. VoiceOf then finds a voice controller by name, and
// its mpQvacVoice is the core voice, or null if none was built. TearDown undoes this in reverse
// order and checks that the patch heap is empty.
struct VoiceControllerTest : MixingSystem {
    void SetUp() override
    {
        MixingSystem::SetUp();
        // Must come before patches are built: their chains name plug-ins by the kinds registered
        // here, such as Sin0.
        system->GetPlugInRegistry()->RegisterAllPlugIns();
        c.emplace(&patchHeap);
        c->RegisterKinds();
    }
    void TearDown() override
    {
        // The head is read afresh each round, because a released patch leaves the list and its
        // links can no longer be followed.
        for (ctl::Patch* p = c->system.mPatchInstances.phead; p; p = c->system.mPatchInstances.phead) p->Release();
        // Runs whatever commands the releases queued while the controllers and their heap still
        // exist.
        system->ExecuteCommands();
        c.reset();
        EXPECT_TRUE(patchHeap.live.empty());
        MixingSystem::TearDown();
    }
    ctl::Patch* Make(const char* name)
    {
        ctl::Patch* p = c->Create(name);
        if (p) p->Construct();
        system->ExecuteCommands();
        return p;
    }
    static QvAudioCoreVoice* VoiceOf(ctl::Patch* p, const char* name = "V")
    {
        return static_cast<QvAudioCoreVoice*>(p->GetController(QVAUDIOCOREVOICEGUID, name));
    }
    // A failed ASSERT_EQ returns from Set, so nothing is written through an unresolved handle.
    template <typename T>
    void Set(ctl::Patch* p, const char* name, Type type, T v)
    {
        ParameterHandle h;
        ASSERT_EQ(p->GetParameterHandle(name, type, h), ERROR_OK) << name;
        p->Put(h, v);
    }
    // Returns a value, which rules out the ASSERT macros: a failed lookup is recorded and the test
    // goes on.
    template <typename T>
    T Get(ctl::Patch* p, const char* name, Type type)
    {
        ParameterHandle h;
        EXPECT_EQ(p->GetParameterHandle(name, type, h), ERROR_OK) << name;
        return p->Get<T>(h);
    }
    // A sine into a send, with a mute, a gain input and a priority.
    void RegisterSource(const char* name, uint8_t priorityUpdate, const char* connector = "BUS", uint8_t locality = 1)
    {
        W w;
        w.name = name;
        w.parameters = {Value("Mute", TYPE_INT), Value("In", TYPE_FLOAT, 0.75), Value("Out", TYPE_FLOAT),
                        Value("Gain", TYPE_FLOAT, 1.0), Value("Prio", TYPE_FLOAT, 5.0)};
        W::ControllerEntry e;
        e.kind = "ACV0";
        W::Voice& v = e.voice;
        v.name = "V";
        // 1 applies the priority once, at construction; 2 applies it again at each Update.
        v.priorityUpdate = priorityUpdate;
        v.mute = "Mute";
        v.muteInput = "In";
        v.muteOutput = "Out";
        v.plugIns = {{"Sin0", 2, 0}, {"Sen0", 255, 0}};
        // After the name come the locality (0 within the patch, 1 global) and the index in the
        // chain of the plug-in to connect: 1 is the send. The last three numbers serve a Route, as
        // source channel, target channel and channel count.
        v.connectors = {{connector, locality, 1, 0, 0, 0}};
        v.priority = {"Prio", TYPE_FLOAT, 0, 0};
        // The last two numbers are the plug-in's index in the chain and the attribute to drive:
        // here attribute 0 of the send.
        v.inputs = {{"Gain", TYPE_FLOAT, 1, 0}};
        w.controllers = {e};
        ASSERT_NE(c->Register(w), nullptr);
    }
    void RegisterBus(const char* name, uint8_t locality)
    {
        W w;
        w.name = name;
        W::ControllerEntry e;
        e.kind = "ACV0";
        e.voice.name = "Bus";
        e.voice.plugIns = {{"Sub0", 2, 0}};
        e.voice.connectors = {{"BUS", locality, 0, 0, 0, 0}};
        w.controllers = {e};
        ASSERT_NE(c->Register(w), nullptr);
    }
    // Works only for a built voice whose second plug-in is a send; the cast is unchecked.
    core::Send* SendOf(ctl::Patch* p) { return static_cast<core::Send*>(VoiceOf(p)->mpQvacVoice->GetPlugIn(1)); }

    // Declared before `c`, so it is destroyed after the controllers that were given it.
    AudioTestAllocator patchHeap;
    std::optional<Controllers> c;
};

TEST_F(VoiceControllerTest, MuteInputsAndPriorities)
{
    RegisterSource("Once", 1);
    RegisterSource("Always", 2);
    ctl::Patch* once = Make("Once");
    ASSERT_NE(VoiceOf(once), nullptr);
    ASSERT_NE(VoiceOf(once)->mpQvacVoice, nullptr);
    EXPECT_STREQ(VoiceOf(once)->mpQvacVoice->mpName, "V");
    // Only exactly 1 mutes: 0, 2 and -7 let the 0.75 through.
    for (int mute : {0, 1, 2, -7}) {
        Set(once, "Mute", TYPE_INT, mute);
        once->Update();
        EXPECT_EQ(Get<float>(once, "Out", TYPE_FLOAT), mute == 1 ? 0.0f : 0.75f) << mute;
    }
    // An input beyond the attribute's range reaches the plug-in clamped.
    Set(once, "Gain", TYPE_FLOAT, 5.0e5f);
    // Update passes the value on and ExecuteCommands makes it take effect, so both come before the
    // plug-in is read: 500,000 arrives as 100,000.
    once->Update();
    system->ExecuteCommands();
    EXPECT_EQ(SendOf(once)->mpAttribute[0].mSafeFloat.value, 100000.0f);
    // Priority: once at construction, or at every update.
    ctl::Patch* always = Make("Always");
    EXPECT_EQ(VoiceOf(once)->mpQvacVoice->mPriority, 5.0f);
    EXPECT_EQ(VoiceOf(always)->mpQvacVoice->mPriority, 5.0f);
    Set(once, "Prio", TYPE_FLOAT, 9.0f);
    Set(always, "Prio", TYPE_FLOAT, 9.0f);
    once->Update();
    always->Update();
    system->ExecuteCommands();
    // The new 9.0 went to both patches, but `once` does not apply its parameter again.
    EXPECT_EQ(VoiceOf(once)->mpQvacVoice->mPriority, 5.0f);
    EXPECT_EQ(VoiceOf(always)->mpQvacVoice->mPriority, 9.0f);
}

TEST_F(VoiceControllerTest, ChannelCountsFromTheChainAndItsParameters)
{
    // 254: the next channel parameter; 255: as the plug-in before, and a
    // first plug-in passes 255 itself; else the figure as it stands.
    struct Case {
        const char* patch;
        uint8_t first, second;
        int expectFirst, expectSecond;
    };
    // Ch is 1 and Ch2 is 3. Two 254s take them in turn, giving 1 and 3; 254 then 255 takes 1 and
    // copies it. With 255 first there is nothing before it to copy, so 255 stands and the second
    // plug-in copies that.
    const Case cases[] = {{"FromParameters", 254, 254, 1, 3}, {"AsBefore", 254, 255, 1, 1},
                          {"Fixed", 2, 255, 2, 2}, {"FirstPassesThrough", 255, 255, 255, 255}};
    for (const Case& k : cases) {
        W w;
        w.name = k.patch;
        w.parameters = {Value("Ch", TYPE_INT, 1), Value("Ch2", TYPE_INT, 3)};
        W::ControllerEntry e;
        e.kind = "ACV0";
        e.voice.name = "V";
        e.voice.plugIns = {{"Gai0", k.first, 0}, {"Gai0", k.second, 0}};
        // The order here decides which parameter each 254 gets.
        e.voice.channels = {{"Ch", TYPE_INT, 0, 0}, {"Ch2", TYPE_INT, 0, 0}};
        w.controllers = {e};
        ASSERT_NE(c->Register(w), nullptr);
        ctl::Patch* p = Make(k.patch);
        ASSERT_NE(VoiceOf(p)->mpQvacVoice, nullptr) << k.patch;
        EXPECT_EQ(VoiceOf(p)->mpQvacVoice->GetPlugIn(0)->mOutputChannels, k.expectFirst) << k.patch;
        EXPECT_EQ(VoiceOf(p)->mpQvacVoice->GetPlugIn(1)->mOutputChannels, k.expectSecond) << k.patch;
    }
}

TEST_F(VoiceControllerTest, SendsFindTheirSubMixesByConnectorName)
{
    RegisterBus("Bus", 1);
    RegisterSource("Src", 0);
    ctl::Patch* bus = Make("Bus");
    ASSERT_NE(VoiceOf(bus, "Bus")->mpQvacVoice, nullptr);
    auto* subMix = static_cast<core::SubMix*>(VoiceOf(bus, "Bus")->mpQvacVoice->GetPlugIn(0));
    EXPECT_STREQ(subMix->mName, "BUS");  // a head sub-mix with a global connector is that bus
    // A global receiver registered first takes each sender as it registers.
    ctl::Patch* a = Make("Src");
    ctl::Patch* b = Make("Src");
    EXPECT_EQ(SendOf(a)->mSubMixConnector.mpSubMixConnector, &subMix->mSubMixConnector);
    EXPECT_EQ(SendOf(b)->mSubMixConnector.mpSubMixConnector, &subMix->mSubMixConnector);
    // Unregistering a connector leaves the plug-ins joined.
    auto* manager = static_cast<QvAudioCoreVoiceConnectionManager*>(
        c->system.mObjectRegistry.LocateObject(QVAUDIOCOREVOICECONNECTIONMANAGERGUID));
    manager->UnregisterConnector(VoiceOf(a)->mpSubMixConnectorArray[0]);
    // Gives any disconnection that was queued the chance to run, so the check below would notice
    // it.
    system->ExecuteCommands();
    EXPECT_EQ(SendOf(a)->mSubMixConnector.mpSubMixConnector, &subMix->mSubMixConnector);
    // Put back so that TearDown releases the patch with its connector registered, as it was built.
    manager->RegisterConnector(VoiceOf(a)->mpSubMixConnectorArray[0]);
}

TEST_F(VoiceControllerTest, LocalSendersStayInsideTheirPatch)
{
    W w;
    w.name = "Pair";
    W::ControllerEntry bus, src;
    bus.kind = src.kind = "ACV0";
    bus.voice.name = "Bus";
    bus.voice.plugIns = {{"Sub0", 2, 0}};
    bus.voice.connectors = {{"L", 0, 0, 0, 0, 0}};
    src.voice.name = "V";
    src.voice.plugIns = {{"Sin0", 2, 0}, {"Sen0", 255, 0}};
    src.voice.connectors = {{"L", 0, 1, 0, 0, 0}};
    w.controllers = {bus, src};
    ASSERT_NE(c->Register(w), nullptr);
    ctl::Patch* first = Make("Pair");
    ctl::Patch* second = Make("Pair");
    // Both instances use the name L at the same time; a match across patches would show as a send
    // joined to the other's sub-mix.
    for (ctl::Patch* p : {first, second}) {
        auto* subMix = static_cast<core::SubMix*>(VoiceOf(p, "Bus")->mpQvacVoice->GetPlugIn(0));
        EXPECT_EQ(SendOf(p)->mSubMixConnector.mpSubMixConnector, &subMix->mSubMixConnector);
        EXPECT_STREQ(subMix->mName, "");  // a local connector names no bus
    }
}

TEST_F(VoiceControllerTest, ALocalSenderTakesOnlyTheFirstMatchingReceiver)
{
    // Receivers join the front of their list, so the first match is the newest.
    W w;
    w.name = "TwoBuses";
    W::ControllerEntry older, newer, src;
    older.kind = newer.kind = src.kind = "ACV0";
    older.voice.name = "Older";
    newer.voice.name = "Newer";
    older.voice.plugIns = newer.voice.plugIns = {{"Sub0", 2, 0}};
    older.voice.connectors = newer.voice.connectors = {{"L", 0, 0, 0, 0, 0}};
    src.voice.name = "V";
    src.voice.plugIns = {{"Sin0", 2, 0}, {"Sen0", 255, 0}};
    src.voice.connectors = {{"L", 0, 1, 0, 0, 0}};
    // The order matters: Newer's receiver registers after Older's and so stands in front of it
    // when the sender looks.
    w.controllers = {older, newer, src};
    ASSERT_NE(c->Register(w), nullptr);
    ctl::Patch* p = Make("TwoBuses");
    auto* newest = static_cast<core::SubMix*>(VoiceOf(p, "Newer")->mpQvacVoice->GetPlugIn(0));
    EXPECT_EQ(SendOf(p)->mSubMixConnector.mpSubMixConnector, &newest->mSubMixConnector);
}

TEST_F(VoiceControllerTest, AGlobalReceiverRegisteredLastTakesEverySenderAlreadyThere)
{
    RegisterSource("Src", 0);
    RegisterBus("Bus", 1);
    ctl::Patch* a = Make("Src");
    ctl::Patch* b = Make("Src");
    // A sender without a receiver stays unconnected until one registers.
    EXPECT_EQ(SendOf(a)->mSubMixConnector.mpSubMixConnector, nullptr);
    ctl::Patch* bus = Make("Bus");
    auto* subMix = static_cast<core::SubMix*>(VoiceOf(bus, "Bus")->mpQvacVoice->GetPlugIn(0));
    // One late receiver connects both waiting senders, not just the first it finds.
    EXPECT_EQ(SendOf(a)->mSubMixConnector.mpSubMixConnector, &subMix->mSubMixConnector);
    EXPECT_EQ(SendOf(b)->mSubMixConnector.mpSubMixConnector, &subMix->mSubMixConnector);
}

TEST_F(VoiceControllerTest, SendsAndRoutesFeedTheSideChainsOfCompressorsAndLimiters)
{
    // Keyed dynamics voices [sine -> dynamics] and key voices [sine -> sender], global by name.
    auto voice = [&](const char* patch, const char* name, const char* second, const W::Connector& connector) {
        W w;
        w.name = patch;
        W::ControllerEntry e;
        e.kind = "ACV0";
        e.voice.name = name;
        e.voice.plugIns = {{"Sin0", 2, 0}, {second, 255, 0}};
        e.voice.connectors = {connector};
        w.controllers = {e};
        ASSERT_NE(c->Register(w), nullptr);
    };
    voice("Compressed", "Dyn", "Co10", {"KEY", 1, 1, 0, 0, 0});
    voice("SendKey", "V", "Sen0", {"KEY", 1, 1, 0, 0, 0});
    voice("Limited", "Dyn", "Li10", {"ROUTEKEY", 1, 1, 0, 0, 0});
    voice("RouteKey", "V", "Rou0", {"ROUTEKEY", 1, 1, 1, 0, 1});  // channel 1 onto channel 0
    // The two pairs are built in opposite orders, receiver first for the compressor and sender
    // first for the limiter, so joining is covered from either side.
    ctl::Patch* compressed = Make("Compressed");
    ctl::Patch* sendKey = Make("SendKey");
    ctl::Patch* routeKey = Make("RouteKey");
    ctl::Patch* limited = Make("Limited");
    auto* compressor = static_cast<core::Compressor1*>(VoiceOf(compressed, "Dyn")->mpQvacVoice->GetPlugIn(1));
    auto* limiter = static_cast<core::Limiter1*>(VoiceOf(limited, "Dyn")->mpQvacVoice->GetPlugIn(1));
    EXPECT_EQ(SendOf(sendKey)->mSubMixConnector.mpSubMixConnector, &compressor->mSubMixConnector);
    auto* route = static_cast<core::Route*>(VoiceOf(routeKey)->mpQvacVoice->GetPlugIn(1));
    EXPECT_EQ(route->mSubMixConnector.mpSubMixConnector, &limiter->mSubMixConnector);
    // The connector's last three numbers, 1, 0 and 1, arrive here unchanged.
    EXPECT_EQ(route->mSourceStartChannel, 1);
    EXPECT_EQ(route->mTargetStartChannel, 0);
    EXPECT_EQ(route->mNumChannels, 1);
}

TEST_F(VoiceControllerTest, AVoiceTheAudioCoreCannotBuildLeavesThePatchSilent)
{
    W w;
    w.name = "Odd";
    w.parameters = {Value("Gain", TYPE_FLOAT)};
    W::ControllerEntry e;
    e.kind = "ACV0";
    e.voice.name = "V";
    // A kind the registry does not hold. Register still accepts the definition, and the failure
    // appears only when the patch builds its voice.
    e.voice.plugIns = {{"Zzz0", 2, 0}};
    w.controllers = {e};
    ASSERT_NE(c->Register(w), nullptr);
    W bad = w;
    bad.name = "BadAttribute";
    bad.controllers[0].voice.plugIns = {{"Sin0", 2, 0}};
    // The chain can be built this time, but the input aims at attribute 40 of the sine.
    bad.controllers[0].voice.inputs = {{"Gain", TYPE_FLOAT, 0, 40}};
    ASSERT_NE(c->Register(bad), nullptr);
    for (const char* name : {"Odd", "BadAttribute"}) {
        // A new capture for each patch, so one patch's report cannot satisfy the check for the
        // other.
        ReportCapture reports;
        ctl::Patch* p = Make(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(VoiceOf(p)->mpQvacVoice, nullptr) << name;
        EXPECT_TRUE(reports.Holds(std::string("patch ") + name + ": voice V not built: ")) << reports.Text();
        p->Update();  // nothing to drive
    }
    // Neither failure left a voice in the active count.
    EXPECT_EQ(system->mNumActiveVoices, 0);
}

}  // namespace voice_controller_test
