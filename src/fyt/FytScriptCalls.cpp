// Host calls into scripts by name; the result comes back as text.
#include <cstring>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytRuntime.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"

namespace {

// Makes the call for the V functions below, which hold the update lock around it. The buffer is
// set to empty text first, so a missing object, a missing name or a call without a result leaves
// "" and not old bytes. A null object stands for level 0.
void CallWithArguments(const char* szName, char* returnBuffer, int returnBufferSize, FytValue* object, int argCount,
                       FytValue** arguments)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    if (returnBuffer && returnBufferSize > 0) returnBuffer[0] = '\0';
    if (!object) object = _FytGetAnimationAtLevel(0);
    if (!object || !szName) return;
    // Taken before the arguments go on: the height tells afterwards whether a result was left, and
    // how far to pop.
    const long height = in.stackCount();
    // The first argument ends on top.
    for (int i = argCount - 1; i >= 0; --i) in.stackPush(arguments[i] ? arguments[i] : gpUndefinedValue);
    const QxStringC name(szName);
    FytValue* function = in.getVariable(object, nullptr, &name, 1, 0, 0);
    FytActionSetup setup;
    // The token and the setup belong together and both go back to CleanupAfterExecution after the
    // call.
    void* token = in.PrepareForExecution(&setup);
    in.callFunction(object, function, argCount, nullptr, nullptr, false);
    in.CleanupAfterExecution(token, &setup);
    if (returnBuffer && returnBufferSize > 0) {
        if (in.stackCount() > height) {
            QxStringC text;
            in.stackAt(0)->toString(text);
            // One byte is kept for the terminator. With a buffer of 8 and a text of 12, room is 7,
            // seven bytes are copied and returnBuffer[7] ends the text.
            const size_t room = static_cast<size_t>(returnBufferSize) - 1;
            const size_t n = text.Size() < room ? text.Size() : room;
            std::memcpy(returnBuffer, text.c_str(), n);
            returnBuffer[n] = '\0';
        }
    }
    // The result, and anything a thrown value left, goes.
    in.stackSafePop(in.stackCount() - height);
}

// Looks the path up from level 0. A null path, or one that leads to nothing or to undefined, gives
// level 0 itself, so a wrong path still makes a call, only on another object.
FytValue* ObjectAt(const char* objectPath)
{
    FytCIH* level0 = _FytGetAnimationAtLevel(0);
    if (!objectPath || !level0) return level0;
    const QxStringC path(objectPath);
    FytValue* object = gFytActionInterpreter.getVariable(level0, nullptr, &path, 1, 0, 0);
    return object && object != gpUndefinedValue ? object : level0;
}

// Keeps the count inside the fixed argument arrays: -1 becomes 0, and arguments beyond the maximum
// are left unread.
int ClampedCount(int argCount)
{
    if (argCount < 0) return 0;
    return argCount < kFytMaxCallArguments ? argCount : kFytMaxCallArguments;
}

}  // namespace

void FytCallFunctionV(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath, int argCount,
                      va_list args)
{
    FytUpdateLock();
    FytValue* arguments[kFytMaxCallArguments];
    const int n = ClampedCount(argCount);
    for (int i = 0; i < n; ++i) {
        const char* text = va_arg(args, const char*);
        // Text arguments become new string values; a null pointer is passed as an empty string,
        // not as undefined.
        arguments[i] = FytString::Create(text ? text : "");
    }
    CallWithArguments(szName, returnBuffer, returnBufferSize, ObjectAt(objectPath), n, arguments);
    FytUpdateUnlock();
}

void FytCallFunctionVOpti(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath,
                          int argCount, va_list args)
{
    FytUpdateLock();
    FytValue* arguments[kFytMaxCallArguments];
    const int n = ClampedCount(argCount);
    // These arguments are runtime values already and go on unconverted; a null one is pushed as
    // undefined.
    for (int i = 0; i < n; ++i) arguments[i] = va_arg(args, FytValue*);
    CallWithArguments(szName, returnBuffer, returnBufferSize, ObjectAt(objectPath), n, arguments);
    FytUpdateUnlock();
}

void FytCallMemberFunctionV(const char* szName, char* returnBuffer, int returnBufferSize, FytValue* pThis, int argCount,
                            va_list args)
{
    FytUpdateLock();
    FytValue* arguments[kFytMaxCallArguments];
    const int n = ClampedCount(argCount);
    for (int i = 0; i < n; ++i) arguments[i] = va_arg(args, FytValue*);
    // The object comes as a pointer, so no path is looked up.
    CallWithArguments(szName, returnBuffer, returnBufferSize, pThis, n, arguments);
    FytUpdateUnlock();
}

void FytCallFunction(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath, int argCount,
                     ...)
{
    va_list args;
    // The list carries no end mark: argCount must not exceed the arguments passed, and each must
    // be a const char*.
    va_start(args, argCount);
    FytCallFunctionV(szName, returnBuffer, returnBufferSize, objectPath, argCount, args);
    va_end(args);
}

void FytCallFunctionOpti(const char* szName, char* returnBuffer, int returnBufferSize, const char* objectPath,
                         int argCount, ...)
{
    va_list args;
    // As above, but each argument must be a FytValue*.
    va_start(args, argCount);
    FytCallFunctionVOpti(szName, returnBuffer, returnBufferSize, objectPath, argCount, args);
    va_end(args);
}
