// Front-end text: measuring and line-breaking a 1024-character text with the
// demo font (its height wrapped at 300 pixels, and the widest line), and
// laying out and drawing its glyph quads (graphics recording off). Figures in
// microseconds per text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/chunk/bChunk.h"
#include "core/math/bVector.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "host/gx/GXHostLog.h"
#include "lib/ChunkWriter.h"
#include "lib/GlyphFontWriter.h"
#include "render/TextureInfo.h"
#include "render/Vantor.h"

namespace {

struct DemoFont {
    DemoFont()
    {
        ChunkWriter w;
        const std::vector<unsigned char> payload = GlyphFontWriter::FontChunkPayload(GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR));
        w.AddChunk(kFontChunkId, payload.data(), payload.size());
        words.resize((w.GetBuffer().size() + 3) / 4);
        std::memcpy(words.data(), w.GetBuffer().data(), w.GetBuffer().size());
        LoaderFEFont(reinterpret_cast<bChunk*>(words.data()));
        font = FEngFonts.GetTail();
        texture.NameHash = font->TextureHash;
        texture.Width = 512;
        texture.Height = 512;
        eAddOtherVantorTexture(texture.NameHash, &texture);
        // Words of three to nine letters, a sentence end now and then.
        static const char kWords[] = "the quick racer takes every corner flat out while police cars close in. ";
        for (int i = 0; text.size() < 1024; ++i) text.push_back(static_cast<short>(kWords[i % (sizeof(kWords) - 1)]));
        text.back() = 0;
    }
    std::vector<unsigned int> words;
    FEngFont* font;
    TextureInfo texture = {};
    std::vector<short> text;
};

DemoFont& Font()
{
    static DemoFont font;
    return font;
}

void BM_MeasureAndBreak(benchmark::State& state)
{
    DemoFont& f = Font();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.font->GetTextHeight(f.text.data(), 2, 0, 300, true));
        benchmark::DoNotOptimize(f.font->GetTextWidth(f.text.data(), 0));
    }
}

void BM_GlyphQuads(benchmark::State& state)
{
    DemoFont& f = Font();
    FEString s;
    s.Format = kFormatWordWrap;
    s.MaxWidth = 300;
    s.Flags = 0x2;
    s.string = f.text.data();
    bMatrix4 m;  // the identity: bMatrix4 leaves its elements unset
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    GXHostSetRecording(false);
    for (auto _ : state) f.font->RenderString(0xFFFFFFFFu, &s, &m);
    GXHostSetRecording(true);
}

}  // namespace

BENCHMARK(BM_MeasureAndBreak)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphQuads)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
