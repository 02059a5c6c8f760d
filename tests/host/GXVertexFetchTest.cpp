// Vertex fetch: the renderer's vertex formats, direct and indexed, and bad
// vertex input.
#include <functional>

#include "GXTestSupport.h"

namespace {

// The renderer's vertex formats 1, 3, 4 and 5 (format 0 is the start state).
void ProgramFormats() {
    // The last argument is the number of fraction bits of an integer component; the float and
    // colour entries pass 0.
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    // Six fraction bits: 64 stands for 1.0 and -32 for -0.5.
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    // Eleven fraction bits: 2048 stands for 1.0, so an s16 coordinate covers -16 to just under 16.
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11);
    // Eight fraction bits: 256 stands for 1.0.
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_S16, 8);
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6);
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11);
    GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA4, 0);
    GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11);
    GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    // One attribute with nine floats: normal, binormal and tangent together.
    GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_NBT, GX_NRM_NBT, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11);
}

// Arrays of the indexed cases: packed positions (stride 6), normals with a
// pad byte (stride 4), texture coordinates (stride 4) and float positions (stride 12).
alignas(32) const s16 kPackedPos[] = {0, 0, 0, 512, -256, 128, 0, 0, 0};
// Element 1 starts at byte 4 and gives (0, 64, -32). With a stride of 3 it would read (0, 0, 64),
// so the check on y notices a skipped pad byte.
alignas(32) const s8 kNormals[] = {0, 0, 0, 0, 0, 64, -32, 0};
// Only element 3 is non-zero, so a wrong index or stride shows up as zeros.
alignas(32) const s16 kTexCoords[] = {0, 0, 0, 0, 0, 0, 2048, -1024};
// Element 2 starts at byte 24, the seventh float.
alignas(32) const f32 kFloatPos[] = {0, 0, 0, 0, 0, 0, 1.5f, 2.5f, -3.5f};

// One row of the table: describe sets up the descriptor, send writes a vertex to match, and check
// sees that vertex after decoding. Describe and send must agree on attributes and on direct or
// indexed data.
struct FetchCase {
    const char* name;
    GXVtxFmt fmt;
    std::function<void()> describe;  // descriptor and arrays
    std::function<void()> send;      // the one vertex
    std::function<void(const GXHostVertex&)> check;
};

}  // namespace

TEST_F(GXHostTest, VertexFormatsWidenEachComponentType) {
    const FetchCase cases[] = {
        {"format 3: s16 position, 8 fraction bits", GX_VTXFMT3,
         [] { GXSetVtxDesc(GX_VA_POS, GX_DIRECT); }, [] { GXPosition3s16(512, -256, 128); },
         [](const GXHostVertex& v) {
             // 512 / 256 = 2, -256 / 256 = -1 and 128 / 256 = 0.5.
             EXPECT_EQ(v.pos[0], 2.0f);
             EXPECT_EQ(v.pos[1], -1.0f);
             EXPECT_EQ(v.pos[2], 0.5f);
         }},
        {"format 1: s8 normal with 6, s16 coordinate with 11", GX_VTXFMT1,
         [] {
             GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
             GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
             GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
         },
         [] {
             GXPosition3f32(1, 2, 3);
             GXNormal3s8(64, -64, 32);
             GXTexCoord2s16(2048, -1024);
         },
         [](const GXHostVertex& v) {
             EXPECT_EQ(v.pos[2], 3.0f);
             EXPECT_EQ(v.normal[0][0], 1.0f);
             EXPECT_EQ(v.normal[0][1], -1.0f);
             EXPECT_EQ(v.normal[0][2], 0.5f);
             // 2048 / 2048 = 1 and -1024 / 2048 = -0.5.
             EXPECT_EQ(v.tex[0][0], 1.0f);
             EXPECT_EQ(v.tex[0][1], -0.5f);
         }},
        {"format 4: RGBA4 colour", GX_VTXFMT4,
         [] {
             GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
             GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
             GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
         },
         [] {
             GXPosition3f32(0, 0, 0);
             GXNormal3f32(0, 0, 1);
             // Four bits per channel, red on top: F, 0, 0, F. Widening to eight bits must turn F
             // into 255, not 240.
             GXColor1u16(0xF00F);
         },
         [](const GXHostVertex& v) {
             EXPECT_EQ(v.normal[0][2], 1.0f);
             EXPECT_EQ(v.colour[0].r, 255);
             EXPECT_EQ(v.colour[0].g, 0);
             EXPECT_EQ(v.colour[0].b, 0);
             EXPECT_EQ(v.colour[0].a, 255);
         }},
        {"format 5: float normal-binormal-tangent", GX_VTXFMT5,
         [] {
             GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
             GXSetVtxDesc(GX_VA_NBT, GX_DIRECT);
             // Mixes an indexed coordinate with direct position and normals in the same vertex.
             GXSetVtxDesc(GX_VA_TEX0, GX_INDEX8);
             GXSetArray(GX_VA_TEX0, kTexCoords, 4);
         },
         [] {
             GXPosition3f32(0.25f, 0, 0);
             // The three calls fill normal[0], normal[1] and normal[2] in turn. Their values
             // differ, so swapped vectors would fail the checks.
             GXNormal3f32(0, 1, 0);
             GXNormal3f32(1, 2, 3);
             GXNormal3f32(4, 5, 6);
             GXTexCoord1x8(3);
         },
         [](const GXHostVertex& v) {
             EXPECT_EQ(v.normal[0][1], 1.0f);
             EXPECT_EQ(v.normal[1][2], 3.0f);
             EXPECT_EQ(v.normal[2][0], 4.0f);
             EXPECT_EQ(v.tex[0][0], 1.0f);
             EXPECT_EQ(v.tex[0][1], -0.5f);
         }},
        {"format 3 indexed: 8-bit position (stride 6), 16-bit normal (stride 4) and coordinate (stride 4)",
         GX_VTXFMT3,
         [] {
             GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
             GXSetVtxDesc(GX_VA_NRM, GX_INDEX16);
             GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
             // Stride 6 is three s16 with no padding, so index 1 reads (512, -256, 128).
             GXSetArray(GX_VA_POS, kPackedPos, 6);
             GXSetArray(GX_VA_NRM, kNormals, 4);
             GXSetArray(GX_VA_TEX0, kTexCoords, 4);
         },
         [] {
             GXPosition1x8(1);
             GXNormal1x16(1);
             GXTexCoord1x16(3);
         },
         [](const GXHostVertex& v) {
             EXPECT_EQ(v.pos[0], 2.0f);
             EXPECT_EQ(v.pos[1], -1.0f);
             EXPECT_EQ(v.normal[0][1], 1.0f);
             EXPECT_EQ(v.normal[0][2], -0.5f);
             EXPECT_EQ(v.tex[0][0], 1.0f);
         }},
        {"format 1 indexed: 16-bit float position (stride 12)", GX_VTXFMT1,
         [] {
             GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
             GXSetArray(GX_VA_POS, kFloatPos, 12);
         },
         [] { GXPosition1x16(2); },
         [](const GXHostVertex& v) {
             // Index 2 times stride 12 is byte 24, where 1.5, 2.5, -3.5 are stored.
             EXPECT_EQ(v.pos[0], 1.5f);
             EXPECT_EQ(v.pos[2], -3.5f);
         }},
        {"format 0: direct floats and an RGBA8 colour", GX_VTXFMT0,
         [] {
             GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
             GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
             GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
         },
         [] {
             GXPosition3f32(10, 20, 30);
             // Red is the top byte and alpha the lowest, so r is 0x11 and a is 0x44.
             GXColor1u32(0x11223344);
             GXTexCoord2f32(0.5f, 0.25f);
         },
         [](const GXHostVertex& v) {
             EXPECT_EQ(v.pos[1], 20.0f);
             EXPECT_EQ(v.colour[0].r, 0x11);
             EXPECT_EQ(v.colour[0].a, 0x44);
             EXPECT_EQ(v.tex[0][1], 0.25f);
         }},
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from reset state and an empty log, so the fault and primitive counts
        // below belong to that case alone.
        GXHostReset();
        GXHostClearLog();
        ProgramFormats();
        // Drops the attributes of the descriptor before describe names its own; one left over
        // would make the decoder expect data that send does not write.
        GXClearVtxDesc();
        c.describe();
        // A single vertex makes no triangle, but the primitive is still logged with its vertex,
        // which is all the checks need.
        GXBegin(GX_TRIANGLESTRIP, c.fmt, 1);
        c.send();
        GXEnd();
        GXDrawDone();
        EXPECT_EQ(GXHostFaultCount(), 0u);
        // An ASSERT, because the lines below index element 0.
        ASSERT_EQ(Prims().size(), 1u);
        EXPECT_EQ(Prims()[0].prim, GX_TRIANGLESTRIP);
        EXPECT_EQ(Prims()[0].fmt, c.fmt);
        ASSERT_EQ(Prims()[0].vertices.size(), 1u);
        c.check(Prims()[0].vertices[0]);
    }
}

TEST_F(GXHostTest, ImmediateCodesFetchPositionColourAndCoordinates) {
    // 2560: position, colour 0, coordinate 0; 6656 adds coordinate 1 (format 0, direct).
    for (u16 code : {u16(2560), u16(6656)}) {
        SCOPED_TRACE(code);
        GXHostReset();
        GXHostClearLog();
        SetDescFromCode(code);
        // The low three bits of the code select the format; both codes have them clear, which
        // gives format 0.
        GXBegin(GX_QUADS, static_cast<GXVtxFmt>(code & 7), 4);
        for (int i = 0; i < 4; ++i) {
            GXPosition3f32(f32(i), f32(2 * i), 5);
            // The low byte is alpha, so vertex i gets alpha i and can be told from its neighbours.
            GXColor1u32(0x80808000u | u32(i));
            GXTexCoord2f32(f32(i) / 4, 1);
            // Written only for the code that describes coordinate 1; for the other code it would
            // be surplus data in the primitive.
            if (code == 6656) GXTexCoord2f32(0.5f, f32(i));
        }
        GXEnd();
        GXDrawDone();
        ASSERT_EQ(Prims().size(), 1u);
        const GXHostPrimitive& p = Prims()[0];
        EXPECT_EQ(p.prim, GX_QUADS);
        ASSERT_EQ(p.vertices.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const GXHostVertex& v = p.vertices[i];
            EXPECT_EQ(v.pos[1], f32(2 * i));
            EXPECT_EQ(v.colour[0].a, i);
            // Quarters are exact in binary floating point, so comparing for equality is sound.
            EXPECT_EQ(v.tex[0][0], f32(i) / 4);
            // A coordinate that the descriptor leaves out reads as 0.
            EXPECT_EQ(v.tex[1][1], code == 6656 ? f32(i) : 0.0f);
        }
    }
}

TEST_F(GXHostTest, AWrongVertexCountDropsThePrimitiveAndTheNextCommandStillDecodes) {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    const u32 faults = GXHostFaultCount();
    // A vertex is 12 bytes of position and 4 of colour, so this primitive announces 64 bytes and
    // gets 48.
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 3; ++i) {  // one vertex short
        GXPosition3f32(0, 0, 0);
        GXColor1u32(0xFFFFFFFF);
    }
    GXEnd();
    // Sits between the two bad primitives. If the decoder took it for the missing vertex, the cull
    // mode would not be BACK at the end.
    GXSetCullMode(GX_CULL_BACK);
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    for (int i = 0; i < 4; ++i) {  // one vertex too many
        GXPosition3f32(0, 0, 0);
        GXColor1u32(0xFFFFFFFF);
    }
    GXEnd();
    // Correct, and the only primitive with non-zero positions, so the final check on x = 2 shows
    // that this is the one that was kept.
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    for (int i = 0; i < 3; ++i) {
        GXPosition3f32(f32(i), 0, 0);
        GXColor1u32(0xFFFFFFFF);
    }
    GXEnd();
    GXDrawDone();
    // One fault for each miscounted primitive, none for the commands around them.
    EXPECT_EQ(GXHostFaultCount(), faults + 2);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_BACK);
    ASSERT_EQ(Prims().size(), 1u);
    EXPECT_EQ(Prims()[0].vertices[2].pos[0], 2.0f);
}

TEST_F(GXHostTest, AnIndexOutsideReadableMemoryDropsItsPrimitive) {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    // A low address: no arena, not the program, not registered.
    GXSetArray(GX_VA_POS, reinterpret_cast<const void*>(uintptr_t(0x1000)), 12);
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    for (u16 i = 0; i < 3; ++i) GXPosition1x16(i);
    GXEnd();
    // Memory the test registers is readable; one element past it is not.
    std::vector<f32> heap(9, 1.0f);
    // Nine floats are 36 bytes, or three positions at stride 12: indices 0 to 2 are inside. The
    // vector must stay alive until GXDrawDone, as the indexed data is fetched during decoding.
    GXHostAddReadableRange(heap.data(), 9 * sizeof(f32));
    GXSetArray(GX_VA_POS, heap.data(), 12);
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    for (u16 i = 0; i < 3; ++i) GXPosition1x16(i);
    GXEnd();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    // Indices 1 and 2 are readable, but 3 starts at byte 36, the end of the range. One bad index
    // is enough to drop the whole primitive.
    for (u16 i = 1; i < 4; ++i) GXPosition1x16(i);
    GXEnd();
    GXSetCullMode(GX_CULL_FRONT);
    // Read after everything is queued: the indices are checked when the consumer decodes them, so
    // both faults appear during GXDrawDone.
    const u32 faults = GXHostFaultCount();
    GXDrawDone();
    EXPECT_EQ(GXHostFaultCount(), faults + 2);
    // Only the middle primitive survives, although the one before it used another array base, so a
    // base applies to the primitives queued after it.
    ASSERT_EQ(Prims().size(), 1u);
    EXPECT_EQ(Prims()[0].vertices[2].pos[2], 1.0f);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_FRONT);
}

TEST_F(GXHostTest, VertexDataOutsideAPrimitiveIsDropped) {
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    const u32 faults = GXHostFaultCount();
    // No GXBegin is open here. The floats must not reach the decoder as if they were commands, or
    // the cull mode command after them could be misread.
    GXPosition3f32(1, 2, 3);
    GXSetCullMode(GX_CULL_ALL);
    GXDrawDone();
    // The whole stray position counts as one fault, not one per component.
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    EXPECT_EQ(GXHostProcessor().cullMode, GX_CULL_ALL);
    EXPECT_TRUE(Prims().empty());
}
