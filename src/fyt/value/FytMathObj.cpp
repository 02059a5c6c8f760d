// The Math object: its methods by name; it has no constants.
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "fyt/script/FytRandom.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"

// Serves the Math methods by turning a name into a code and the code into a cached native
// function. The implementations read their arguments through FytGetNativeArgument and wrap the
// result in a new number value. Those that need arguments check the count first and answer
// undefined when there are too few. Most of the one-argument functions share OneArgument, while
// abs and round have their own rules for integers.
FytNativeFunction *FytMathObj::psMethod_sin, *FytMathObj::psMethod_cos, *FytMathObj::psMethod_atan2,
    *FytMathObj::psMethod_round, *FytMathObj::psMethod_min, *FytMathObj::psMethod_max, *FytMathObj::psMethod_abs,
    *FytMathObj::psMethod_acos, *FytMathObj::psMethod_asin, *FytMathObj::psMethod_atan, *FytMathObj::psMethod_ceil,
    *FytMathObj::psMethod_exp, *FytMathObj::psMethod_floor, *FytMathObj::psMethod_log, *FytMathObj::psMethod_pow,
    *FytMathObj::psMethod_random, *FytMathObj::psMethod_sqrt, *FytMathObj::psMethod_tan;

namespace {

using M = FytMathObj;

// Each code must equal the one MathMembersIndex gives for the name. A code in the index without a
// row here would make the lookup answer null.
const FytCachedMethod kMathMethods[] = {
    {"sin", 1, &M::psMethod_sin, M::sMethod_sin},          {"cos", 2, &M::psMethod_cos, M::sMethod_cos},
    {"atan2", 3, &M::psMethod_atan2, M::sMethod_atan2},    {"round", 4, &M::psMethod_round, M::sMethod_round},
    {"min", 5, &M::psMethod_min, M::sMethod_min},          {"max", 6, &M::psMethod_max, M::sMethod_max},
    {"abs", 7, &M::psMethod_abs, M::sMethod_abs},          {"acos", 8, &M::psMethod_acos, M::sMethod_acos},
    {"asin", 9, &M::psMethod_asin, M::sMethod_asin},       {"atan", 10, &M::psMethod_atan, M::sMethod_atan},
    {"ceil", 11, &M::psMethod_ceil, M::sMethod_ceil},      {"exp", 12, &M::psMethod_exp, M::sMethod_exp},
    {"floor", 13, &M::psMethod_floor, M::sMethod_floor},   {"log", 14, &M::psMethod_log, M::sMethod_log},
    {"pow", 15, &M::psMethod_pow, M::sMethod_pow},         {"random", 16, &M::psMethod_random, M::sMethod_random},
    {"sqrt", 17, &M::psMethod_sqrt, M::sMethod_sqrt},      {"tan", 18, &M::psMethod_tan, M::sMethod_tan},
};

// The index is not checked against the argument count, so callers test nArgs before they read.
float MathArg(int i) { return FytGetNativeArgument(i)->toFloat(); }

// A library function of one argument, in double precision and rounded to single.
FytValue* OneArgument(int nArgs, double (*f)(double))
{
    if (nArgs < 1) return gpUndefinedValue;
    // Results outside a function's domain are passed on, not turned into undefined: under the
    // usual IEEE arithmetic sqrt(-1) gives NaN and log(0) gives minus infinity.
    return FytFloat::Create(static_cast<float>(f(static_cast<double>(MathArg(0)))));
}

}  // namespace

FytValue* FytMathObj::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    const int code = FytMemberCode<MathMembersIndex>(name);
    return code ? FytGetCachedMethodByCode(kMathMethods, std::size(kMathMethods), code) : nullptr;
}

void FytMathObj::CleanNativeFunctions() { FytCleanCachedMethods(kMathMethods, std::size(kMathMethods)); }

// The parameter type of OneArgument picks the double overload of std::sin, and likewise for the
// functions below.
FytValue* FytMathObj::sMethod_sin(FytValue*, int nArgs) { return OneArgument(nArgs, std::sin); }
FytValue* FytMathObj::sMethod_cos(FytValue*, int nArgs) { return OneArgument(nArgs, std::cos); }
FytValue* FytMathObj::sMethod_tan(FytValue*, int nArgs) { return OneArgument(nArgs, std::tan); }
FytValue* FytMathObj::sMethod_asin(FytValue*, int nArgs) { return OneArgument(nArgs, std::asin); }
FytValue* FytMathObj::sMethod_acos(FytValue*, int nArgs) { return OneArgument(nArgs, std::acos); }
FytValue* FytMathObj::sMethod_atan(FytValue*, int nArgs) { return OneArgument(nArgs, std::atan); }
FytValue* FytMathObj::sMethod_exp(FytValue*, int nArgs) { return OneArgument(nArgs, std::exp); }
FytValue* FytMathObj::sMethod_log(FytValue*, int nArgs) { return OneArgument(nArgs, std::log); }
FytValue* FytMathObj::sMethod_sqrt(FytValue*, int nArgs) { return OneArgument(nArgs, std::sqrt); }
FytValue* FytMathObj::sMethod_ceil(FytValue*, int nArgs) { return OneArgument(nArgs, std::ceil); }
FytValue* FytMathObj::sMethod_floor(FytValue*, int nArgs) { return OneArgument(nArgs, std::floor); }

FytValue* FytMathObj::sMethod_atan2(FytValue*, int nArgs)
{
    // The vertical part comes first, as in the C library: atan2(1, 0) is about 1.5708. Both
    // arguments are floats, so this works in single precision, unlike OneArgument.
    return nArgs < 2 ? gpUndefinedValue : FytFloat::Create(std::atan2(MathArg(0), MathArg(1)));
}

FytValue* FytMathObj::sMethod_pow(FytValue*, int nArgs)
{
    // The float arguments select the single-precision overload here too.
    return nArgs < 2 ? gpUndefinedValue : FytFloat::Create(std::pow(MathArg(0), MathArg(1)));
}

// Extra arguments are ignored: min(3, 1, 0) is 1.
FytValue* FytMathObj::sMethod_min(FytValue*, int nArgs)
{
    if (nArgs < 2) return gpUndefinedValue;
    const float a = MathArg(0), b = MathArg(1);
    // A comparison with NaN is false, so the second argument wins: min(NaN, 1) is 1, but min(1,
    // NaN) is NaN.
    return FytFloat::Create(a < b ? a : b);
}

FytValue* FytMathObj::sMethod_max(FytValue*, int nArgs)
{
    if (nArgs < 2) return gpUndefinedValue;
    const float a = MathArg(0), b = MathArg(1);
    // NaN is treated as in min, with the second argument returned whenever the comparison fails.
    return FytFloat::Create(a > b ? a : b);
}

FytValue* FytMathObj::sMethod_abs(FytValue*, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    FytValue* a = FytGetNativeArgument(0);
    // The argument's kind decides the result's kind: abs(-5) is the integer 5 and abs(-5.5) the
    // float 5.5. Going through float for integers would lose digits above 16777216.
    if (a->isInteger()) {
        const int32_t n = a->toInteger();
        // The lowest integer stays itself, as the console's abs leaves it.
        return FytInteger::Create(n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n);
    }
    return FytFloat::Create(std::fabs(a->toFloat()));
}

// Halves round away from zero: round(-0.5) is -1, round(2.5) is 3.
FytValue* FytMathObj::sMethod_round(FytValue*, int nArgs)
{
    if (nArgs < 1) return gpUndefinedValue;
    const float x = MathArg(0);
    // The half is added away from zero and the conversion then drops the fraction: 2.3 becomes 2.8
    // and then 2. Zero takes the second branch as -0.5 and still ends as 0.
    return FytInteger::Create(FytFloatToInteger(x > 0.0f ? x + 0.5f : x - 0.5f));
}

// No argument is read, so there is no count check.
FytValue* FytMathObj::sMethod_random(FytValue*, int) { return FytFloat::Create(FytRandUnit(FytRand())); }
