// Fatal messages of the platform package: abort messages and the debugger break.
#include "platform/PlenkAbort.h"

#include <cstdarg>
#include <cstdio>
#include "host/os/OSReport.h"
#include "platform/PlenkPrint.h"

// Formats a fatal message into a fixed buffer and passes it to the installed handler; the default
// one prints it and panics. Each stage has its own buffer, because the default handler formats
// text that still lies in AbortMsgBuffer.
char AbortMsgBuffer[PLENK_ABORT_BUFFER_SIZE];
char SystemAbortBuffer[PLENK_ABORT_BUFFER_SIZE];
PLENKABORTFN abort_handler_fn = SYSTEM_abortmessage;

static void FormatAbortText(char* buffer, const char* format, va_list args)
{
    if (format == nullptr) {
        buffer[0] = '\0';
        return;
    }
    std::vsnprintf(buffer, PLENK_ABORT_BUFFER_SIZE, format, args);
}

void PLENK_abortmessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatAbortText(AbortMsgBuffer, format, args);
    va_end(args);
    // Passing the finished text as an argument to "%s" keeps any percent signs in it from being
    // read as conversions.
    abort_handler_fn("%s", AbortMsgBuffer);
}

void SYSTEM_abortmessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatAbortText(SystemAbortBuffer, format, args);
    va_end(args);
    PRINT_string(PRINT_ALERT, "ERROR: %s", SystemAbortBuffer);
    DEBUG_break();
}

void DEBUG_break()
{
    OSPanic("", 0, "%s", "");
}
