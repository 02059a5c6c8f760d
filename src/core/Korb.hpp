// The base library's failure reporting: assertions, warnings and the
// packaged code's xcore assertion. Every subsystem includes this first.
#pragma once

#include "core/CoreTypes.h"

// The assertion sink: receives the finished failure text.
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
