// The text layer's packet and its drawing with the console font.
#include "render/layers/LayerText.h"

#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "host/os/OSFont.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {
// Counted in characters since the last line break, not in pixels.
constexpr unsigned int kTextWrapColumn = 50;
constexpr u16 kTextVertexFormat = 0x0800;  // position and one texture coordinate
}  // namespace

void PacketText::setText(const unsigned short* text)
{
    // A text too long for the packet keeps its first 255 characters, so
    // the terminator always fits.
    const unsigned int room = sizeof(str) / sizeof(str[0]);
    unsigned int n = 0;
    // The bound is tested before the text is read, and a null text ends the loop at once, leaving
    // an empty string.
    for (; n + 1 < room && text != nullptr && text[n] != 0; ++n) str[n] = text[n];
    str[n] = 0;
    // Long lines break at the first space past the wrap column; a word is
    // never split.
    unsigned int column = 0;
    for (unsigned int i = 0; str[i] != 0; ++i) {
        if (str[i] == 10) {
            column = 0;
            continue;
        }
        // The space at index 49 of a line stays and one at index 50 becomes the break; if index 50
        // lies inside a word, the first space after that word does. A line with no later space
        // runs on.
        if (str[i] == 32 && column >= kTextWrapColumn) {
            // The break replaces the space in place, so the length does not change and the
            // terminator stays where it is.
            str[i] = 10;
            column = 0;
            continue;
        }
        ++column;
    }
}

LayerText::LayerText() { initFont(OSGetFontEncode()); }

void LayerText::initFont(u16 encoding)
{
    // Any other encoding leaves the layer without a font, and drawString then draws nothing.
    if (encoding != OS_FONT_ENCODE_ANSI) {
        mFontData = nullptr;
        return;
    }
    // A font that is already loaded is kept, so repeated calls allocate nothing.
    if (mFontData != nullptr) return;
    void* memory = operator new(OS_FONT_SIZE_ANSI, kMemCategory_Render, "FontData", 0, 32, 0);
    mFontData = static_cast<OSFontHeader*>(memory);
    if (mFontData != nullptr && !OSInitFont(mFontData)) mFontData = nullptr;
}

void LayerText::enterLayer()
{
    eSetBlendModeSrcInvSrc();
    GXSetAlphaCompare(GX_GREATER, 10, GX_AOP_AND, GX_ALWAYS, 0);
    // The depth test always passes and writes nothing, so text lies over whatever was drawn before
    // it.
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    GXSetZCompLoc(GX_FALSE);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    // Uses a real matrix, not the identity, because drawCell sends texel positions; loadSheet
    // fills GX_TEXMTX0 with the scale.
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    VtxAttrMan::instance()->setCurrent(kTextVertexFormat);
}

void LayerText::leaveLayer() { LayerSection("Text", Profiler::eCategory_FE); }

void LayerText::enterView(unsigned int) { Engine::setViewForFE(); }

void LayerText::renderPacket(const PacketText& packet) { drawString(50, 50, packet.str); }

void LayerText::drawString(int x, int y, const unsigned short* text)
{
    if (mFontData == nullptr || text == nullptr) return;
    // The pen position stays fractional and is truncated only for drawing: two characters of width
    // 15 at scale 0.5 advance it to 7.5 and then 15, without losing the halves.
    float h = 0.0f;
    float line = float(y);
    for (; *text != 0; ++text) {
        if (*text == 10) {
            line += float(mFontData->cellHeight) * mGlobalScale;
            h = 0.0f;
            continue;
        }
        // The font code: one byte below 256, else two, high byte first.
        char code[3] = {};
        // The array starts zeroed, so either form ends in a zero byte. 0x3042, for example,
        // becomes 0x30 and 0x42.
        if (*text < 256) {
            code[0] = char(*text);
        } else {
            code[0] = char(*text >> 8);
            code[1] = char(*text & 0xFF);
        }
        void* image = nullptr;
        s32 cellX = 0, cellY = 0, width = 0;
        OSGetFontTexture(code, &image, &cellX, &cellY, &width);
        // A character without an image is skipped and takes no width.
        if (image == nullptr) continue;
        // Done for each character, as the font may return a different sheet image from one to the
        // next.
        loadSheet(image);
        drawCell(x + int(h), int(line), cellX, cellY);
        h += float(width) * mGlobalScale;
    }
}

void LayerText::loadSheet(void* image)
{
    // A local object is enough: loading it copies its settings to the hardware, and only the image
    // memory has to stay alive.
    GXTexObj sheet;
    GXInitTexObj(&sheet, image, mFontData->sheetWidth, mFontData->sheetHeight,
                 static_cast<GXTexFmt>(mFontData->sheetFormat), GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&sheet, GX_LINEAR, GX_LINEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&sheet, GX_TEXMAP0);
    // Cell positions are given in texels.
    Mtx scale;
    // On a sheet 512 texels wide, cell position 128 becomes 0.25.
    PSMTXScale(scale, 1.0f / float(mFontData->sheetWidth), 1.0f / float(mFontData->sheetHeight), 1.0f);
    GXLoadTexMtxImm(scale, GX_TEXMTX0, GX_MTX2x4);
}

void LayerText::drawCell(int x, int y, int cellX, int cellY)
{
    const float w = float(mFontData->cellWidth), ht = float(mFontData->cellHeight);
    const float x0 = float(x), y0 = float(y);
    // Only the screen size is scaled. A cell 24 wide at scale 0.5 covers 12 pixels but still reads
    // 24 texels.
    const float x1 = x0 + w * mGlobalScale, y1 = y0 + ht * mGlobalScale;
    const float s0 = float(cellX), t0 = float(cellY), s1 = s0 + w, t1 = t0 + ht;
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3f32(x0, y0, 0.0f);
    GXTexCoord2f32(s0, t0);
    GXPosition3f32(x1, y0, 0.0f);
    GXTexCoord2f32(s1, t0);
    GXPosition3f32(x1, y1, 0.0f);
    GXTexCoord2f32(s1, t1);
    GXPosition3f32(x0, y1, 0.0f);
    GXTexCoord2f32(s0, t1);
    GXEnd();
}

}  // namespace Rendering
