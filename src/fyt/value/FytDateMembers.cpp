// The Date's members: getters read a field of one reading, setters write one
// and derive the other reading from the hour difference.
#include <cstdint>
#include <iterator>

#include "fyt/value/FytDate.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

// Each cache pointer starts null and is reached later through its address in kDateMethods, so
// lookup and CleanNativeFunctions work on the same pointers.
#define FYT_DATE_DEFINE_CACHE(name, code) FytNativeFunction* FytDate::psMethod_##name = nullptr;
FYT_DATE_MEMBERS(FYT_DATE_DEFINE_CACHE)
#undef FYT_DATE_DEFINE_CACHE

namespace {

// The rule picks the branch in DateMember. Members that differ just in field or reading share a
// rule, so kGetField serves getHours and getUTCMonth alike, while kGetDay is computed because the
// clock field table has no weekday entry.
enum DateRule { kGetField, kGetDay, kGetYear, kGetTime, kGetOffset, kSetField, kSetFullYear, kSetTime, kToString, kUTC };

struct DateMemberRule {
    DateRule rule;
    bool utc;  // the rule works on the UTC reading
    int32_t FytSysClock::*field;
};

using DateClock = FytSysClock;

// By member index (entry 0 unused).
const DateMemberRule kDateRules[] = {
    {kUTC, false, nullptr},
    {kGetField, false, &DateClock::Date},        {kGetDay, false, nullptr},             {kGetField, false, &DateClock::Year},
    {kGetField, false, &DateClock::Hour},        {kGetField, false, &DateClock::Hundredths},    {kGetField, false, &DateClock::Minute},
    {kGetField, false, &DateClock::Month},       {kGetField, false, &DateClock::Second},        {kGetTime, false, nullptr},
    {kGetOffset, false, nullptr},        {kGetField, true, &DateClock::Date},           {kGetDay, true, nullptr},
    {kGetField, true, &DateClock::Year},         {kGetField, true, &DateClock::Hour},           {kGetField, true, &DateClock::Hundredths},
    {kGetField, true, &DateClock::Minute},       {kGetField, true, &DateClock::Month},          {kGetField, true, &DateClock::Second},
    {kGetYear, false, nullptr},          {kSetField, false, &DateClock::Date},          {kSetFullYear, false, nullptr},
    {kSetField, false, &DateClock::Hour},        {kSetField, false, &DateClock::Hundredths},    {kSetField, false, &DateClock::Minute},
    {kSetField, false, &DateClock::Month},       {kSetField, false, &DateClock::Second},        {kSetTime, false, nullptr},
    {kSetField, true, &DateClock::Date},         {kSetFullYear, true, nullptr},         {kSetField, true, &DateClock::Hour},
    {kSetField, true, &DateClock::Hundredths},   {kSetField, true, &DateClock::Minute},         {kSetField, true, &DateClock::Month},
    {kSetField, true, &DateClock::Second},       {kSetField, false, &DateClock::Year},          {kToString, false, nullptr},
    {kUTC, false, nullptr},
};
// The codes in FYT_DATE_MEMBERS run from 1 to 37 and are used directly as subscripts, with row 0
// as filler. Code 4, getHours, lands on the row for Hour. The assertion catches a missing row but
// not two swapped ones, so keep both lists in the same order.
static_assert(std::size(kDateRules) == 38, "one rule per member");

#define FYT_DATE_METHOD_ENTRY(name, code) {#name, code, &FytDate::psMethod_##name, FytDate::sMethod_##name},
const FytCachedMethod kDateMethods[] = {FYT_DATE_MEMBERS(FYT_DATE_METHOD_ENTRY)};
#undef FYT_DATE_METHOD_ENTRY

int32_t DateArgument(int nArgs, long i) { return FytGivenArgument(nArgs, i)->toInteger(); }

// Shared body of the script methods. Getters return from inside the switch; field and year setters
// break out of it to the argument check, the write and the update of the other reading.
FytValue* DateMember(int code, FytValue* self, int nArgs)
{
    // A method can be called on a value that is not a date; it then gives undefined, and the cast
    // below relies on this test.
    if (!self || !self->isKind(FytVFT_Date)) return gpUndefinedValue;
    auto* date = static_cast<FytDate*>(self);
    const DateMemberRule& r = kDateRules[code];
    // This has to be a reference: the setters write through it into the date itself.
    FytSysClock& reading = r.utc ? date->mTMU : date->mTM;
    switch (r.rule) {
    case kGetField: return FytInteger::Create(reading.*r.field);
    case kGetDay: return FytInteger::Create(FytDate::getDayOfWeek(reading.Year, reading.Month, reading.Date));
    // A setter can store any 32-bit year, so the subtraction is done in 64 bits to avoid signed
    // overflow. The year 2002 gives 102.
    case kGetYear: return FytInteger::Create(static_cast<int32_t>(int64_t(reading.Year) - 1900));
    case kGetTime:
    case kSetTime: return FytInteger::Create(0);
    case kGetOffset: {
        const int64_t hours = date->hourDiff < 0 ? -int64_t(date->hourDiff) : int64_t(date->hourDiff);
        return FytInteger::Create(static_cast<int32_t>(hours * 60));
    }
    case kToString: {
        QxStringC text;
        date->toString(text);
        return FytStringFromText(text);
    }
    case kUTC: return gpUndefinedValue;
    case kSetField:
    case kSetFullYear: break;
    }
    // Without an argument neither reading is touched.
    if (nArgs < 1) return gpUndefinedValue;
    if (r.rule == kSetField) {
        reading.*r.field = DateArgument(nArgs, 0);
    } else {
        // Month and date are optional here. With two arguments the year and month change and the
        // date keeps its old value.
        reading.Year = DateArgument(nArgs, 0);
        if (nArgs > 1) reading.Month = DateArgument(nArgs, 1);
        if (nArgs > 2) reading.Date = DateArgument(nArgs, 2);
    }
    // The reading just written is the source and the other is rebuilt from it. With hourDiff 1,
    // local hour 14 gives UTC hour 13; going from UTC to local needs the opposite sign, so -1
    // turns 13 back into 14. The negation is widened because the lowest int has no positive
    // counterpart.
    if (r.utc)
        FytDate::setDates(&date->mTMU, &date->mTM, static_cast<int32_t>(-int64_t(date->hourDiff)));
    else
        FytDate::setDates(&date->mTM, &date->mTMU, date->hourDiff);
    return FytInteger::Create(0);
}

}  // namespace

// A native function receives just the object and the argument count, so each generated wrapper
// supplies its own member code.
#define FYT_DATE_DEFINE_METHOD(name, code)                                                                           \
    FytValue* FytDate::sMethod_##name(FytValue* self, int nArgs) { return DateMember(code, self, nArgs); }
FYT_DATE_MEMBERS(FYT_DATE_DEFINE_METHOD)
#undef FYT_DATE_DEFINE_METHOD

FytValue* FytDate::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    return FytGetCachedMethodByName(kDateMethods, std::size(kDateMethods), name);
}

void FytDate::CleanNativeFunctions() { FytCleanCachedMethods(kDateMethods, std::size(kDateMethods)); }
