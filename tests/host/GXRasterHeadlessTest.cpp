// Headless drawing: what the processor reads back of the frame buffer
// (peeks, host reads, the memory of a copy it reads or has waited for with
// GXDrawDone) holds the same pixels as when every frame is drawn, a depth
// copy it reads is made from its own tiles' depths alone, and the frames
// and copies nobody reads are not drawn. With drawing off nothing is.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/gx/GXHostTiming.h"
#include "host/os/OSReport.h"
#include "tests/host/GXRasterSupport.h"

namespace {

alignas(32) u8 gHeadlessCopy[64 * 64 * 4];
// What the processor read of a copy's memory the moment it read it.
std::vector<u8> gReadBack;
alignas(32) u8 gImage[8 * 8 * 4];
alignas(32) u8 gHeadlessXfb[640 * 480 * 2];

class GXRasterHeadlessTest : public GXRasterTest {
protected:
    struct Result {
        std::vector<GXColor> colour = std::vector<GXColor>(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        std::vector<u32> depth = std::vector<u32>(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        std::vector<u8> copy, readBack;
        u64 tileDraws = 0;  // before the frame buffer is read at the end
        u32 faults = 0;
    };

    // Runs `frames` from the same start, drawing every frame or headless,
    // with a scissor `scissorHeight` rows high; then reads the frame buffer
    // and the texture copied.
    static Result Run(const std::function<void()>& frames, bool headless, u16 scissorHeight) {
        std::memset(gHeadlessCopy, 0, sizeof gHeadlessCopy);
        Image(kRed);
        GXInvalidateTexAll();  // the images were written over since the last run
        GXHostEfbFill(kClear, 0xFFFFFF);
        FullScreen();
        GXSetScissor(0, 0, 640, scissorHeight);
        ColourVertices();
        GXSetCopyClear({10, 20, 30, 255}, 0xFFFFFF);
        GXHostSetHeadless(headless);
        gReadBack.clear();
        Result r;
        const u64 drawn = GXHostRasterTileDraws();
        const u32 faults = GXHostFaultCount();
        frames();
        GXDrawDone();
        r.tileDraws = GXHostRasterTileDraws() - drawn;
        r.faults = GXHostFaultCount() - faults;
        GXHostEfbRead(r.colour.data(), r.depth.data());
        r.copy.assign(gHeadlessCopy, gHeadlessCopy + sizeof gHeadlessCopy);
        r.readBack = gReadBack;
        GXHostSetHeadless(false);
        return r;
    }

    // An 8 x 8 RGBA8 image of one colour.
    static void Image(GXColor c) {
        for (u32 y = 0; y < 8; ++y)
            for (u32 x = 0; x < 8; ++x) GXHostWriteTexel(gImage, 8, GX_TF_RGBA8, x, y, GXHostPack(GX_TF_RGBA8, c));
    }
    // A 64 x 64 texture copy of the frame buffer from (x, y), as a capture
    // buffer makes one; or a 32 x 32 one of the depths (Z24X8), as the
    // sun's visibility takes them.
    static void Capture(u16 x, u16 y, bool depth = false) {
        const u16 side = depth ? 32 : 64;
        GXSetTexCopySrc(x, y, side, side);
        GXSetTexCopyDst(side, side, depth ? GX_TF_Z24X8 : GX_TF_RGBA8, GX_FALSE);
        GXCopyTex(gHeadlessCopy, GX_FALSE);
        GXPixModeSync();
        GXInvalidateTexAll();
    }
    static void CaptureDepth(u16 x, u16 y) { Capture(x, y, true); }
    // The processor reads the copy's memory once the commands so far have
    // reached the graphics processor, with no wait for it to finish them.
    static void ReadBack() {
        GXFlush();
        GXHostRunConsumer();
        DCInvalidateRange(gHeadlessCopy, sizeof gHeadlessCopy);
        gReadBack.assign(gHeadlessCopy, gHeadlessCopy + sizeof gHeadlessCopy);
    }
    // A textured quad reading `image`, blended half over what is there.
    static void Sample(const u8* image, u16 size, f32 x0, f32 y0, f32 x1, f32 y1) {
        TexturedVertices();
        Load(image, size, size, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        TexQuad(x0, y0, x1, y1, 0, 0, 1, 1);
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
        ColourVertices();
    }
    // The frame's end as the game makes it: a display copy, then (with
    // `clear`) the copied rectangle cleared for the next frame.
    static void EndFrame(bool clear = true) {
        EndFrameWithoutWait(clear);
        GXDrawDone();
    }
    static void EndFrameWithoutWait(bool clear = true) {
        GXSetDispCopySrc(0, 0, 640, 480);
        GXSetDispCopyDst(640, 480);
        GXSetDispCopyYScale(1);
        GXCopyDisp(gHeadlessXfb, clear);
    }
    // A frame's scene: overlapping quads at depths, one of them half clear.
    static void Scene(f32 dx) {
        Quad(10 + dx, 10, 300 + dx, 200, -0.5f, kBlue);
        Quad(40 + dx, 30, 120 + dx, 400, -0.25f, GXColor{200, 100, 50, 128});
        Quad(0, 150, 640, 170, -0.75f, kGreen);
    }
};

TEST_F(GXRasterHeadlessTest, WhatIsReadBackHoldsThePixelsOfEveryFrameDrawn) {
    const struct Case {
        const char* name;
        std::function<void()> frames;
    } cases[] = {
        {"a texture copied in one frame is sampled in the next two",
         [] {
             Scene(0);
             Capture(20, 20);
             Quad(20, 20, 84, 84, -0.1f, kGreen);  // after the copy: nobody reads it
             EndFrame();
             Scene(5);
             Sample(gHeadlessCopy, 64, 200, 150, 328, 278);
             EndFrame();
             Scene(9);
             Sample(gHeadlessCopy, 64, 400, 300, 440, 340);
         }},
        {"clears of part of the frame keep what lies outside them",
         [] {
             Quad(100, 100, 200, 200, -0.5f, kBlue);  // inside the clear: forgotten
             Quad(0, 460, 640, 528, -0.5f, kRed);     // across its edge
             Quad(300, 490, 340, 520, -0.4f, kGreen);  // below it
             EndFrame();
             // A second clear, of a corner, right after the first.
             GXSetCopyClear({90, 80, 70, 255}, 0x400000);
             GXSetDispCopySrc(0, 0, 320, 240);
             GXCopyDisp(gHeadlessXfb, GX_TRUE);
             Quad(50, 470, 90, 500, -0.9f, kBlue);
         }},
        {"a texture dropped and written over keeps what was drawn with it",
         [] {
             Sample(gImage, 8, 10, 10, 50, 50);
             GXInvalidateTexAll();
             Image(kBlue);
             Sample(gImage, 8, 30, 30, 70, 70);
             EndFrame(false);
             GXInvalidateTexAll();
             Image(kGreen);
             Sample(gImage, 8, 60, 20, 90, 60);
         }},
        {"a frame copied without a clear is drawn over by the next",
         [] {
             Scene(0);
             EndFrame(false);
             Scene(30);
             EndFrame();
             Scene(60);
             EndFrame(false);
             Sample(gImage, 8, 0, 0, 640, 480);
         }},
        {"a depth copy read at once: its tiles' depths ahead of the rest",
         [] {
             Scene(0);
             EndFrame();
             GXSetCopyClear({10, 20, 30, 255}, 0xFFFFFF);
             Scene(7);
             Quad(0, 0, 640, 480, -0.9f, kRed);  // behind the scene: drawn where it is clear
             CaptureDepth(32, 40);
             ReadBack();
             Quad(30, 30, 90, 90, -0.05f, kGreen);  // after the copy, over its tiles
             // Another into the same memory, of a rectangle across two tiles.
             CaptureDepth(100, 150);
             ReadBack();
             Scene(3);
         }},
        {"a depth copy read at once, over the frame as it stood",
         [] {
             // No clear before: depths drawn ahead and not put back would
             // fail the strict depth test when the frame is drawn whole.
             GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
             Scene(2);
             GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
             CaptureDepth(40, 40);
             ReadBack();
             Quad(300, 300, 400, 400, -0.3f, kRed);
         }},
        {"a depth copy read at once, where an alpha compare decides the depths",
         [] {
             Image(GXColor{200, 100, 50, 0});
             for (u32 x = 0; x < 4; ++x) GXHostWriteTexel(gImage, 8, GX_TF_RGBA8, x, 2, GXHostPack(GX_TF_RGBA8, kBlue));
             GXInvalidateTexAll();
             Scene(0);
             GXSetZCompLoc(GX_FALSE);
             GXSetAlphaCompare(GX_GREATER, 128, GX_AOP_AND, GX_ALWAYS, 0);
             TexturedVertices();
             Load(gImage, 8, 8, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_NEAR);
             GXBegin(GX_QUADS, GX_VTXFMT0, 4);
             GXPosition3f32(20, 30, -0.1f), GXTexCoord2f32(0, 0);
             GXPosition3f32(84, 30, -0.1f), GXTexCoord2f32(1, 0);
             GXPosition3f32(84, 94, -0.1f), GXTexCoord2f32(1, 1);
             GXPosition3f32(20, 94, -0.1f), GXTexCoord2f32(0, 1);
             GXEnd();
             GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
             GXSetZCompLoc(GX_TRUE);
             ColourVertices();
             CaptureDepth(40, 40);
             ReadBack();
             Scene(3);
         }},
        {"a colour copy read at once",
         [] {
             Scene(0);
             EndFrameWithoutWait();  // its clear forgets the frame
             Scene(4);
             Capture(20, 20);
             ReadBack();
             Scene(11);
         }},
        {"peeks and host fills between draws",
         [] {
             Scene(0);
             u32 argb = 0;
             GXPeekARGB(50, 50, &argb);
             GXHostEfbFill(kGreen, 0x800000);
             Scene(20);
             EndFrame();
             Scene(40);
             GXPeekARGB(60, 60, &argb);
             Quad(0, 0, 640, 480, -0.6f, GXColor{u8(argb >> 16), u8(argb >> 8), u8(argb), 255});
         }},
    };
    // The game's scissor is the copied rectangle (a clear then forgets a
    // frame's primitives before their set-up); one as high as the buffer
    // reaches past it (they are set up, and forgotten triangle by triangle).
    for (u16 scissorHeight : {480, 528})
        for (u32 workers : {1u, 3u}) {
            GXHostSetRasterWorkers(workers);
            for (const Case& c : cases) {
                const Result drawn = Run(c.frames, false, scissorHeight);
                const Result headless = Run(c.frames, true, scissorHeight);
                u32 colours = 0, depths = 0;
                for (size_t i = 0; i < drawn.colour.size(); ++i) {
                    colours += !Same(drawn.colour[i], headless.colour[i]);
                    depths += drawn.depth[i] != headless.depth[i];
                }
                const std::string what = std::string(c.name) + ", scissor " + std::to_string(scissorHeight) +
                                         " rows, " + std::to_string(workers) + " workers";
                EXPECT_EQ(colours, 0u) << what;
                EXPECT_EQ(depths, 0u) << what;
                EXPECT_EQ(drawn.copy, headless.copy) << what;
                EXPECT_EQ(drawn.readBack, headless.readBack) << what;
                EXPECT_EQ(drawn.faults, headless.faults) << what;
                // What was not read before the end waited.
                EXPECT_LT(headless.tileDraws, drawn.tileDraws) << what;
            }
        }
    // The scenes draw something: the copy is not the clear it started as.
    const Result r = Run(cases[0].frames, true, 480);
    EXPECT_NE(r.copy, std::vector<u8>(sizeof gHeadlessCopy, 0));
    // The depths read back are the scene's, not the clear alone.
    const Result depths = Run(cases[5].frames, true, 480);
    EXPECT_NE(depths.readBack, std::vector<u8>(sizeof gHeadlessCopy, 0));
    EXPECT_NE(depths.readBack, Run([] { CaptureDepth(32, 40), ReadBack(); }, true, 480).readBack);
}

TEST_F(GXRasterHeadlessTest, ADepthCopyReadAtOnceDrawsOnlyItsOwnTile) {
    // Frames of the scene, each with a depth copy of one tile read back at
    // once and a display copy that clears: only that tile's triangles are
    // drawn (what the read-backs hold is checked against drawing above).
    GXHostSetHeadless(true);
    GXSetCopyClear({10, 20, 30, 255}, 0xFFFFFF);
    const u64 drawn = GXHostRasterTileDraws();
    for (int frame = 0; frame < 3; ++frame) {
        Scene(f32(frame));
        CaptureDepth(0, 0);
        ReadBack();
        EndFrameWithoutWait();
        GXFlush();
        GXHostRunConsumer();
    }
    // The scene's first quad and its second touch tile 0, two triangles each.
    EXPECT_EQ(GXHostRasterTileDraws() - drawn, 3u * 2u * 2u);
    GXHostSetHeadless(false);
    EXPECT_EQ(Count(GXColor{10, 20, 30, 255}, 0, 0, 640, 480), 640u * 480u);
}

TEST_F(GXRasterHeadlessTest, CopiesNobodyReadsAreNotMadeUntilGXDrawDone) {
    // Four frames, each copied into one texture and cleared, with no wait
    // for the graphics processor: nothing is drawn, the memory untouched.
    std::memset(gHeadlessCopy, 0xAB, sizeof gHeadlessCopy);
    GXSetCopyClear({10, 20, 30, 255}, 0xFFFFFF);
    const auto frames = [] {
        for (int frame = 0; frame < 4; ++frame) {
            Scene(f32(10 * frame));
            Capture(20, 20);
            Sample(gHeadlessCopy, 64, 200, 150, 328, 278);
            EndFrameWithoutWait();
        }
    };
    GXHostSetHeadless(true);
    const u64 drawn = GXHostRasterTileDraws();
    frames();
    GXFlush();
    GXHostRunConsumer();
    EXPECT_EQ(GXHostRasterTileDraws(), drawn);
    EXPECT_EQ(std::vector<u8>(gHeadlessCopy, gHeadlessCopy + sizeof gHeadlessCopy),
              std::vector<u8>(sizeof gHeadlessCopy, 0xAB));
    // GXDrawDone makes the last copy, as the last frame drew what it copies.
    GXDrawDone();
    EXPECT_GT(GXHostRasterTileDraws(), drawn);
    const std::vector<u8> made(gHeadlessCopy, gHeadlessCopy + sizeof gHeadlessCopy);
    GXHostSetHeadless(false);
    std::memset(gHeadlessCopy, 0xAB, sizeof gHeadlessCopy);
    GXInvalidateTexAll();
    GXHostEfbFill(kClear, 0xFFFFFF);
    for (int frame = 0; frame < 3; ++frame) {
        Scene(f32(10 * frame));
        Capture(20, 20);
        Sample(gHeadlessCopy, 64, 200, 150, 328, 278);
        EndFrameWithoutWait();
    }
    Scene(30);
    Capture(20, 20);
    GXDrawDone();
    EXPECT_EQ(made, std::vector<u8>(gHeadlessCopy, gHeadlessCopy + sizeof gHeadlessCopy));
}

TEST_F(GXRasterHeadlessTest, AColourIndexImageIsDecodedOnceForEachPaletteHoweverOftenItIsLoaded) {
    alignas(32) static u16 palettes[2][16];
    for (u32 i = 0; i < 16; ++i) {
        palettes[0][i] = u16(GXHostPack(GX_TF_RGB565, GXColor{u8(i * 16), 0, 255, 255}));
        palettes[1][i] = u16(GXHostPack(GX_TF_RGB565, GXColor{0, u8(i * 16), 0, 255}));
    }
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x) GXHostWriteTexel(gImage, 8, GX_TF_C4, x, y, 5);
    GXHostForgetTextures();
    TexturedVertices();
    for (int k = 0; k < 40; ++k) {
        GXTlutObj tlut;
        GXInitTlutObj(&tlut, palettes[k % 2], GX_TL_RGB565, 16);
        GXLoadTlut(&tlut, GX_TLUT0);
        GXTexObj obj;
        GXInitTexObjCI(&obj, gImage, 8, 8, GX_TF_C4, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0);
        GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        TexQuad(f32(10 * k), 0, f32(10 * k + 10), 10, 0, 0, 1, 1);
    }
    GXDrawDone();
    EXPECT_EQ(GXRasterTextureCount(), 2u);
    EXPECT_EQ(Count(GXHostUnpack(GX_TF_RGB565, palettes[0][5]), 0, 0, 400, 10), 20u * 100u);
    EXPECT_EQ(Count(GXHostUnpack(GX_TF_RGB565, palettes[1][5]), 0, 0, 400, 10), 20u * 100u);
}

TEST_F(GXRasterHeadlessTest, FramesNobodyReadsAreCheckedButNotDrawn) {
    std::memset(gHeadlessXfb, 0xAB, sizeof gHeadlessXfb);
    GXSetCopyClear({10, 20, 30, 255}, 0xFFFFFF);
    GXHostSetHeadless(true);
    EXPECT_TRUE(GXHostHeadless());
    const u64 drawn = GXHostRasterTileDraws();
    const u32 faults = GXHostFaultCount();
    // Within the game's scissor and past it (down to the buffer's end).
    for (int frame = 0; frame < 4; ++frame) {
        GXSetScissor(0, 0, 640, frame % 2 ? 480 : 528);
        Scene(f32(frame));
        EndFrame();
    }
    // A display copy to memory that cannot take it is still refused.
    GXCopyDisp(reinterpret_cast<void*>(uintptr_t(0x40)), GX_FALSE);
    GXDrawDone();
    EXPECT_EQ(GXHostRasterTileDraws(), drawn);
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    EXPECT_EQ(std::vector<u8>(gHeadlessXfb, gHeadlessXfb + sizeof gHeadlessXfb),
              std::vector<u8>(sizeof gHeadlessXfb, 0xAB));
    // The clears forgot every frame: only the last clear is left to draw.
    EXPECT_EQ(Count(GXColor{10, 20, 30, 255}, 0, 0, 640, 480), 640u * 480u);
    EXPECT_EQ(GXHostRasterTileDraws(), drawn);

    // Turned off, what waits is drawn then.
    Scene(0);
    GXDrawDone();
    const u64 before = GXHostRasterTileDraws();
    GXHostSetHeadless(false);
    EXPECT_GT(GXHostRasterTileDraws(), before);
    EXPECT_FALSE(GXHostHeadless());
}

TEST_F(GXRasterHeadlessTest, WithDrawingOffNothingIsDrawnFilledOrCopied) {
    // Drawing off after a quad queued headless: a cleared frame, a scene, a
    // copy and a peek leave the frame buffer and the copy's memory as they
    // were (but for the quad queued first), and no tile is drawn.
    std::memset(gHeadlessCopy, 0xAB, sizeof gHeadlessCopy);
    GXHostEfbFill(kClear, 0xFFFFFF);
    FullScreen();
    ColourVertices();
    GXSetCopyClear({10, 20, 30, 255}, 0xFFFFFE);
    GXHostSetHeadless(true);
    Quad(0, 490, 640, 528, -0.5f, kRed);  // queued before drawing is turned off, below the clear
    GXDrawDone();
    GXHostSetDrawing(false);
    const u64 drawn = GXHostRasterTileDraws();
    const u32 faults = GXHostFaultCount();
    EndFrame();
    Scene(0);
    Capture(20, 20);
    GXHostEfbFill(kGreen, 0);
    GXCopyDisp(reinterpret_cast<void*>(uintptr_t(0x40)), GX_FALSE);  // refused, as when drawing
    GXDrawDone();
    u32 z = 0;
    GXPeekZ(30, 40, &z);
    EXPECT_EQ(GXHostRasterTileDraws(), drawn);
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    EXPECT_EQ(z, 0xFFFFFFu);
    EXPECT_EQ(std::vector<u8>(gHeadlessCopy, gHeadlessCopy + sizeof gHeadlessCopy),
              std::vector<u8>(sizeof gHeadlessCopy, 0xAB));
    EXPECT_EQ(Count(kClear, 0, 0, 640, 480), 640u * 480u);
    EXPECT_EQ(Count(kRed, 0, 490, 640, 528), 640u * 38u);
    EXPECT_FALSE(GXHostDrawing());
    GXHostSetDrawing(true);
    GXHostSetHeadless(false);
}

TEST_F(GXRasterHeadlessTest, AFrameBufferNeverClearedIsDrawnBeforeItOutgrowsMemory) {
    GXHostSetHeadless(true);
    const u64 drawn = GXHostRasterTileDraws();
    // Every quad with settings of its own, none of them ever read.
    u32 quads = 0;
    for (; quads < 100000 && GXHostRasterTileDraws() == drawn; ++quads) {
        GXSetTevColor(GX_TEVREG0, GXColor{u8(quads), u8(quads >> 8), 0, 255});
        Quad(0, 0, 8, 8, -0.5f, kBlue);
        GXDrawDone();
    }
    EXPECT_LT(quads, 100000u);
    EXPECT_GT(quads, 100u);
}

}  // namespace
