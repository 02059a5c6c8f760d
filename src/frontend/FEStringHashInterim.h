// The front end's hash of a formatted text.
// Interim: until the front end's string services are built, formatted here.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "core/Korb.hpp"

namespace FE { namespace String {
// bStringHash of the printed text; a text longer than 256 characters is a fatal error.
inline unsigned int HashString(const char* format, ...)
{
    char text[257];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    bAssertMsg(length >= 0 && length <= 256, "HashString: text too long");
    return bStringHash(text);
}
}}  // namespace FE::String
