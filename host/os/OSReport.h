// Debug output, panics and the console's exits, plus the cache and
// processor set-up calls that have nothing to do on the host.
#pragma once

#include <cstdarg>
#include "host/os/OSTypes.h"

// The console's debug channel. Each report goes to the report hook, if one
// is installed, and to standard error as the report mode says.
void OSReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void OSVReport(const char* format, va_list args);

enum OSHostReportMode {
    OS_HOST_REPORT_SHOWN = 0,  // written to standard error (the start state)
    OS_HOST_REPORT_HELD = 1,   // kept until the mode changes again
    OS_HOST_REPORT_QUIET = 2,  // not written
};
// Sets the mode. Reports held so far are written out when the new mode is
// SHOWN and dropped when it is QUIET. A program sets HELD before its static
// initialisers run, then decides from its options.
void OSHostSetReportMode(OSHostReportMode mode);
// Receives the text of every report, in any mode, one call per report; it
// must not report itself. Null removes it; returns the previous hook.
typedef void (*OSHostReportHook)(const char* text);
OSHostReportHook OSHostSetReportHook(OSHostReportHook hook);
// Prints "OSPanic: <file> line <line>: <message>" and stops the program.
[[noreturn]] void OSPanic(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The ways the console leaves the game. Each goes through the exit hook;
// the default hook prints the exit's name and leaves with its own status.
enum OSHostExit {
    OS_HOST_EXIT_RESTART = 10,
    OS_HOST_EXIT_REBOOT = 11,
    OS_HOST_EXIT_SHUTDOWN = 12,
    OS_HOST_EXIT_RETURN_TO_MENU = 13,
    OS_HOST_EXIT_RETURN_TO_DATA_MANAGER = 14,
};
typedef void (*OSHostExitHook)(OSHostExit kind, u32 code);
// Installs a hook (null restores the default); returns the previous one.
OSHostExitHook OSHostSetExitHook(OSHostExitHook hook);
const char* OSHostExitName(OSHostExit kind);

void OSRestart(u32 resetCode);
void OSRebootSystem();
void OSShutdownSystem();
void OSReturnToMenu();
void OSReturnToDataManager();

// Data and instruction cache control: the host's caches are coherent.
inline void DCFlushRange(void*, u32) {}
inline void DCFlushRangeNoSync(void*, u32) {}
inline void DCStoreRange(void*, u32) {}
inline void DCStoreRangeNoSync(void*, u32) {}
// The graphics host may still owe memory it was given to write (copies it
// keeps back until read): an invalidation before the processor reads tells it.
void DCInvalidateRange(void* addr, u32 bytes);
void OSHostSetInvalidateHook(void (*hook)(void* addr, u32 bytes));
inline void ICInvalidateRange(void*, u32) {}
void DCZeroRange(void* addr, u32 bytes);  // zeroes whole 32-byte lines
// The processor's memory synchronisation: the host's memory is coherent, so
// it only counts, for tests that a writer of shared data ends with one.
void PPCSync();
u32 OSHostSyncCount();

// Paired-single quantisation and fast float casts: no set-up needed.
inline void OSInitFastCast() {}
inline void OSSetGQR6(u32, u32) {}
inline void OSSetGQR7(u32, u32) {}
