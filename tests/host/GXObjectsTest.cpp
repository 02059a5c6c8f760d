// Texture and palette objects, the copy filter and the callback setters.
#include <cmath>

#include "GXTestSupport.h"

namespace {

// Checks texture and palette objects through their getters, then what the consumer holds once they
// are loaded. Each TexCase row is both the input of the init calls and the answer expected from
// the getters. Tests of the objects alone need no FIFO, while those on the GXHostTest fixture send
// commands and call GXDrawDone before they read GXHostProcessor, since queued commands have no
// effect until then. The rest covers the copy filter, in the call log and in the state, the
// callback setters, which hand back the callback they replace, and the counters.
struct TexCase {
    const char* name;
    // Chooses GXInitTexObjCI, the only init that takes a palette slot. In the other rows tlut is
    // not passed on and the getter has to return 0.
    bool ci;
    GXTexFmt format;
    u16 width, height;
    GXTexWrapMode wrapS, wrapT;
    GXBool mipmap;
    // When false, the filters, levels, bias and anisotropy of the row are not passed to any call;
    // they are the defaults expected from the init.
    bool lod;  // GXInitTexObjLOD after the init
    GXTexFilter minFilter, magFilter;
    f32 minLOD, maxLOD, bias;
    GXBool biasClamp, edgeLOD;
    GXAnisotropy aniso;
    u32 tlut;
};

}  // namespace

TEST(GXTexObjects, GettersReturnWhatTheInitCallsSet) {
    // 64 bytes do for a 256 x 64 image because the objects only keep the address, and no texel is
    // read here.
    alignas(32) static u8 image[64];
    const TexCase cases[] = {
        // A plain image keeps linear filters, one level, no bias.
        {"plain", false, GX_TF_RGBA8, 12, 16, GX_CLAMP, GX_REPEAT, GX_FALSE, false, GX_LINEAR, GX_LINEAR, 0, 0, 0,
         GX_FALSE, GX_FALSE, GX_ANISO_1, 0},
        // A mipmapped 256 x 64 image: levels down to 1 x 1 (0 to 8), trilinear.
        {"mipmap", false, GX_TF_CMPR, 256, 64, GX_REPEAT, GX_REPEAT, GX_TRUE, false, GX_LIN_MIP_LIN, GX_LINEAR, 0, 8,
         0, GX_FALSE, GX_FALSE, GX_ANISO_1, 0},
        // The sharpened mipmap of the texture loader: bias -1.2, no clamp, anisotropy 4.
        {"lod", false, GX_TF_RGB565, 128, 128, GX_REPEAT, GX_CLAMP, GX_TRUE, true, GX_LIN_MIP_LIN, GX_LINEAR, 0, 6,
         -1.2f, GX_FALSE, GX_TRUE, GX_ANISO_4, 0},
        {"lod clamp", false, GX_TF_IA8, 64, 32, GX_MIRROR, GX_CLAMP, GX_TRUE, true, GX_LIN_MIP_NEAR, GX_NEAR, 1, 3,
         0.5f, GX_TRUE, GX_FALSE, GX_ANISO_2, 0},
        // Colour-index images with their palette slots.
        {"C4 slot 3", true, GX_TF_C4, 32, 32, GX_REPEAT, GX_REPEAT, GX_FALSE, false, GX_LINEAR, GX_LINEAR, 0, 0, 0,
         GX_FALSE, GX_FALSE, GX_ANISO_1, 3},
        {"C8 light map", true, GX_TF_C8, 64, 64, GX_CLAMP, GX_CLAMP, GX_TRUE, true, GX_LIN_MIP_NEAR, GX_LINEAR, 0, 2,
         0, GX_TRUE, GX_TRUE, GX_ANISO_1, 6},
        {"C14X2", true, GX_TF_C14X2, 8, 8, GX_CLAMP, GX_CLAMP, GX_FALSE, false, GX_LINEAR, GX_LINEAR, 0, 0, 0,
         GX_FALSE, GX_FALSE, GX_ANISO_1, 15},
    };
    for (const TexCase& c : cases) {
        SCOPED_TRACE(c.name);
        GXTexObj obj;
        if (c.ci) GXInitTexObjCI(&obj, image, c.width, c.height, c.format, c.wrapS, c.wrapT, c.mipmap, c.tlut);
        else GXInitTexObj(&obj, image, c.width, c.height, c.format, c.wrapS, c.wrapT, c.mipmap);
        // Must follow the init, which writes its own defaults into these same fields.
        if (c.lod)
            GXInitTexObjLOD(&obj, c.minFilter, c.magFilter, c.minLOD, c.maxLOD, c.bias, c.biasClamp, c.edgeLOD,
                            c.aniso);
        EXPECT_EQ(GXGetTexObjData(&obj), image);
        EXPECT_EQ(GXGetTexObjFmt(&obj), c.format);
        EXPECT_EQ(GXGetTexObjWidth(&obj), c.width);
        EXPECT_EQ(GXGetTexObjHeight(&obj), c.height);
        EXPECT_EQ(GXGetTexObjMipMap(&obj), c.mipmap);
        EXPECT_EQ(GXGetTexObjWrapS(&obj), c.wrapS);
        EXPECT_EQ(GXGetTexObjWrapT(&obj), c.wrapT);
        EXPECT_EQ(GXGetTexObjMinFilt(&obj), c.minFilter);
        EXPECT_EQ(GXGetTexObjMagFilt(&obj), c.magFilter);
        EXPECT_EQ(GXGetTexObjMinLOD(&obj), c.minLOD);
        EXPECT_EQ(GXGetTexObjMaxLOD(&obj), c.maxLOD);
        // An exact comparison: -1.2f has no short binary form, so an object that stored the bias
        // in coarse fixed-point steps would fail here.
        EXPECT_EQ(GXGetTexObjLODBias(&obj), c.bias);
        EXPECT_EQ(GXGetTexObjBiasClamp(&obj), c.biasClamp);
        EXPECT_EQ(GXGetTexObjEdgeLOD(&obj), c.edgeLOD);
        EXPECT_EQ(GXGetTexObjMaxAniso(&obj), c.aniso);
        EXPECT_EQ(GXGetTexObjTlut(&obj), c.tlut);
    }
}

TEST(GXTexObjects, FilterAndAnisotropyFormsChangeOnlyTheirOwnFields) {
    alignas(32) static u8 image[32];
    GXTexObj obj;
    GXInitTexObj(&obj, image, 16, 16, GX_TF_I8, GX_REPEAT, GX_REPEAT, GX_TRUE);
    // Sets values that differ from the init's defaults, so that a later call which reset them
    // would show. The default top level of a 16 x 16 mipmap is 4, for example, and here it is 3.
    GXInitTexObjLOD(&obj, GX_LIN_MIP_LIN, GX_LINEAR, 0, 3, -1.2f, GX_FALSE, GX_TRUE, GX_ANISO_4);
    GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
    GXInitTexObjMaxAniso(&obj, GX_ANISO_2);
    EXPECT_EQ(GXGetTexObjMinFilt(&obj), GX_NEAR);
    EXPECT_EQ(GXGetTexObjMagFilt(&obj), GX_NEAR);
    EXPECT_EQ(GXGetTexObjMaxLOD(&obj), 3);
    EXPECT_EQ(GXGetTexObjLODBias(&obj), -1.2f);
    EXPECT_EQ(GXGetTexObjEdgeLOD(&obj), GX_TRUE);
    EXPECT_EQ(GXGetTexObjMaxAniso(&obj), GX_ANISO_2);
    EXPECT_EQ(GXGetTexObjMipMap(&obj), GX_TRUE);
}

TEST(GXTexObjects, PaletteObjectsKeepTheirPaletteFormatAndSize) {
    alignas(32) static u16 palette[256];
    const struct {
        GXTlutFmt format;
        u16 entries;
    } cases[] = {{GX_TL_IA8, 256}, {GX_TL_RGB5A3, 16}, {GX_TL_RGB565, 256}};
    // The RGB5A3 case declares 16 entries over an array of 256: the object reports the count it
    // was given.
    for (const auto& c : cases) {
        GXTlutObj obj;
        GXInitTlutObj(&obj, palette, c.format, c.entries);
        EXPECT_EQ(GXGetTlutObjData(&obj), palette);
        EXPECT_EQ(GXGetTlutObjFmt(&obj), c.format);
        EXPECT_EQ(GXGetTlutObjNumEntries(&obj), c.entries);
    }
}

TEST_F(GXHostTest, LoadingAColourIndexTextureBindsItsPaletteRegion) {
    alignas(32) static u8 image[32 * 32];
    alignas(32) static u16 palette[256];
    GXTlutObj tlut;
    GXInitTlutObj(&tlut, palette, GX_TL_RGB5A3, 256);
    // Comes before the texture load. The texture object knows only the slot number 5; the
    // palette's address in texture memory and its format come from what was loaded into that slot.
    GXLoadTlut(&tlut, 5);
    GXTexObj obj;
    GXInitTexObjCI(&obj, image, 32, 32, GX_TF_C8, GX_CLAMP, GX_REPEAT, GX_FALSE, 5);
    GXLoadTexObj(&obj, GX_TEXMAP5);
    GXDrawDone();
    const GXHostState& s = GXHostProcessor();
    EXPECT_EQ(s.tlutLoads, 1u);
    EXPECT_EQ(s.lastTlutSource, u32(reinterpret_cast<uintptr_t>(palette)));
    // Slot 5 is at 0xF0000 + 5 * 0x2000 = 0xFA000. The texture map has to point to the same
    // address, which is checked below.
    EXPECT_EQ(s.lastTlutTmem, 0xF0000u + 5 * 0x2000);
    EXPECT_EQ(s.lastTlutSize, u32(GX_TLUT_256));
    const GXHostTexMap& m = s.texMap[5];
    EXPECT_EQ(m.image, u32(reinterpret_cast<uintptr_t>(image)));
    EXPECT_EQ(m.format, GX_TF_C8);
    EXPECT_EQ(m.width, 32);
    EXPECT_EQ(m.wrapT, GX_REPEAT);
    // Map 5 gets the region 5 * 0x8000 = 0x28000. It follows the map number, while the palette
    // region follows the slot number; both happen to be 5.
    EXPECT_EQ(m.tmemEven, 5u * 0x8000);
    EXPECT_EQ(m.tlutTmem, 0xF0000u + 5 * 0x2000);
    // GX_TL_RGB5A3 was only ever given to the palette object, so it reached the map through the
    // slot.
    EXPECT_EQ(m.tlutFormat, GX_TL_RGB5A3);
}

TEST(GXTexObjects, BufferSizesRoundEachLevelToWholeTiles) {
    EXPECT_EQ(GXGetTexBufferSize(512, 512, GX_TF_RGBA8, GX_FALSE, 0), 512u * 512 * 4);
    EXPECT_EQ(GXGetTexBufferSize(5, 4, GX_TF_I4, GX_FALSE, 0), 32u);  // one 8 x 8 tile
    // CMPR takes half a byte per texel, so 512 x 512 comes to 131072 bytes.
    EXPECT_EQ(GXGetTexBufferSize(512, 512, GX_TF_CMPR, GX_FALSE, 0), 512u * 512 / 2);
    // Four levels: 8 x 8 is four 4 x 4 tiles of 32 bytes, 4 x 4 is one, and 2 x 2 and 1 x 1 still
    // take a whole tile each, 224 bytes in all.
    EXPECT_EQ(GXGetTexBufferSize(8, 8, GX_TF_RGB565, GX_TRUE, 4), 128u + 32 + 32 + 32);
}

TEST_F(GXHostTest, CopyFilterOffLogsSevenZeroCoefficients) {
    const u8 pattern[12][2] = {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6},
                               {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}};
    const u8 off[7] = {0, 0, 0, 0, 0, 0, 0};
    GXSetCopyFilter(GX_FALSE, pattern, GX_TRUE, off);
    const int i = GXHostFind("GXSetCopyFilter");
    // A negative index means the call was not logged, and it must not be used to index the log.
    ASSERT_GE(i, 0);
    const std::vector<double>& args = GXHostCalls()[i].args;
    // The flag, 12 pairs of samples, the vertical flag and 7 coefficients: 1 + 24 + 1 + 7 = 33. So
    // the samples are arguments 1 to 24, the vertical flag is 25 and the coefficients are 26 to
    // 32.
    ASSERT_EQ(args.size(), 33u);
    EXPECT_EQ(args[1], 6);  // the sample pattern is kept too
    EXPECT_EQ(args[25], 1);
    for (int k = 26; k < 33; ++k) EXPECT_EQ(args[k], 0) << k;
    GXDrawDone();
    // The vertical filter stays on although its coefficients are zero; both are passed on as
    // given.
    EXPECT_EQ(GXHostProcessor().copyVFilter, 1);
    for (u8 c : GXHostProcessor().copyCoefficients) EXPECT_EQ(c, 0);
}

namespace {
// The empty callbacks here are only compared by address.
void BreakA() {}
void BreakB() {}
void SyncA(u16) {}
// The callback is a plain function that gets nothing but the token, so the result has to go
// through a static.
u16 sSyncToken = 0;
void SyncRecord(u16 token) { sSyncToken = token; }
// Returns no region, so it must not be installed when a texture is loaded. The test below puts the
// library's callback back at once.
GXTexRegion* RegionA(const GXTexObj*, GXTexMapID) { return nullptr; }
GXTlutRegion* TlutA(u32) { return nullptr; }
}  // namespace

TEST_F(GXHostTest, EachCallbackSetterReturnsTheCallbackItReplaced) {
    EXPECT_EQ(GXSetBreakPtCallback(BreakA), nullptr);
    EXPECT_EQ(GXSetBreakPtCallback(BreakB), &BreakA);
    EXPECT_EQ(GXSetBreakPtCallback(nullptr), &BreakB);

    EXPECT_EQ(GXSetDrawSyncCallback(SyncA), nullptr);
    EXPECT_EQ(GXSetDrawSyncCallback(nullptr), &SyncA);

    // The region callbacks replace the library's own, which come back to be restored later.
    GXTexRegionCallback libraryTex = GXSetTexRegionCallback(RegionA);
    ASSERT_NE(libraryTex, nullptr);
    // Loading textures depends on the library's callback, so it goes back in, and the same call
    // proves that RegionA was the one installed.
    EXPECT_EQ(GXSetTexRegionCallback(libraryTex), &RegionA);
    GXTlutRegionCallback libraryTlut = GXSetTlutRegionCallback(TlutA);
    ASSERT_NE(libraryTlut, nullptr);
    EXPECT_EQ(GXSetTlutRegionCallback(libraryTlut), &TlutA);
}

TEST_F(GXHostTest, DrawSyncTokenReachesItsCallbackWhenConsumed) {
    GXSetDrawSyncCallback(SyncRecord);
    sSyncToken = 0;
    GXSetDrawSync(0x1234);
    EXPECT_EQ(sSyncToken, 0);  // still queued
    // Runs the queue up to its end, token included, so the callback has been called by the time
    // this returns.
    GXDrawDone();
    EXPECT_EQ(sSyncToken, 0x1234);
}

TEST_F(GXHostTest, CountersReadZero) {
    // Starting at 7 tells a counter that was written as zero from one that was left alone: two
    // untouched ones would add up to 14.
    u32 a = 7, b = 7, c = 7, d = 7, e = 7, f = 7;
    GXSetGPMetric(GX_PERF0_TRIANGLES, GX_PERF1_VERTICES);
    GXReadGPMetric(&a, &b);
    EXPECT_EQ(a + b, 0u);
    a = b = 7;
    GXReadVCacheMetric(&a, &b, &c);
    EXPECT_EQ(a + b + c, 0u);
    // Only these three were cleared by the reads above; d, e and f still hold their 7.
    a = b = c = 7;
    GXReadPixMetric(&a, &b, &c, &d, &e, &f);
    EXPECT_EQ(a + b + c + d + e + f, 0u);
}
