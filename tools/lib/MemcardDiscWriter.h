// The save library's disc files: "memcard/LOCALE_<LANGUAGE>.loc", the message
// table of each language (a locale resource as the platform's locale reader
// takes it) from the text source "memcard/LOCALE_<LANGUAGE>.txt" (English is
// required; UTF-8 sources, 16-bit texts), and the save banner's
// pictures "memcard/icon1.raw" (one 48 x 48 icon frame, 4,608 bytes) and
// "memcard/banner.raw" (192 x 64, 24,576 bytes), both RGB5A3.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace MemcardDiscWriter {

// A one-language locale resource of the texts by id (ids without a text are
// empty strings), strings little-endian UTF-16 as the reader swaps them.
std::vector<unsigned char> BuildLocaleTable(const std::vector<std::pair<int, std::string>>& texts);
// "id<TAB>text" lines; false with `error` set on a malformed line.
bool ParseLocaleSource(const std::string& source, std::vector<std::pair<int, std::string>>& texts, std::string& error);
std::vector<unsigned char> BuildIcon();
std::vector<unsigned char> BuildBanner();
bool BuildMemcardDiscFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace MemcardDiscWriter
