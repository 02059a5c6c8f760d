// Failure reporting of the base library: assertions, warnings and the xcore assertion.
#include "core/Korb.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The console had no sink, so its failure texts were lost; here the text is
// printed to standard error before bBreak stops the program.
static void bAssertPrintToStderr(const char* text)
{
    std::fputs(text, stderr);
    // A report of a bare message ends its line, so the next line stands whole.
    const size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

bAssertFailFunctionType bAssertFailFunction = bAssertPrintToStderr;

void bAssertFailPrint(const char* expression, const char* file, int line)
{
    char text[400];
    bSNPrintf(text, sizeof(text), "\n**** Assertion Failed! [%s] in %s line %d\n", expression, file, line);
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
    bVSNPrintf(message, sizeof(message), format, args);
    va_end(args);

    char text[256];
    bSNPrintf(text, sizeof(text), "\n**** Assertion Failed! %s: %s line %d\n", message, file, line);
    bAssertFail(text);
    bBreak();
}

// Stops the program at the failing site; a debugger sees the abort there.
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
