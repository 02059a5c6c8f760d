// The render layer template: packet lists and their overflow, the draw loop
// (views, sorting, the active switch) and the fog every layer sets.
#include "render/layers/CarLayers.h"
#include "render/layers/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/gx/GXHostLog.h"
#include "host/os/OSReport.h"
#include "render/VisualLook.h"
#include "render/layers/Packets.h"
#include "support/LayerScope.h"
#include "support/ThrowingAsserts.h"
#include "tests/render/GXCallLog.h"

namespace {

using namespace Rendering;

// Global so that every HookSpy, whatever its capacity and views, writes to one list; SetUp()
// empties it for each test.
std::vector<std::string> gEvents;

// The id names the packet in the events and the key decides its place when sorting, so a test can
// tell creation order from key order.
struct KeyedPacket : Packet {
    u32 sortKey() const override { return key; }
    u32 key = 0;
    int id = 0;
};

// Replaces the hooks that the layer's draw loop calls with lines in gEvents, so one comparison
// shows which hooks ran, in what order and for which view or packet.
template <unsigned int Capacity, unsigned int Views>
class HookSpy : public Layer<KeyedPacket, Capacity, Views> {
public:
    void enterLayer() override { gEvents.push_back("enterLayer"); }
    void leaveLayer() override { gEvents.push_back("leaveLayer"); }
    void enterView(unsigned int view) override { gEvents.push_back("enterView " + std::to_string(view)); }
    void leaveView(unsigned int view) override { gEvents.push_back("leaveView " + std::to_string(view)); }
    void renderPacket(const KeyedPacket& p) override { gEvents.push_back("packet " + std::to_string(p.id)); }
};

std::vector<std::string> gReports;

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEvents.clear();
        gReports.clear();
        mSavedHook = OSHostSetReportHook([](const char* text) { gReports.push_back(text); });
    }
    void TearDown() override { OSHostSetReportHook(mSavedHook); }
    template <typename L>
    static KeyedPacket* Make(L& layer, unsigned int view, int id, u32 key = 0)
    {
        // The layer keeps the packet it returns, so values filled in afterwards are the ones
        // drawn. A full list returns a packet as well, which is why nothing is checked here.
        KeyedPacket* p = layer.createPacket(view);
        p->id = id;
        p->key = key;
        return p;
    }

    LayerScope mScope;
    OSHostReportHook mSavedHook = nullptr;
};

TEST_F(LayerTest, AFullListReportsAndKeepsTheNewestPacketInItsLastPlace)
{
    HookSpy<1, 4> layer;
    // With room for one packet, the first fits while the second and third each report and take
    // over the only place. That gives two reports, and packet 3 is the one drawn.
    for (int id = 1; id <= 3; ++id) Make(layer, 0, id);
    const std::string report = "Rendering::Layer (type -1) overflow ! You need to increase capacity (1 packets)\n";
    EXPECT_EQ(gReports, (std::vector<std::string>{report, report}));
    layer.render();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"enterLayer", "enterView 0", "packet 3", "leaveView 0", "leaveLayer"}));
    // Drawing did not empty the list, so the next packet overflows at once, and its report carries
    // the new type instead of -1.
    layer.setType(13);
    gReports.clear();
    Make(layer, 0, 4);
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_NE(gReports[0].find("(type 13)"), std::string::npos);
}

TEST_F(LayerTest, ViewsDrawFromTheLastToTheFirstAndSortedLayersByKey)
{
    HookSpy<8, 4> layer;
    Make(layer, 0, 1);
    Make(layer, 2, 2);
    layer.render();
    // Views 1 and 3 have no packets and get no enter or leave call at all.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"enterLayer", "enterView 2", "packet 2", "leaveView 2", "enterView 0",
                                                 "packet 1", "leaveView 0", "leaveLayer"}));

    gEvents.clear();
    // The packets drawn above are still in their views; without the purge they would be drawn
    // again.
    layer.purge();
    layer.mNeedSort = true;
    Make(layer, 1, 7, 7);
    Make(layer, 1, 3, 3);
    Make(layer, 1, 5, 5);
    layer.render();
    // Created as 7, 3, 5 and drawn as 3, 5, 7: the lowest key goes first.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"enterLayer", "enterView 1", "packet 3", "packet 5", "packet 7",
                                                 "leaveView 1", "leaveLayer"}));
    // Unsorted layers keep creation order.
    gEvents.clear();
    layer.mNeedSort = false;
    layer.purge();
    Make(layer, 1, 7, 7);
    Make(layer, 1, 3, 3);
    layer.render();
    // Entries 0 and 1 are the layer and view being entered, so entry 2 is the first packet drawn.
    EXPECT_EQ(gEvents[2], "packet 7");
}

TEST_F(LayerTest, AnEmptyOrSwitchedOffLayerTouchesNoGraphicsState)
{
    HookSpy<4, 1> layer;
    const size_t before = GXHostCalls().size();
    layer.render();
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(GXHostCalls().size(), before);

    Make(layer, 0, 1);
    HookSpy<4, 1>::mActive = false;
    layer.render();
    // The switch is static and shared by every layer of this type, the fog test's included, so it
    // goes back on before anything is checked.
    HookSpy<4, 1>::mActive = true;
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(GXHostCalls().size(), before);
    EXPECT_EQ(layer.packetCount(0), 1u);  // taken all the same
    layer.purge();
    EXPECT_EQ(layer.packetCount(0), 0u);
}

TEST_F(LayerTest, OneSwitchTurnsTheCarMirrorAndPreviewLayersOff)
{
    // toggleRender() returns the new state: off after the first call, on again after the second.
    // The pair leaves the shared switch as it was found.
    EXPECT_FALSE(LayerCar::toggleRender());
    EXPECT_FALSE(LayerCarMirror::mActive);
    EXPECT_FALSE(LayerCarPreview::mActive);
    EXPECT_TRUE(LayerCar::mActive == LayerCarMirror::mActive);
    EXPECT_TRUE(LayerCarPreview::toggleRender());
    EXPECT_TRUE(LayerCar::mActive);
    // The shadow layer holds the same packets in another instance: its own switch.
    EXPECT_TRUE(LayerCarShadow::mActive);
}

TEST_F(LayerTest, FogLayersSetLinearFogAndOthersSwitchItOff)
{
    const struct {
        bool fog;
        double type;
    } cases[] = {{true, 2}, {false, 0}};
    for (const auto& c : cases) {
        HookSpy<4, 1> layer;
        layer.mFog = c.fog;
        // An empty layer makes no graphics calls, so without a packet no fog would be set and
        // LastGXArgs() would find an older call or none.
        Make(layer, 0, 1);
        layer.render();
        const std::vector<double>& fog = LastGXArgs("GXSetFog");
        // The nine values are the type, start, end, near and far distances and four colour
        // channels. A shorter list must stop the test before it is indexed.
        ASSERT_EQ(fog.size(), 9u);
        EXPECT_EQ(fog[0], c.type);
        EXPECT_FLOAT_EQ(float(fog[1]), envVisLook.FogStart());
        EXPECT_FLOAT_EQ(float(fog[2]), envVisLook.FogEnd());
        EXPECT_FLOAT_EQ(float(fog[3]), 0.25f);
        EXPECT_FLOAT_EQ(float(fog[4]), 10000.0f);
        // The look has no fog colour: transparent black.
        EXPECT_EQ((std::vector<double>(fog.begin() + 5, fog.end())), (std::vector<double>{0, 0, 0, 0}));
    }
}

TEST_F(LayerTest, AViewPastTheLayersViewsStopsNamingTheLayer)
{
    HookSpy<4, 4> layer;
    layer.setType(7);
    // Four views are numbered 0 to 3, so 4 is the first one outside.
    const std::string failure = FailureOf([&] { layer.createPacket(4); });
    EXPECT_NE(failure.find("type 7"), std::string::npos) << failure;
    EXPECT_NE(failure.find("view 4"), std::string::npos) << failure;
    // The refused packet must not end up in the last view, unlike one too many in a full list,
    // which does take the last place.
    EXPECT_EQ(layer.packetCount(3), 0u);
}

}  // namespace
