// Fatal messages of the platform package: abort messages and the debugger break.
#pragma once

constexpr int PLENK_ABORT_BUFFER_SIZE = 200;  // longer messages are cut

typedef void (*PLENKABORTFN)(const char* format, ...);

extern char AbortMsgBuffer[PLENK_ABORT_BUFFER_SIZE];
extern char SystemAbortBuffer[PLENK_ABORT_BUFFER_SIZE];
// The installable abort handler; SYSTEM_abortmessage until replaced.
extern PLENKABORTFN abort_handler_fn;

// Formats the message (null: an empty one) and hands it to the abort handler.
void PLENK_abortmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints "ERROR: <message>" on the alert channel, then breaks.
[[noreturn]] void SYSTEM_abortmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void DEBUG_break();
