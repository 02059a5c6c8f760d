// The Unifont ".hex" reader: see UnifontHex.h.
#include "lib/UnifontHex.h"

#include <cstdlib>
#include <fstream>

namespace UnifontHex {
namespace {

// Takes both letter cases, so 'a' and 'A' both give 10. A character outside the hex digits gives
// -1, which ParseBits turns into a rejected line.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The glyph of one line's bits: 32 digits (8 pixels a row) or 64 (16).
bool ParseBits(const std::string& bits, Rows& rows)
{
    const size_t perRow = bits.size() / 16;
    // A length such as 33 also divides to 2 digits a row, so the exact length is tested and not
    // perRow.
    if (bits.size() != 32 && bits.size() != 64) return false;
    for (size_t r = 0; r < 16; ++r) {
        unsigned int row = 0;
        for (size_t d = 0; d < perRow; ++d) {
            const int v = HexDigit(bits[r * perRow + d]);
            if (v < 0) return false;
            row = row << 4 | static_cast<unsigned int>(v);
        }
        // An 8-pixel row moves to the upper byte: "18" reads as 0x18 and is stored as 0x1800, so
        // both widths start at bit 15.
        rows[r] = static_cast<unsigned short>(perRow == 2 ? row << 8 : row);
    }
    return true;
}

}  // namespace

std::string Folder()
{
    const char* dir = std::getenv("ZYL_UNIFONT_DIR");
    return dir != nullptr && dir[0] != '\0' ? dir : "/usr/share/unifont";
}

std::map<unsigned short, Rows> Read(const std::string& file, const std::set<unsigned short>& codes)
{
    std::map<unsigned short, Rows> glyphs;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon > 6) continue;
        const unsigned long code = std::strtoul(line.substr(0, colon).c_str(), nullptr, 16);
        // The range is tested before the cast, because 0x1F600 would otherwise narrow to 0xF600
        // and pass for another glyph.
        if (code > 0xFFFF || codes.count(static_cast<unsigned short>(code)) == 0) continue;
        Rows rows{};
        std::string bits = line.substr(colon + 1);
        while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.pop_back();
        // A malformed line leaves the map as it was; a code given twice keeps its last well-formed
        // glyph.
        if (ParseBits(bits, rows)) glyphs[static_cast<unsigned short>(code)] = rows;
    }
    return glyphs;
}

}  // namespace UnifontHex
