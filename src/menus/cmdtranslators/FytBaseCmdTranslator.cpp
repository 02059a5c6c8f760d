// The command translators' shared argument reading and result making.
#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "frontend/feng/FEHash.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "host/os/OSReport.h"

// Gives script methods checked access to their arguments and builds the values they answer with.
// The call under way is described by this one static record, which the guard sets before a method
// and restores after it. The accessors bound their index by its count and mark it failed on a
// fault, so a method can read its arguments first and check once before acting.
FytBaseCmdTranslator::CallState FytBaseCmdTranslator::sCall;

namespace {

// The member's name as the fault texts show it.
const char* FytCmdMemberText(const char* memberName) { return memberName != nullptr ? memberName : "(null)"; }

}  // namespace

FytBaseCmdTranslator::FytBaseCmdTranslator(const char* translatorName) : FytExtObject(64)
{
    // The longest name that fits has 31 characters, since the terminator takes the last of the 32
    // bytes.
    bAssertMsg(std::strlen(translatorName) < kMaxTranslatorName, "strlen( translatorName ) < kMaxTranslatorName");
    mTranslatorHash = FEHashUpper(translatorName);
    std::snprintf(mTranslatorName, sizeof(mTranslatorName), "%s", translatorName);
}

void FytBaseCmdTranslator::ReportArgumentFault(const char* format, ...)
{
    // One report a call: what its first fault leads to answers undefined anyway.
    const bool inCall = sCall.numArguments >= 0;
    // Outside a call there is no call to fail: the fault is only reported,
    // so a later reader of ArgumentsFailed() sees no stale flag.
    const bool reported = inCall && sCall.failed;
    // The old flag was read just above; set any earlier, it would silence the call's first report
    // too.
    if (inCall) sCall.failed = true;
    if (reported) return;
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    OSReport("FytBaseCmdTranslator: %s\n", text);
}

FytValue* FytBaseCmdTranslator::GetFytValue(int index)
{
    // In a call with 2 arguments, indexes 0 and 1 reach GetParam, while 2 or -1 gives null and a
    // report. With the count unknown (-1) the index is passed on unchecked.
    const bool known = sCall.numArguments >= 0;
    FytValue* value = !known || (index >= 0 && index < sCall.numArguments) ? GetParam(index) : nullptr;
    if (value == nullptr) ReportArgumentFault("No %d Parameter attached", index);
    return value;
}

FytValue* FytBaseCmdTranslator::GetFytValue(FytValue* value, const char* memberName)
{
    if (value == nullptr) {
        ReportArgumentFault("pData");
        return nullptr;
    }
    if (memberName == nullptr) return value;
    const QxStringC name(memberName);
    // The lookup's result is handed on unreported; the typed readers judge it.
    return GetVariable(value, &name);
}

int FytBaseCmdTranslator::GetFytInt(FytValue* value, const char* memberName)
{
    FytValue* v = GetFytValue(value, memberName);
    if (v != nullptr && v->isInteger()) return v->toInteger();
    // A plain cast would be undefined behaviour for a float outside int's range.
    if (v != nullptr && v->isFloat()) return FloatToInt32Sat(v->toFloat());
    ReportArgumentFault("\"Parameter %s is not a number\"", FytCmdMemberText(memberName));
    return 0;
}

float FytBaseCmdTranslator::GetFytFloat(FytValue* value, const char* memberName)
{
    FytValue* v = GetFytValue(value, memberName);
    if (v != nullptr && v->isFloat()) return v->toFloat();
    // Integers beyond 24 bits can lose their last digits here: 16777217 becomes 16777216.
    if (v != nullptr && v->isInteger()) return static_cast<float>(v->toInteger());
    ReportArgumentFault("\"Parameter %s is not a number\"", FytCmdMemberText(memberName));
    return 0.0f;
}

bool FytBaseCmdTranslator::GetFytBool(FytValue* value, const char* memberName)
{
    FytValue* v = GetFytValue(value, memberName);
    // No second type is accepted, unlike in the number readers: whatever is not a boolean is a
    // fault and reads as false.
    if (v != nullptr && v->isBoolean()) return v->toBool();
    ReportArgumentFault("\"Parameter %s is not an Bool\"", FytCmdMemberText(memberName));
    return false;
}

FytShortString FytBaseCmdTranslator::GetFytString(FytValue* value, const char* memberName)
{
    FytValue* v = GetFytValue(value, memberName);
    if (v != nullptr && v->isString()) {
        QxStringC text;
        v->toString(text);
        return FytShortString(text.c_str());
    }
    ReportArgumentFault("\"Parameter %s is not an String\"", FytCmdMemberText(memberName));
    return FytShortString();
}

FytShortString FytBaseCmdTranslator::GetFytString(int index) { return GetFytString(GetFytValue(index), nullptr); }

void FytBaseCmdTranslator::AddReturnParam(FytValue* object, const char* memberName, const char* text)
{
    const QxStringC name(memberName);
    SetVariable(object, &name, FytValueFactory::CreateString(text != nullptr ? text : ""));
}

void FytBaseCmdTranslator::SetFytMember(FytValue* object, const char* memberName, FytValue* value)
{
    const QxStringC name(memberName);
    SetVariable(object, &name, value);
}

void FytBaseCmdTranslator::SetFytMember(FytValue* object, const char* memberName, int value)
{
    // A plain bool passed as the value is promoted to int and lands here, so a caller that wants a
    // script boolean wraps it with CreateBoolean first.
    SetFytMember(object, memberName, FytValueFactory::CreateInteger(value));
}

FytValue* FytBaseCmdTranslator::CreateFytValue(FytValue** elements, int count)
{
    bAssertMsg(count >= 0, "nbElements >= 0");
    return FytValueFactory::CreateArray(count, elements);
}
