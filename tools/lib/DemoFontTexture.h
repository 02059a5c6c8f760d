// The demo font's texture: white glyphs on a clear 512 x 256 intensity-alpha
// sheet, each in the cell its glyph record names, drawn as the font's text
// source says: 5 x 7 pixel letters and signs, accented letters as their base
// letter with the source's mark over or under it, kana, ideographs and a few
// signs from GNU Unifont. Without a readable source the sheet is blank. The
// sheet is alpha-blended.
#pragma once

#include "lib/TexturePackWriter.h"

namespace GlyphFontWriter {

TextureSource DemoFontTexture(const std::string& srcDir);
// "LANGUAGES\LANGUAGETEXTURES.BIN": the streamed pack of the font textures.
std::vector<u8> LanguageTexturePack(const std::string& srcDir);

}  // namespace GlyphFontWriter
