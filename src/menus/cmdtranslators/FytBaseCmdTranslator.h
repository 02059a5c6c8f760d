// The base of the script objects through which the menu movies call the
// game: a named native object whose members are native functions, with the
// reading and checking of a call's arguments and the making of its results.
//
// A movie that passes a missing or mistyped argument is at fault, not the
// game: the accessor reports the fault and gives a neutral value, and a
// method registered with AddScriptMethod then answers undefined. A method
// checks ArgumentsFailed() before it changes anything.
#pragma once

#include "frontend/fyt/FytShortString.h"
#include "fyt/value/FytExtObject.h"

class FytBaseCmdTranslator : public FytExtObject {
public:
    static constexpr unsigned int kMaxTranslatorName = 32;

    explicit FytBaseCmdTranslator(const char* translatorName);
    ~FytBaseCmdTranslator() override = default;

    const char* GetName() override { return mTranslatorName; }
    // Registers the translator's script methods.
    void Initialize() override = 0;
    unsigned int GetTranslatorHash() const { return mTranslatorHash; }

    // Argument `index` of the current call (0 the first).
    static FytValue* GetFytValue(int index);
    // With a member name, that member of the script object `value`; else `value`.
    static FytValue* GetFytValue(FytValue* value, const char* memberName);
    // An integer as it is, a float truncated toward zero.
    static int GetFytInt(FytValue* value, const char* memberName);
    static float GetFytFloat(FytValue* value, const char* memberName);
    static bool GetFytBool(FytValue* value, const char* memberName);
    static FytShortString GetFytString(FytValue* value, const char* memberName);
    static FytShortString GetFytString(int index);
    // Argument `index` of the current call read as above.
    static int GetFytInt(int index) { return GetFytInt(GetFytValue(index), nullptr); }
    static float GetFytFloat(int index) { return GetFytFloat(GetFytValue(index), nullptr); }
    static bool GetFytBool(int index) { return GetFytBool(GetFytValue(index), nullptr); }

    static void AddReturnParam(FytValue* object, const char* memberName, const char* text);
    static void SetFytMember(FytValue* object, const char* memberName, FytValue* value);
    static void SetFytMember(FytValue* object, const char* memberName, int value);
    // A script array of the `count` values, in order; the caller keeps `elements`.
    static FytValue* CreateFytValue(FytValue** elements, int count);

    // A fault of the current call's arguments has been reported.
    static bool ArgumentsFailed() { return sCall.failed; }
    // Reports an argument fault of the current call; the message is printf-formatted.
    static void ReportArgumentFault(const char* format, ...) __attribute__((format(printf, 1, 2)));

    char mTranslatorName[kMaxTranslatorName] = {};
    unsigned int mTranslatorHash;

protected:
    // One script method: `pointer` receives its function object, made over
    // the guard that gives the accessors the call's argument count and makes
    // a call whose arguments failed answer undefined.
    template <FytValue* (*Method)(FytValue*, int)> void AddScriptMethod(FytNativeFunction*& pointer, const char* name)
    {
        pointer = CreateNewFytFunction(reinterpret_cast<void*>(&Guarded<Method>));
        SetFunction(name, pointer);
    }

private:
    struct CallState {
        int numArguments = -1;  // -1: not known
        bool failed = false;
    };
    static CallState sCall;

    template <FytValue* (*Method)(FytValue*, int)> static FytValue* Guarded(FytValue* self, int numArguments)
    {
        const CallState outer = sCall;  // a method's script may call another method
        sCall = CallState{numArguments, false};
        FytValue* result = Method(self, numArguments);
        if (sCall.failed) result = GetUndefinedValue();
        sCall = outer;
        return result;
    }
};
