// The classes of the global objects that the value system creates at start-up:
// _global and the host's extension object, Math, Key, Stage and FytUtil.
#pragma once

#include "fyt/value/FytObject.h"

// Each global object is a collector root from its constructor on.
class FytGlobalObjectBase : public FytObject {
public:
    FytGlobalObjectBase(FytVirtualFunctionTable_Indices kind, int hashSize) : FytObject(kind, hashSize)
    {
        setGCRoot(1);
    }
};

class FytMathObj : public FytGlobalObjectBase {
public:
    FytMathObj() : FytGlobalObjectBase(FytVFT_Math, 8) {}
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_sin(FytValue* self, int nArgs);
    static FytValue* sMethod_cos(FytValue* self, int nArgs);
    static FytValue* sMethod_atan2(FytValue* self, int nArgs);
    static FytValue* sMethod_round(FytValue* self, int nArgs);
    static FytValue* sMethod_min(FytValue* self, int nArgs);
    static FytValue* sMethod_max(FytValue* self, int nArgs);
    static FytValue* sMethod_abs(FytValue* self, int nArgs);
    static FytValue* sMethod_acos(FytValue* self, int nArgs);
    static FytValue* sMethod_asin(FytValue* self, int nArgs);
    static FytValue* sMethod_atan(FytValue* self, int nArgs);
    static FytValue* sMethod_ceil(FytValue* self, int nArgs);
    static FytValue* sMethod_exp(FytValue* self, int nArgs);
    static FytValue* sMethod_floor(FytValue* self, int nArgs);
    static FytValue* sMethod_log(FytValue* self, int nArgs);
    static FytValue* sMethod_pow(FytValue* self, int nArgs);
    static FytValue* sMethod_random(FytValue* self, int nArgs);
    static FytValue* sMethod_sqrt(FytValue* self, int nArgs);
    static FytValue* sMethod_tan(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_sin, *psMethod_cos, *psMethod_atan2, *psMethod_round, *psMethod_min,
        *psMethod_max, *psMethod_abs, *psMethod_acos, *psMethod_asin, *psMethod_atan, *psMethod_ceil, *psMethod_exp,
        *psMethod_floor, *psMethod_log, *psMethod_pow, *psMethod_random, *psMethod_sqrt, *psMethod_tan;
};

class FytKey : public FytGlobalObjectBase {
public:
    FytKey() : FytGlobalObjectBase(FytVFT_Key, 8) {}
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_isDown(FytValue* self, int nArgs);
    static FytValue* sMethod_isToggled(FytValue* self, int nArgs);
    static FytValue* sMethod_getCode(FytValue* self, int nArgs);
    static FytValue* sMethod_getController(FytValue* self, int nArgs);
    static FytValue* sMethod_addListener(FytValue* self, int nArgs);
    static FytValue* sMethod_removeListener(FytValue* self, int nArgs);
    static FytValue* sMethod_getAnalogStickInfo(FytValue* self, int nArgs);
    static FytValue* sMethod_getAscii(FytValue* self, int nArgs);
    static FytValue* sMethod_getAnalogTriggerInfo(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_isDown, *psMethod_isToggled, *psMethod_getCode, *psMethod_getController,
        *psMethod_addListener, *psMethod_removeListener, *psMethod_getAnalogStickInfo, *psMethod_getAscii,
        *psMethod_getAnalogTriggerInfo;
};

class FytStage : public FytGlobalObjectBase {
public:
    FytStage() : FytGlobalObjectBase(FytVFT_Stage, 8) {}
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    static void CleanNativeFunctions();

    static FytNativeFunction *psMethod_addListener, *psMethod_removeListener;
};

// The runtime's utilities for UI scripts: number formatting, replace, trim,
// array search and count.
class FytUtil : public FytGlobalObjectBase {
public:
    enum Trim { LEFT = 0, RIGHT = 1, BOTH = 2 };

    FytUtil() : FytGlobalObjectBase(FytVFT_FytUtil, 8) {}
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    static void CleanNativeFunctions();

    // Writes the value with `decimals` digits after the point and, from
    // `minimumCommaSize` (3 or more) integer digits on, "," between each group
    // of three. False, with nothing usable written, when the text would not
    // fit in its 256 bytes.
    static bool formatNumber(float value, int decimals, int minimumCommaSize, char* text);

    static FytValue* sMethod_formatNumberString(FytValue* self, int nArgs);
    static FytValue* sMethod_replaceString(FytValue* self, int nArgs);
    static FytValue* sMethod_trimString(FytValue* self, int nArgs);
    static FytValue* sMethod_trimLeftString(FytValue* self, int nArgs);
    static FytValue* sMethod_trimRightString(FytValue* self, int nArgs);
    static FytValue* sMethod_searchArray(FytValue* self, int nArgs);
    static FytValue* sMethod_reverseSearchArray(FytValue* self, int nArgs);
    static FytValue* sMethod_countArray(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_formatNumberString, *psMethod_replaceString, *psMethod_trimString,
        *psMethod_trimLeftString, *psMethod_trimRightString, *psMethod_searchArray, *psMethod_reverseSearchArray,
        *psMethod_countArray;

    static constexpr unsigned kFormatTextSize = 256;
};

class FytGlobal : public FytGlobalObjectBase {
public:
    FytGlobal() : FytGlobalObjectBase(FytVFT_Global, 11) {}
    // The host's extensions first, then the global variables.
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    // A name the host's extension object holds cannot be replaced.
    int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value) override;
};

class FytGlobalExtensionObject : public FytGlobalObjectBase {
public:
    FytGlobalExtensionObject() : FytGlobalObjectBase(FytVFT_GlobalExtension, 8) {}
};
