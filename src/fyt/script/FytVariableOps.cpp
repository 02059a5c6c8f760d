// The opcodes that read and write variables, members and the numbered clip
// properties, build array and object literals and enumerate members.
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytActions.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"

using In = FytActionInterpreter;

// The clip properties by number, as get-property and set-property name them.
const StringCode gaszPropertyNames[22] = {
    SC__x,          SC__y,      SC__xscale,      SC__yscale,      SC__currentframe, SC__totalframes,
    SC__alpha,      SC__visible, SC__width,      SC__height,      SC__rotation,     SC__target,
    SC__framesloaded, SC__name, SC__droptarget, SC__url,         SC__highquality,  SC__focusrect,
    SC__soundbuftime, SC__quality, SC__xmouse,  SC__ymouse,
};


namespace {

constexpr int kFytMaxEnumeratedProtos = 256;  // a __proto__ cycle ends the walk


// The name of property i; null outside the table.
const QxStringC* PropertyName(int32_t i)
{
    // The number comes from the script's stack, so it is checked here; the table holds indices 0
    // to 21.
    if (i < 0 || i >= static_cast<int32_t>(std::size(gaszPropertyNames))) return nullptr;
    return &StringPool::GetString(gaszPropertyNames[i]);
}

void GetVariableNamed(In& in, LocalContextT& local, const QxStringC& name)
{
    // The arguments match those of the plain get-variable handler, so the fused codes look a name
    // up in the same way.
    in.stack.Push(in.getVariable(FytContextValue(local), local.pCurWith, &name, 1, 1, 0));
}

void PushNewString(In& in, const char* text)
{
    // A null text is pushed as an empty string and a failed allocation as undefined. Either way
    // exactly one push is attempted, which the fused codes need before they run their second step.
    FytValue* s = FytString::Create(text ? text : "");
    in.stack.Push(s ? s : gpUndefinedValue);
}

}  // namespace

// Pushes the end marker first and then the names, so a loop that pops names meets the marker last.
// It works on the global interpreter, not on one passed in.
void _doEnumerate(FytValue* pCurrentContext, FytValue* pWith)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytValue* a = FytInput(in, 0);
    FytValue* obj = a;
    if (a->isString()) {
        QxStringC scratch;
        obj = in.getVariable(pCurrentContext, pWith, &a->Get_ToString(scratch), 1, 1, 0);
    }
    // The object may be held by nothing but the stack slot that the next step pops, so this
    // reference keeps it and its hash alive during the walk.
    obj->AddRef();
    FytReplaceInputs(in, 1, gpUndefinedValue);  // the end marker
    const FytValue* level = obj;
    // The walk goes from the object up its prototype chain. A thrown value is noticed between
    // levels, not in the middle of one.
    for (int depth = 0; level && depth < kFytMaxEnumeratedProtos && !in.mpThrownValue; ++depth) {
        const FytNativeHash* hash = level->GetNativeHashVirtual();
        if (!hash) break;
        for (FytHashItem* item = hash->GetFirstItem(); item; item = hash->GetNextItem(item)) {
            if (item->Key.EqualNoCase("__proto__") || item->Key.EqualNoCase("prototype")) continue;
            // Names are not compared across levels, so a member that both the object and its
            // prototype hold is pushed twice.
            PushNewString(in, item->Key.c_str());
        }
        level = hash->mp__proto__;
    }
    obj->Release();
}

void In::_FunctionFytActionGetVariable(In& in, LocalContextT& local)
{
    FytValue* a = FytInput(in, 0);
    if (!a->getIsDefined()) return;  // the undefined name stays as the result
    QxStringC scratch;
    const QxStringC& name = a->Get_ToString(scratch);
    // The lookup finishes before the name is popped, as name may refer to text owned by that
    // input.
    FytReplaceInputs(in, 1, in.getVariable(FytContextValue(local), local.pCurWith, &name, 1, 1, 0));
}

void In::_FunctionFytActionSetVariable(In& in, LocalContextT& local)
{
    QxStringC scratch;
    const QxStringC name = FytInput(in, 1)->Get_ToString(scratch);
    // The value is on top with the name below it. Both stay on the stack until the write is done,
    // because the value is read from its slot.
    in.setVariable(FytContextValue(local), local.pCurWith, &name, FytInput(in, 0), 1, 1, 0);
    FytPopInputs(in, 2);
    FytDrainWhenEmpty(in);
}

void In::_FunctionFytActionDefineLocal(In& in, LocalContextT& local)
{
    QxStringC scratch;
    const QxStringC name = FytNameOf(FytInput(in, 1), scratch);
    FytValue* value = FytInput(in, 0);
    // Inside a function the variable goes into the local scope. Outside one it goes through
    // setVariable, with a different first flag from the one SetVariable passes.
    if (in.mpCurrentFunction)
        FytScriptFunctionBase::SetInLocalScope(&name, value);
    else
        in.setVariable(FytContextValue(local), local.pCurWith, &name, value, 0, 1, 0);
    FytPopInputs(in, 2);
}

void In::_FunctionFytActionDefineLocal2(In& in, LocalContextT& local)
{
    QxStringC scratch;
    const QxStringC name = FytNameOf(FytInput(in, 0), scratch);
    if (in.mpCurrentFunction) {
        // Declaring a name again keeps its value: if the local already holds 5, it still holds 5
        // afterwards.
        if (!FytScriptFunctionBase::ExistsInLocalScope(&name))
            FytScriptFunctionBase::SetInLocalScope(&name, gpUndefinedValue);
    } else if (!in.getVariable(FytContextValue(local), local.pCurWith, &name, 0, 1, 0)->getIsDefined()) {
        in.setVariable(FytContextValue(local), local.pCurWith, &name, gpUndefinedValue, 0, 1, 0);
    }
    FytPopInputs(in, 1);
}

void In::_FunctionFytActionDelete(In& in, LocalContextT& local)
{
    FytValue* object = FytInput(in, 1);
    // The name is on top and the object below it. An object without a hash is left alone, yet the
    // opcode still pushes 1, so the result does not tell whether anything was removed.
    if (object->ContainsNativeHashVirtual()) {
        QxStringC scratch;
        const QxStringC name = FytInput(in, 0)->Get_ToString(scratch);
        in.setVariable(object, local.pCurWith, &name, nullptr, 1, 1, 0);
    }
    FytReplaceInputs(in, 2, FytInteger::Create(1));
}

void In::_FunctionFytActionDelete2(In& in, LocalContextT& local)
{
    QxStringC scratch;
    const QxStringC name = FytInput(in, 0)->Get_ToString(scratch);
    // As in Delete, the null value stands where the setters pass a real one; here the name is
    // resolved from the current context instead of a given object.
    in.setVariable(FytContextValue(local), local.pCurWith, &name, nullptr, 1, 1, 0);
    FytReplaceInputs(in, 1, FytInteger::Create(1));
}

void In::_FunctionFytActionGetMember(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    FytValue* r = gpUndefinedValue;
    QxStringC scratch;
    if (!a->getIsDefined() || !b->getIsDefined()) {
        r = gpUndefinedValue;
    } else if (b->isArray() && FytIsNumber(a)) {
        // This shortcut needs a number value as the index. The text "0" on an array takes the
        // general lookup by name below.
        r = b->c_array()->get(a->toInteger());
    } else if (b->isKind(FytVFT_Extern)) {
        // External variables are read through the host's callback; without one installed the
        // result stays undefined.
        if (gFytFuncs.pfnGetExternVariable) r = gFytFuncs.pfnGetExternVariable(FytNameOf(a, scratch).c_str());
    } else {
        r = in.getVariable(b, nullptr, &a->Get_ToString(scratch), 1, 0, 1);
    }
    FytReplaceInputs(in, 2, r);
}

void In::_FunctionFytActionSetMember(In& in, LocalContextT& local)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    // From the top down: the value, the member name and the target.
    FytValue* t = FytInput(in, 2);
    QxStringC scratch;
    if (t->isArray() && FytIsNumber(b)) {
        t->c_array()->set(b->toInteger(), a);
    } else if (t->ContainsNativeHashVirtual() || t->isCIH(false)) {
        const QxStringC name = FytNameOf(b, scratch);
        in.setVariable(t, local.pCurWith, &name, a, 1, 0, 1);
        // Assigning the prototype also marks the target as having a class; this comes after the
        // write itself.
        if (name == "__proto__" && (t->isObject() || t->isCIH(false))) t->SetHasClass(1);
    } else if (t->isKind(FytVFT_Extern)) {
        QxStringC valueText;
        // The host receives both name and value as text, so a number arrives in its string form.
        if (gFytFuncs.pfnSetExternVariable)
            gFytFuncs.pfnSetExternVariable(FytNameOf(b, scratch).c_str(), a->Get_ToString(valueText).c_str());
    }
    // A target that matched no branch drops the write, but its three inputs are still removed to
    // keep the stack balanced.
    FytPopInputs(in, 3);
    FytDrainWhenEmpty(in);
}

void In::_FunctionFytActionGetProperty(In& in, LocalContextT& local)
{
    FytValue* obj = in.valueToObject(FytContextValue(local), local.pCurWith, FytInput(in, 1));
    const QxStringC* name = PropertyName(FytInput(in, 0)->toInteger());
    // Number 0 selects SC__x and 13 selects SC__name. A number outside the table or a target that
    // resolves to nothing gives undefined.
    FytValue* r = obj && name ? in.getVariable(obj, local.pCurWith, name, 1, 1, 0) : gpUndefinedValue;
    FytReplaceInputs(in, 2, r);
}

void In::_FunctionFytActionSetProperty(In& in, LocalContextT& local)
{
    FytValue* obj = in.valueToObject(FytContextValue(local), local.pCurWith, FytInput(in, 2));
    const QxStringC* name = PropertyName(FytInput(in, 1)->toInteger());
    // From the top down the inputs are the value, the property number and the target. An unknown
    // number or target skips the write, and nothing is pushed in any case.
    if (obj && name) in.setVariable(obj, local.pCurWith, name, FytInput(in, 0), 1, 1, 0);
    FytPopInputs(in, 3);
}

void In::_FunctionFytActionInitArray(In& in, LocalContextT&)
{
    const int32_t n = FytInput(in, 0)->toInteger();
    // The count goes first, so that element 0 is then at the top of the stack.
    FytPopInputs(in, 1);
    auto* array = new FytArray();
    if (!array) {
        FytPopInputs(in, n);
        in.stack.Push(gpUndefinedValue);
        return;
    }
    // This reference is handed over to the stack by PushNoInc at the end; if that push fails, it
    // is released here instead.
    array->AddRef();
    // The value nearest the top becomes element 0; only what is there is taken.
    const long present = n < in.stack.GetCount() ? n : in.stack.GetCount();
    for (long i = 0; i < present; ++i) array->set(static_cast<int>(i), in.stack.stackAt(i));
    // The guard also covers a negative count, which yields an empty array and pops nothing more.
    if (present > 0) in.stack.Pop(present);
    if (!in.stack.PushNoInc(array)) array->Release();
}

void In::_FunctionFytActionInitObject(In& in, LocalContextT& local)
{
    const int32_t n = FytInput(in, 0)->toInteger();
    FytPopInputs(in, 1);
    // A negative count is treated as no pairs, so the pops below never get a negative number.
    const long pairs = n > 0 ? n : 0;
    const QxStringC className("object");
    FytValue* obj = _createObject(FytContextValue(local), local.pCurWith, &className, 0, true);
    if (!obj) {
        FytPopInputs(in, 2 * pairs);
        in.stack.Push(gpUndefinedValue);
        return;
    }
    // An extension object gets no members from the literal, but its pairs are still popped below.
    if (obj->getVtblIndex() != FytVFT_Extension) {
        FytNativeHash* hash = obj->GetNativeHashVirtual();
        for (long i = 0; i < pairs && hash; ++i) {
            QxStringC scratch;
            // Each pair has its value above its name: pair 0 is at offsets 0 and 1, pair 1 at 2
            // and 3. Nothing is popped inside the loop, so the offsets stay valid.
            const QxStringC name = FytInput(in, 2 * i + 1)->Get_ToString(scratch);
            hash->Set(&name, FytInput(in, 2 * i));
        }
    }
    FytPopInputs(in, 2 * pairs);
    // _createObject gave the caller one reference, and it passes to the stack without being
    // counted again.
    if (!in.stack.PushNoInc(obj)) obj->Release();
}

// The interpreter parameter is unused because _doEnumerate reaches the global one.
void In::_FunctionFytActionEnumerate(In&, LocalContextT& local) { _doEnumerate(FytContextValue(local), local.pCurWith); }
void In::_FunctionFytActionEnumerate2(In&, LocalContextT& local) { _doEnumerate(FytContextValue(local), local.pCurWith); }

// The fused compact codes: each is its two steps in sequence.

void In::_FunctionFytActionPushZeroSetVar(In& in, LocalContextT& local)
{
    // The name is already on the stack; the zero lands above it, which is the order SetVariable
    // reads.
    in.stack.Push(FytInteger::Create(0));
    _FunctionFytActionSetVariable(in, local);
}

void In::_FunctionFytActionPushStringGetVar(In& in, LocalContextT& local)
{
    // Taking the record also moves the instruction pointer past the operand, so it must happen
    // exactly once per opcode.
    const char* text = FytTakeRecord<FytAction_PushString>(local)->szStringToBePushed;
    // The name stays in this global after the lookup, until the next run of this opcode replaces
    // it.
    gstrTempString = text ? text : "";
    GetVariableNamed(in, local, gstrTempString);
}

void In::_FunctionFytActionPushStringGetMember(In& in, LocalContextT& local)
{
    // The string becomes the member name, above the object that is already on the stack.
    PushNewString(in, FytTakeRecord<FytAction_PushString>(local)->szStringToBePushed);
    _FunctionFytActionGetMember(in, local);
}

void In::_FunctionFytActionPushStringSetVar(In& in, LocalContextT& local)
{
    // Here the string is the value to store, not the name; the name was pushed earlier and lies
    // below it.
    PushNewString(in, FytTakeRecord<FytAction_PushString>(local)->szStringToBePushed);
    _FunctionFytActionSetVariable(in, local);
}

void In::_FunctionFytActionPushStringSetMember(In& in, LocalContextT& local)
{
    // The string is again the value, with the member name and the target below it.
    PushNewString(in, FytTakeRecord<FytAction_PushString>(local)->szStringToBePushed);
    _FunctionFytActionSetMember(in, local);
}

void In::_FunctionFytActionStringDictByteGetVar(In& in, LocalContextT& local)
{
    // The index is a single unpadded byte, so this form reaches entries 0 to 255. No string is
    // pushed for the name; just the variable's value ends up on the stack.
    FytValue* entry = FytDictionaryEntry(in, FytTakeUnpadded<uint8_t>(local));
    QxStringC scratch;
    const QxStringC name = FytNameOf(entry, scratch);
    GetVariableNamed(in, local, name);
}

void In::_FunctionFytActionStringDictByteGetMember(In& in, LocalContextT& local)
{
    // The entry itself is pushed as the member name. One past the dictionary's end is undefined,
    // and GetMember then gives undefined.
    in.stack.Push(FytDictionaryEntry(in, FytTakeUnpadded<uint8_t>(local)));
    _FunctionFytActionGetMember(in, local);
}
