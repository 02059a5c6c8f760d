/*
 * Formats into a 256-byte stack buffer and hands the text, cut if too long, to the object
 * FindString returns; a null format leaves that object unchanged.
 */
#include "frontend/FEStringPrintfInterim.h"

#include <cstdarg>
#include <cstdio>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEString.h"

void FE::String::Printf(const char* packageName, unsigned long objectHash, const char* format, ...)
{
    FEString* text = FE::String::FindString(packageName, objectHash);
    if (text == nullptr || format == nullptr) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    text->SetString(buffer);
}
