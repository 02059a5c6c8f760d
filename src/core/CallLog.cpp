// The list of calls received by stand-in services (see CallLog.h).
#include "core/CallLog.h"

#include <cstdarg>
#include <cstdio>

namespace {
char sEntries[CallLog::kCapacity][CallLog::kEntrySize];
int sCount = 0;
bool sOverflowed = false;
}  // namespace

void CallLog::Record(const char* format, ...)
{
    // Tested before formatting, so sCount stops at kCapacity and is a valid index whenever it is
    // used below.
    if (sCount == kCapacity) {
        sOverflowed = true;
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(sEntries[sCount], kEntrySize, format, args);
    va_end(args);
    ++sCount;
}

int CallLog::Count() { return sCount; }

const char* CallLog::Get(int i) { return i >= 0 && i < sCount ? sEntries[i] : ""; }

bool CallLog::Overflowed() { return sOverflowed; }

void CallLog::Clear()
{
    // The old texts stay in the array, but Get no longer reaches them because it checks the count.
    sCount = 0;
    sOverflowed = false;
}
