// Data errors: one line naming the file, then the data-error exit status.
#include "core/DataError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void PrintAndLeave(const char* text)
{
    // _Exit runs no exit handlers or static destructors and need not flush streams, so both are
    // flushed by hand.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    std::_Exit(kDataErrorStatus);
}

// Loads run on the main thread; the scope is plain, not per thread.
const char* sFileBeingLoaded = nullptr;
}  // namespace

bDataErrorFunctionType bDataErrorFunction = PrintAndLeave;

namespace {
[[noreturn]] void Stop(const char* file, const char* where, const char* format, va_list args)
{
    // An explicit name wins over the file of the current scope.
    if (file == nullptr) file = sFileBeingLoaded;
    char what[400];
    // Overlong text is cut to its buffer, not refused.
    std::vsnprintf(what, sizeof(what), format, args);
    char text[700];
    std::snprintf(text, sizeof(text), "zyl: data error in %s%s%s: %s", file != nullptr ? file : "an unnamed file",
                  where != nullptr ? ", " : "", where != nullptr ? where : "", what);
    // The sink may throw, which leaves through here. If it returns, or is null, the line below
    // still ends the program.
    if (bDataErrorFunction != nullptr) bDataErrorFunction(text);
    PrintAndLeave(text);
}
}  // namespace

void bDataError(const char* file, const char* where, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Stop(file, where, format, args);
}

void bDataErrorInChunk(const char* file, unsigned int chunkId, const char* format, ...)
{
    // "chunk 0x", 8 digits and the terminator take 17 bytes.
    char where[24];
    std::snprintf(where, sizeof(where), "chunk 0x%08X", chunkId);
    va_list args;
    va_start(args, format);
    Stop(file, where, format, args);
}

// The outer name is saved before it is replaced, so the destructor can restore it when scopes
// nest. Only the pointer is kept: the string must outlive the scope.
bDataFileScope::bDataFileScope(const char* file) : mOuter(sFileBeingLoaded) { sFileBeingLoaded = file; }
bDataFileScope::~bDataFileScope() { sFileBeingLoaded = mOuter; }

const char* bDataFileBeingLoaded() { return sFileBeingLoaded; }

const char* bDataFileBeingLoadedName() { return sFileBeingLoaded != nullptr ? sFileBeingLoaded : "an unnamed file"; }
