/*
 * Implements string values and the methods scripts call on them. A method converts the value it
 * was called on to text, works on that copy and wraps the outcome in a new value through
 * FytStringFromText, so the original text is never altered. Create and Destroy pass string objects
 * through the free list in StringPool, keeping small buffers for reuse. Positions are counted in
 * characters by the UTF8_ calls, except inside split, which stays with the plain Find and Mid.
 */
#include "fyt/value/FytString.h"

#include <iterator>
#include <utility>

#include "fyt/FytActionInterpreter.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

FytNativeFunction* FytString::psMethod_charAt = nullptr;
FytNativeFunction* FytString::psMethod_charCodeAt = nullptr;
FytNativeFunction* FytString::psMethod_concat = nullptr;
FytNativeFunction* FytString::psMethod_fromCharCode = nullptr;
FytNativeFunction* FytString::psMethod_indexOf = nullptr;
FytNativeFunction* FytString::psMethod_lastIndexOf = nullptr;
FytNativeFunction* FytString::psMethod_slice = nullptr;
FytNativeFunction* FytString::psMethod_split = nullptr;
FytNativeFunction* FytString::psMethod_substr = nullptr;
FytNativeFunction* FytString::psMethod_substring = nullptr;
FytNativeFunction* FytString::psMethod_toLowerCase = nullptr;
FytNativeFunction* FytString::psMethod_toUpperCase = nullptr;

namespace {

// Lookup goes through this table by name, so the order of the rows carries no meaning.
const FytCachedMethod kStringMethods[] = {
    {"charAt", 0, &FytString::psMethod_charAt, FytString::sMethod_charAt},
    {"charCodeAt", 0, &FytString::psMethod_charCodeAt, FytString::sMethod_charCodeAt},
    {"concat", 0, &FytString::psMethod_concat, FytString::sMethod_concat},
    {"fromCharCode", 0, &FytString::psMethod_fromCharCode, FytString::sMethod_fromCharCode},
    {"indexOf", 0, &FytString::psMethod_indexOf, FytString::sMethod_indexOf},
    {"lastIndexOf", 0, &FytString::psMethod_lastIndexOf, FytString::sMethod_lastIndexOf},
    {"slice", 0, &FytString::psMethod_slice, FytString::sMethod_slice},
    {"split", 0, &FytString::psMethod_split, FytString::sMethod_split},
    {"substr", 0, &FytString::psMethod_substr, FytString::sMethod_substr},
    {"substring", 0, &FytString::psMethod_substring, FytString::sMethod_substring},
    {"toLowerCase", 0, &FytString::psMethod_toLowerCase, FytString::sMethod_toLowerCase},
    {"toUpperCase", 0, &FytString::psMethod_toUpperCase, FytString::sMethod_toUpperCase},
};

FytValue* StringArg(int i) { return FytGetNativeArgument(i); }

// The text a method works on: the string conversion of the value it was called on.
QxStringC MethodText(FytValue* self)
{
    QxStringC s;
    if (self) self->toString(s);
    return s;
}

// Stands for "to the end" when a script gives no end or length.
constexpr int kStringNoEnd = 9999999;

}  // namespace

FytValue* FytStringFromText(const QxStringC& text)
{
    auto* s = static_cast<FytString*>(FytString::Create());
    // Callers can return the result straight to the script, as a failed creation becomes the
    // undefined value.
    if (!s) return gpUndefinedValue;
    s->str = text;
    return s;
}

FytString::FytString(const char* text) : FytValueNoGC(FytVFT_StringValue), str(text), mpNext(nullptr) {}

FytValue* FytString::Create(const char* text)
{
    if (FytString* s = StringPool::spFirstFree) {
        // As with recycled numbers, the value joins the deferred release vector again, and the
        // flag is withdrawn if there is none.
        s->SetReleaseAtEnd();
        if (gpValuesToRelease) gpValuesToRelease->PushValue(s);
        else s->ClearReleaseAtEnd();
        // Destroy leaves short text in place, so a recycled value may still hold its former
        // content and has to be emptied before use.
        if (!s->str.IsEmpty()) s->str.ReserveSize(0);
        StringPool::spFirstFree = s->mpNext;
        s->mpNext = nullptr;
        if (text && *text) s->str = text;
        return s;
    }
    return new FytString(text);
}

void FytString::Destroy()
{
    mpNext = StringPool::spFirstFree;
    StringPool::spFirstFree = this;
    // Small buffers stay with the recycled value; large ones go back to the pool.
    if (str.GetCapacity() > 33) str.Clear();
}

FytValue* FytString::objectMemberLookup(FytValue* pContext, const QxStringC* pName) const
{
    if (!pContext || !pName) return nullptr;
    // The length is worked out from the context value's text on each lookup and counts characters,
    // not bytes.
    if (*pName == "length") return FytInteger::Create(MethodText(pContext).UTF8_Size());
    for (const FytCachedMethod& m : kStringMethods)
        if (*pName == m.name) return FytGetCachedMethod(m);
    return nullptr;
}

void FytString::CleanNativeFunctions() { FytCleanCachedMethods(kStringMethods, std::size(kStringMethods)); }

FytValue* FytString::sMethod_charAt(FytValue* self, int nArgs)
{
    const QxStringC s = MethodText(self);
    const long i = nArgs > 0 ? StringArg(0)->toInteger() : 0;
    const long size = s.UTF8_Size();
    // An index equal to the size is let through: on "abc", 3 still reaches UTF8_Mid at the end of
    // the text, while 4 and -1 give undefined.
    if (i < 0 || i > size) return gpUndefinedValue;
    return FytStringFromText(s.UTF8_Mid(i, 1));
}

FytValue* FytString::sMethod_charCodeAt(FytValue* self, int nArgs)
{
    const QxStringC s = MethodText(self);
    const long i = nArgs > 0 ? StringArg(0)->toInteger() : 0;
    const int32_t code = s.UTF8_CharAt(i);
    // A negative code means there is no character at that index.
    if (code < 0) return gpUndefinedValue;
    QxStringC text;
    // The code is returned as decimal text, so "A" gives the string "65" and not an integer value.
    text.Format("%d", code);
    return FytStringFromText(text);
}

FytValue* FytString::sMethod_concat(FytValue* self, int nArgs)
{
    QxStringC s = MethodText(self);
    // The arguments are appended in call order; with none the result is a plain copy.
    for (int i = 0; i < nArgs; ++i) StringArg(i)->Append_ToString(s);
    return FytStringFromText(s);
}

FytValue* FytString::sMethod_fromCharCode(FytValue*, int nArgs)
{
    QxStringC s;
    for (int i = 0; i < nArgs; ++i) {
        // Room for the four bytes of the longest UTF-8 character and a closing zero. It is cleared
        // for each argument so that a shorter character still ends correctly.
        char bytes[5] = {};
        QxStringC::UTF8_SetCharacter(bytes, StringArg(i)->toInteger());
        s += bytes;
    }
    return FytStringFromText(s);
}

FytValue* FytString::sMethod_indexOf(FytValue* self, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    const QxStringC s = MethodText(self);
    QxStringC pattern;
    StringArg(0)->toString(pattern);
    long start = nArgs == 2 ? StringArg(1)->toInteger() : 0;
    // A negative start searches from the beginning.
    if (start < 0) start = 0;
    return FytInteger::Create(s.UTF8_Find(pattern.c_str(), start));
}

FytValue* FytString::sMethod_lastIndexOf(FytValue* self, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    const QxStringC s = MethodText(self);
    QxStringC pattern;
    StringArg(0)->toString(pattern);
    // Counted in characters, as indexOf and the other methods count.
    long from = s.UTF8_Size();
    // An undefined second argument counts as absent, so the search begins from the end of the
    // text.
    if (nArgs >= 2 && StringArg(1)->getIsDefined()) from = StringArg(1)->toInteger();
    return FytInteger::Create(s.UTF8_LastIndexOf(pattern.c_str(), from));
}

FytValue* FytString::sMethod_slice(FytValue* self, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    const QxStringC s = MethodText(self);
    const long size = s.UTF8_Size();
    long a = StringArg(0)->toInteger();
    long b = nArgs > 1 ? StringArg(1)->toInteger() : kStringNoEnd;
    // Negative positions count back from the end. On "abcdef", slice(-3, -1) becomes 3 and 5 and
    // gives "de".
    if (a < 0) a += size;
    if (b < 0) b += size;
    // Both ends are brought into 0 to size, which also turns kStringNoEnd into the real end. The
    // length passed to UTF8_Mid below is therefore always positive and within the text.
    a = a < 0 ? 0 : (a > size ? size : a);
    b = b < 0 ? 0 : (b > size ? size : b);
    if (b <= a) return FytStringFromText(QxStringC());
    return FytStringFromText(s.UTF8_Mid(a, b - a));
}

FytValue* FytString::sMethod_split(FytValue* self, int nArgs)
{
    auto* result = new FytArray();
    if (!result) return gpUndefinedValue;
    if (nArgs < 1) {
        // Without a separator the array holds the value itself, not a text copy of it.
        result->set(0, self ? self : gpUndefinedValue);
        return result;
    }
    const QxStringC s = MethodText(self);
    QxStringC separator;
    StringArg(0)->toString(separator);
    const long limit = nArgs > 1 ? StringArg(1)->toInteger() : 999999;
    // An empty separator would match without moving forward in the loop below, so it is handled
    // apart and yields one element per character.
    if (separator.Size() == 0) {
        const long size = s.UTF8_Size();
        for (long i = 0; i < size && result->GetLength() < limit; ++i)
            result->set(result->GetLength(), FytStringFromText(s.UTF8_Mid(i, 1)));
        return result;
    }
    long from = 0;
    // For "a,b,c" the matches at 1 and 3 give "a" and "b", and the failed search from 4 adds the
    // rest, "c". A limit of 2 stops after "b" and drops the rest; a limit of 0 or less gives an
    // empty array.
    while (result->GetLength() < limit) {
        const long at = s.Find(separator.c_str(), from, false);
        if (at < 0) {
            // The tail is added even when empty, so text ending in the separator gets an empty
            // last element.
            result->set(result->GetLength(), FytStringFromText(s.Mid(from)));
            break;
        }
        result->set(result->GetLength(), FytStringFromText(s.Mid(from, at - from)));
        // The offsets come from Find and Mid, so the separator is measured with Size and not in
        // characters.
        from = at + static_cast<long>(separator.Size());
    }
    return result;
}

FytValue* FytString::sMethod_substr(FytValue* self, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    const QxStringC s = MethodText(self);
    long start = StringArg(0)->toInteger();
    // On "hello", substr(-3, 2) starts at 2 and gives "ll": the second argument is a length, not
    // an end.
    if (start < 0) start += s.UTF8_Size();
    const long n = nArgs > 1 ? StringArg(1)->toInteger() : kStringNoEnd;
    // The length isn't cut to the text here, so this relies on UTF8_Mid stopping at the end.
    return FytStringFromText(s.UTF8_Mid(start, n));
}

FytValue* FytString::sMethod_substring(FytValue* self, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    const QxStringC s = MethodText(self);
    long a = StringArg(0)->toInteger();
    long b = nArgs > 1 ? StringArg(1)->toInteger() : kStringNoEnd;
    // The bounds may come in either order: (5, 2) reads as (2, 5). Negative bounds then become 0
    // instead of counting from the end as in slice, so (3, -1) gives the first three characters.
    if (b < a) std::swap(a, b);
    if (a < 0) a = 0;
    if (b < 0) b = 0;
    if (b < a) std::swap(a, b);
    return FytStringFromText(s.UTF8_Mid(a, b - a));
}

FytValue* FytString::sMethod_toLowerCase(FytValue* self, int)
{
    QxStringC s = MethodText(self);
    // The conversion happens in place, on the local copy.
    s.UTF8_MakeLower();
    return FytStringFromText(s);
}

FytValue* FytString::sMethod_toUpperCase(FytValue* self, int)
{
    QxStringC s = MethodText(self);
    s.UTF8_MakeUpper();
    return FytStringFromText(s);
}
