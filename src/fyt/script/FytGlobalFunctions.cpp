/*
 * Implements script-callable globals for interval timers, number tests and conversions, and URL
 * coding. setInterval claims a free slot in the current animation target's timer array and
 * clearInterval frees it by id, so the two meet only through that array. parseInt and parseFloat
 * share NumberText for the spaces and the sign, while isNaN and boolean share the text test in
 * _isNaN. The coders replace the string they are given, and urlDecode walks key=value pairs one
 * call at a time, each result being the start for the next call.
 */
#include "fyt/script/FytGlobalFunctions.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fyt/FytRuntime.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/script/FytIntervalTimer.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

const char FSCOMMAND[11] = "FSCommand:";

namespace {


bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Setting bit 0x20 folds upper case onto lower case, so one range covers both.
bool IsHexDigit(char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
bool IsAsciiAlnum(unsigned char c) { return IsDigit(static_cast<char>(c)) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

const char* SkipSpaces(const char* p)
{
    while (*p == ' ') ++p;
    return p;
}

// The value of a digit or letter in any radix up to 36; 37 for anything else.
int DigitValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 37;
}

// The whole text must read as a number: "0x1F", "-5", ".5" and "1e5" pass, while "1.2.3", " 5" and
// "." fail. A leading space fails here although the parse functions skip it.
bool IsNumericText(const char* s, unsigned long n)
{
    if (n == 0) return false;
    if (n > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        char* end = nullptr;
        std::strtol(s + 2, &end, 16);
        return end == s + n;
    }
    const char first = s[0];
    if (!IsDigit(first) && first != '.' && first != '-' && first != '+') return false;
    bool dot = first == '.', exponent = false, digits = IsDigit(first);
    for (unsigned long i = 1; i < n; ++i) {
        const char c = s[i];
        if (c == '.') {
            if (dot || exponent) return false;
            dot = true;
        } else if (c == 'e' || c == 'E') {
            // An exponent needs a digit before it, so ".e5" is no number.
            if (exponent || !digits) return false;
            exponent = true;
            if (i + 1 < n) {
                const char next = s[i + 1];
                if (!IsDigit(next) && next != '-' && next != '+') return false;
                ++i;
            }
        } else if (IsDigit(c)) {
            digits = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The text of a string argument after the spaces, its sign taken off ('+' is
// no sign); false when the argument is no string.
bool NumberText(int nArgs, QxStringC& text, const char** p, bool* negative)
{
    FytValue* s = FytGivenArgument(nArgs, 0);
    if (!s->isString()) return false;
    s->toString(text);
    *p = SkipSpaces(text.c_str());
    *negative = **p == '-';
    if (*negative) ++*p;
    return true;
}

// A new string of the first argument's text passed through a coding; empty for a non-string.
FytValue* CodedText(int nArgs, void (*code)(QxStringC&))
{
    QxStringC text;
    if (FytGivenArgument(nArgs, 0)->isString()) {
        FytGivenArgument(nArgs, 0)->toString(text);
        code(text);
    }
    return FytStringFromText(text);
}

}  // namespace

// Compares the ten characters without the terminator, case-sensitively; a null pointer is no
// command.
bool isFSCommand(const char* s) { return s && std::strncmp(s, FSCOMMAND, sizeof FSCOMMAND - 1) == 0; }

// --- interval timers ---------------------------------------------------------------

long FytIntervalTimer::GenerateId()
{
    static long sNextId = 0;
    return ++sNextId;
}

void FytIntervalTimer::CleanParams()
{
    while (!pParams.empty()) pParams.pop();
}

void FytIntervalTimer::Clear()
{
    // The slot is emptied before the two references are dropped, so whatever the releases set off
    // finds it already free.
    FytValue* function = pCBFunction;
    FytValue* context = pContext;
    pCBFunction = pContext = nullptr;
    bValid = 0;
    CleanParams();
    nIntervalId = 0;
    FytSafeRelease(function);
    FytSafeRelease(context);
}

// Takes either (function, interval, arguments...) or (object, method name, interval,
// arguments...). The result is the new id, or undefined when the first argument is undefined or no
// slot is free.
FytValue* cbCallMethod_setInterval(FytValue*, int nArgs)
{
    FytValue* first = FytGivenArgument(nArgs, 0);
    if (!first->getIsDefined()) return gpUndefinedValue;
    const long id = FytIntervalTimer::GenerateId();
    FytAnimationTarget* target = FytSimAnimationTarget();
    // Without a target the count is 0, so the search finds nothing and the call ends as an
    // overflow.
    const long count = target ? target->miMaxIntervalTimers : 0;
    FytIntervalTimer* timers = target ? target->maIntervalTimers : nullptr;
    FytIntervalTimer* slot = nullptr;
    for (long i = 0; i < count && !slot; ++i)
        if (!timers[i].bValid) slot = &timers[i];
    if (!slot) {
        FytReportOverflow(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_INTERVALS), timers,
                          nullptr);
        return gpUndefinedValue;
    }
    slot->bValid = 1;
    FytValue* function = nullptr;
    FytValue* context = gpUndefinedValue;
    int periodArg = 1;
    if (first->isScriptFunction() || first->isNativeFunction()) {
        function = first;
    } else {
        QxStringC name;
        FytGivenArgument(nArgs, 1)->toString(name);
        // The method is looked up once, here, and the value found is what the slot keeps, with the
        // object as its context.
        function = first->findChild(&name, nullptr, false);
        context = first;
        periodArg = 2;
    }
    // The slot holds one reference on each of these, which Clear gives back; the undefined context
    // of the plain function form is counted too.
    FytSafeAddRef(function);
    context->AddRef();
    slot->pCBFunction = function;
    slot->pContext = context;
    slot->fInterval = slot->fCurTime = FytGivenArgument(nArgs, periodArg)->toFloat();
    slot->nIntervalId = id;
    if (!slot->pParams.m_aElements) slot->pParams.Initialize(FytIntervalTimer::kMaxParams);
    for (int i = periodArg + 1; i < nArgs; ++i) {
        // Arguments beyond the stack's size are reported and dropped, but the timer is still set
        // with those that fitted.
        if (slot->pParams.GetCount() >= slot->pParams.m_nSize) {
            FytReportOverflow(
                FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_INTERVAL_PARAMS),
                slot->pParams.m_aElements, FytGivenArgument(nArgs, i));
            break;
        }
        slot->pParams.push(FytGivenArgument(nArgs, i));
    }
    return FytInteger::Create(static_cast<int32_t>(id));
}

FytValue* cbCallMethod_clearInterval(FytValue*, int nArgs)
{
    FytValue* a = FytGivenArgument(nArgs, 0);
    if (!a->getIsDefined()) return gpUndefinedValue;
    const long id = a->toInteger();
    FytAnimationTarget* target = FytSimAnimationTarget();
    const long count = target ? target->miMaxIntervalTimers : 0;
    FytIntervalTimer* timers = target ? target->maIntervalTimers : nullptr;
    // Free slots carry id 0, so the bValid test keeps clearInterval(0) from matching them.
    for (long i = 0; i < count; ++i)
        if (timers[i].bValid && timers[i].nIntervalId == id) timers[i].Clear();
    return gpUndefinedValue;
}

// --- number tests and conversions ------------------------------------------------------

bool _isNaN(const FytValue* v)
{
    if (v->isInteger() || v->isFloat()) return false;
    // Undefined counts as not a number only from version 7 on; earlier versions get false.
    if (!v->getIsDefined() || v->getVtblIndex() == FytVFT_None) return FytGetSwfVersion() >= 7;
    if (!v->isString()) return true;
    QxStringC text;
    v->toString(text);
    return !IsNumericText(text.c_str(), text.Size());
}

FytValue* cbCallMethod_isNaN(FytValue*, int nArgs)
{
    return FytBoolean::Create(nArgs < 1 || _isNaN(FytGivenArgument(nArgs, 0)));
}

FytValue* cbCallMethod_boolean(FytValue*, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    FytValue* v = FytGivenArgument(nArgs, 0);
    bool result = false;
    // The order matters: clips and objects are true before any conversion, and numeric text is
    // judged by its value, so "0" is false. Only text that is no number reaches the last branch,
    // where "abc" is true from version 7 and false before.
    if (v->isCIH(true) || v->isObject()) {
        result = true;
    } else if (v == gpUndefinedValue) {
        result = false;
    } else if (v->isInteger() || v->isFloat() || (v->isString() && !_isNaN(v))) {
        result = v->toFloat() != 0.0f;
    } else if (v->isBoolean()) {
        result = v->toBool();
    } else if (v->isString()) {
        QxStringC text;
        v->toString(text);
        result = FytGetSwfVersion() >= 7 && text.Size() > 0;
    }
    return FytBoolean::Create(result);
}

FytValue* cbCallMethod_parseInt(FytValue*, int nArgs)
{
    QxStringC text;
    const char* p = nullptr;
    bool negative = false;
    if (!NumberText(nArgs, text, &p, &negative)) return gpUndefinedValue;
    int32_t radix = 10;
    bool digits = false;
    // The prefix picks the radix: "0x1F" gives 31 and "017" gives 15. A minus sign before a hex
    // prefix makes the result undefined.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        if (negative) return gpUndefinedValue;
        radix = 16;
        p += 2;
    } else if (p[0] == '0') {
        radix = 8;
        // The leading zero is itself a digit, so "0" and "09" both give 0 rather than undefined.
        digits = true;
        ++p;
    }
    // An integer second argument overrides the radix but not the prefix already skipped: "010"
    // gives 8 alone and 10 with radix 10.
    if (nArgs >= 2 && FytGivenArgument(nArgs, 1)->isInteger()) radix = FytGivenArgument(nArgs, 1)->toInteger();
    uint32_t n = 0;
    for (; *p; ++p) {
        const int d = DigitValue(*p);
        if (d >= radix) break;
        // Unsigned arithmetic makes long input wrap instead of overflowing a signed value:
        // "4294967297" in radix 10 gives 1.
        n = n * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
        digits = true;
    }
    if (!digits) return gpUndefinedValue;
    return FytInteger::Create(static_cast<int32_t>(negative ? 0u - n : n));
}

// Accumulates in single precision, as the console does; the exponent takes no sign.
FytValue* cbCallMethod_parseFloat(FytValue*, int nArgs)
{
    QxStringC text;
    const char* p = nullptr;
    bool negative = false;
    if (!NumberText(nArgs, text, &p, &negative)) return gpUndefinedValue;
    // Each fraction digit is weighted by a factor that shrinks tenfold: "2.25" adds 2, then 2 *
    // 0.1, then 5 * 0.01.
    float value = 0.0f, factor = 0.1f;
    bool fraction = false, digits = false, exponent = false;
    for (; *p; ++p) {
        if (IsDigit(*p)) {
            const float d = static_cast<float>(*p - '0');
            if (!fraction) {
                value = value * 10.0f + d;
            } else {
                value = value + d * factor;
                factor = factor * 0.1f;
            }
            digits = true;
        } else if (*p == '.' && !fraction) {
            fraction = true;
        } else {
            // Any other character ends the number, including a second dot, so "1.2.3" gives 1.2;
            // only an 'e' goes on to the exponent.
            exponent = *p == 'e' || *p == 'E';
            break;
        }
    }
    if (!digits) return gpUndefinedValue;
    if (exponent) {
        float e = 0.0f;
        for (++p; IsDigit(*p); ++p) e = e * 10.0f + static_cast<float>(*p - '0');
        // Scaling in double lets a large power be compared with the single range first: "1e40"
        // comes out infinite.
        const double scaled = static_cast<double>(value) * std::pow(10.0, static_cast<double>(e));
        // Past the single range the value is infinite rather than an undefined conversion.
        value = scaled > FLT_MAX ? INFINITY : static_cast<float>(scaled);
    }
    return FytFloat::Create(negative ? -value : value);
}

// --- URL coding -------------------------------------------------------------------

void _escape(QxStringC& s)
{
    // The result is built apart because p points into s, which must not change until the loop is
    // done.
    QxStringC out;
    const char* p = s.c_str();
    for (unsigned long i = 0, n = s.Size(); i < n; ++i) {
        // Unsigned, so that byte 0xE9 prints as E9; sign-extended it would print more digits than
        // the buffer holds.
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x80 && IsAsciiAlnum(c)) {
            out.Append(p + i, 1);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%X", c);
            out += code;
        }
    }
    s = out;
}

// When the first character is no hex digit, the second is returned as it is; when only the second
// is none, the first counts alone.
char _escape2Char(char a, char b)
{
    if (!IsHexDigit(a)) return b;
    const char text[3] = {a, b, '\0'};
    return static_cast<char>(std::strtol(text, nullptr, 16));
}

void _unEscape(QxStringC& s)
{
    QxStringC out;
    const char* p = s.c_str();
    const unsigned long n = s.Size();
    for (unsigned long i = 0; i < n; ++i) {
        char c = p[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && i + 1 < n) {
            // A percent sign with one character after it reads that one alone.
            const char a = p[i + 1];
            // A missing second character is read as a terminator: "%4" at the end gives the
            // character 4, while "%z" there yields nothing and is dropped below. "%00" does add a
            // zero character, since its second one is '0'. A lone '%' at the very end is kept.
            const char b = i + 2 < n ? p[i + 2] : '\0';
            i += i + 2 < n ? 2 : 1;
            c = _escape2Char(a, b);
            if (c == '\0' && b == '\0') continue;
        }
        out.Append(&c, 1);
    }
    s = out;
}

// After the last pair the result points at the terminator, not null; the next call finds no '='
// there and returns null, which ends a caller's loop. Both outputs are cleared first, even when
// null is returned.
const char* urlDecode(const char* szURL, QxStringC& sKey, QxStringC& sValue)
{
    sKey.Clear();
    sValue.Clear();
    if (!szURL) return nullptr;
    const char* end = szURL;
    const char* equals = nullptr;
    // The last '=' of the part splits it, so "a=b=c" gives key "a=b" and value "c".
    for (; *end && *end != '&'; ++end)
        if (*end == '=') equals = end;
    if (!equals) return nullptr;
    // Splitting comes before decoding, so an encoded "%26" or "%3D" ends up inside a key or value
    // and never separates.
    sKey.Append(szURL, static_cast<unsigned long>(equals - szURL));
    sValue.Append(equals + 1, static_cast<unsigned long>(end - equals - 1));
    _unEscape(sKey);
    _unEscape(sValue);
    return *end == '&' ? end + 1 : end;
}

FytValue* cbCallMethod_escape(FytValue*, int nArgs) { return CodedText(nArgs, _escape); }
FytValue* cbCallMethod_unescape(FytValue*, int nArgs) { return CodedText(nArgs, _unEscape); }

FytValue* cbCallMethod_ASSetPropFlags(FytValue*, int) { return gpUndefinedValue; }
