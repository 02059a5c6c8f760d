// The opcodes that compute values from values: arithmetic, comparison, logic,
// bit operations, strings, conversions, type names, random numbers and the
// timer. Division by zero gives undefined; numbers compare within 0.001.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/ConsoleArith.h"
#include "fyt/FytRuntime.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/script/FytRandom.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

using In = FytActionInterpreter;

namespace {

// The bound itself is excluded: 1.0 and 1.0005 count as equal, 1.0 and 1.002 do not. The ordering
// tests, and TypedEquals on two floats, compare exactly and do not use it.
constexpr float kFytNumberTolerance = 0.001f;


// Integers and floats wrap like the console's 32-bit registers.
int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
// Going through unsigned keeps overflow defined: -2147483648 minus 1 wraps to 2147483647, where a
// plain signed subtraction would be undefined behaviour.
int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// The product keeps its low 32 bits: 65536 times 65536 is 2^32 and gives 0.
int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// The cast is unchecked, so the caller must have seen isInteger() succeed on v first; FloatOf
// needs isFloat() in the same way.
int32_t IntOf(const FytValue* v) { return static_cast<const FytInteger*>(v)->mnValue; }
float FloatOf(const FytValue* v) { return static_cast<const FytFloat*>(v)->mfValue; }

FytValue* Bool(bool b) { return FytBoolean::Create(b); }

bool NearlyEqual(float a, float b) { return std::fabs(a - b) < kFytNumberTolerance; }

// A level clip compares as undefined.
FytValue* LevelAsUndefined(FytValue* v)
{
    if (!v->isCIH(false)) return v;
    const FytCIH* clip = static_cast<const FytCIH*>(v);
    // The character instance is tested before the level question is asked, so a clip without one
    // comes back unchanged. The swap affects just the comparison; the stack still holds the clip.
    return clip->GetCharacterInst() && clip->IsLevelInst() ? gpUndefinedValue : v;
}

// The numeric two-operand opcodes of the first action set share one shape.
enum class NumOp { Add, Subtract, Multiply, Divide, Modulo, Equals, LessThan, And, Or };

// Operand a is the top of the stack and b lies below it, so b is the left side: pushing 7 and then
// 2 makes Subtract compute 7 - 2 = 5. Two integers stay in integer arithmetic, and any other pair
// is converted to float. Each path ends in one FytReplaceInputs of two inputs, so the opcode
// leaves one result.
void NumericOp(In& in, NumOp op)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    FytValue* r = gpUndefinedValue;
    if (FytVersionRuleFails(a, b)) {
        FytReplaceInputs(in, 2, r);
        return;
    }
    // Divide and Modulo are kept out of the integer path, so two integers still give a float: 7
    // and 2 divide to 3.5 and leave a remainder of 1.0.
    if (a->isInteger() && b->isInteger() && op != NumOp::Divide && op != NumOp::Modulo) {
        const int32_t nA = IntOf(a), nB = IntOf(b);
        switch (op) {
        case NumOp::Add: r = FytInteger::Create(WrapAdd(nB, nA)); break;
        case NumOp::Subtract: r = FytInteger::Create(WrapSub(nB, nA)); break;
        case NumOp::Multiply: r = FytInteger::Create(WrapMul(nB, nA)); break;
        case NumOp::Equals: r = Bool(nB == nA); break;
        case NumOp::LessThan: r = Bool(nB < nA); break;
        case NumOp::And: r = Bool(nA != 0 && nB != 0); break;
        case NumOp::Or: r = Bool(nA != 0 || nB != 0); break;
        default: break;
        }
    } else {
        const float fA = a->toFloat(), fB = b->toFloat();
        switch (op) {
        case NumOp::Add: r = FytFloat::Create(fB + fA); break;
        case NumOp::Subtract: r = FytFloat::Create(fB - fA); break;
        case NumOp::Multiply: r = FytFloat::Create(fB * fA); break;
        // The divisor is the top operand. It is tested against exactly zero, so a tiny divisor
        // such as 0.0001 still divides.
        case NumOp::Divide: r = fA == 0.0f ? gpUndefinedValue : FytFloat::Create(fB / fA); break;
        case NumOp::Modulo:
            r = fA == 0.0f ? gpUndefinedValue : FytFloat::Create(static_cast<float>(std::fmod(double(fB), double(fA))));
            break;
        case NumOp::Equals: r = Bool(NearlyEqual(fA, fB)); break;
        case NumOp::LessThan: r = Bool(fB < fA); break;
        case NumOp::And: r = Bool(fA != 0.0f && fB != 0.0f); break;
        case NumOp::Or: r = Bool(fA != 0.0f || fB != 0.0f); break;
        }
    }
    FytReplaceInputs(in, 2, r);
}

// In both shifts b is the value moved and a, the top operand, is the count.
enum class BitOp { And, Or, Xor, LShift, RShift };

// Operands of any kind are forced to 32-bit integers, and the result is an integer. Below version
// 7 an undefined operand passes the version rule and goes through toInteger() like the others.
void BitwiseOp(In& in, BitOp op)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    if (FytVersionRuleFails(a, b)) {
        FytReplaceInputs(in, 2, gpUndefinedValue);
        return;
    }
    const int32_t nA = a->toInteger(), nB = b->toInteger();
    // Six bits of the count are kept, not five: a count of 33 stays 33 and does not act as 1,
    // while 64 becomes 0 and leaves the value as it is.
    const u32 count = static_cast<u32>(nA) & 63u;  // 32 to 63 shift every bit out
    int32_t r = 0;
    switch (op) {
    case BitOp::And: r = nB & nA; break;
    case BitOp::Or: r = nB | nA; break;
    case BitOp::Xor: r = nB ^ nA; break;
    case BitOp::LShift: r = static_cast<int32_t>(ShiftLeft32(static_cast<u32>(nB), count)); break;
    case BitOp::RShift: r = ShiftRightArith32(nB, count); break;
    }
    FytReplaceInputs(in, 2, FytInteger::Create(r));
}

// An operand has a fraction when it is a float or a text with a '.'.
bool HasFraction(const FytValue* v)
{
    // The answer decides how TypedEquals compares a value with an integer: by float with the
    // tolerance, or by exact integer. The text "3.0" counts as having a fraction because of its
    // '.', whatever the digits after it.
    if (v->isFloat()) return true;
    if (!v->isString()) return false;
    QxStringC scratch;
    return std::strchr(v->Get_ToString(scratch).c_str(), '.') != nullptr;
}

bool IsPrimitive(const FytValue* v) { return v->isInteger() || v->isFloat() || v->isBoolean() || v->isString(); }

// The loose equality. The tests run from the most specific pair to the most general, and later
// ones rely on earlier ones having returned, so their order matters. Operands that denote numbers
// compare as numbers, other texts by their characters, and what is left by identity.
bool TypedEquals(FytValue* a, FytValue* b)
{
    const bool aDef = a->getIsDefined(), bDef = b->getIsDefined();
    // From version 7 on, an undefined operand equals just another undefined one. Past this line
    // such operands occur only below version 7.
    if (FytGetSwfVersion() >= 7 && (!aDef || !bDef)) return !aDef && !bDef;
    // Mixed kinds go on to the conversions below only if both are primitives; an object and a
    // number, for instance, stop here.
    if (!(IsPrimitive(a) && IsPrimitive(b)) && a->getVtblIndex() != b->getVtblIndex()) return !aDef && !bDef;
    if (!aDef) return true;
    if (a->isInteger() && b->isInteger()) return IntOf(a) == IntOf(b);
    // Two floats must match exactly, so 1.0 and 1.0005 differ here although NumericOp's Equals
    // calls them equal.
    if (a->isFloat() && b->isFloat()) return FloatOf(a) == FloatOf(b);
    QxStringC sa, sb;
    if (a->isString() && b->isString()) return a->Get_ToString(sa) == b->Get_ToString(sb);
    if ((FytIsNumber(a) && !FytIsNotANumber(b)) || (FytIsNumber(b) && !FytIsNotANumber(a))) {
        if (a->isInteger()) {
            // With a = 3 and b = "3.0005" the difference is about 0.0005, below the tolerance, so
            // they are equal. With b = "3" there is no '.', and the integers 3 and 3 are compared
            // instead.
            if (HasFraction(b)) return std::fabs(float(IntOf(a)) - b->toFloat()) < kFytNumberTolerance;
            return b->toInteger() == IntOf(a);
        }
        if (b->isInteger()) {
            if (HasFraction(a)) return std::fabs(a->toFloat() - float(IntOf(b))) < kFytNumberTolerance;
            return a->toInteger() == IntOf(b);
        }
        // Neither side is an integer any more, so this is a float against a text that denotes a
        // number.
        return NearlyEqual(a->toFloat(), b->toFloat());
    }
    if (a->isString() && !b->isBoolean()) return a->Get_ToString(sa) == b->Get_ToString(sb);
    // FytIsNotANumber returns true for booleans, so a boolean against a number skips the numeric
    // branch and is compared here, both sides as integers.
    if ((a->isBoolean() && !b->isString()) || (b->isBoolean() && !a->isString()))
        return a->toInteger() == b->toInteger();
    // Objects of one kind are equal only if they are the same object. A boolean against a text
    // also ends here.
    return a == b;
}

// Unlike TypedEquals, this does not convert between kinds, except between integer and float.
bool StrictlyEquals(FytValue* a, FytValue* b)
{
    const bool aDef = a->getIsDefined(), bDef = b->getIsDefined();
    if (FytGetSwfVersion() >= 7 && (!aDef || !bDef)) return !aDef && !bDef;
    // Numbers are exempt from the kind test, so integer 1 equals float 1.0, while the text "1" and
    // the integer 1 return false here.
    if (!(FytIsNumber(a) && FytIsNumber(b)) && a->getVtblIndex() != b->getVtblIndex()) return false;
    switch (a->getVtblIndex()) {
    case FytVFT_StringValue:
    case FytVFT_StringObject: {
        QxStringC sa, sb;
        // Both sides have the same kind here, so b can be read as text too.
        return a->Get_ToString(sa).EqualNoCase(b->Get_ToString(sb));
    }
    case FytVFT_Float:
        return b->isInteger() ? NearlyEqual(a->toFloat(), float(IntOf(b))) : NearlyEqual(a->toFloat(), b->toFloat());
    case FytVFT_Boolean:
    case FytVFT_Integer: {
        const int32_t nA = a->toInteger();
        return b->isInteger() ? nA == IntOf(b) : NearlyEqual(float(nA), b->toFloat());
    }
    default: return a == b;
    }
}

// The order of the tests decides the name: definedness comes first, so an undefined value reads
// "undefined" whatever its kind. Clips are named by their character's kind.
const char* TypeName(const FytValue* a)
{
    const int kind = a->getVtblIndex();
    if (!a->getIsDefined()) return "undefined";
    if (FytIsNumber(a)) return "number";
    if (a->isBoolean()) return "boolean";
    if (a->isString()) return "string";
    if (kind == FytVFT_Object || kind == FytVFT_Array) return "object";
    if (a->isCIH(false)) {
        const FytCIH* clip = static_cast<const FytCIH*>(a);
        // This must precede GetKind(): a clip without a character instance is named without asking
        // for its kind.
        if (!clip->GetCharacterInst()) return "object";
        switch (clip->GetKind()) {
        case FytCharacterType_Sprite:
        case FytCharacterType_CustomControl:
        case FytCharacterType_Animation: return "movieclip";
        case FytCharacterType_Level: return "undefined";
        default: return "object";
        }
    }
    if (kind == FytVFT_None) return "null";
    if (a->isScriptFunction() || a->isNativeFunction()) return "function";
    // Kinds that none of the tests recognise give an empty name and not a null pointer, because
    // the caller builds a string from it.
    return "";
}

// B < A (LessThan2, which gives undefined for operands that are no numbers)
// or B > A (Greater, which compares them as integers).
void Ordering(In& in, bool less)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    FytValue* r;
    if (FytVersionRuleFails(a, b)) {
        r = gpUndefinedValue;
    } else if (a->isString() && b->isString()) {
        QxStringC sa, sb;
        // Two texts compare byte by byte, not as numbers: "10" is less than "9" because '1' sorts
        // before '9'.
        const int order = std::strcmp(b->Get_ToString(sb).c_str(), a->Get_ToString(sa).c_str());
        r = Bool(less ? order < 0 : order > 0);
    } else if (less && (FytIsNotANumber(a) || FytIsNotANumber(b))) {
        // Greater skips this test, so its operands that denote no number go on to the conversions
        // below.
        r = gpUndefinedValue;
    } else if (a->isFloat() || b->isFloat()) {
        r = Bool(less ? b->toFloat() < a->toFloat() : b->toFloat() > a->toFloat());
    } else {
        // Neither operand is a float value here, but one may be a text; it then takes part through
        // toInteger().
        r = Bool(less ? b->toInteger() < a->toInteger() : b->toInteger() > a->toInteger());
    }
    FytReplaceInputs(in, 2, r);
}

FytValue* NewString(const QxStringC& text)
{
    FytValue* s = FytStringFromText(text);
    // A failed allocation becomes the undefined value, so the handlers never push null from here.
    return s ? s : gpUndefinedValue;
}

}  // namespace

// Below version 7 this is false for any operands, and undefined values then go through the
// ordinary conversions. Handlers with one operand pass it twice.
bool FytVersionRuleFails(const FytValue* a, const FytValue* b)
{
    return FytGetSwfVersion() >= 7 && (!a->getIsDefined() || !b->getIsDefined());
}

// A text denotes a number if, apart from white space at either end, the whole of it parses.
// Booleans and objects do not denote one, even though they can be converted.
bool FytIsNotANumber(const FytValue* v)
{
    if (FytIsNumber(v)) return false;
    if (!v->getIsDefined()) return FytGetSwfVersion() >= 7;
    if (!v->isString()) return true;
    QxStringC scratch;
    // The pointer may refer to the text inside scratch, so scratch has to outlive the parsing.
    const char* s = v->Get_ToString(scratch).c_str();
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    // A blank text is caught here, since the end test below would otherwise find nothing left over
    // and accept it.
    if (!*s) return true;
    char* end = nullptr;
    // Hexadecimal needs at least one character after the prefix. A bare "0x" goes to strtod, which
    // in any case leaves a remainder or reads nothing, so it does not pass as a number.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && s[2])
        std::strtol(s + 2, &end, 16);
    else
        std::strtod(s, &end);
    while (*end == ' ' || (*end >= '\t' && *end <= '\r')) ++end;
    // Only where parsing stopped counts; the parsed value is dropped. "12px" stops at 'p' and
    // "abc" at its first letter, so both are reported as no number.
    return *end != '\0';
}

// The nine handlers from here on differ just in the operation they pass; NumericOp does the stack
// work for all of them.
void In::_FunctionFytActionAdd(In& in, LocalContextT&) { NumericOp(in, NumOp::Add); }
void In::_FunctionFytActionSubtract(In& in, LocalContextT&) { NumericOp(in, NumOp::Subtract); }
void In::_FunctionFytActionMultiply(In& in, LocalContextT&) { NumericOp(in, NumOp::Multiply); }
void In::_FunctionFytActionDivide(In& in, LocalContextT&) { NumericOp(in, NumOp::Divide); }
void In::_FunctionFytActionModulo(In& in, LocalContextT&) { NumericOp(in, NumOp::Modulo); }
void In::_FunctionFytActionEquals(In& in, LocalContextT&) { NumericOp(in, NumOp::Equals); }
void In::_FunctionFytActionLessThan(In& in, LocalContextT&) { NumericOp(in, NumOp::LessThan); }
void In::_FunctionFytActionAnd(In& in, LocalContextT&) { NumericOp(in, NumOp::And); }
void In::_FunctionFytActionOr(In& in, LocalContextT&) { NumericOp(in, NumOp::Or); }

void In::_FunctionFytActionNot(In& in, LocalContextT&) { FytReplaceInputs(in, 1, Bool(!FytInput(in, 0)->toBool())); }

// A new string: the string form of b followed by that of a.
FytValue* _concatAsStrings(const FytValue* a, const FytValue* b)
{
    // The lower operand was pushed first, so it comes first in the text: "ab" and then "cd" give
    // "abcd".
    QxStringC text;
    b->Append_ToString(text);
    a->Append_ToString(text);
    return NewString(text);
}

void In::_FunctionFytActionAdd2(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    FytValue* r;
    // Text is tested before the version rule, so a string joined with an undefined value still
    // gives a string in version 7. "1" and then 2 give "12", not 3.
    if (a->isString() || b->isString()) {
        r = _concatAsStrings(a, b);
    } else if (FytVersionRuleFails(a, b)) {
        r = gpUndefinedValue;
    } else if ((a->isInteger() || b->isInteger()) && !a->isFloat() && !b->isFloat()) {
        // An integer result needs at least one integer and no float. Two booleans meet neither
        // condition fully and are added as floats.
        r = FytInteger::Create(WrapAdd(b->toInteger(), a->toInteger()));
    } else {
        r = FytFloat::Create(a->toFloat() + b->toFloat());
    }
    FytReplaceInputs(in, 2, r);
}

void In::_FunctionFytActionLessThan2(In& in, LocalContextT&) { Ordering(in, true); }
void In::_FunctionFytActionGreater(In& in, LocalContextT&) { Ordering(in, false); }

void In::_FunctionFytActionEquals2(In& in, LocalContextT&)
{
    FytValue* a = LevelAsUndefined(FytInput(in, 0));
    FytValue* b = LevelAsUndefined(FytInput(in, 1));
    // There is no version rule at this level: TypedEquals settles undefined operands itself, so
    // the result is a boolean in every version.
    FytReplaceInputs(in, 2, Bool(TypedEquals(a, b)));
}

void In::_FunctionFytActionStrictEquals(In& in, LocalContextT&)
{
    FytValue* a = LevelAsUndefined(FytInput(in, 0));
    FytValue* b = LevelAsUndefined(FytInput(in, 1));
    FytReplaceInputs(in, 2, Bool(StrictlyEquals(a, b)));
}

void In::_FunctionFytActionBitAnd(In& in, LocalContextT&) { BitwiseOp(in, BitOp::And); }
void In::_FunctionFytActionBitOr(In& in, LocalContextT&) { BitwiseOp(in, BitOp::Or); }
void In::_FunctionFytActionBitXor(In& in, LocalContextT&) { BitwiseOp(in, BitOp::Xor); }
void In::_FunctionFytActionBitLShift(In& in, LocalContextT&) { BitwiseOp(in, BitOp::LShift); }
void In::_FunctionFytActionBitRShift(In& in, LocalContextT&) { BitwiseOp(in, BitOp::RShift); }
// The unsigned shift has no effect: both operands stay.
void In::_FunctionFytActionBitURShift(In&, LocalContextT&) {}

void In::_FunctionFytActionIncrement(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    // An integer stays an integer and wraps, so 2147483647 becomes -2147483648. Any other operand,
    // a text like "5" included, gives a float, here 6.0.
    FytValue* r = FytVersionRuleFails(a, a) ? gpUndefinedValue
                  : a->isInteger()          ? FytInteger::Create(WrapAdd(IntOf(a), 1))
                                            : FytFloat::Create(a->toFloat() + 1.0f);
    FytReplaceInputs(in, 1, r);
}

void In::_FunctionFytActionDecrement(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    FytValue* r = FytVersionRuleFails(a, a) ? gpUndefinedValue
                  : a->isInteger()          ? FytInteger::Create(WrapSub(IntOf(a), 1))
                                            : FytFloat::Create(a->toFloat() - 1.0f);
    FytReplaceInputs(in, 1, r);
}

void In::_FunctionFytActionToInteger(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    FytReplaceInputs(in, 1, FytVersionRuleFails(a, a) ? gpUndefinedValue : FytInteger::Create(a->toInteger()));
}

void In::_FunctionFytActionToNumber(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    // A number already on top is left in place, with no pop or push.
    if (FytIsNumber(a)) return;
    FytValue* r;
    if (FytIsNotANumber(a) || FytVersionRuleFails(a, a)) {
        r = gpUndefinedValue;
    } else {
        QxStringC scratch;
        const QxStringC& text = a->Get_ToString(scratch);
        // A '.' in the text form picks the result's type: "2.5" becomes a float and "25" an
        // integer.
        r = text.UTF8_Find(".", 0) >= 0 ? FytFloat::Create(a->toFloat()) : FytInteger::Create(a->toInteger());
    }
    FytReplaceInputs(in, 1, r);
}

void In::_FunctionFytActionToString(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    if (a->isString()) return;
    QxStringC text;
    a->Append_ToString(text);
    FytReplaceInputs(in, 1, NewString(text));
}

void In::_FunctionFytActionTypeOf(In& in, LocalContextT&)
{
    FytReplaceInputs(in, 1, NewString(QxStringC(TypeName(FytInput(in, 0)))));
}

void In::_FunctionFytActionStringEquals(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    FytValue* b = FytInput(in, 1);
    FytValue* r;
    if (FytGetSwfVersion() >= 7 && (!a->getIsDefined() || !b->getIsDefined())) {
        // Two undefined operands are equal, but one alone gives undefined, where Equals2 would
        // give false.
        r = !a->getIsDefined() && !b->getIsDefined() ? Bool(true) : gpUndefinedValue;
    } else {
        QxStringC sa, sb;
        r = Bool(b->Get_ToString(sb) == a->Get_ToString(sa));
    }
    FytReplaceInputs(in, 2, r);
}

void In::_FunctionFytActionStringLength(In& in, LocalContextT&)
{
    QxStringC scratch;
    // In characters, as SubString counts them.
    const long n = FytInput(in, 0)->Get_ToString(scratch).UTF8_Size();
    FytReplaceInputs(in, 1, FytInteger::Create(n));
}

void In::_FunctionFytActionSubString(In& in, LocalContextT&)
{
    // From the top down the inputs are the count, the 1-based start and the text. For "hello", 2
    // and 3, the start becomes index 1 and the result is "ell".
    const int32_t n = FytInput(in, 0)->toInteger();
    int32_t i = WrapSub(FytInput(in, 1)->toInteger(), 1);
    // A start of 0 or less is moved to the first character; the count is not shortened to make up
    // for it.
    if (i < 0) i = 0;
    QxStringC scratch;
    const QxStringC& s = FytInput(in, 2)->Get_ToString(scratch);
    QxStringC out;
    // A negative count takes everything from the start on, and a count of 0 leaves the result
    // empty.
    if (n < 0)
        out = s.UTF8_Mid(i);
    else if (n > 0)
        out = s.UTF8_Mid(i, n);
    // The result is built before the inputs are popped, because s may refer to text owned by one
    // of them.
    FytReplaceInputs(in, 3, NewString(out));
}

void In::_FunctionFytActionStringAdd(In& in, LocalContextT&)
{
    FytReplaceInputs(in, 2, _concatAsStrings(FytInput(in, 0), FytInput(in, 1)));
}

void In::_FunctionFytActionAsciiToChar(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    FytValue* r = gpUndefinedValue;
    if (a->getIsDefined()) {
        // Only the low eight bits are used: 321 & 0xFF is 65, which gives "A".
        const char c = static_cast<char>(a->toInteger() & 0xFF);
        QxStringC text;
        text.Append(&c, 1);
        r = NewString(text);
    }
    FytReplaceInputs(in, 1, r);
}

void In::_FunctionFytActionRandom(In& in, LocalContextT&)
{
    FytValue* a = FytInput(in, 0);
    int32_t r = 0;
    if (a->getIsDefined()) {
        // For a positive limit n the result lies in 0 to n - 1: a draw of 37 with n = 10 gives 7.
        const u32 n = static_cast<u32>(a->toInteger());
        r = static_cast<int32_t>(n == 0 ? 0u : FytRand() % n);  // a divisor of 0 gives 0, no trap
    }
    FytReplaceInputs(in, 1, FytInteger::Create(r));
}

void In::_FunctionFytActionGetTimer(In& in, LocalContextT&)
{
    // The counter is unsigned but the value signed, so ticks from 2147483648 on read as negative
    // numbers.
    in.stack.Push(FytInteger::Create(static_cast<int32_t>(gnCurTick)));
}

// Opcodes the player gives no effect: their operands stay on the stack.
void In::_FunctionFytActionToggleQuality(In&, LocalContextT&) {}
void In::_FunctionFytActionStopSounds(In&, LocalContextT&) {}
void In::_FunctionFytActionStringLessThan(In&, LocalContextT&) {}
void In::_FunctionFytActionMBLength(In&, LocalContextT&) {}
void In::_FunctionFytActionCharToAscii(In&, LocalContextT&) {}
void In::_FunctionFytActionMBSubString(In&, LocalContextT&) {}
void In::_FunctionFytActionMBCharToAscii(In&, LocalContextT&) {}
void In::_FunctionFytActionMBAsciiToChar(In&, LocalContextT&) {}
