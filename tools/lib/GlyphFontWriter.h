// Glyph fonts and their font chunks (0x00030201): the font name, the texture
// name and the glyph font (16-byte glyph records with a kerning list per
// glyph), in the platform's byte order, as the game reads them in place.
#pragma once

#include <string>
#include <vector>

#include "frontend/fonts/FontMetrics.h"

namespace GlyphFontWriter {

struct Kern {
    unsigned short previous;
    signed char value;
};

struct GlyphSource {
    unsigned short code;
    unsigned char width, height;
    unsigned short u, v;
    signed char offsetX = 0, offsetY = 0;
    short advanceX;
    std::vector<Kern> kerns;  // pairs that end in this glyph
};

struct FontSource {
    std::string name;
    std::string textureName;
    int height;
    std::vector<GlyphSource> glyphs;  // any order: written sorted by code
    bool narrowRecords = false;       // 12-byte records and one kerning table (no advances)
};

// The glyph font alone (header, glyph table, kerning table).
std::vector<unsigned char> GlyphFont(const FontSource& font);
// The payload of a font chunk; its size is a multiple of 4.
std::vector<unsigned char> FontChunkPayload(const FontSource& font);

// The demo disc's font "_zylcondensed" from srcDir/fonts/zylcondensed.txt:
// ASCII 32-126, the accented letters of the European texts, the kana of the
// Japanese ones, in 12 x 20 cells of a 512 x 256 texture "_ZYLCONDENSED".
// A source that cannot be read is reported and gives a font without glyphs.
FontSource DemoFont(const std::string& srcDir);

}  // namespace GlyphFontWriter
