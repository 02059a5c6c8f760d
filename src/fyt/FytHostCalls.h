// The runtime's entry points for the host: calls into scripts by name with
// the result as text, and controller, stick and pointer input.
#pragma once

#include <cstdarg>

#include "fyt/FytInputTypes.h"

class FytValue;

// At most this many arguments reach a called function.
constexpr int kFytMaxCallArguments = 32;

// Each calls `szName` on the object at `objectPath` (from the clip on
// _level0; null or a path naming nothing: that clip itself). With a result
// buffer of `returnBufferSize` bytes the result is written there as text,
// cut to fit and always terminated; a null buffer or size 0 drops it.
// Plain forms: the arguments are texts, each passed as a script string.
void FytCallFunction(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath, int argCount,
                     ...);
void FytCallFunctionV(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath, int argCount,
                      va_list args);
// Opti forms: the arguments are FytValue* passed as they are.
void FytCallFunctionOpti(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath,
                         int argCount, ...);
void FytCallFunctionVOpti(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath,
                          int argCount, va_list args);
// FytValue* arguments, called on pThis.
void FytCallMemberFunctionV(const char* szName, char* returnBuffer, int returnBufferSize, FytValue* pThis, int argCount,
                            va_list args);

// Nothing happens while the update half is down or while saved inputs play.
void FytAddToInputQueue(FytInputType type, FytInputState state, FytInputController controller);
void FytAddToInputAnalogQueue(FytAnalogStickInfo info);
void FytSetDPDPosition(int x, int y, unsigned char nController);
// The controller that last caused `event` on the clip at `szName`; `out`
// stays as it is when the path names no clip or the event is unknown.
void FytGetDPDEventControllerId(const char* szName, const FytDPDEvent& event, FytInputController& out);
