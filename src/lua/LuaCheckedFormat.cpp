// Checked formatting of localised texts (see LuaCheckedFormat.h).
#include "lua/LuaCheckedFormat.h"

#include "core/Korb.hpp"

namespace LuaCheckedFormat {

namespace {
// Fills localised texts with values only after scanning their conversions. Both formatters share
// one path: a text that fails the scan, or a count above the limits here, is copied unformatted;
// otherwise a fixed-size argument array is passed to the printf call.
constexpr int kMaxStrings = 5;
constexpr int kMaxInts = 2;

// Steps over the flag and width an integer conversion may carry.
const char* SkipIntModifiers(const char* c)
{
    if (*c == '0' || *c == '-') ++c;
    for (int digits = 0; digits < 2 && *c >= '0' && *c <= '9'; ++digits) ++c;
    return c;
}

// Copies `format` unformatted when it is not accepted; true when it was copied.
bool CopiedAsItStands(char* dest, int capacity, const char*& format, int count, int most, char kind)
{
    if (format == nullptr) format = "";
    if (count <= most && Accepts(format, count, kind)) return false;
    bSafeStrCpy(dest, format, capacity);
    return true;
}
}  // namespace

bool Accepts(const char* format, int count, char kind)
{
    int used = 0;
    for (const char* c = format; *c != 0; ++c) {
        if (*c != '%') continue;
        ++c;
        if (*c == '%') continue;
        if (kind == 'd') c = SkipIntModifiers(c);
        // A lone '%' at the end is refused here, before the loop could step past the terminator.
        // With count 1, "%s %s" fails at the second conversion, when used becomes 2.
        if (*c != kind || ++used > count) return false;
    }
    return true;
}

char* FormatStrings(char* dest, int capacity, const char* format, const char* const* args, int count)
{
    if (capacity <= 0 || CopiedAsItStands(dest, capacity, format, count, kMaxStrings, 's')) return dest;
    const char* a[kMaxStrings] = {"", "", "", "", ""};
    for (int i = 0; i < count; ++i) a[i] = args[i] != nullptr ? args[i] : "";
    // All five slots are passed whatever the count; printf-style formatting ignores surplus
    // arguments, and unused slots hold empty strings.
    bSNPrintf(dest, capacity, format, a[0], a[1], a[2], a[3], a[4]);
    return dest;
}

char* FormatInts(char* dest, int capacity, const char* format, const int* args, int count)
{
    if (capacity <= 0 || CopiedAsItStands(dest, capacity, format, count, kMaxInts, 'd')) return dest;
    int a[kMaxInts] = {0, 0};
    for (int i = 0; i < count; ++i) a[i] = args[i];
    bSNPrintf(dest, capacity, format, a[0], a[1]);
    return dest;
}

}  // namespace LuaCheckedFormat
