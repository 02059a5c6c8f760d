// Car skin compositing: when a composite runs, the stamps it queues in order,
// the gradient colours, the front end's lighter light map and precomposite copies.
#include <algorithm>

#include "../render/TexturePackTestSupport.h"
#include "RideFixture.h"
#include "cars/CarSkinManager.h"
#include "cars/UsedCarTextureInfo.h"
#include "cars/CarSkinTextures.h"
#include "main/GameFlowManager.h"
#include "render/PaintTextureDXT.h"
#include "render/StampManager.h"
#include "../render/PaintTestSupport.h"
#include "render/TexturePack.h"

using namespace CarFixture;

namespace {

unsigned int SkinHash(const char* name) { return bStringHash(name); }

// A ride with paint, logo and takeover skins to composite, and a pack that holds both the textures
// written to and the ones they are made from. Tests run the manager's tasks and read the queued
// stamps; nothing is drawn.
class CarSkinTest : public RideTest {
protected:
    void SetUp() override
    {
        RideTest::SetUp();
        // CARSKIN, its mask, CARLOGO and CARCTK receive the composites; the others are sources.
        // The default logo is twice as wide as CARLOGO, which is what calls for filtering.
        textures = std::make_unique<LoadedChunkStream>(PackStream(
            "SKINPACK", {SmallTexture("CARSKIN", 8, 8), SmallTexture("CARSKIN_AMASK", 8, 8), SmallTexture("CARLOGO", 256, 4),
                         SmallTexture("CARCTK", 8, 8), SmallTexture("xmodel_SKIN1", 8, 8),
                         SmallTexture("xmodel_SKIN1_AMASK", 8, 8), SmallTexture("XMODEL_GRADIENT", 8, 8),
                         SmallTexture("LOGO_DEFAULT", 512, 4), SmallTexture("CTK_DEFAULT", 8, 8), SmallTexture("HOOD", 8, 8),
                         SmallTexture("GENERIC_STRIPES", 8, 8)}));
        ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
        // The hood part is what puts the HOOD texture into the second chunk of the light map.
        ride.SetPart(CARSLOTID_HOOD, Find(CARSLOTID_HOOD, "HOOD"));
        ride.mCompositeSkinHash = SkinHash("CARSKIN");
        ride.mCompositeLogoHash = SkinHash("CARLOGO");
        ride.mCompositeCTKHash = SkinHash("CARCTK");
        // The stamp buffer is global, so its count is zeroed for the tests to find their first
        // stamp at index 0.
        TheStampManager.mNbStamp = 0;
        savedGrandPrix = TheGameFlowManager.m_bInGrandPrix;
    }
    void TearDown() override
    {
        TheGameFlowManager.m_bInGrandPrix = savedGrandPrix;
        TheStampManager.mNbStamp = 0;
        textures.reset();
        RideTest::TearDown();
    }
    static TextureInfo* Tex(const char* name) { return GetTextureInfo(bStringHash(name), 0, 0); }
    void AddParts(CarDataWriter::PartPack& pack) override
    {
        // The part names its texture STRIPES, and the composite looks for it as GENERIC_STRIPES,
        // the name used in the pack.
        Add(pack, "VINYL_GENERIC_STRIPES", CARSLOTID_VINYL_GENERIC, 0, {Attribute::Text("TEXTURE", "STRIPES")});
    }

    // Declared before the textures so that the lookup is still in place when they are unloaded.
    TextureLookupScope lookup;
    std::unique_ptr<LoadedChunkStream> textures;
    RideInfo ride;
    bool savedGrandPrix = false;
};

}  // namespace

TEST_F(CarSkinTest, NothingToCompositeFinishesAtOnce)
{
    struct Case {
        const char* what;
        CarType type;
        unsigned int skin;
        bool grandPrix;
    };
    // A row breaks one condition and leaves the other two fit for a composite, so each condition
    // is shown to be enough by itself.
    for (const Case c : {Case{"not paintable", CarType(2), SkinHash("CARSKIN"), false}, Case{"no skin", CarType(0), 0, false},
                         Case{"grand prix", CarType(0), SkinHash("CARSKIN"), true}}) {
        // All three settings are written for each row, so nothing carries over from the one
        // before.
        ride.Type = c.type;
        ride.mCompositeSkinHash = c.skin;
        TheGameFlowManager.m_bInGrandPrix = c.grandPrix;
        EXPECT_EQ(gCarSkinManager.Initialize(&ride), 1) << c.what;
        // DoTask returns 2 when the work is finished and 1 when it wants another call. Here the
        // first call already finishes, though Initialize still answers 1.
        EXPECT_EQ(gCarSkinManager.DoTask(), 2) << c.what;
        EXPECT_EQ(TheStampManager.mNbStamp, 0) << c.what;
    }
}

TEST_F(CarSkinTest, ACompositeQueuesItsStampsInOrder)
{
    ASSERT_NE(Tex("CARSKIN"), nullptr);
    ride.loadedFE = 0;
    EXPECT_EQ(gCarSkinManager.Initialize(&ride), 1);
    // The composite is spread over three calls. The stamps stay in the queue afterwards, so they
    // can be read once the last call returns 2.
    EXPECT_EQ(gCarSkinManager.DoTask(), 1);
    EXPECT_EQ(gCarSkinManager.DoTask(), 1);
    EXPECT_EQ(gCarSkinManager.DoTask(), 2);
    const eStampDef* q = TheStampManager.mStampBuffer;
    ASSERT_EQ(TheStampManager.mNbStamp, 6);
    const std::vector<TextureInfo*> outputs = {q[0].mOutputTexture, q[1].mOutputTexture, q[2].mOutputTexture,
                                               q[3].mOutputTexture, q[4].mOutputTexture, q[5].mOutputTexture};
    // The skin and logo come first, closed by a stamp without an output, then the mask and the
    // takeover skin, closed the same way. Other tests rely on the takeover stamp being at index 4.
    const std::vector<TextureInfo*> want = {Tex("CARSKIN"), Tex("CARLOGO"), nullptr, Tex("CARSKIN_AMASK"), Tex("CARCTK"), nullptr};
    EXPECT_EQ(outputs, want);

    const eStampDef& light = q[0];
    // The chunks shown in use have an odd flag word, while an unused one holds 0. Chunk 0 is the
    // base skin and chunk 5 the paint, coloured through the gradient map.
    EXPECT_EQ(light.mStampChunkArray[0].mFlags, 3);
    EXPECT_EQ(light.mStampChunkArray[0].mTextureInfo, Tex("xmodel_SKIN1"));
    EXPECT_EQ(light.mStampChunkArray[1].mFlags, 0x11);
    EXPECT_EQ(light.mStampChunkArray[1].mTextureInfo, Tex("HOOD"));
    EXPECT_EQ(light.mStampChunkArray[2].mTextureInfo, nullptr);
    EXPECT_EQ(light.mStampChunkArray[5].mFlags, 0x41);
    EXPECT_EQ(light.mStampChunkArray[5].mTextureInfo, Tex("XMODEL_GRADIENT"));
    ASSERT_NE(light.mStampChunkArray[5].mGradientMap, nullptr);
    EXPECT_EQ(light.mCallback, nullptr);
    // No palette collection: a flat fallback gradient.
    EXPECT_EQ(GradientColumnColour(light.mStampChunkArray[5].mGradientMap, 85), 0xFF0000u);
    // The columns 85 and 170 lie a third and two thirds of the way across a 256-wide map; equal
    // colours there show that the fallback does not vary.
    EXPECT_EQ(GradientColumnColour(light.mStampChunkArray[5].mGradientMap, 170), 0xFF0000u);

    // A 256-wide logo from a 512-wide source is filtered down.
    EXPECT_EQ(q[1].mBoxFiltering, 1);
    EXPECT_EQ(q[1].mStampChunkArray[0].mFlags, 0x23);
    EXPECT_EQ(q[1].mStampChunkArray[0].mTextureInfo, Tex("LOGO_DEFAULT"));
    EXPECT_EQ(q[3].mStampChunkArray[0].mTextureInfo, Tex("xmodel_SKIN1_AMASK"));
    EXPECT_EQ(q[4].mStampChunkArray[0].mTextureInfo, Tex("CTK_DEFAULT"));
    // The takeover stamp, queued last, frees the gradient.
    EXPECT_EQ(q[4].mCallback, &CarSkinManager::GradientCallback);
    // The light map's paint chunk still points at the map while it waits in the queue, so
    // finishing the tasks must not free it.
    EXPECT_NE(gCarSkinManager.m_GradientMap, nullptr) << "kept until the stamps are drawn";
    // Calls the callback by hand with its own parameter, as no stamps are drawn in this test. It
    // clears the manager's pointer.
    q[4].mCallback(q[4].mCallbackParam);
    EXPECT_EQ(gCarSkinManager.m_GradientMap, nullptr);
}

TEST_F(CarSkinTest, TheFrontEndLightMapHasNoPaintChunk)
{
    ride.loadedFE = 1;
    gCarSkinManager.Initialize(&ride);
    // The number of calls is left open; the loop runs until the manager reports 2.
    while (gCarSkinManager.DoTask() != 2) {
    }
    ASSERT_GT(TheStampManager.mNbStamp, 0);
    const eStampDef& light = TheStampManager.mStampBuffer[0];
    EXPECT_EQ(light.mStampChunkArray[0].mFlags, 3);
    EXPECT_EQ(light.mStampChunkArray[4].mFlags, 0x11);
    // A zero flag word and a null texture leave the paint's place empty, while the chunk before it
    // is still filled.
    EXPECT_EQ(light.mStampChunkArray[5].mFlags, 0);
    EXPECT_EQ(light.mStampChunkArray[5].mTextureInfo, nullptr);
}

// A racer's generic vinyl is his paint; the player's goes over the paint he
// chose, and stays loaded with the car for the composite that needs it.
TEST_F(CarSkinTest, APlayersGenericVinylGoesOverHisPaintARacersIsHisPaint)
{
    ride.SetPart(CARSLOTID_VINYL_GENERIC, Find(CARSLOTID_VINYL_GENERIC, "VINYL_GENERIC_STRIPES"));
    ride.loadedFE = 0;
    struct Case {
        CarRenderUsage usage;
        const char* paint;
        const char* over;
    };
    // For the player, chunk 5 holds the gradient and chunk 6 the stripes. For the racer the
    // stripes move into chunk 5 and chunk 6 stays empty.
    for (const Case c : {Case{CarRenderUsage_Player, "XMODEL_GRADIENT", "GENERIC_STRIPES"},
                         Case{CarRenderUsage_AIRacer, "GENERIC_STRIPES", nullptr}}) {
        SCOPED_TRACE(c.usage);
        ride.mMyCarRenderUsage = c.usage;
        // Rewinds the queue so that the second case's stamps also start at index 0.
        TheStampManager.mNbStamp = 0;
        gCarSkinManager.Initialize(&ride);
        while (gCarSkinManager.DoTask() != 2) {
        }
        ASSERT_GT(TheStampManager.mNbStamp, 0);
        const eStampDef& light = TheStampManager.mStampBuffer[0];
        EXPECT_EQ(light.mStampChunkArray[5].mTextureInfo, Tex(c.paint));
        EXPECT_EQ(light.mStampChunkArray[6].mTextureInfo, c.over != nullptr ? Tex(c.over) : nullptr);
        if (c.over != nullptr) {
            EXPECT_EQ(light.mStampChunkArray[6].mFlags, 5) << "multiplied over the paint";
        }
        const eStampDef& takeover = TheStampManager.mStampBuffer[4];
        // The stamps are not drawn here, so the gradient is released by hand before the next case
        // starts. The check covers a case that made none.
        if (gCarSkinManager.m_GradientMap != nullptr) takeover.mCallback(takeover.mCallbackParam);

        unsigned int temp[64];
        const int n = GetTempCarSkinTextures(temp, 0, 64, &ride);
        // The gradient is a temporary texture that the player's composite needs. The racer's paint
        // comes from the vinyl, so the gradient must not be in his list.
        EXPECT_EQ(std::count(temp, temp + n, bStringHash("XMODEL_GRADIENT")),
                  c.usage == CarRenderUsage_Player ? 1 : 0);
        UsedCarTextureInfo used;
        GetUsedCarTextureInfo(&used, &ride, 0, 1);
        // The vinyl must be listed exactly once among the permanently loaded textures, for the
        // player and the racer alike.
        EXPECT_EQ(std::count(used.TexturesToLoadPerm, used.TexturesToLoadPerm + used.NumTexturesToLoadPerm,
                             bStringHash("GENERIC_STRIPES")),
                  1)
            << "the vinyl stays loaded";
    }
}

TEST_F(CarSkinTest, PrecompositesAreCopiedOrConvertedByFormat)
{
    // 8 x 8 texels: 256 bytes at 32 bits, 32 bytes as DXT1.
    auto dxt = [](const char* name, unsigned char fill) {
        TextureSource t = SmallTexture(name, 8, 8);
        t.Format = GX_TF_CMPR;
        // DXT1 packs 4 x 4 texels into 8 bytes, so an 8 x 8 texture is four blocks, or 32 bytes.
        t.Image.assign(32, fill);
        return t;
    };
    TextureSource white = dxt("PRE_DXT", 0);
    SetToWhiteDXT(white.Image.data(), 32);
    LoadedChunkStream more(PackStream("PRECOMP", {SmallTexture("PRE_32", 8, 8, 0x5A), white, SmallTexture("TO_32", 8, 8, 0),
                                                   dxt("TO_DXT", 0xEE), SmallTexture("SMALL_32", 2, 2, 0), PalettedTexture("PAL")}));
    auto bytes = [](TextureInfo* t) {
        const unsigned char* p = static_cast<const unsigned char*>(t->ImageData);
        return std::vector<unsigned char>(p, p + t->BaseImageSize);
    };
    TextureInfo *pre32 = Tex("PRE_32"), *preDxt = Tex("PRE_DXT"), *to32 = Tex("TO_32"), *toDxt = Tex("TO_DXT");
    ASSERT_TRUE(pre32 && preDxt && to32 && toDxt);
    // The copy chooses its path from these formats, so they are confirmed first; otherwise a
    // conversion case could turn into a plain copy unnoticed.
    ASSERT_EQ(to32->ImageCompressionType, TEXCOMP_32BIT);
    ASSERT_EQ(toDxt->ImageCompressionType, TEXCOMP_DXTC1);
    EXPECT_TRUE(CopyPrecompositeTexture(to32, pre32));
    EXPECT_EQ(bytes(to32), bytes(pre32));
    EXPECT_TRUE(CopyPrecompositeTexture(to32, preDxt));
    // White blocks unpack to 64 texels of four bytes, all 0xFF, so the alpha is full as well.
    EXPECT_EQ(bytes(to32), std::vector<unsigned char>(256, 0xFF));
    EXPECT_TRUE(CopyPrecompositeTexture(toDxt, pre32));
    // Compression loses detail, so the test just asks that the 0xEE filling was replaced and does
    // not expect exact blocks.
    EXPECT_NE(bytes(toDxt), std::vector<unsigned char>(32, 0xEE));

    TextureInfo* small = Tex("SMALL_32");
    ASSERT_NE(small, nullptr);
    // The target holds 2 x 2 x 4 = 16 bytes and the source 256. The mismatch is reported as a
    // failure before a byte is written, which the untouched zeros confirm.
    EXPECT_NE(FailureOf([&] { CopyPrecompositeTexture(small, pre32); }), "");
    EXPECT_EQ(bytes(small), std::vector<unsigned char>(16, 0));
    // No conversion between other formats.
    EXPECT_NE(FailureOf([&] { CopyPrecompositeTexture(Tex("PAL"), pre32); }).find("false"), std::string::npos);
}
