// The console shell's hooks into neighbouring services, and the disc read used without a file layer.
#include "platform/startup/ConsoleLinks.h"

#include "core/memory/MemoryOperators.h"
#include "host/dvd/DVD.h"

// Loads whole files for the console shell, through the file hook when start-up has filled it and
// otherwise with a blocking disc read into memory the caller then owns.
ConsoleLinks gConsoleLinks;

void* ConsoleGetFile(const char* name, xcore::MemCategoryID category, unsigned align, int* size) {
    if (gConsoleLinks.getFile) return gConsoleLinks.getFile(name, category, align, size);
    *size = 0;
    DVDFileInfo info;
    if (!DVDOpen(name, &info)) return nullptr;
    u32 length = DVDGetLength(&info);
    // Disc reads work in whole 32-byte blocks, so 100 bytes need a 128-byte buffer; an empty file
    // rounds to 0 and gives null.
    u32 rounded = (length + 31) & ~31u;
    void* buffer = nullptr;
    if (rounded) buffer = operator new(rounded, category, name, kMB_ALLOW_FAIL, align < 32 ? 32 : align, 0);
    if (buffer && DVDReadPrio(&info, buffer, static_cast<s32>(rounded), 0, 2) < 0) {
        operator delete(buffer);
        buffer = nullptr;
    }
    DVDClose(&info);
    if (buffer) *size = static_cast<int>(length);
    return buffer;
}
