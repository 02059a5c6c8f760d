// Failure reporting of the base library.
// Interim: the texts are formatted with the C library until the game's own
// bounded formatter exists.
#include "core/Korb.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bAssertFailFunctionType bAssertFailFunction = nullptr;

void bAssertFailPrint(const char* expression, const char* file, int line)
{
    char text[400];
    std::snprintf(text, sizeof(text), "\n**** Assertion Failed! [%s] in %s line %d\n", expression, file, line);
    bAssertFail(text);
}

void bAssertFail(const char* text)
{
    if (bAssertFailFunction) bAssertFailFunction(text);
}

void bAssertFailMsg(const char* format, const char* file, int line, ...)
{
    char message[200];
    va_list args;
    va_start(args, line);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    char text[256];
    std::snprintf(text, sizeof(text), "\n**** Assertion Failed! %s: %s line %d\n", message, file, line);
    bAssertFail(text);
    bBreak();
}

void bBreak()
{
    std::abort();
}

void bWarningFail(const char*, const char*, int) {}

namespace xcore {
AssertCallback xAssertCallback = nullptr;
void* xAssertCallbackData = nullptr;

void FailAssert(const char* expression, const char* file, int line)
{
    if (xAssertCallback) xAssertCallback(xAssertCallbackData, "Assertion Failed", expression, file, line);
}

const char* FmtAssertMessage(const char* format, ...)
{
    static char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}
}  // namespace xcore
