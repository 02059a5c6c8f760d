// Drawing packaged screens: image quads and their cache, contexts and their
// colours, strings, blur and movies, as the packets the layers receive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/FERenderObject.h"
#include "frontend/FEngObjectCallbacks.h"
#include "frontend/FEngTextMeasure.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/movieplayer/REVHW_VD.h"
#include "frontend/cFEngRender.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "lib/ChunkWriter.h"
#include "lib/GlyphFontWriter.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/Vantor.h"
#include "host/gx/GXHostLog.h"
#include "support/LanguageStrings.h"
#include "support/FrameSyncScope.h"
#include "support/RenderEngineScope.h"
#include "support/ThrowingAsserts.h"

namespace {
using Rendering::LayerManager;
using Rendering::PacketFEng;

// A texture the lookups find while the object lives.
struct RegisteredTexture {
    // Registers the address of the member, not of a copy made by the test, so the object has to
    // stay where it was built until its destructor takes the entry out. It has a size but no
    // pixels, which is enough for building packets; only the test that renders the layer adds an
    // image.
    RegisteredTexture(unsigned int hash, short w, short h)
    {
        info.NameHash = hash;
        info.Width = w;
        info.Height = h;
        eAddOtherVantorTexture(hash, &info);
    }
    ~RegisteredTexture() { eRemoveOtherVantorTexture(info.NameHash); }
    TextureInfo info = {};
};

// SetDataSize has to come first, as it provides the buffer that pData points to. The buffer is
// cleared before the common fields are set, so whatever else Data holds (texture corners, vertex
// colours, pivot) is zero until the caller fills it. The reference returned points into the
// object's own buffer: a test can change the object through it later, but must not use it once the
// object is gone.
template <typename Data>
Data& MakeObjData(FEObject& obj, FEVector3 pos, FEVector3 size = FEVector3(1, 1, 1))
{
    obj.SetDataSize(sizeof(Data));
    std::memset(obj.pData, 0, sizeof(Data));
    Data& d = *reinterpret_cast<Data*>(obj.pData);
    d.Col = FEColor(255, 255, 255, 255);
    d.Rot = FEQuaternion();
    d.Pos = pos;
    d.Size = size;
    return d;
}

FEImageData& MakeImageData(FEImage& image, TextureInfo* texture, FEVector3 pos, FEVector3 size)
{
    FEImageData& d = MakeObjData<FEImageData>(image, pos, size);
    // The opposite corner stays at (0, 0) from the clearing, so the quad covers the whole texture.
    // Left at zero, this corner would shrink the texture area to a point.
    d.LowerRight = FEVector2(1, 1);
    image.pTextureInfo = texture;
    return d;
}


struct FEngDrawFixture : ::testing::Test {
    FEngDrawFixture()
    {
        LayerManager::init();
        LayerManager::update();
    }
    ~FEngDrawFixture() override
    {
        LayerManager::update();
        // The cache test switches this global off; turning it on here keeps that from reaching the
        // next test, even when an assertion ends the test early.
        RenderFEngCached = true;
    }
    // The packets one draw of the object makes in the FEng layer.
    std::vector<PacketFEng> Draw(FEObject& obj)
    {
        // Starts a fresh set of packets, so what is counted below comes from this draw alone. The
        // packets are copied out because the tests compare one draw's packets with those of a
        // later draw; the texture, font and string pointers in the copies still refer to the
        // caller's objects.
        LayerManager::update();
        render.RenderObject(&obj);
        const auto* layer = LayerManager::get<Rendering::LayerFEng>(Rendering::LAYER_FENG);
        std::vector<PacketFEng> out;
        for (unsigned int i = 0; i < layer->packetCount(0); ++i) out.push_back(*layer->packet(0, i));
        return out;
    }
    // Counts since the last Draw began, as Draw updates the layers first; call it straight after
    // the draw it is to judge.
    static unsigned int MoviePackets()
    {
        return LayerManager::get<Rendering::LayerMovie>(Rendering::LAYER_MOVIE)->packetCount(0);
    }
    // The fixture's own renderer, which is not the one in cFEngRender::mInstance. Tests that go
    // through ObjectDirtySetter put it there for a while.
    cFEngRender render;
};

TEST_F(FEngDrawFixture, ImagesAreOneQuadScaledToTheirPowerOfTwoSurface)
{
    struct Case {
        short w, h;
        float su, sv;
    };
    // The far texture corner is the size divided by the next power of two: 100 / 128 = 0.78125 and
    // 60 / 64 = 0.9375. A 64 x 256 texture fills its surface and gets 1, while a 1 x 1 texture
    // gets 0.5, as on a surface of 2 x 2.
    for (const Case& c : {Case{100, 60, 100.0f / 128, 60.0f / 64}, Case{1, 1, 0.5f, 0.5f}, Case{64, 256, 1, 1}}) {
        TextureInfo texture = {};
        texture.Width = c.w;
        texture.Height = c.h;
        FEImage image;
        // The texture's size has no part in the quad's: across it runs from 320 + 10 - 50 = 280 to
        // 380, and down from 240 + 20 - 25 = 235 to 285, for all three textures.
        MakeImageData(image, &texture, FEVector3(10, 20, 5), FEVector3(100, 50, 1));
        const std::vector<PacketFEng> p = Draw(image);
        ASSERT_EQ(p.size(), 1u) << c.w;
        EXPECT_EQ(p[0].vtxFmtAndDesc, 0x0A00);
        EXPECT_EQ(p[0].texture, &texture);
        EXPECT_EQ(p[0].mask, nullptr);
        const float uv[4][2] = {{0, 0}, {c.su, 0}, {c.su, c.sv}, {0, c.sv}};
        // Centred on the screen's middle: corners at Pos +- Size / 2 plus (320, 240).
        const float pos[4][2] = {{280, 235}, {380, 235}, {380, 285}, {280, 285}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(p[0].vertices[i].uv.x, uv[i][0]) << c.w << " corner " << i;
            EXPECT_FLOAT_EQ(p[0].vertices[i].uv.y, uv[i][1]) << c.w << " corner " << i;
            EXPECT_FLOAT_EQ(p[0].vertices[i].pos.x, pos[i][0]) << i;
            EXPECT_FLOAT_EQ(p[0].vertices[i].pos.y, pos[i][1]) << i;
            EXPECT_EQ(p[0].vertices[i].color, 0x7F7F7F7Fu) << "each channel halved";
        }
    }
}

TEST_F(FEngDrawFixture, PivotAndRotationTurnTheQuadAboutThePivot)
{
    TextureInfo texture = {};
    texture.Width = texture.Height = 2;
    FEImage image;
    FEImageData& d = MakeImageData(image, &texture, FEVector3(0, 0, 0), FEVector3(2, 2, 1));
    d.Pivot = FEVector3(1, 0, 0);
    // A quaternion holds the sine and cosine of half the angle, here of 45 degrees, both
    // 0.70710678.
    d.Rot = FEQuaternion(0, 0, 0.70710678f, 0.70710678f);  // a quarter turn about z
    const std::vector<PacketFEng> p = Draw(image);
    ASSERT_EQ(p.size(), 1u);
    // The corner (-1, -1) is moved to (-2, -1), turned a quarter to (1, -2) or (-1, 2), then moved back by the pivot.
    const float x = p[0].vertices[0].pos.x - 320.0f, y = p[0].vertices[0].pos.y - 240.0f;
    // Either direction of turn is accepted. Moved back by the pivot, the corner is at (2, -2) or
    // (0, 2), so x is 1 away from 1 and y is 2 away from 0 in both. Turned about the centre
    // instead, the corner would have |y| = 1 and fail.
    EXPECT_NEAR(std::abs(x - 1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(y), 2.0f, 1e-4f);
}

TEST_F(FEngDrawFixture, AGroupContextMovesAndTintsItsChildrenRounded)
{
    FEGroup group;
    FEObjData& g = MakeObjData<FEObjData>(group, FEVector3(100, 0, 0));
    g.Col = FEColor(128, 255, 0, 300);  // alpha beyond a byte is clamped
    // The group has to fill its context before a child is drawn: the child only names the slot, by
    // RenderContext = 1 below, and takes the position and tint found there.
    render.GenerateRenderContext(1, &group);
    EXPECT_EQ(render.Highwater, 1u);
    const cFEngRender::RenderContext& c = render.GetRenderContext(1);
    EXPECT_EQ(c.group, &group);
    EXPECT_EQ(c.r, 128);
    EXPECT_EQ(c.a, 255);

    TextureInfo texture = {};
    texture.Width = texture.Height = 4;
    FEImage child;
    MakeImageData(child, &texture, FEVector3(0, 0, 0), FEVector3(2, 2, 1));
    child.RenderContext = 1;
    const std::vector<PacketFEng> p = Draw(child);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_FLOAT_EQ(p[0].vertices[0].pos.x, 320.0f + 100.0f - 1.0f) << "moved by the group";
    // (128 x 255 + 128) >> 8 = 128, halved to 64; green 255 stays 255, halved to 127; blue 0.
    EXPECT_EQ(p[0].vertices[0].color, 0x407F007Fu);

    FEColoredImage coloured;
    FEColoredImageData& cd = MakeObjData<FEColoredImageData>(coloured, FEVector3(0, 0, 0));
    cd.Col = FEColor(255, 255, 255, 128);
    for (FEColor& v : cd.VertexColors) v = FEColor(255, 255, 255, 255);
    cd.VertexColors[2] = FEColor(0, 128, 255, 255);
    coloured.RenderContext = 1;
    const std::vector<PacketFEng> q = Draw(coloured);
    ASSERT_EQ(q.size(), 1u);
    // White x (255, 255, 255, 128) = (254, 254, 254, 128); x the context = (127, 253, 0, 128); halved.
    EXPECT_EQ(q[0].vertices[0].color, 0x3F7E0040u) << "vertex x colour x context";
    // Corner 2 by the same steps: (0, 128, 255, 255) x the colour = (0, 128, 254, 128); x the
    // context = (0, 128, 0, 128); halved = (0, 64, 0, 64).
    EXPECT_EQ(q[0].vertices[2].color, 0x00400040u) << "each corner its own";
}

TEST_F(FEngDrawFixture, GroupsBeyondTheLastContextAreNotDrawnAndReportedOnce)
{
    FEGroup group;
    MakeObjData<FEObjData>(group, FEVector3(0, 0, 0));
    FEPackage* package = nullptr;
    render.PrepForPackage(package);
    // MAX_RENDER_CONTEXTS is itself the first number out of range. Both calls leave Highwater at
    // 0, so neither has taken a slot.
    render.GenerateRenderContext(cFEngRender::MAX_RENDER_CONTEXTS, &group);
    render.GenerateRenderContext(cFEngRender::MAX_RENDER_CONTEXTS + 1, &group);
    EXPECT_EQ(render.Highwater, 0u);
    TextureInfo texture = {};
    texture.Width = texture.Height = 4;
    FEImage child;
    MakeImageData(child, &texture, FEVector3(0, 0, 0), FEVector3(2, 2, 1));
    child.RenderContext = cFEngRender::MAX_RENDER_CONTEXTS;
    // The child names the slot that was refused, so it is skipped and makes no packet at all.
    EXPECT_TRUE(Draw(child).empty());
    FEImage notAGroup;
    MakeObjData<FEObjData>(notAGroup, FEVector3(0, 0, 0));
    // Slot 2 is in range, so it is the object's type that fails the check. FailureOf runs the call
    // and hands back the text of the failed assertion, which lets the test go on.
    EXPECT_NE(FailureOf([&] { render.GenerateRenderContext(2, &notAGroup); }).find("pObject->Type == FE_Group"),
              std::string::npos);
}

TEST_F(FEngDrawFixture, TheCacheReplaysTheSameQuadsUntilTheObjectChanges)
{
    TextureInfo texture = {};
    texture.Width = 100;
    texture.Height = 60;
    FEImage image;
    FEImageData& d = MakeImageData(image, &texture, FEVector3(5, 6, 1), FEVector3(30, 40, 1));
    const std::vector<PacketFEng> first = Draw(image);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_NE(image.Cached, nullptr);
    EXPECT_EQ(image.Cached->mulNumTimesRendered, 1u);
    d.Pos = FEVector3(50, 60, 1);  // not marked changed: the cache is replayed
    const std::vector<PacketFEng> replay = Draw(image);
    EXPECT_EQ(image.Cached->mulNumTimesRendered, 2u);
    // The vertices still describe the old place, (5, 6), although the data already says (50, 60).
    // Code that writes to an object's data directly therefore has to set FF_RenderDirty too, or
    // the change stays unseen.
    EXPECT_EQ(std::memcmp(&first[0].vertices, &replay[0].vertices, sizeof(first[0].vertices)), 0);
    image.Flags |= FF_RenderDirty;
    const std::vector<PacketFEng> moved = Draw(image);
    EXPECT_FLOAT_EQ(moved[0].vertices[0].pos.x, 320.0f + 50.0f - 15.0f) << "rebuilt at the new place";
    // The count belongs to the built quads, not to the image: a rebuild starts it at 1 again.
    EXPECT_EQ(image.Cached->mulNumTimesRendered, 1u);

    // Without the cache every frame rebuilds, with the same packets.
    image.Flags &= ~FF_RenderDirty;
    // The dirty flag has just been cleared, so this switch alone decides how the next draw is
    // made. It stays off for the rest of the test, and the fixture's destructor turns it on again.
    RenderFEngCached = false;
    const std::vector<PacketFEng> uncached = Draw(image);
    ASSERT_EQ(uncached.size(), 1u);
    EXPECT_EQ(std::memcmp(&uncached[0].vertices, &moved[0].vertices, sizeof(moved[0].vertices)), 0);
    EXPECT_EQ(uncached[0].texture, moved[0].texture);
    EXPECT_EQ(uncached[0].vtxFmtAndDesc, moved[0].vtxFmtAndDesc);

    // Dropping the cache: on unload and when marked dirty.
    RenderObjectDisconnect disconnect(&render);
    disconnect.Callback(&image);
    EXPECT_EQ(image.Cached, nullptr);
    Draw(image);
    // ObjectDirtySetter is given no renderer, unlike RenderObjectDisconnect above, so the
    // fixture's own is put in the global instance around the callback and the former one returned
    // after it.
    cFEngRender* saved = cFEngRender::mInstance;
    cFEngRender::mInstance = &render;
    ObjectDirtySetter dirty;
    dirty.Callback(&image);
    cFEngRender::mInstance = saved;
    EXPECT_EQ(image.Cached, nullptr);
}

TEST_F(FEngDrawFixture, AMultiImageCarriesItsMaskLayerRotated)
{
    RegisteredTexture base(0x1111, 100, 60);
    RegisteredTexture mask(0x2222, 32, 32);
    FEMultiImage image;
    FEMultiImageData& d = MakeObjData<FEMultiImageData>(image, FEVector3(0, 0, 0));
    d.LowerRight = FEVector2(1, 1);
    d.TopLeftUV[0] = FEVector2(0, 0);
    d.BottomRightUV[0] = FEVector2(1, 1);
    image.pTextureInfo = &base.info;
    // The base texture is bound by pointer but the mask by its hash, so the mask has to be
    // registered before the image is drawn.
    image.hTexture[0] = 0x2222;
    std::vector<PacketFEng> p = Draw(image);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].vtxFmtAndDesc, 0x1A00);
    EXPECT_EQ(p[0].texture, &base.info);
    EXPECT_EQ(p[0].mask, &mask.info);
    // The mask's corners are scaled by the base texture's surface (100 / 128 and 60 / 64), not by
    // the mask's own, which at 32 x 32 would give 1.
    EXPECT_NEAR(p[0].vertices[2].uvMask.x, 100.0f / 128, 1e-5f);
    EXPECT_NEAR(p[0].vertices[2].uvMask.y, 60.0f / 64, 1e-5f);
    // Half a turn about the rectangle's centre swaps opposite corners.
    d.PivotRot = FEVector3(0, 0, 180);
    // PivotRot was written straight into the data, so without this flag the draw would replay the
    // unrotated mask.
    image.Flags |= FF_RenderDirty;
    p = Draw(image);
    // The rectangle's centre is (0.390625, 0.46875). Half a turn about it takes corner 0 from (0,
    // 0) to (0.78125, 0.9375), and corner 2 the other way; the wider tolerance leaves room for the
    // rotation's rounding.
    EXPECT_NEAR(p[0].vertices[0].uvMask.x, 100.0f / 128, 1e-3f);
    EXPECT_NEAR(p[0].vertices[0].uvMask.y, 60.0f / 64, 1e-3f);
    EXPECT_NEAR(p[0].vertices[2].uvMask.x, 0.0f, 1e-3f);
}

// An image whose package was pushed before its texture pack arrived shows
// the placeholder until the packages are marked dirty (as the pack's
// arrival does), then its texture; marked dirty before the pack leaves, it
// shows the placeholder again once it has gone. A layered image without a
// mask layer draws through no mask.
TEST_F(FEngDrawFixture, ImagesBindTheirTextureAgainWhenThePackagesAreMadeDirty)
{
    constexpr unsigned int kArriving = 0x3333;
    // Asking for hash 0 yields the texture that stands in for one that can't be found; the draws
    // below are compared with this pointer.
    TextureInfo* placeholder = GetTextureInfo(0, 1, 0);
    ASSERT_NE(placeholder, nullptr);
    FEImage plain;
    MakeImageData(plain, nullptr, FEVector3(0, 0, 0), FEVector3(10, 10, 1));
    FEMultiImage layered;
    MakeObjData<FEMultiImageData>(layered, FEVector3(0, 0, 0)).LowerRight = FEVector2(1, 1);
    cFEngRender* saved = cFEngRender::mInstance;
    cFEngRender::mInstance = &render;
    for (FEImage* image : {static_cast<FEImage*>(&plain), static_cast<FEImage*>(&layered)}) {
        SCOPED_TRACE(image->Type);
        // Only the hash is given, so the image has to look its texture up when drawn. Nothing is
        // registered under that hash yet, hence the placeholder.
        image->setHandle(kArriving);
        ASSERT_EQ(Draw(*image).at(0).texture, placeholder);
        ObjectDirtySetter dirty;
        {
            RegisteredTexture arrived(kArriving, 32, 32);
            // Without this the next draw would replay the cached quad with the placeholder, though
            // the texture can now be found.
            dirty.Callback(image);
            const std::vector<PacketFEng> p = Draw(*image);
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].texture, &arrived.info);
            EXPECT_EQ(p[0].mask, nullptr);
            EXPECT_EQ(p[0].vtxFmtAndDesc, 0x0A00);
            // Has to happen before the closing brace: the cached quad points to arrived.info,
            // which dies there, and a replay would hand out a pointer to a dead texture. With the
            // cache dropped, the next draw looks the hash up again and finds nothing.
            dirty.Callback(image);
        }
        EXPECT_EQ(Draw(*image).at(0).texture, placeholder);
    }
    cFEngRender::mInstance = saved;
}

TEST_F(FEngDrawFixture, BlurObjectsHiddenObjectsAndObjectsDrawnElsewhere)
{
    TextureInfo texture = {};
    texture.Width = texture.Height = 4;
    struct Case {
        const char* what;
        unsigned long nameHash, flags;
        size_t packets;
        Rendering::eFEngFX fx;
    };
    // Name and flags alone set the cases apart, as the image is otherwise the same each time. Flag
    // 0x8 or 0x1000 is enough by itself to hold an image back, and so is either of the two names
    // drawn elsewhere. The plain image at the end shows that the setup does draw when neither
    // applies.
    for (const Case& c : {Case{"the blur object", 0x2A703472u, 0, 1, Rendering::eFEngFX_Blur},
                          Case{"another platform's", 0xFFFFFFFFu, 0x8, 0, Rendering::eFEngFX_None},
                          Case{"another platform's", 0xFFFFFFFFu, 0x1000, 0, Rendering::eFEngFX_None},
                          Case{"drawn elsewhere", 0x603EEB61u, 0, 0, Rendering::eFEngFX_None},
                          Case{"drawn elsewhere", FEHashUpper("WORLDMAP_FOG"), 0, 0, Rendering::eFEngFX_None},
                          Case{"a plain image", 0x1234u, 0, 1, Rendering::eFEngFX_None}}) {
        FEImage image;
        MakeImageData(image, &texture, FEVector3(0, 0, 0), FEVector3(1, 1, 1));
        image.NameHash = c.nameHash;
        image.Flags = c.flags;
        const std::vector<PacketFEng> p = Draw(image);
        ASSERT_EQ(p.size(), c.packets) << c.what;
        // The cases that expect no packet have no p[0] to look at.
        if (!p.empty()) {
            EXPECT_EQ(p[0].fx, c.fx) << c.what;
        }
        if (c.fx == Rendering::eFEngFX_Blur) {
            EXPECT_EQ(image.Cached, nullptr) << "the blur draws nothing itself";
        }
    }
}

TEST_F(FEngDrawFixture, AMovieDrawsOnlyWhileThePlayerPlays)
{
    MoviePlayer player;
    MoviePlayer* const saved = gMoviePlayer;
    // The global points to a local of this test until it is restored at the end. The checks are
    // all EXPECT, which carry on after a failure, so the restoring line is still reached.
    gMoviePlayer = &player;
    FEMovie movie;
    MakeObjData<FEObjData>(movie, FEVector3(0, 0, 0));
    for (bool playing : {false, true}) {
        player.fStatus = playing ? MoviePlayer::kStatusPlaying : MoviePlayer::kStatusCreated;
        // A movie makes no packet in the FEng layer in either state; while playing it makes one in
        // the movie layer, which carries the function that draws it.
        EXPECT_TRUE(Draw(movie).empty());
        EXPECT_EQ(MoviePackets(), playing ? 1u : 0u);
        if (playing) {
            EXPECT_EQ(LayerManager::get<Rendering::LayerMovie>(Rendering::LAYER_MOVIE)->packet(0, 0)->renderFunc,
                      &REVDrawMovie);
        }
        EXPECT_NE(movie.Flags & FF_RenderDirty, 0u) << "a movie is always redrawn";
    }
    // No player at all is a valid state too: the movie is passed over.
    gMoviePlayer = nullptr;
    EXPECT_TRUE(Draw(movie).empty());
    EXPECT_EQ(MoviePackets(), 0u);
    gMoviePlayer = saved;
}

TEST_F(FEngDrawFixture, TooFewPolygonsStopTheProgram)
{
    FEImage image;
    // Makes room for one polygon only. The first AddPoly fills it, and the second must fail with
    // the limit in its message instead of writing past the end.
    FERenderObject* cached = cFEngRender::CreateCachedRender(&image, nullptr, 1);
    const unsigned int colours[4] = {};
    cached->AddPoly(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, 0, 0, 1, 1, colours);
    EXPECT_NE(FailureOf([&] { cached->AddPoly(-0.5f, -0.5f, 0.5f, 0.5f, 1.0f, 0, 0, 1, 1, colours); })
                  .find("FERenderObject mobPolyList doesn't have enough polys! max: 1"),
              std::string::npos);
    cFEngRender::RemoveCachedRender(&image);
    EXPECT_EQ(image.Cached, nullptr);
}

// A font with glyphs from the space to 'z', each 10 wide and 20 high.
struct FEngStringFixture : FEngDrawFixture {
    FEngStringFixture()
    {
        GlyphFontWriter::FontSource f{"test", "FONTTEX", 20, {}, false};
        // The 10 near the end is the step from one character to the next, which the measuring test
        // relies on: six characters at a scale of 2 come to 6 x 10 x 2 = 120.
        for (unsigned short c = 32; c <= 'z'; ++c) f.glyphs.push_back({c, 8, 20, 0, 0, 0, 0, 10, {}});
        ChunkWriter w;
        const std::vector<unsigned char> payload = GlyphFontWriter::FontChunkPayload(f);
        w.AddChunk(kFontChunkId, payload.data(), payload.size());
        // Rounded up to whole words, so 13 bytes would take 4 words. Holding the chunk in unsigned
        // ints rather than bytes gives it the alignment that the cast to bChunk needs.
        words.resize((w.GetBuffer().size() + 3) / 4);
        std::memcpy(words.data(), w.GetBuffer().data(), w.GetBuffer().size());
        EXPECT_TRUE(LoaderFEngFont(reinterpret_cast<bChunk*>(words.data())));
        // Loading adds the font at the end of the list, so it has to be picked up here, before
        // another font is loaded. The string then refers to it by FontHash, not by pointer.
        font = FEngFonts.GetTail();
        MakeObjData<FEObjData>(string, FEVector3(10, 20, 1));
        string.Handle = font->FontHash;
    }
    ~FEngStringFixture() override
    {
        // Unloading takes the same chunk that was loaded, so words has to keep its contents for
        // the whole test; members are destroyed only after this body has run.
        UnloaderFEngFont(reinterpret_cast<bChunk*>(words.data()));
        ClearLanguageStrings();
    }
    std::u16string Shown()
    {
        short out[64];
        // The loop below stops at the terminating zero, so the texts of these tests have to stay
        // shorter than 64 characters.
        cFEngRender::GetStringToRender(out, &string, 64);
        std::u16string s;
        for (int i = 0; out[i] != 0; ++i) s += static_cast<char16_t>(out[i]);
        return s;
    }
    std::vector<unsigned int> words;
    FEngFont* font = nullptr;
    FEString string;
};

TEST_F(FEngStringFixture, AStringIsOnePacketWithItsFontOnlyWhenTheFontHasATexture)
{
    const short own[] = {'h', 'i', 0};
    string.string = own;
    EXPECT_TRUE(Draw(string).empty()) << "the font has no texture";
    // The font names its texture by hash. Once that hash can be found the same string draws,
    // without having been marked dirty: the earlier empty draw is not held against it.
    RegisteredTexture texture(font->TextureHash, 64, 64);
    const std::vector<PacketFEng> p = Draw(string);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].vtxFmtAndDesc, 0x0A00);
    EXPECT_EQ(p[0].font, font);
    EXPECT_EQ(p[0].string, &string);
    EXPECT_EQ(p[0].texture, &texture.info);
    EXPECT_EQ(p[0].stringColor, 0x7F7F7F7Fu);
    // The string's place is its position plus the screen's middle, 10 + 320 = 330 and 20 + 240 =
    // 260, with no half size taken off as for an image.
    EXPECT_FLOAT_EQ(p[0].stringMatrix.v3.x, 330.0f);
    EXPECT_FLOAT_EQ(p[0].stringMatrix.v3.y, 260.0f);
    string.Handle = 0x12345678u;
    EXPECT_TRUE(Draw(string).empty()) << "no font, not drawn";
}

TEST_F(FEngStringFixture, TheFEngLayerDrawsAStringPacketGlyphByGlyph)
{
    FrameSyncScope sync;
    RenderEngineScope engine;
    const short own[] = {'a', 'b', 'c', 0};
    string.string = own;
    RegisteredTexture texture(font->TextureHash, 64, 64);
    // The font page the layer binds: a blank 64 x 64 image.
    alignas(32) static unsigned char image[64 * 64 * 4];
    TextureInfoPlatInfo plat;
    plat.Format = GX_TF_RGBA8;
    texture.info.NumMipMapLevels = 1;
    texture.info.ImageData = image;
    texture.info.ImageSize = sizeof(image);
    texture.info.SetPlatInfo(&plat);
    texture.info.Init(false);
    ASSERT_EQ(Draw(string).size(), 1u);
    // Cleared just before the layer renders, so the count below takes in nothing logged during
    // setup.
    GXHostClearLog();
    LayerManager::get<Rendering::LayerFEng>(Rendering::LAYER_FENG)->render();
    // One GXBegin for each of the three glyphs.
    EXPECT_EQ(GXHostCount("GXBegin"), 3u);
    // The texture that was bound is a local of this test, so the cached texture state is cleared
    // before it goes.
    eClearCachedTextureState();
}

TEST_F(FEngStringFixture, TheTextShownFollowsLabelLiteralAndUntranslatedRules)
{
    const short own[] = {'o', 'w', 'n', 0};
    string.string = own;
    string.LabelHash = 0x42;
    EXPECT_EQ(Shown(), u"own") << "no translation and no untranslated label: its own text";
    // This hash is the shared label for missing translations. Once it has a text, that text wins
    // over the string's own, until label 0x42 gets a translation of its own.
    AddLanguageString(0x136E857Fu, "untranslated");
    EXPECT_EQ(Shown(), u"untranslated");
    AddLanguageString(0x42, "label");
    EXPECT_EQ(Shown(), u"label");
    string.Flags |= 0x2;
    EXPECT_EQ(Shown(), u"own") << "literal";
    const short empty[] = {0};
    string.string = empty;
    string.Flags &= ~0x2ul;
    // Label 0x43 has no translation, so by the rule above the untranslated text would be shown; an
    // empty own text is the exception.
    string.LabelHash = 0x43;
    EXPECT_EQ(Shown(), u"") << "an empty own text stays empty";
}

TEST_F(FEngStringFixture, MeasuringUsesTheFontTheTextChoiceAndTheJustification)
{
    const short own[] = {'a', 'b', 'c', 0};
    string.string = own;
    string.LabelHash = 0x42;
    AddLanguageString(0x42, "abcdef");
    FEObjData& d = *string.GetObjData();
    // The negative scale across tells the two measurements apart: one takes its magnitude, the
    // other keeps its sign.
    d.Size = FEVector3(-2, 1, 1);
    string.Format = 0x1 | 0x8;  // centred across, anchored at the bottom
    FETextExtent e;
    // Six characters x 10 x 2 = 120 wide and 20 x 1 high. Centring moves the text left by half its
    // width, -60, and the bottom anchor moves it up by its full height, -20.
    ASSERT_TRUE(FEngMeasureText(&string, true, kMeasurePlain, true, e));
    EXPECT_FLOAT_EQ(e.width, 120.0f) << "the label's six characters, |size| 2";
    EXPECT_FLOAT_EQ(e.height, 20.0f);
    EXPECT_FLOAT_EQ(e.xOffset, -60.0f);
    EXPECT_FLOAT_EQ(e.yOffset, -20.0f);
    ASSERT_TRUE(FEngMeasureText(&string, false, kMeasurePlain, false, e));
    // Three characters x 10 x -2 = -60: a mirrored string measures a negative width when its size
    // is taken as stored.
    EXPECT_FLOAT_EQ(e.width, -60.0f) << "its own three characters, size as stored";
    string.Handle = 0x12345678u;
    // Cleared first, or the -60 from the last call would still be there and the zero below would
    // say nothing about a failed measurement.
    e = FETextExtent{};
    EXPECT_FALSE(FEngMeasureText(&string, true, kMeasurePlain, true, e));
    EXPECT_EQ(e.width, 0.0f);
}

}  // namespace
