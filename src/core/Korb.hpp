// The base library: failure reporting, debug output, timing, strings and the
// game's own formatter. Every subsystem includes this first.
#pragma once

#include <cstdarg>
#include "core/CoreTypes.h"
#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"  // OSPanic ends an xcore assertion

// ---- Assertions and warnings -----------------------------------------------

// The assertion sink: receives the finished failure text. On this host it
// starts out as a sink that prints the text to standard error.
typedef void (*bAssertFailFunctionType)(const char* text);
extern bAssertFailFunctionType bAssertFailFunction;

void bAssertFailPrint(const char* expression, const char* file, int line);
void bAssertFail(const char* text);
[[noreturn]] void bAssertFailMsg(const char* format, const char* file, int line, ...);
[[noreturn]] void bBreak();
void bWarningFail(const char* expression, const char* file, int line);

[[noreturn]] inline void bAssertFail(const char* expression, const char* file, int line)
{
    bAssertFailPrint(expression, file, line);
    bBreak();
}

namespace xcore {
typedef void (*AssertCallback)(void* user, const char* title, const char* expression, const char* file, s32 line);
extern AssertCallback xAssertCallback;
extern void* xAssertCallbackData;
void FailAssert(const char* expression, const char* file, int line);
const char* FmtAssertMessage(const char* format, ...);
}  // namespace xcore

// Base name of the current source file, as the failure texts show it.
#define KORB_FILE (__builtin_strrchr("/" __FILE__, '/') + 1)

// Base-library assertion: reports the condition's text, file and line, then halts.
#define bAssert(cond) \
    do { if (!(cond)) bAssertFail(#cond, KORB_FILE, __LINE__); } while (0)
// Message assertion: halts with a formatted message when the condition is false.
#define bAssertMsg(cond, format, ...) \
    do { if (!(cond)) bAssertFailMsg(format, KORB_FILE, __LINE__ __VA_OPT__(,) __VA_ARGS__); } while (0)
// Warning: reports nothing and carries on.
#define bWarning(cond) \
    do { if (!(cond)) bWarningFail(#cond, KORB_FILE, __LINE__); } while (0)
// xcore assertion of the packaged code: hands the report to the xcore
// callback, then panics with "break".
#define xcoreAssert(cond) \
    do { if (!(cond)) { xcore::FailAssert(#cond, KORB_FILE, __LINE__); OSPanic(KORB_FILE, __LINE__, "break"); } } while (0)
#define xcoreAssertMsg(cond, format, ...) \
    do { if (!(cond)) { xcore::FailAssert(xcore::FmtAssertMessage(format __VA_OPT__(,) __VA_ARGS__), KORB_FILE, __LINE__); \
                        OSPanic(KORB_FILE, __LINE__, "break"); } } while (0)

// ---- Print channels ----------------------------------------------------------

// Receiver of terminal-channel text: (channel, text) -> handled.
typedef bool (*bUserPutStringFunctionType)(int channel, const char* text);

constexpr int bPutCharBufferSize = 160;
constexpr int bPutCharFlushCount = 127;  // characters buffered before a flush

extern bUserPutStringFunctionType UserPutStringFunction;
extern bool InUserPutStringFunction;
extern int EnableReleasePrintf;
extern char bPutCharBuffer[bPutCharBufferSize];
extern int bPutCharBufferPos;
extern s8 bBufferedTerminalChannel;

int bReleasePrintf(const char* format, ...);
int bVPrintf(const char* format, va_list args);
void bSetUserPutStringFunction(bUserPutStringFunctionType function);
bool HandleUserPutString(int channel, const char* text);
void bBufferedPutChar(char c);
void bFlushBufferedPutChar();

// ---- Timing --------------------------------------------------------------------

unsigned int bGetTicker();
float bGetTickerDifference(unsigned int startTicks, unsigned int endTicks);
float bGetTickerDifference(unsigned int startTicks);
int bGetFixTickerDifference(unsigned int startTicks, unsigned int endTicks);
void bInitTicker(float);

// ---- Platform services ---------------------------------------------------------

void KorbInit();
int bIsValidPointer(const void* address, int alignment);
bool bIsMainThread();
void bRefreshTweaker();
void bTolvCallASync(const char* target, int callNumber, void* data, int dataSize);

// A mutex in raw storage; the platform mutex lives in MutexMemory.
struct bMutex {
    u32 MutexMemory[8];
    void Create();
    void Lock();
    void Unlock();
};

// ---- Strings ---------------------------------------------------------------------

inline int bToUpper(int c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }
inline int bToLower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
void bToUpper(char* text);
void bToLower(char* text);

int bStrLen(const char* text);
char* bStrCpy(char* dest, const char* src);
char* bStrNCpy(char* dest, const char* src, int n);
char* bSafeStrCpy(char* dest, const char* src, int size);
int bStrCmp(const char* a, const char* b);
int bStrICmp(const char* a, const char* b);
int bStrNCmp(const char* a, const char* b, int n);
int bStrNICmp(const char* a, const char* b, int n);
char* bStrCat(char* dest, const char* first, const char* second);
int bStrToLong(const char* text);
float bStrToFloat(const char* text, const char** end = nullptr);
const char* bStrStr(const char* text, const char* pattern);
const char* bStrIStr(const char* text, const char* pattern);
int bMatchNameWithWildcard(const char* pattern, const char* name);

// 16-bit strings.
int bStrLen(const unsigned short* text);
unsigned short* bStrCpy(unsigned short* dest, const unsigned short* src);
unsigned short* bStrCpy(unsigned short* dest, const char* src);
unsigned short* bStrNCpy(unsigned short* dest, const unsigned short* src, int n);
unsigned short* bStrNCpy(unsigned short* dest, const char* src, int n);

void bOverlappedMemCpy(void* dest, const void* src, int n);

// ---- Formatted output --------------------------------------------------------------

// Where one formatting call's output goes.
struct bOutputInfo {
    char* DestString;   // next position to write; null counts only
    int DestStringLen;  // capacity including the terminator
    bool StdOut;        // true: to the terminal channel instead
    int TerminalChannel;
};

// Decimal point, thousands separator and digits per group (0 or less: no grouping).
struct bLocaleInfo {
    char DecimalPoint;
    char ThousandsSeparator;
    s8 GroupingSize;
};
extern bLocaleInfo g_locale;

int _bOutput(bOutputInfo* info, const char* format, va_list args);
int bSPrintf(char* dest, const char* format, ...);
int bSNPrintf(char* dest, int capacity, const char* format, ...);
int bVSPrintf(char* dest, const char* format, va_list args);
int bVSNPrintf(char* dest, int capacity, const char* format, va_list args);
void bPrintfSetLocaleInfo(char decimalPoint, char thousandsSeparator, s8 groupingSize);
