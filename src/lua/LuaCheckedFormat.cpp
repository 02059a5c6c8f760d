// Checked formatting of localised texts (see LuaCheckedFormat.h).
#include "lua/LuaCheckedFormat.h"

#include "core/Korb.hpp"

namespace LuaCheckedFormat {

namespace {
constexpr int kMaxStrings = 5;
}

bool Accepts(const char* format, int count)
{
    int used = 0;
    for (const char* c = format; *c != 0; ++c) {
        if (*c != '%') continue;
        ++c;
        if (*c == '%') continue;
        if (*c != 's' || ++used > count) return false;
    }
    return true;
}

char* FormatStrings(char* dest, int capacity, const char* format, const char* const* args, int count)
{
    if (capacity <= 0) return dest;
    if (format == nullptr) format = "";
    if (count > kMaxStrings || !Accepts(format, count)) {
        bSafeStrCpy(dest, format, capacity);
        return dest;
    }
    const char* a[kMaxStrings] = {"", "", "", "", ""};
    for (int i = 0; i < count; ++i) a[i] = args[i] != nullptr ? args[i] : "";
    bSNPrintf(dest, capacity, format, a[0], a[1], a[2], a[3], a[4]);
    return dest;
}

}  // namespace LuaCheckedFormat
