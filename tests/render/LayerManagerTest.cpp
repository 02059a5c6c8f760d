// The layer manager: the 36 layers in their slots, the per-frame reset,
// the three draw orders and the end of a track.
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/FEManager.h"
#include "host/gx/GXHostLog.h"
#include "render/RenderEngine.h"
#include "render/StampManager.h"
#include "render/layers/LayerText.h"
#include "render/layers/ColortakeLayers.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/LayerMotionBlur.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/WorldLayers.h"
#include "support/LayerScope.h"

namespace {

using namespace Rendering;

// Stands in a slot and notes in the graphics log when it is drawn.
class SlotSpy : public LayerInterface {
public:
    void init() override {}
    void purge() override { ++mPurges; }
    void update() override {}
    // The slot number goes into the same log as the real graphics calls, so layer draws and
    // texture copies come out in one true order. Drawn() reads it back from args[0].
    void render() override { GXHostRecord("layer", {double(mType)}); }
    void enterTrack() override {}
    void leaveTrack() override {}
    void setType(int type) override { mType = type; }
    // The view is ignored and the spy's one packet is handed out on every call, so the count in
    // mCreated is what a test can rely on, not the address.
    Packet* createPacket(unsigned int) override
    {
        ++mCreated;
        return &mPacket;
    }
    // Stays -1 until Spy() gives the slot number, which render() then logs.
    int mType = -1;
    int mPurges = 0;
    int mCreated = 0;
    Packet mPacket;
};

class LayerManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LayerManager::init();
        Engine::get()->initFrontEndRenderTextures();
    }
    // Puts back the static state a test may have changed. Without the mSpying check, a test that
    // never called Spy() would have the whole layer table overwritten with the nulls mSaved starts
    // with.
    void TearDown() override
    {
        Engine::get()->deinitFrontEndRenderTextures();
        if (mSpying)
            for (int slot = 0; slot < LAYER_COUNT; ++slot) LayerManager::msLayers[slot] = mSaved[slot];
        // The front-end test points this at an FEManager on its own stack, which is gone by now;
        // leaving it would hand later tests a dangling pointer.
        FEManager::mInstance = mSavedFE;
    }
    // Every layer is replaced by a spy until the test ends.
    void Spy()
    {
        mSpying = true;
        for (int slot = 0; slot < LAYER_COUNT; ++slot) {
            mSaved[slot] = LayerManager::msLayers[slot];
            mSpies[slot].setType(slot);
            // A slot that was empty stays null, so the spied table has the same gaps as the real
            // one.
            LayerManager::msLayers[slot] = mSaved[slot] ? &mSpies[slot] : nullptr;
        }
    }
    // The layers drawn and the render textures copied, in order ("copy N").
    static std::vector<std::string> Drawn()
    {
        std::vector<std::string> out;
        for (const GXHostCall& call : GXHostCalls()) {
            if (call.name == "layer") out.push_back(std::to_string(int(call.args[0])));
            if (call.name != "GXCopyTex") continue;
            // A copy is matched to a render texture by its destination address. Textures without a
            // buffer are skipped, and a copy to some other address adds nothing to the list.
            for (int rt = 0; rt < eRT_Count; ++rt)
                if (Engine::renderTexture(rt).mBuffer != nullptr &&
                    GXHostAddress(Engine::renderTexture(rt).mBuffer) == call.args[0])
                    out.push_back("copy " + std::to_string(rt));
        }
        return out;
    }
    static std::vector<std::string> Names(std::initializer_list<int> slots)
    {
        std::vector<std::string> out;
        // A negative number stands for a copy: -3 gives "copy 3", while 3 gives "3". Render
        // texture 0 can't be written this way, since 0 means the layer in slot 0.
        for (int s : slots) out.push_back(s < 0 ? "copy " + std::to_string(-s) : std::to_string(s));
        return out;
    }

    LayerScope mScope;
    SlotSpy mSpies[LAYER_COUNT];
    LayerInterface* mSaved[LAYER_COUNT] = {};
    bool mSpying = false;
    // Read when the fixture is constructed, before SetUp() and the test body can change it.
    FEManager* mSavedFE = FEManager::mInstance;
};

// The lambda captures nothing, so it converts to the plain function pointer in the table. The
// lookup itself runs only when the loop calls type().
#define TYPE_OF(CLASS, SLOT) {SLOT, [] { return LayerManager::get<CLASS>(SLOT)->mType; }}

TEST_F(LayerManagerTest, EverySlotButFourHoldsALayerOfItsOwnType)
{
    for (LayerType empty : {LayerType(25), LayerType(35), LayerType(36), LayerType(38)})
        EXPECT_EQ(LayerManager::get(empty), nullptr) << empty;
    int made = 0;
    for (int slot = 0; slot < LAYER_COUNT; ++slot) made += LayerManager::get(LayerType(slot)) != nullptr;
    EXPECT_EQ(made, 36);
    const struct {
        LayerType slot;
        int (*type)();
    } layers[] = {TYPE_OF(LayerCarShadow, LAYER_CAR_SHADOW),       TYPE_OF(LayerWorld, LAYER_WORLD),
                  TYPE_OF(LayerSkids, LAYER_SKIDS),                TYPE_OF(LayerCar, LAYER_CAR),
                  TYPE_OF(LayerCarMirror, LAYER_CAR_MIRROR),       TYPE_OF(LayerCarPreview, LAYER_CAR_PREVIEW),
                  TYPE_OF(LayerCarStamping, LAYER_CAR_STAMPING),   TYPE_OF(LayerSun, LAYER_SUN),
                  TYPE_OF(LayerMotionBlur, LAYER_MOTION_BLUR),     TYPE_OF(LayerFEAA, LAYER_FEAA),
                  TYPE_OF(LayerDebugTexture, LAYER_DEBUG_TEXTURE), TYPE_OF(LayerText, LAYER_TEXT)};
    for (const auto& l : layers) EXPECT_EQ(l.type(), int(l.slot));
}

TEST_F(LayerManagerTest, TheFrameStartsWithEveryLayerEmpty)
{
    auto* world = LayerManager::get<LayerWorld>(LAYER_WORLD);
    world->createPacket(3);
    LayerManager::get(LAYER_TEXT)->createPacket(0);
    // Shows that the two packets really took layer memory; otherwise the zero after update() would
    // prove nothing.
    EXPECT_GT(LayerMemory::instance()->mCursor, 0u);
    LayerManager::update();
    EXPECT_EQ(world->packetCount(3), 0u);
    EXPECT_EQ(LayerManager::get<LayerText>(LAYER_TEXT)->packetCount(0), 0u);
    EXPECT_EQ(LayerMemory::instance()->mCursor, 0u);
}

TEST_F(LayerManagerTest, TheRaceOrderCopiesTheScreenBeforeThePostEffects)
{
    Spy();
    GXHostClearLog();
    // The comparison covers the full list, so it also fixes which slots are left out. The copy has
    // to fall after 30 and before 28.
    LayerManager::renderInGame();
    EXPECT_EQ(Drawn(), Names({0, 21, 7, 1, 4, 2, 3, 6, 8, 12, 16, 14, 10, 5, 9, 11, 20, 22, 23, 24, 30, -eRT_ScreenBlur,
                              28, 26, 27, 29, 13, 31, 33, 32, 37}));
}

TEST_F(LayerManagerTest, TheScreenshotOrderHasNoPostEffects)
{
    Spy();
    GXHostClearLog();
    // Besides ending early, this order places two layers differently from the race: 7 comes after
    // 6 instead of after 21, and 10 comes before 12 instead of after 14.
    LayerManager::renderScreenshot();
    EXPECT_EQ(Drawn(),
              Names({0, 21, 1, 4, 2, 3, 6, 7, 8, 10, 12, 16, 14, 5, 9, 11, 20, 22, 23, 24, 33, 32}));
}

TEST_F(LayerManagerTest, TheFrontEndDrawsItsWorldInTwoTilesOnlyWhenItNeedsIt)
{
    Spy();
    FEManager fe;
    FEManager::mInstance = &fe;
    GXHostClearLog();
    LayerManager::renderFE();
    EXPECT_EQ(Drawn(), Names({31, 33, 32, 37}));

    fe.mRequireWorld = true;
    // Drops the four layers of the first call, so the list below holds the second call alone.
    GXHostClearLog();
    LayerManager::renderFE();
    const std::vector<std::string> tile = Names({1, 2, 3, 14, 15, 5, 16, 23});
    // The same eight layers are drawn twice, each pass followed by a copy into its own texture;
    // the layers drawn once come after both.
    std::vector<std::string> expected = tile;
    expected.push_back("copy " + std::to_string(eRT_FEAA1));
    expected.insert(expected.end(), tile.begin(), tile.end());
    expected.push_back("copy " + std::to_string(eRT_FEAA2));
    for (const char* s : {"34", "29", "31", "33", "32", "37"}) expected.push_back(s);
    EXPECT_EQ(Drawn(), expected);
    // The spies count over both renderFE() calls, so a single packet and a single purge also mean
    // that the call without a world added none.
    EXPECT_EQ(mSpies[LAYER_FEAA].mCreated, 1);
    EXPECT_EQ(mSpies[LAYER_FEAA].mPurges, 1);
}

TEST_F(LayerManagerTest, LeavingTheTrackDropsThePendingStamps)
{
    // No spies here: leaveTrack() runs on the real layers, and the count is set by hand without
    // any stamp behind it.
    eGetStampManager()->mNbStamp = 3;
    LayerManager::leaveTrack();
    EXPECT_EQ(eGetStampManager()->mNbStamp, 0);
}

}  // namespace
