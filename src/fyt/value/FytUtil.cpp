// The FytUtil object's members: number formatting, replace, trim, and search
// and count over arrays. Every failed check gives undefined and changes nothing.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "fyt/value/FytArray.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

FytNativeFunction *FytUtil::psMethod_formatNumberString, *FytUtil::psMethod_replaceString,
    *FytUtil::psMethod_trimString, *FytUtil::psMethod_trimLeftString, *FytUtil::psMethod_trimRightString,
    *FytUtil::psMethod_searchArray, *FytUtil::psMethod_reverseSearchArray, *FytUtil::psMethod_countArray;

namespace {

using Util = FytUtil;

// Each row ties a script name to its cache slot and its function. Lookup and cleanup both walk
// this table, so a new member needs a row here as well as its slot.
const FytCachedMethod kUtilMethods[] = {
    {"formatNumberString", 1, &Util::psMethod_formatNumberString, Util::sMethod_formatNumberString},
    {"replaceString", 2, &Util::psMethod_replaceString, Util::sMethod_replaceString},
    {"trimString", 3, &Util::psMethod_trimString, Util::sMethod_trimString},
    {"trimLeftString", 4, &Util::psMethod_trimLeftString, Util::sMethod_trimLeftString},
    {"trimRightString", 5, &Util::psMethod_trimRightString, Util::sMethod_trimRightString},
    {"searchArray", 6, &Util::psMethod_searchArray, Util::sMethod_searchArray},
    {"reverseSearchArray", 7, &Util::psMethod_reverseSearchArray, Util::sMethod_reverseSearchArray},
    {"countArray", 8, &Util::psMethod_countArray, Util::sMethod_countArray},
};

const char kUtilWhiteSpace[] = " \t\r\n\f";

FytValue* UtilArg(int i) { return FytGetNativeArgument(i); }
bool UtilIsNumber(const FytValue* v) { return v->isFloat() || v->isInteger(); }

// Only numbers convert; anything else counts as 0.
float UtilToFloat(FytValue* v)
{
    if (!v) return 0.0f;
    if (v->isFloat()) return v->c_float()->mfValue;
    if (v->isInteger()) return static_cast<float>(v->c_integer()->mnValue);
    return 0.0f;
}

int32_t UtilToInteger(FytValue* v)
{
    if (!v) return 0;
    // Fractions are cut toward zero, so a search start of 2.7 means index 2. NaN becomes the
    // lowest integer, which makes formatNumberString reject it as a negative number of decimals.
    if (v->isFloat()) return FytFloatToInteger(v->c_float()->mfValue);
    if (v->isInteger()) return v->c_integer()->mnValue;
    return 0;
}

QxStringC UtilText(const FytValue* v)
{
    QxStringC text;
    v->toString(text);
    return text;
}

FytValue* UtilTrim(FytUtil::Trim mode, int nArgs)
{
    // The count is tested first, so an argument that was not passed is not read. isString also
    // accepts string objects.
    if (nArgs < 1 || nArgs > 2 || !UtilArg(0)->isString()) return gpUndefinedValue;
    if (nArgs == 2 && !UtilArg(1)->isString()) return gpUndefinedValue;
    // A given set replaces the default white space; it does not add to it.
    const QxStringC set = nArgs == 2 ? UtilText(UtilArg(1)) : QxStringC(kUtilWhiteSpace);
    QxStringC text = UtilText(UtilArg(0));
    if (mode == FytUtil::LEFT) text.TrimLeft(set.c_str());
    else if (mode == FytUtil::RIGHT) text.TrimRight(set.c_str());
    else text.Trim(set.c_str());
    return FytStringFromText(text);
}

bool UtilSearchArguments(int nArgs)
{
    // Arguments are the array, the start index, the value to find and optionally a field. The
    // array test must come before c_array, which casts without checking. The value itself may be
    // of any kind.
    return (nArgs == 3 || nArgs == 4) && UtilArg(0)->isArray() && UtilIsNumber(UtilArg(1));
}

FytValue* UtilField(int nArgs) { return nArgs == 4 ? UtilArg(3) : nullptr; }

FytValue* UtilSearch(bool reverse, int nArgs)
{
    if (!UtilSearchArguments(nArgs)) return gpUndefinedValue;
    const FytArray* array = UtilArg(0)->c_array();
    // The comparator receives the field argument, or null when only three arguments came. The
    // result is the index found, or a negative number when there is none.
    return FytInteger::Create(
        array->find(FytArray::defaultFindComparator, UtilToInteger(UtilArg(1)), UtilArg(2), UtilField(nArgs), reverse));
}

}  // namespace

FytValue* FytUtil::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    return FytGetCachedMethodByName(kUtilMethods, std::size(kUtilMethods), name);
}

void FytUtil::CleanNativeFunctions() { FytCleanCachedMethods(kUtilMethods, std::size(kUtilMethods)); }

// Writes the number into text, which must have room for kFormatTextSize characters. It prints to a
// local buffer first and then copies, adding commas to the integer digits. False means that the
// result would not fit or that printing failed, and text is then untouched.
bool FytUtil::formatNumber(float value, int decimals, int minimumCommaSize, char* text)
{
    // The digits after the point alone must leave room for a digit, the point and the end.
    if (decimals > static_cast<int>(kFormatTextSize) - 3) return false;
    char plain[kFormatTextSize];
    // Without decimals the value is cut to an integer, not rounded: 2.9 prints as 2. With
    // decimals, snprintf rounds to the requested number of places.
    const int n = decimals < 1 ? std::snprintf(plain, sizeof(plain), "%d", FytFloatToInteger(value))
                               : std::snprintf(plain, sizeof(plain), "%.*f", decimals, static_cast<double>(value));
    if (n < 0 || n >= static_cast<int>(sizeof(plain))) return false;
    // The prefix (a minus sign) runs to the first digit; the integer digits to the point.
    int first = 0;
    while (first < n && (plain[first] < '0' || plain[first] > '9')) ++first;
    int end = first;
    while (end < n && plain[end] >= '0' && plain[end] <= '9') ++end;
    const int digits = end - first;
    // Grouping needs a minimum of at least 3 and more digits than that minimum. With 3, 1234
    // becomes 1,234; with 4 it stays 1234 while 12345 becomes 12,345. Text without digits, such as
    // a printed NaN, is copied as it is.
    if (minimumCommaSize < 3 || digits <= minimumCommaSize) {
        std::memcpy(text, plain, static_cast<size_t>(n) + 1);
        return true;
    }
    // One comma goes in for every full three digits after the first: 7 digits need (7 - 1) / 3 =
    // 2. Equality fails too, because the closing zero needs a place.
    if (n + (digits - 1) / 3 >= static_cast<int>(kFormatTextSize)) return false;
    int out = 0;
    for (int i = 0; i < first; ++i) text[out++] = plain[i];
    for (int i = first; i < end; ++i) {
        // A comma goes where the digits left are a multiple of three. For 1234567.50, end is 7, so
        // commas precede indexes 1 and 4, giving 1,234,567.50. The test against first stops 123456
        // from starting with a comma.
        if (i > first && (end - i) % 3 == 0) text[out++] = ',';
        text[out++] = plain[i];
    }
    // The loop includes index n, so the closing zero is copied along with the point and decimals.
    for (int i = end; i <= n; ++i) text[out++] = plain[i];
    return true;
}

FytValue* FytUtil::sMethod_formatNumberString(FytValue*, int nArgs)
{
    if (nArgs != 3 || !UtilIsNumber(UtilArg(0)) || !UtilIsNumber(UtilArg(1)) || !UtilArg(2)->isBoolean())
        return gpUndefinedValue;
    const int32_t decimals = UtilToInteger(UtilArg(1));
    if (decimals < 0) return gpUndefinedValue;
    char text[kFormatTextSize];
    // True asks for commas from four digits up; -1 is below the minimum of 3 and so turns grouping
    // off.
    if (!formatNumber(UtilToFloat(UtilArg(0)), decimals, UtilArg(2)->toBool() ? 3 : -1, text)) return gpUndefinedValue;
    return FytString::Create(text);
}

FytValue* FytUtil::sMethod_replaceString(FytValue*, int nArgs)
{
    if (nArgs != 4 || !UtilArg(0)->isString() || !UtilArg(1)->isString() || !UtilArg(2)->isString() ||
        !UtilArg(3)->isBoolean())
        return gpUndefinedValue;
    QxStringC text = UtilText(UtilArg(0));
    const QxStringC find = UtilText(UtilArg(1)), replacement = UtilText(UtilArg(2));
    text.Replace(find.c_str(), replacement.c_str(), UtilArg(3)->toBool());
    return FytStringFromText(text);
}

FytValue* FytUtil::sMethod_trimString(FytValue*, int nArgs) { return UtilTrim(BOTH, nArgs); }
FytValue* FytUtil::sMethod_trimLeftString(FytValue*, int nArgs) { return UtilTrim(LEFT, nArgs); }
FytValue* FytUtil::sMethod_trimRightString(FytValue*, int nArgs) { return UtilTrim(RIGHT, nArgs); }
FytValue* FytUtil::sMethod_searchArray(FytValue*, int nArgs) { return UtilSearch(false, nArgs); }
FytValue* FytUtil::sMethod_reverseSearchArray(FytValue*, int nArgs) { return UtilSearch(true, nArgs); }

FytValue* FytUtil::sMethod_countArray(FytValue*, int nArgs)
{
    if (!UtilSearchArguments(nArgs)) return gpUndefinedValue;
    const FytArray* array = UtilArg(0)->c_array();
    const int32_t start = UtilToInteger(UtilArg(1));
    // A start below 0 searches from 0, as the search itself does.
    int i = (start < 0 ? 0 : start) - 1;
    // The loop resumes one past the last match, so each match counts once. With start 3, i begins
    // at 2 and the first search runs from 3; with start -5, i begins at -1 and it runs from 0.
    int32_t count = 0;
    while ((i = array->find(FytArray::defaultFindComparator, i + 1, UtilArg(2), UtilField(nArgs), false)) >= 0) ++count;
    return FytInteger::Create(count);
}
