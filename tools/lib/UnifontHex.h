// Glyphs of GNU Unifont's ".hex" files (Debian's package "unifont", which
// scripts/setup installs): a line a glyph, "CODE:BITS", 16 rows of 8 or 16
// pixels, the left pixel in the row's top bit.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

namespace UnifontHex {

// 16 rows, the left pixel in bit 15 (an 8-pixel glyph fills the left half).
using Rows = std::array<unsigned short, 16>;

// Where the package puts its files; ZYL_UNIFONT_DIR names another folder.
std::string Folder();

// The glyphs of `codes` read from `file`; codes it lacks are left out, and
// a file that cannot be read gives none.
std::map<unsigned short, Rows> Read(const std::string& file, const std::set<unsigned short>& codes);

}  // namespace UnifontHex
