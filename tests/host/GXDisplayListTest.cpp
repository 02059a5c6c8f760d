// Display lists: recording, replay, the builder's fixed buffers, the writer,
// and lists that are refused or cut short.
#include <cstring>

#include "host/gx/GD.h"
#include "GXTestSupport.h"
#include "host/os/OSReport.h"
#include "lib/GXDisplayListWriter.h"

namespace {

// A little scene: state, a matrix and a strip of three vertices.
void DrawScene() {
    // Clearing first leaves the descriptor with just position and colour 0, so each vertex is 12
    // bytes of floats plus 4 of colour, 16 in all, the figure the size check of the first test
    // counts with.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetCullMode(GX_CULL_BACK);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
    GXSetTevColor(GX_TEVREG1, GXColor{1, 2, 3, 4});
    // Identity with the translation 5, 6, 7. It goes to slot 2, not slot 0, so a replay that
    // loaded the wrong rows would differ when matrixRows is compared.
    Mtx m = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}};
    GXLoadPosMtxImm(m, GX_PNMTX2);
    GXSetFog(GX_FOG_LIN, 10, 100, 0.25f, 10000, GXColor{9, 9, 9, 255});
    // The count of 3 must equal the vertices sent below, and each vertex must send position, then
    // colour, the order in which the descriptor's attributes are read. The vertices are (0,0,1),
    // (1,1,1) and (2,4,1), with red 0, 1 and 2.
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 3);
    for (int i = 0; i < 3; ++i) {
        GXPosition3f32(f32(i), f32(i * i), 1);
        GXColor4u8(u8(i), 0x80, 0x40, 0xFF);
    }
    GXEnd();
}

// Compares the state that DrawScene sets, field by field, and then the primitives. Floats are
// compared as bytes, so a replay has to give the same bits and not just close values. A field
// added to DrawScene is only covered once it is added here too.
void ExpectSameDraw(const GXHostState& a, const std::vector<GXHostPrimitive>& pa, const GXHostState& b,
                    const std::vector<GXHostPrimitive>& pb) {
    EXPECT_EQ(a.cullMode, b.cullMode);
    EXPECT_EQ(0, std::memcmp(a.blend, b.blend, sizeof a.blend));
    EXPECT_EQ(a.tevColor[1], b.tevColor[1]);
    EXPECT_EQ(0, std::memcmp(a.matrixRows, b.matrixRows, sizeof a.matrixRows));
    EXPECT_EQ(a.fogType, b.fogType);
    EXPECT_EQ(0, std::memcmp(a.fog, b.fog, sizeof a.fog));
    EXPECT_EQ(0, std::memcmp(&a.vtxDesc, &b.vtxDesc, sizeof a.vtxDesc));
    // The sizes are asserted, not expected, because the loops index both vectors with one counter.
    // A failed assert returns from this helper only; the calling test goes on.
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].prim, pb[i].prim);
        ASSERT_EQ(pa[i].vertices.size(), pb[i].vertices.size());
        for (size_t v = 0; v < pa[i].vertices.size(); ++v) {
            EXPECT_EQ(0, std::memcmp(pa[i].vertices[v].pos, pb[i].vertices[v].pos, sizeof(f32) * 3));
            // Red is the channel that DrawScene varies from vertex to vertex, so it also shows
            // vertices replayed in the wrong order.
            EXPECT_EQ(pa[i].vertices[v].colour[0].r, pb[i].vertices[v].colour[0].r);
        }
    }
}

// The lists are 32-byte aligned and their sizes are multiples of 32, without which
// GXBeginDisplayList refuses them. Tests share them, so a test that checks for untouched bytes
// must fill its list first.
alignas(32) u8 sList[512];
alignas(32) u8 sList2[256];

}  // namespace

TEST_F(GXHostTest, EndDisplayListReturnsAPaddedSizeCoveringWhatWasWritten) {
    GXBeginDisplayList(sList, sizeof sList);
    GXSetCullMode(GX_CULL_FRONT);  // 2 bytes
    const u32 small = GXEndDisplayList();
    EXPECT_EQ(small, 32u);
    GXBeginDisplayList(sList, sizeof sList);
    DrawScene();
    const u32 size = GXEndDisplayList();
    // A multiple of 32 above 48 is at least 64, so this list takes two blocks or more, while the
    // single cull command above took one.
    EXPECT_EQ(size % 32, 0u);
    EXPECT_GT(size, 3u * 16);  // three vertices of 16 bytes and the state
    EXPECT_LE(size, sizeof sList);
    // Recording does not run the list.
    GXDrawDone();
    // The drain above would have run anything that reached the FIFO. The two recordings hold
    // GX_CULL_FRONT and GX_CULL_BACK, yet the processor still has its initial GX_CULL_NONE.
    EXPECT_TRUE(Prims().empty());
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_NONE);
}

TEST_F(GXHostTest, AReplayedListDrawsAndLeavesTheStateOfTheDirectCalls) {
    DrawScene();
    GXDrawDone();
    // Copies, not references: the reset and the replay below must not be able to change the
    // results of the direct run.
    const GXHostState direct = GXHostProcessor();
    const std::vector<GXHostPrimitive> directPrims = Prims();
    ASSERT_EQ(directPrims.size(), 1u);

    // Without the reset, state left by the direct calls would satisfy the comparison even if the
    // replay set nothing.
    GXHostReset();
    GXHostClearLog();
    GXBeginDisplayList(sList, sizeof sList);
    DrawScene();
    const u32 size = GXEndDisplayList();
    GXCallDisplayList(sList, size);
    GXDrawDone();
    ExpectSameDraw(direct, directPrims, GXHostProcessor(), Prims());

    // Called again, it draws again and the state it set stays in force.
    GXCallDisplayList(sList, size);
    GXDrawDone();
    // One primitive for each of the two calls; that of the direct run went with the reset and the
    // cleared log.
    EXPECT_EQ(Prims().size(), 2u);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_BACK);
}

TEST_F(GXHostTest, AListThatOverflowsEndsAtZeroAndLeavesTheGuardUntouched) {
    // 64 bytes for the list and 32 of guard behind them. Only the 64 are passed to the begin, so a
    // changed byte from index 64 on is a write past the list.
    alignas(32) static u8 area[64 + 32];
    std::memset(area, 0xAB, sizeof area);
    GXBeginDisplayList(area, 64);
    // Two commands take 44 bytes and the third would end at 66, past the 64. All five come to 110
    // bytes, which would run over the whole guard if nothing stopped them.
    for (int i = 0; i < 5; ++i) GXSetFog(GX_FOG_LIN, 1, 2, 3, 4, GXColor{1, 1, 1, 1});  // 22 bytes each
    EXPECT_EQ(GXEndDisplayList(), 0u);
    for (size_t i = 64; i < sizeof area; ++i) ASSERT_EQ(area[i], 0xAB) << i;
    // Commands after the end go to the FIFO again.
    GXSetCullMode(GX_CULL_FRONT);
    GXDrawDone();
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
    // The fog commands of the lost list were not sent to the FIFO instead: the type is still
    // GX_FOG_NONE after the drain.
    EXPECT_EQ(GXHostProcessor().fogType, GX_FOG_NONE);
}

TEST_F(GXHostTest, BadBeginsAreRefusedAndTheirEndReturnsZero) {
    alignas(32) static u8 area[128];
    // Each case breaks one rule and keeps the others (area + 4 has a good size, size 40 has an
    // aligned buffer), so its fault can only come from the rule it names.
    struct {
        const char* name;
        u8* list;
        u32 size;
    } cases[] = {{"unaligned", area + 4, 64}, {"size not a multiple of 32", area, 40}, {"no buffer", nullptr, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(area, 0xAB, sizeof area);
        // The fault count keeps growing from case to case, so it is compared with the value taken
        // just before the begin.
        const u32 faults = GXHostFaultCount();
        GXBeginDisplayList(c.list, c.size);
        // Between a refused begin and its end, commands are dropped: they reach neither the buffer
        // nor the FIFO, as the two checks after the end show.
        GXSetCullMode(GX_CULL_FRONT);
        EXPECT_EQ(GXEndDisplayList(), 0u);
        EXPECT_EQ(GXHostFaultCount(), faults + 1);
        for (u8 b : area) ASSERT_EQ(b, 0xAB);
        GXDrawDone();
        EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_NONE);  // recorded nowhere
    }
    // A begin while a list records: refused, and that list is lost.
    const u32 faults = GXHostFaultCount();
    GXBeginDisplayList(sList, sizeof sList);
    // sList2 is a valid buffer, so the refusal comes from the recording already open on sList. The
    // end then returns 0 for sList too, and a caller must not replay either one.
    GXBeginDisplayList(sList2, sizeof sList2);
    GXSetCullMode(GX_CULL_FRONT);
    EXPECT_EQ(GXEndDisplayList(), 0u);
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
}

TEST_F(GXHostTest, EndWithoutBeginReturnsZeroAndWritesNothing) {
    // The bytes may come from an earlier test, so they are set to a known value before any are
    // checked.
    std::memset(sList2, 0xAB, sizeof sList2);
    EXPECT_EQ(GXEndDisplayList(), 0u);
    GXBeginDisplayList(sList2, 64);
    GXSetCullMode(GX_CULL_FRONT);
    EXPECT_EQ(GXEndDisplayList(), 32u);
    EXPECT_EQ(GXEndDisplayList(), 0u);  // the second end has nothing to end
    // The padding stops at the next multiple of 32. With 2 bytes written it ends at 32, although
    // the list was given 64.
    for (size_t i = 32; i < sizeof sList2; ++i) ASSERT_EQ(sList2[i], 0xAB) << i;
}

namespace {

// The world layers' lists, built as the renderer builds them at load time.
alignas(32) u8 sVtxList[96];
alignas(32) u8 sDiffuseList[96];
alignas(32) u8 sLightmapList[160];
// Serves as the image of both texture lists and as the memory behind the vertex arrays. At one
// byte per texel its 4096 bytes are one 64 x 64 C8 level.
alignas(32) u8 sImage[64 * 64];
alignas(32) u16 sPalette[2 * 256];  // the light map's two palettes

// Writes through the current GD object and returns the bytes used before padding. Like the other
// two builders it leaves dl current, so that callers can read the padded offset; they must then
// call GDSetCurrent(nullptr) before dl goes out of scope.
u32 BuildVertexList(GDLObj* dl) {
    static const GXVtxDescList desc[] = {{GX_VA_POS, GX_INDEX16}, {GX_VA_NRM, GX_INDEX16}, {GX_VA_TEX0, GX_INDEX16},
                                         {GX_VA_TEX1, GX_INDEX16}, {GX_VA_TEX2, GX_INDEX16}, {GX_VA_TEX3, GX_INDEX16},
                                         {GX_VA_NULL, GX_NONE}};
    // The object has to be set up and made current before the first GDSet call, since those calls
    // take no object and write to the current one.
    GDInitGDLObj(dl, sVtxList, sizeof sVtxList);
    GDSetCurrent(dl);
    GDSetVtxDescv(desc);
    GDSetArray(GX_VA_POS, sImage, 6);
    GDSetArray(GX_VA_NRM, sImage + 1024, 4);
    for (u32 t = 0; t < 4; ++t) GDSetArray(static_cast<GXAttr>(GX_VA_TEX0 + t), sImage + 2048, 4);
    // Read before the padding: afterwards the offset is rounded up to 32 and the real size can't
    // be told.
    const u32 used = GDGetCurrOffset();
    GDPadCurr32();
    GDFlushCurrToMem();
    return used;
}

u32 BuildDiffuseList(GDLObj* dl) {
    GDInitGDLObj(dl, sDiffuseList, sizeof sDiffuseList);
    GDSetCurrent(dl);
    GDSetCullMode(GX_CULL_FRONT);
    GDSetTexLookupMode(GX_TEXMAP0, GX_REPEAT, GX_CLAMP, GX_LIN_MIP_NEAR, GX_LINEAR, 0, 5, 0, GX_TRUE, GX_TRUE,
                       GX_ANISO_1);
    GDSetTexCoordScale2(GX_TEXCOORD0, 64, GX_TRUE, GX_FALSE, 64, GX_FALSE, GX_FALSE);
    GDSetTexImgAttr(GX_TEXMAP0, 64, 64, GX_TF_C8);
    GDSetTexImgPtr(GX_TEXMAP0, sImage);
    // The even region is 32K long and starts at 0, so the odd one begins right behind it, at
    // 0x8000.
    GDSetTexCached(GX_TEXMAP0, 0, GX_TEXCACHE_32K, 0x8000, GX_TEXCACHE_32K);
    // The texture finds its palette by this address, so it must equal the one passed to GDLoadTlut
    // below. The colour format is given here, with the texture; the load only moves entries.
    GDSetTexTlut(GX_TEXMAP0, 0xF0000, GX_TL_RGB5A3);
    GDLoadTlut(sPalette, 0xF0000, GX_TLUT_256);
    const u32 used = GDGetCurrOffset();
    GDPadCurr32();
    return used;
}

u32 BuildLightmapList(GDLObj* dl) {
    GDInitGDLObj(dl, sLightmapList, sizeof sLightmapList);
    GDSetCurrent(dl);
    for (u32 i = 0; i < 2; ++i) {
        const GXTexMapID map = static_cast<GXTexMapID>(GX_TEXMAP6 + i);
        // The scale belongs to the coordinate, not to the map, so it is written once, in the first
        // pass, and not again for the second map.
        if (i == 0) GDSetTexCoordScale2(GX_TEXCOORD1, 64, GX_FALSE, GX_FALSE, 64, GX_FALSE, GX_FALSE);
        GDSetTexLookupMode(map, GX_CLAMP, GX_CLAMP, GX_LIN_MIP_NEAR, GX_LINEAR, 0, 3, 0, GX_FALSE, GX_FALSE,
                           GX_ANISO_1);
        GDSetTexImgAttr(map, 64, 64, GX_TF_C8);
        GDSetTexCached(map, 0x60000, GX_TEXCACHE_32K, 0x68000, GX_TEXCACHE_32K);
        GDSetTexImgPtr(map, sImage);
        // Palette slots are 0x2000 apart, so map 6 uses 0xFC000 and map 7 uses 0xFE000. The load
        // below must use the same address.
        GDSetTexTlut(map, 0xF0000 + 0x2000 * (6 + i), GX_TL_IA8);
        // The offset counts bytes, hence the cast from u16: 256 entries of 2 bytes make 512, which
        // is where the second palette starts.
        GDLoadTlut(reinterpret_cast<u8*>(sPalette) + 512 * i, 0xF0000 + 0x2000 * (6 + i), GX_TLUT_256);
    }
    const u32 used = GDGetCurrOffset();
    GDPadCurr32();
    return used;
}

}  // namespace

TEST_F(GXHostTest, TheWorldModelListsFitTheirBuffers) {
    GDLObj dl;
    const struct {
        const char* name;
        u32 (*build)(GDLObj*);
        u32 buffer;
    } cases[] = {{"vertex arrays", BuildVertexList, 96},
                 {"C8 diffuse with its palette load", BuildDiffuseList, 96},
                 {"two-map light map", BuildLightmapList, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 used = c.build(&dl);
        // The flag matters more than the size check below: once a write has overflowed, the offset
        // stops growing, so it would still look as if the list fitted.
        EXPECT_FALSE(dl.overflowed);
        EXPECT_LE(used, c.buffer);
        EXPECT_EQ(GDGetCurrOffset() % 32, 0u);
        EXPECT_LE(GDGetCurrOffset(), c.buffer);
    }
    // dl is a local, and the GD calls would go on using it through the current pointer after the
    // test has returned.
    GDSetCurrent(nullptr);
    // Called with its buffer's size, each list reads no-ops past what was written.
    for (const auto& c : cases) {
        // Built again because dl only describes the list built last, and its start is needed for
        // the call.
        c.build(&dl);
        GDSetCurrent(nullptr);
        GXCallDisplayList(dl.start, c.buffer);
    }
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), 0u);
}

TEST_F(GXHostTest, ALightmapListCalledThroughTheWriteGatherPipeReplays) {
    GDLObj dl;
    BuildLightmapList(&dl);
    GDSetCurrent(nullptr);
    ASSERT_EQ(GDGetCurrOffset(), 0u);
    // The call is now written by hand: one opcode byte, a 32-bit address and a 32-bit size, in
    // that order and with nothing in between, or the consumer would read the fields from the wrong
    // bytes.
    GXFlush();
    GXWGFifo.u8 = GX_OP_CALL;
    GXWGFifo.u32 = u32(reinterpret_cast<uintptr_t>(sLightmapList));
    GXWGFifo.u32 = 160;
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), 0u);
    const GXHostState& s = GXHostProcessor();
    for (u32 i = 0; i < 2; ++i) {
        const GXHostTexMap& m = s.texMap[6 + i];
        EXPECT_EQ(m.image, u32(reinterpret_cast<uintptr_t>(sImage)));
        EXPECT_EQ(m.format, GX_TF_C8);
        EXPECT_EQ(m.minFilter, GX_LIN_MIP_NEAR);
        EXPECT_EQ(m.maxLOD, 3.0f);
        EXPECT_EQ(m.tmemEven, 0x60000u);
        EXPECT_EQ(m.tmemOdd, 0x68000u);
        // 0xFC000 for map 6 and 0xFE000 for map 7. Equal values would mean that both maps read one
        // palette.
        EXPECT_EQ(m.tlutTmem, 0xF0000u + 0x2000 * (6 + i));
        EXPECT_EQ(m.tlutFormat, GX_TL_IA8);
    }
    EXPECT_EQ(s.texCoordScale[1][0], 64);
    EXPECT_EQ(s.tlutLoads, 2u);
    // The loads ran in loop order, so the last source is the second palette, 512 bytes into
    // sPalette.
    EXPECT_EQ(s.lastTlutSource, u32(reinterpret_cast<uintptr_t>(sPalette)) + 512);
}

TEST_F(GXHostTest, TheVertexListSetsDescriptorAndArrays) {
    GDLObj dl;
    BuildVertexList(&dl);
    GDSetCurrent(nullptr);
    GXCallDisplayList(sVtxList, sizeof sVtxList);
    GXDrawDone();
    const GXHostState& s = GXHostProcessor();
    EXPECT_EQ(s.vtxDesc.type[GX_VA_POS], GX_INDEX16);
    EXPECT_EQ(s.vtxDesc.type[GX_VA_TEX3], GX_INDEX16);
    // Colour 0 is not in the builder's descriptor list, so it has to read as absent.
    EXPECT_EQ(s.vtxDesc.type[GX_VA_CLR0], GX_NONE);
    EXPECT_EQ(s.arrayStride[GX_VA_POS], 6);
    EXPECT_EQ(s.arrayBase[GX_VA_NRM], u32(reinterpret_cast<uintptr_t>(sImage + 1024)));
    EXPECT_EQ(s.arrayStride[GX_VA_TEX2], 4);
}

TEST_F(GXHostTest, ABuilderWritePastItsBufferSetsTheFlagAndWritesNothing) {
    // The builder gets the first 16 bytes; the 32 behind them are the guard.
    alignas(32) static u8 area[16 + 32];
    std::memset(area, 0xAB, sizeof area);
    GDLObj dl;
    GDInitGDLObj(&dl, area, 16);
    GDSetCurrent(&dl);
    GDSetCullMode(GX_CULL_BACK);  // 2 bytes: fits
    GDSetTexLookupMode(GX_TEXMAP0, GX_CLAMP, GX_CLAMP, GX_LINEAR, GX_LINEAR, 0, 0, 0, GX_FALSE, GX_FALSE,
                       GX_ANISO_1);  // 21 bytes: does not
    EXPECT_TRUE(dl.overflowed);
    // A command that does not fit is dropped whole: 2 + 21 = 23 is more than 16, and the offset
    // stays at 2 with no part of the 21 bytes written.
    EXPECT_EQ(GDGetCurrOffset(), 2u);
    // These 2 bytes would fit at offset 2, but the flag holds, so a list never continues behind a
    // gap.
    GDSetCullMode(GX_CULL_BACK);  // nothing more after an overflow
    EXPECT_EQ(GDGetCurrOffset(), 2u);
    GDSetCurrent(nullptr);
    // The area was filled with 0xAB, so these no-ops come from the builder. They are what lets a
    // list be called with its whole buffer size.
    for (size_t i = 2; i < 16; ++i) ASSERT_EQ(area[i], GX_OP_NOP) << i;
    for (size_t i = 16; i < sizeof area; ++i) ASSERT_EQ(area[i], 0xAB) << i;
}

namespace {
// Vertex data of the stamping fixture: format 3, indexed.
alignas(32) const s16 kPos[] = {256, 512, -256, 0, 0, 0, 1024, 0, 256};
// Three components and a pad byte, hence the stride of 4 below. With 6 fraction bits 64 is 1.0:
// index 0 points along x and index 1 along y.
alignas(32) const s8 kNrm[] = {64, 0, 0, 0, 0, 64, 0, 0};
// 300 pairs, so that index 299 exists. It does not fit in a byte and so proves that coordinate
// indices are 16 bits wide.
alignas(32) s16 kTex[300 * 2];
}  // namespace

TEST_F(GXHostTest, AWriterStripReadsOnTheCpuAsTheStampingLayerReadsIt) {
    // Format 3, indexed: 16-bit position indices, 8-bit normal indices, 16-bit coordinate indices.
    const u16 code = 3 | GX_CODE_INDEXED | GX_CODE_POS16 | GX_CODE_TEX16 | GX_CODE_NRM | GX_CODE_TEX0;
    const GXVertexIndices verts[] = {{0, 1, {}, {299}}, {2, 0, {}, {1}}, {1, 1, {}, {2}}};
    // With 11 fraction bits 2048 is 1.0, so pair 299 is (1, -0.5). Pairs 1 and 2 below start with
    // 0.5 and 0.25.
    kTex[299 * 2] = 2048, kTex[299 * 2 + 1] = -1024;
    kTex[2] = 1024, kTex[4] = 512;
    GXDisplayListWriter writer;
    writer.begin(GX_TRIANGLESTRIP, code, 3);
    for (const GXVertexIndices& v : verts) writer.vertex(v);
    static std::vector<u8> list;
    list = writer.finish();
    // 3 bytes of header and 3 vertices of 5 bytes make 18, padded to 32.
    ASSERT_EQ(list.size(), 32u);

    // The CPU reading: opcode, count, then each vertex's indices.
    const u8* p = list.data();
    // The low three bits hold the vertex format and the rest the primitive, so this strip's first
    // byte is 0x98 + 3 = 0x9B.
    EXPECT_EQ(p[0] & ~0x07, 0x98);
    EXPECT_EQ(p[0] & 0x07, 3);
    EXPECT_EQ(GXHostRead<u16>(p + 1), 3);
    p += 3;
    for (const GXVertexIndices& v : verts) {
        // A vertex is a 2-byte position index, a 1-byte normal index and a 2-byte coordinate
        // index, 5 bytes with no padding, so the last one sits at offset 3.
        EXPECT_EQ(GXHostRead<u16>(p), v.pos);
        EXPECT_EQ(p[2], v.normal);
        EXPECT_EQ(GXHostRead<u16>(p + 3), v.tex[0]);
        p += 5;
    }

    // The consumer fetches the same vertices.
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_S16, 8);
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6);
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11);
    // The list does not say how its vertices are laid out. The descriptor must match the code the
    // writer used, or the consumer would step through them with the wrong size.
    SetDescFromCode(code);
    GXSetArray(GX_VA_POS, kPos, 6);
    GXSetArray(GX_VA_NRM, kNrm, 4);
    GXSetArray(GX_VA_TEX0, kTex, 4);
    // The vector's memory is not known to the consumer, which skips calls to lists outside its
    // readable ranges, so it is registered first.
    GXHostAddReadableRange(list.data(), static_cast<u32>(list.size()));
    GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), 0u);
    ASSERT_EQ(Prims().size(), 1u);
    const std::vector<GXHostVertex>& v = Prims()[0].vertices;
    ASSERT_EQ(v.size(), 3u);
    // Position index 0, y: 512 / 256.
    EXPECT_EQ(v[0].pos[1], 2.0f);
    EXPECT_EQ(v[0].normal[0][1], 1.0f);
    EXPECT_EQ(v[0].tex[0][0], 1.0f);
    EXPECT_EQ(v[0].tex[0][1], -0.5f);
    // Position index 2, x: 1024 / 256. The normal below has index 0 and so points along x.
    EXPECT_EQ(v[1].pos[0], 4.0f);
    EXPECT_EQ(v[1].normal[0][0], 1.0f);
    EXPECT_EQ(v[1].tex[0][0], 0.5f);
    EXPECT_EQ(v[2].tex[0][0], 0.25f);
}

TEST_F(GXHostTest, CalledListsAreCutShortWithAReport) {
    GXClearVtxDesc();
    // Position alone, as three floats: the 12 bytes per vertex that the first list's announced
    // size rests on.
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXDrawDone();

    // A primitive running past the list's size: the state before it holds.
    GXDisplayListWriter past;
    past.command(GXEncode(GX_OP_CULLMODE, {u32(GX_CULL_FRONT)}));
    past.begin(GX_TRIANGLES, 0, 3);  // 3 x 12 bytes announced, 27 bytes of room
    std::vector<u8> a = past.finish();
    // An unknown opcode: what follows it is not read.
    GXDisplayListWriter unknown;
    unknown.command(GXEncode(GX_OP_ZCOMPLOC, {0u}));
    // The length of an unknown command can't be known either, so the reader has no way to find the
    // cull command behind it.
    unknown.put<u8>(0xFF);
    unknown.command(GXEncode(GX_OP_CULLMODE, {u32(GX_CULL_ALL)}));
    std::vector<u8> b = unknown.finish();
    for (std::vector<u8>* list : {&a, &b}) GXHostAddReadableRange(list->data(), static_cast<u32>(list->size()));

    u32 faults = GXHostFaultCount();
    GXCallDisplayList(a.data(), 32);
    GXSetDither(GX_FALSE);
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
    // The primitive is dropped whole; the vertices that would have fitted are not drawn.
    EXPECT_TRUE(Prims().empty());
    EXPECT_EQ(GXHostProcessor().dither, 0);  // the FIFO goes on after the call

    faults = GXHostFaultCount();
    GXCallDisplayList(b.data(), 32);
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    EXPECT_EQ(GXHostProcessor().zCompLoc, 0);
    // Still the value the first list set. GX_CULL_ALL, behind the unknown opcode, was not reached.
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);

    // A list that calls itself: each level sets a count, and the calls stop at the documented depth.
    alignas(32) static u8 self[32];
    GXDisplayListWriter nest;
    nest.command(GXEncode(GX_OP_NUMTEVSTAGES, {0u}));
    // The call names self, not the writer's own buffer, so the bytes must be copied into self
    // below before the list is called.
    nest.command(GXEncodeCall(self, 32));
    std::vector<u8> c = nest.finish();
    std::memcpy(self, c.data(), 32);
    faults = GXHostFaultCount();
    GXCallDisplayList(self, 32);
    GXSetCullMode(GX_CULL_NONE);
    GXDrawDone();
    // One fault for the whole nest: the stop is reported once and not again at each level on the
    // way back.
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_NONE);
}

TEST_F(GXHostTest, AListCallOutsideReadableMemoryIsSkipped) {
    const u32 faults = GXHostFaultCount();
    // Aligned and a multiple of 32 long, so only the place is wrong. The pointer is made from a
    // number and must not be read by the test.
    GXCallDisplayList(reinterpret_cast<const void*>(uintptr_t(0x2000)), 64);
    GXSetCullMode(GX_CULL_BACK);
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_BACK);
}

TEST_F(GXHostTest, ListsOfRandomBytesStayInsideTheirMemory) {
    // 64 lists of 64 bytes that call each other, with vertex arrays over the same memory.
    alignas(32) static u8 lists[64][64];
    // One range over all 4096 bytes, so a list that runs on into its neighbour is still in
    // readable memory.
    GXHostAddReadableRange(lists, sizeof lists);
    OSHostSetReportMode(OS_HOST_REPORT_QUIET);  // thousands of faults
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    u32 seed = 12345;
    // Unsigned arithmetic wraps at 32 bits by design. The top eight bits are returned, as the low
    // bits of such a generator repeat after short periods.
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
    for (int round = 0; round < 40; ++round) {
        for (auto& list : lists) {
            for (u8& b : list) b = static_cast<u8>(next());
            // 64 of 256 values: about one list in four.
            if (next() < 64) {  // now and then a call to another list
                const GXCommand call = GXEncodeCall(lists[next() & 63], 64);
                // The offset is at most 31 and a call is 9 bytes long (opcode, address, size), so
                // it ends by byte 40 of the 64. A list may be given a call to itself.
                std::memcpy(list + (next() & 31), call.bytes, call.size);
            }
        }
        // Set again in each round, because the random commands may have changed the arrays. A
        // 16-bit index times 12 reaches up to 786420, far past the 4096 bytes, so bad indices are
        // tried as well as bad commands.
        for (u32 a = GX_VA_POS; a < GX_VA_MAX_ATTR; ++a) GXSetArray(static_cast<GXAttr>(a), lists, 12);
        for (auto& list : lists) GXCallDisplayList(list, 64);
        GXDrawDone();
    }
    OSHostSetReportMode(OS_HOST_REPORT_SHOWN);
    // A plain command after all the noise shows that the FIFO is still in step and that no random
    // list left the consumer waiting for more data.
    GXSetCullMode(GX_CULL_FRONT);
    GXDrawDone();
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
    EXPECT_GT(GXHostFaultCount(), 0u);
}
