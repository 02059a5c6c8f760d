// The run-time plug-ins of the sample player's family: names, ids, types
// and counts as registered, the attribute descriptors, and creation with
// every constructor default.
#include "AudioTestSupport.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/VuMeter.h"
#include "audio/sndplayer/SndPlayer1.h"

using namespace qv::audio::core;

namespace {

// Compares the descriptors the registry hands out with a table of expected values, then builds two
// plug-ins straight from their descriptors. The first test needs the system's registry filled
// before an id is looked up; the second takes the descriptors from the classes themselves. There
// each instance lives in a buffer the test owns, so the test ends it with a destructor call and
// not with delete.
struct RunTimePlugInListTest : AudioSystem {};

TEST_F(RunTimePlugInListTest, ThePlugInsRegisterWithTheirNamesIdsAndCounts)
{
    PlugInRegistry* registry = system->GetPlugInRegistry();
    registry->RegisterAllPlugIns();
    struct Case {
        const char* name;
        uint32_t guid;
        uint8_t type, constructorParams, attributes, events;
    };
    const Case cases[] = {
        {"SampleCapture", 0x53637030u, 4, 0, 1, 2}, {"Send", 0x53656E30u, 4, 0, 1, 4},
        {"SinePlayer", 0x53696E30u, 0, 0, 1, 2},    {"SlickoPlayer", 0x536C6330u, 0, 1, 5, 2},
        {"SndPlayer1", 0x536E5031u, 0, 1, 3, 6},
        {"SubMix", 0x53756230u, 4, 1, 0, 1},        {"TimeStretch", 0x54537430u, 3, 3, 1, 0},
        {"UserMusicArbiter", 0x556D6130u, 4, 0, 0, 0}, {"VuMeter", 0x56754D30u, 4, 2, 24, 1},
        {"WiiRemoteSpeaker", 0x57727330u, 4, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const PlugInDescRunTime* d = registry->GetPlugInHandle(c.guid);
        // Asserted because the checks below read through the pointer.
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_STREQ(d->name, c.name);
        EXPECT_EQ(d->plugInType, c.type) << c.name;
        EXPECT_EQ(d->numConstructorParameters, c.constructorParams) << c.name;
        EXPECT_EQ(d->numAttributes, c.attributes) << c.name;
        EXPECT_EQ(d->numEvents, c.events) << c.name;
    }
    // The id's bytes are the characters, first one highest: SnP1 is 0x536E5031, the SndPlayer1 row
    // above.
    EXPECT_EQ(registry->GetPlugInHandle(MakeGuid("SnP1"))->isVariableOutputChannels, 1);
}

TEST_F(RunTimePlugInListTest, AttributesFollowTheConstructorParametersAndDefaultsFillIn)
{
    PlugInDescRunTime* player = SndPlayer1::GetPlugInDescRunTime();
    // The one constructor parameter takes index 0 of the descriptor array, so attribute 0 is entry
    // 1.
    EXPECT_EQ(PlugInRegistry::GetAttribute(player, 0), &player->pParameterDescRunTime[1]);
    EXPECT_EQ(PlugInRegistry::GetAttribute(player, 0)->parameterDirection, PARAMETERDIRECTION_OUT);

    // Made without constructor parameters, each takes its defaults.
    PlugInConfig1 config{nullptr, player, 1};
    // Whole 64-bit words keep the memory aligned to 8 bytes, and the extra one covers the
    // division's remainder: 100 bytes would get 13 words, 104 bytes.
    std::vector<uint64_t> memory(player->GetSize(&config) / 8 + 1);
    auto* p = static_cast<SndPlayer1*>(PlugIn::CreateInstance(memory.data(), nullptr, player, &config, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mMaxRequests, 1);
    p->ReleaseEvent();
    p->~SndPlayer1();

    PlugInDescRunTime* meter = VuMeter::GetPlugInDescRunTime();
    PlugInConfig1 meterConfig{nullptr, meter, 1};
    std::vector<uint64_t> meterMemory(meter->GetSize(&meterConfig) / 8 + 1);
    auto* m = static_cast<VuMeter*>(PlugIn::CreateInstance(meterMemory.data(), nullptr, meter, &meterConfig, 1));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mUpdatePeriod, 1u);
    EXPECT_EQ(m->mHistoryLength, 30.0f);
    m->~VuMeter();
}

}  // namespace
