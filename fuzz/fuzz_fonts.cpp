// Fuzz target: font chunks read by the front end's font loader; a font that
// loads is looked up, measured over a text of every kind of character and
// unloaded.
#include <initializer_list>

#include "FuzzSupport.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/fonts/FEngFont.h"

namespace {

float sSum = 0.0f;

void Explore()
{
    static const short kText[] = {'A', 'V', ' ', 'w', '^', 'x', '\n', 0x3042, 0x3043, ' ', static_cast<short>(0xFF99), '$', 'W', 0x141, 0};
    for (FEngFont* f = FEngFonts.GetHead(); f != FEngFonts.EndOfList(); f = f->GetNext()) {
        sSum += f->GetTextWidth(kText, 0) + f->GetTextHeight(kText, 2, 0, 40, true) +
                static_cast<float>(f->GetNumLines(kText, 2, 0x20, 40, true)) + f->GetLineWidth(kText, 0, 30, true);
        for (unsigned int code : {0u, 9u, 32u, 65u, 255u, 256u, 0x3042u, 0xFFFFu})
            if (const PlenkFontOld::Glyph* g = f->pFont->GetGlyph(static_cast<wchar_t>(code)))
                sSum += static_cast<float>(f->pFont->GetKern(g, L'A') + f->pFont->GetAdvanceX(g));
    }
    for (FEFont* f = FEFonts.GetHead(); f != FEFonts.EndOfList(); f = f->GetNext())
        sSum += f->GetTextHeight(kText, 1, 0, 25, true) + f->GetNextWordWidth(kText, 0);
}

}  // namespace

// Input: a chunk stream; its font chunks go to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    FuzzLoadTopChunks(
        block.Data(), size, [](bChunk* chunk) { LoaderFEFont(chunk); }, [] { Explore(); },
        [](bChunk* chunk) { UnloaderFEFont(chunk); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
