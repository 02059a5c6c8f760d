#include "fyt/value/FytArray.h"

#include <cstdlib>
#include <cstring>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytPool.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytValueVector.h"

FytValue* gpfnScriptSortFunctionFunction = nullptr;
FytValue* gpfnScriptSortFunctionContext = nullptr;

namespace {


enum ArrayMemberIndex {
    kArrayLength = 1,
    kArrayConcat,
    kArrayJoin,
    kArrayPop,
    kArrayPush,
    kArrayShift,
    kArrayUnshift,
    kArrayReverse,
    kArraySort,
    kArraySplice,
    kArraySlice,
    kArraySortOn,
    kArrayToString,
};

struct ArrayMember {
    const char* name;
    int index;
};

const ArrayMember kArrayMembers[] = {
    {"length", kArrayLength}, {"concat", kArrayConcat},   {"join", kArrayJoin},       {"pop", kArrayPop},
    {"push", kArrayPush},     {"shift", kArrayShift},     {"unshift", kArrayUnshift}, {"reverse", kArrayReverse},
    {"sort", kArraySort},     {"splice", kArraySplice},   {"slice", kArraySlice},     {"sortOn", kArraySortOn},
    {"toString", kArrayToString},
};

int ArrayMemberIndexOf(const QxStringC& name)
{
    for (const ArrayMember& m : kArrayMembers)
        if (name == m.name) return m.index;
    return 0;
}

struct ArrayMethod {
    FytNativeFunction* fn;
    FytNativeFunctionPtr impl;
};

// The shared method objects, made on first lookup; index by member index.
ArrayMethod saArrayMethods[] = {
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, FytArray::sMethod_concat},
    {nullptr, FytArray::sMethod_join},
    {nullptr, FytArray::sMethod_pop},
    {nullptr, FytArray::sMethod_push},
    {nullptr, FytArray::sMethod_shift},
    {nullptr, FytArray::sMethod_unshift},
    {nullptr, FytArray::sMethod_reverse},
    {nullptr, FytArray::sMethod_sort},
    {nullptr, FytArray::sMethod_splice},
    {nullptr, FytArray::sMethod_slice},
    {nullptr, FytArray::sMethod_sortOn},
};

FytValue* ArrayMethodObject(int index)
{
    if (index == kArrayToString) index = kArrayJoin;
    ArrayMethod& m = saArrayMethods[index];
    if (!m.fn) {
        m.fn = new FytNativeFunction(m.impl);
        if (!m.fn) return nullptr;
        m.fn->incGCRoot();
        m.fn->AddRef();
    }
    return m.fn;
}

FytValue* ArrayArg(int i) { return FytGetNativeArgument(i); }

bool IsUndefinedArg(FytValue* v) { return !v || !v->getIsDefined(); }

FytArray* ThisArray(FytValue* self) { return self && self->isArray() ? self->c_array() : nullptr; }

// Arrays being written out as text: one that contains itself contributes nothing the second time.
const FytArray* saArraysInToString[32];
int snArraysInToString = 0;

bool ParseWholeInteger(const char* s, long* out)
{
    if (!*s) return false;
    char* end = nullptr;
    const long n = std::strtol(s, &end, 10);
    if (end == s || *end) return false;
    *out = n;
    return true;
}

}  // namespace

FytArray::FytArray() : FytObject(FytVFT_Array, 8), mpValues(nullptr), mnCapacity(0), mnLength(0) {}

FytArray::FytArray(int n, FytValue** values) : FytArray()
{
    if (n <= 0 || !Reserve(n)) return;
    for (int i = 0; i < n; ++i) {
        FytValue* v = values && values[i] ? values[i] : gpUndefinedValue;
        FytSafeAddRef(v);
        mpValues[i] = v;
    }
    mnLength = n;
}

FytArray::~FytArray()
{
    if (mpValues) FytArray::DestroyGCPointers();
}

bool FytArray::Reserve(int n)
{
    if (n <= mnCapacity) return true;
    // A script may name any index; storage beyond this many elements is refused.
    if (n > kMaxElements) return false;
    int capacity = 8;
    while (capacity < n) capacity <<= 1;
    auto** storage = static_cast<FytValue**>(gpNonGCPoolManager->Allocate(capacity * sizeof(FytValue*)));
    if (!storage) return false;
    if (mpValues) {
        std::memcpy(storage, mpValues, mnCapacity * sizeof(FytValue*));
        gpNonGCPoolManager->Deallocate(mpValues, mnCapacity * sizeof(FytValue*));
    }
    for (int i = mnCapacity; i < capacity; ++i) storage[i] = gpUndefinedValue;
    mpValues = storage;
    mnCapacity = capacity;
    return true;
}

FytValue* FytArray::GetAt(long i) const { return i >= 0 && i < mnLength ? mpValues[i] : gpUndefinedValue; }

void FytArray::SetAt(long i, FytValue* v)
{
    FytSafeAddRef(v);
    FytValue* old = mpValues[i];
    mpValues[i] = v;
    FytSafeRelease(old);
}

void FytArray::set(int i, FytValue* v)
{
    if (i < 0 || i >= kMaxElements || !Reserve(i + 1)) return;
    if (mnLength < i + 1) mnLength = i + 1;
    SetAt(i, v);
}

FytValue* FytArray::get(int i) const
{
    if (i < 0 || i >= mnLength || !mpValues[i]) return gpUndefinedValue;
    return mpValues[i];
}

void FytArray::toString(QxStringC& out, const char* separator) const
{
    out.Clear();
    for (int k = 0; k < snArraysInToString; ++k)
        if (saArraysInToString[k] == this) return;
    if (snArraysInToString >= 32) return;
    saArraysInToString[snArraysInToString++] = this;
    for (int i = 0; i < mnLength; ++i) {
        if (i > 0) out += separator;
        if (mpValues[i]) mpValues[i]->Append_ToString(out);
    }
    --snArraysInToString;
}

FytValue* FytArray::objectMemberLookup(FytValue* obj, const QxStringC* name) const
{
    if (!name) return nullptr;
    if (obj) {
        const int index = ArrayMemberIndexOf(*name);
        if (index == kArrayLength) return FytInteger::Create(mnLength);
        if (index) return ArrayMethodObject(index);
        long n = 0;
        if (ParseWholeInteger(name->c_str(), &n)) return get(static_cast<int>(n));
    }
    return Lookup(name);
}

int FytArray::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    if (!name) return 0;
    const int n = std::atoi(name->c_str());
    if (n == 0 && (*name)[0] != '0') return 0;
    set(n, value ? value : gpUndefinedValue);
    return 1;
}

void FytArray::RegisterReferences()
{
    FytObject::RegisterReferences();
    for (int i = 0; i < mnCapacity; ++i)
        if (mpValues[i]) FytRegisterReference(this, mpValues[i], "Element", 0);
}

void FytArray::DestroyGCPointers()
{
    FytObject::DestroyGCPointers();
    FytValue** storage = mpValues;
    const int capacity = mnCapacity;
    mpValues = nullptr;
    mnCapacity = mnLength = 0;
    if (!storage) return;
    for (int i = 0; i < capacity; ++i) {
        FytValue* v = storage[i];
        storage[i] = nullptr;
        FytSafeRelease(v);
    }
    gpNonGCPoolManager->Deallocate(storage, capacity * sizeof(FytValue*));
}

int FytArray::defaultFindComparator(FytValue* element, FytValue* target, const QxStringC& targetString,
                                    const QxStringC* fieldString)
{
    if (element == target) return 0;
    FytValue* compared = element;
    if (fieldString && element && element->isObject()) {
        compared = element->c_object()->Lookup(fieldString);
        if (!compared) compared = gpUndefinedValue;
        if (compared == target) return 0;
    }
    if (!compared) compared = gpUndefinedValue;
    QxStringC text;
    compared->toString(text);
    return std::strcmp(text.c_str(), targetString.c_str());
}

int FytArray::find(FindComparator comparator, int start, FytValue* target, FytValue* field, bool reverse) const
{
    QxStringC targetString;
    if (target) target->toString(targetString);
    QxStringC fieldString;
    const bool hasField = field && field->getIsDefined();
    if (hasField) field->toString(fieldString);
    if (!reverse) {
        for (int i = start < 0 ? 0 : start; i < mnLength; ++i)
            if (comparator(get(i), target, targetString, hasField ? &fieldString : nullptr) == 0) return i;
    } else {
        for (int i = (start > mnLength ? mnLength : start) - 1; i >= 0; --i)
            if (comparator(get(i), target, targetString, hasField ? &fieldString : nullptr) == 0) return i;
    }
    return -1;
}

void FytArray::CleanNativeFunctions()
{
    for (ArrayMethod& m : saArrayMethods) {
        FytNativeFunction* fn = m.fn;
        m.fn = nullptr;
        if (fn) {
            fn->decGCRoot();
            fn->Release();
        }
    }
}

void FytArray::ClearSortState()
{
    gpfnScriptSortFunctionFunction = nullptr;
    gpfnScriptSortFunctionContext = nullptr;
    strFieldName.Clear();
}

FytValue* FytArray::sMethod_concat(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    auto* result = new FytArray(a->mnLength, a->mpValues);
    if (!result) return gpUndefinedValue;
    for (int i = 0; i < nArgs; ++i) {
        FytValue* arg = ArrayArg(i);
        if (FytArray* inner = ThisArray(arg)) {
            for (int k = 0; k < inner->mnLength; ++k) result->set(result->mnLength, inner->get(k));
        } else {
            result->set(result->mnLength, arg);
        }
    }
    return result;
}

FytValue* FytArray::sMethod_join(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    QxStringC separator(",");
    if (nArgs > 0) ArrayArg(0)->toString(separator);
    QxStringC text;
    a->toString(text, separator.c_str());
    FytString* s = static_cast<FytString*>(FytString::Create());
    if (!s) return gpUndefinedValue;
    s->str = text;
    return s;
}

FytValue* FytArray::sMethod_pop(FytValue* self, int)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    if (a->mnLength == 0) return gpUndefinedValue;
    const int last = --a->mnLength;
    FytValue* v = a->mpValues[last];
    a->mpValues[last] = nullptr;
    if (!v) return gpUndefinedValue;
    FytReleaseToResult(v);
    return v;
}

FytValue* FytArray::sMethod_push(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    for (int i = 0; i < nArgs; ++i) a->set(a->mnLength, ArrayArg(i));
    return FytInteger::Create(a->mnLength);
}

FytValue* FytArray::sMethod_shift(FytValue* self, int)
{
    FytArray* a = ThisArray(self);
    if (!a || a->mnLength == 0) return gpUndefinedValue;
    FytValue* first = a->mpValues[0];
    std::memmove(a->mpValues, a->mpValues + 1, (a->mnLength - 1) * sizeof(FytValue*));
    a->mpValues[--a->mnLength] = nullptr;
    if (!first) return gpUndefinedValue;
    FytReleaseToResult(first);
    return first;
}

FytValue* FytArray::sMethod_unshift(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    if (nArgs > 0 && a->Reserve(a->mnLength + nArgs)) {
        std::memmove(a->mpValues + nArgs, a->mpValues, a->mnLength * sizeof(FytValue*));
        for (int i = 0; i < nArgs; ++i) {
            FytValue* v = ArrayArg(i);
            FytSafeAddRef(v);
            a->mpValues[i] = v;
        }
        a->mnLength += nArgs;
    }
    return FytInteger::Create(a->mnLength);
}

FytValue* FytArray::sMethod_reverse(FytValue* self, int)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    for (int i = 0; i < a->mnLength / 2; ++i) {
        FytValue* t = a->mpValues[i];
        a->mpValues[i] = a->mpValues[a->mnLength - 1 - i];
        a->mpValues[a->mnLength - 1 - i] = t;
    }
    return a;
}

namespace {

typedef int (*ArrayElementCompare)(FytValue* a, FytValue* b);

int CompareAsText(FytValue* a, FytValue* b)
{
    QxStringC ta, tb;
    return std::strcmp(a->Get_ToString(ta).c_str(), b->Get_ToString(tb).c_str());
}

int CompareWithScript(FytValue* a, FytValue* b)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    const long height = in.stackCount();
    in.stackPush(b);
    in.stackPush(a);
    in.callFunction(gpfnScriptSortFunctionContext, gpfnScriptSortFunctionFunction, 2, nullptr, nullptr, false);
    FytValue* result = in.stackCount() > height ? in.stackAt(0) : nullptr;
    FytSafeAddRef(result);
    in.stackSafePop(in.stackCount() - height);
    const int order = result ? result->toInteger() : 0;
    FytReleaseToResult(result);
    return order;
}

int CompareOnField(FytValue* a, FytValue* b)
{
    if (a->isObject() && b->isObject()) {
        FytValue* ma = a->c_object()->Lookup(&strFieldName);
        FytValue* mb = b->c_object()->Lookup(&strFieldName);
        if (!ma || !mb) return 0;
        return CompareAsText(ma, mb);
    }
    if (a->isArray() && b->isArray()) {
        const int index = std::atoi(strFieldName.c_str());
        return CompareAsText(a->c_array()->get(index), b->c_array()->get(index));
    }
    return 0;
}

// A stable merge sort of the element pointers; an inconsistent comparison only
// gives an odd order.
void MergeSortValues(FytValue** items, FytValue** scratch, int n, ArrayElementCompare compare)
{
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = lo + width < n ? lo + width : n;
            const int hi = lo + 2 * width < n ? lo + 2 * width : n;
            int i = lo, j = mid, k = lo;
            while (i < mid && j < hi) scratch[k++] = compare(items[j], items[i]) < 0 ? items[j++] : items[i++];
            while (i < mid) scratch[k++] = items[i++];
            while (j < hi) scratch[k++] = items[j++];
        }
        std::memcpy(items, scratch, n * sizeof(FytValue*));
    }
}

// Sorts a referenced copy of the elements, so that a comparison that changes
// the array cannot break the sort; the result goes back over the elements
// that still exist.
void SortArrayElements(FytArray* a, ArrayElementCompare compare)
{
    const int n = a->mnLength;
    if (n < 2) return;
    a->AddRef();
    auto** items = static_cast<FytValue**>(gpNonGCPoolManager->Allocate(2 * n * sizeof(FytValue*)));
    if (items) {
        FytValue** scratch = items + n;
        for (int i = 0; i < n; ++i) {
            items[i] = a->get(i);
            items[i]->AddRef();
        }
        MergeSortValues(items, scratch, n, compare);
        for (int i = 0; i < n && i < a->mnLength; ++i) a->SetAt(i, items[i]);
        for (int i = 0; i < n; ++i) items[i]->Release();
        gpNonGCPoolManager->Deallocate(items, 2 * n * sizeof(FytValue*));
    }
    FytReleaseToResult(a);
}

}  // namespace

FytValue* FytArray::sMethod_sort(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    if (nArgs > 0) {
        gpfnScriptSortFunctionFunction = ArrayArg(0);
        // The compare function runs with its defining clip as `this`.
        FytValue* clip = gpfnScriptSortFunctionFunction->isScriptFunction()
                             ? static_cast<FytScriptFunctionBase*>(gpfnScriptSortFunctionFunction)->mpCIH
                             : nullptr;
        gpfnScriptSortFunctionContext = clip ? clip : gpUndefinedValue;
        FytSafeAddRef(gpfnScriptSortFunctionFunction);
        FytValue* fn = gpfnScriptSortFunctionFunction;
        SortArrayElements(a, CompareWithScript);
        gpfnScriptSortFunctionFunction = nullptr;
        gpfnScriptSortFunctionContext = nullptr;
        FytReleaseToResult(fn);
    } else {
        SortArrayElements(a, CompareAsText);
    }
    return gpUndefinedValue;
}

FytValue* FytArray::sMethod_sortOn(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a || nArgs < 1) return gpUndefinedValue;
    ArrayArg(0)->toString(strFieldName);
    strFieldName.UpdateHashValue();
    SortArrayElements(a, CompareOnField);
    strFieldName.Clear();
    return gpUndefinedValue;
}

FytValue* FytArray::sMethod_splice(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a || nArgs < 1) return gpUndefinedValue;
    if (IsUndefinedArg(ArrayArg(0))) return gpUndefinedValue;
    if (nArgs > 1 && IsUndefinedArg(ArrayArg(1))) return gpUndefinedValue;
    const int length = a->mnLength;
    int start = ArrayArg(0)->toInteger();
    if (start < 0) {
        start += length;
        if (start < 0) start = 0;
    }
    if (start > length) start = length;
    int count = length - start;
    if (nArgs > 1) {
        const int asked = ArrayArg(1)->toInteger();
        if (asked < 0) return gpUndefinedValue;
        if (asked < count) count = asked;
    }
    auto* removed = new FytArray();
    if (!removed) return gpUndefinedValue;
    if (count > 0 && removed->Reserve(count)) {
        // The references move with the elements.
        std::memcpy(removed->mpValues, a->mpValues + start, count * sizeof(FytValue*));
        for (int i = 0; i < count; ++i)
            if (!removed->mpValues[i]) removed->mpValues[i] = gpUndefinedValue;
        removed->mnLength = count;
        std::memmove(a->mpValues + start, a->mpValues + start + count, (length - start - count) * sizeof(FytValue*));
        for (int i = length - count; i < length; ++i) a->mpValues[i] = nullptr;
        a->mnLength = length - count;
    }
    const int items = nArgs > 2 ? nArgs - 2 : 0;
    if (items > 0 && a->Reserve(a->mnLength + items)) {
        std::memmove(a->mpValues + start + items, a->mpValues + start, (a->mnLength - start) * sizeof(FytValue*));
        for (int i = 0; i < items; ++i) {
            FytValue* v = ArrayArg(2 + i);
            FytSafeAddRef(v);
            a->mpValues[start + i] = v;
        }
        a->mnLength += items;
    }
    return removed;
}

FytValue* FytArray::sMethod_slice(FytValue* self, int nArgs)
{
    FytArray* a = ThisArray(self);
    if (!a) return gpUndefinedValue;
    const int length = a->mnLength;
    int start = nArgs > 0 ? ArrayArg(0)->toInteger() : 0;
    int end = nArgs > 1 ? ArrayArg(1)->toInteger() : length;
    if (start < 0) start += length;
    if (end < 0) end += length;
    if (end > length) end = length;
    if (end < start || start < 0 || end < 0) return gpUndefinedValue;
    auto* result = new FytArray();
    if (!result) return gpUndefinedValue;
    for (int i = start; i < end; ++i) result->set(i - start, a->get(i));
    return result;
}
