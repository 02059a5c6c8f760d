// The console's built-in font: our own single-byte ASCII font, drawn from a
// table of 5 x 7 glyphs into one sheet of 4-bit intensity cells.
#pragma once

#include "host/os/OSTypes.h"

enum : u16 { OS_FONT_ENCODE_ANSI = 0, OS_FONT_ENCODE_SJIS = 1 };

// The bytes a caller gives OSInitFont for a single-byte font.
constexpr u32 OS_FONT_SIZE_ANSI = 0x20120;

// What OSInitFont writes at the start of the caller's buffer. Offsets count
// from the header; the sheet is 32-byte aligned when the buffer is.
struct OSFontHeader {
    u16 fontType;   // OS_FONT_ENCODE_ANSI
    u16 firstChar, lastChar, invalChar;  // codes with a cell; the one others show
    u16 ascent, descent, leading;        // texels
    u16 cellWidth, cellHeight;
    u16 sheetFormat;                     // GX_TF_I4
    u16 sheetNumCol, sheetNumRow;        // cells across and down the sheet
    u16 sheetWidth, sheetHeight;         // texels, whole tiles
    u32 sheetSize;                       // bytes
    u32 widthTable;                      // offset of one width byte per code from firstChar
    u32 sheetImage;                      // offset of the sheet
};

// OS_FONT_ENCODE_ANSI: the font is single-byte.
u16 OSGetFontEncode();
// Builds the font into `fontData`, a buffer of OS_FONT_SIZE_ANSI bytes
// (32-byte aligned for the sheet), and makes it the font OSGetFontTexture
// reads. FALSE, writing nothing, for a null buffer.
BOOL OSInitFont(OSFontHeader* fontData);
// The character at `string`: its sheet, the texel position of its cell and
// its width in texels. Returns the next character; null with nothing given
// when no font was initialised.
const char* OSGetFontTexture(const char* string, void** image, s32* x, s32* y, s32* width);
