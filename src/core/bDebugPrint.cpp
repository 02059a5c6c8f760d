// Debug output of the base library: the release print switch and the buffered terminal channel.
#include "core/Korb.hpp"

#include <cstdio>

bUserPutStringFunctionType UserPutStringFunction = nullptr;
bool InUserPutStringFunction = false;
int EnableReleasePrintf = 0;
char bPutCharBuffer[bPutCharBufferSize];
int bPutCharBufferPos = 0;
s8 bBufferedTerminalChannel = 0;

int bVPrintf(const char* format, va_list args)
{
    return std::vprintf(format, args);
}

int bReleasePrintf(const char* format, ...)
{
    if (EnableReleasePrintf == 0) return 0;
    va_list args;
    va_start(args, format);
    int result = bVPrintf(format, args);
    va_end(args);
    return result;
}

void bSetUserPutStringFunction(bUserPutStringFunctionType function)
{
    UserPutStringFunction = function;
}

// A receiver that prints while it runs is not called again: that text is lost.
bool HandleUserPutString(int channel, const char* text)
{
    if (UserPutStringFunction == nullptr || InUserPutStringFunction) return false;
    InUserPutStringFunction = true;
    bool result = UserPutStringFunction(channel, text);
    InUserPutStringFunction = false;
    return result;
}

void bBufferedPutChar(char c)
{
    bPutCharBuffer[bPutCharBufferPos++] = c;
    if (bPutCharBufferPos >= bPutCharFlushCount) bFlushBufferedPutChar();
}

void bFlushBufferedPutChar()
{
    if (bPutCharBufferPos <= 0) return;
    bPutCharBuffer[bPutCharBufferPos] = '\0';
    if (EnableReleasePrintf != 0) HandleUserPutString(bBufferedTerminalChannel, bPutCharBuffer);
    bPutCharBufferPos = 0;
}
