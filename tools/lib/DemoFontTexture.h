// The demo font's texture: white glyphs on a clear 512 x 256 intensity-alpha
// sheet, each in the cell its glyph record names. Letters and signs come from
// the console font's 5 x 7 glyphs; accented letters add a mark above their
// base letter; kana get marks drawn for the demo, each with its own pattern.
#pragma once

#include "lib/TexturePackWriter.h"

namespace GlyphFontWriter {

TextureSource DemoFontTexture();
// "LANGUAGES\LANGUAGETEXTURES.BIN": the streamed pack of the font textures.
std::vector<u8> LanguageTexturePack();

}  // namespace GlyphFontWriter
