// The expression machine of stimulus filters and its function tables.
#include "events/EventExpressions.h"

#include <algorithm>
#include <cmath>
#include "core/Korb.hpp"

namespace EventSys {
namespace Internal {

namespace {

// Evaluates a filter expression by walking its opcode bytes over a fixed array of four-byte cells.
// Apart from skipped opcodes, each one takes its operands from the top of the stack, may consume
// the next parameter word, and leaves one result cell. Inputs come from the caller's lookup
// callback; function opcodes go by arity and name hash through tables that must be sorted before
// the first search. An error ends the loop and yields 0.
typedef float (*ExprFunc)(const float* args);

struct FuncDesc {
    Hash32 mNameHash;
    ExprFunc mFunc;
};

// Halves away from zero.
float Round(float x) { return x >= 0.0f ? std::floor(x + 0.5f) : std::ceil(x - 0.5f); }

FuncDesc gFuncs1[] = {
    {Hash32(ConstHash32("sin")), [](const float* a) { return std::sin(a[0]); }},
    {Hash32(ConstHash32("cos")), [](const float* a) { return std::cos(a[0]); }},
    {Hash32(ConstHash32("tan")), [](const float* a) { return std::tan(a[0]); }},
    {Hash32(ConstHash32("asin")), [](const float* a) { return std::asin(a[0]); }},
    {Hash32(ConstHash32("acos")), [](const float* a) { return std::acos(a[0]); }},
    {Hash32(ConstHash32("atan")), [](const float* a) { return std::atan(a[0]); }},
    {Hash32(ConstHash32("sinh")), [](const float* a) { return std::sinh(a[0]); }},
    {Hash32(ConstHash32("cosh")), [](const float* a) { return std::cosh(a[0]); }},
    {Hash32(ConstHash32("tanh")), [](const float* a) { return std::tanh(a[0]); }},
    {Hash32(ConstHash32("exp")), [](const float* a) { return std::exp(a[0]); }},
    {Hash32(ConstHash32("log")), [](const float* a) { return std::log(a[0]); }},
    {Hash32(ConstHash32("log10")), [](const float* a) { return std::log10(a[0]); }},
    {Hash32(ConstHash32("sqrt")), [](const float* a) { return std::sqrt(a[0]); }},
    {Hash32(ConstHash32("ceil")), [](const float* a) { return std::ceil(a[0]); }},
    {Hash32(ConstHash32("abs")), [](const float* a) { return std::fabs(a[0]); }},
    {Hash32(ConstHash32("floor")), [](const float* a) { return std::floor(a[0]); }},
    {Hash32(ConstHash32("round")), [](const float* a) { return Round(a[0]); }},
};
// The first operand pushed is a[0]. "mod" follows fmod, so the result has the sign of a[0]:
// mod(-5, 3) gives -2, not 1.
FuncDesc gFuncs2[] = {
    {Hash32(ConstHash32("atan2")), [](const float* a) { return std::atan2(a[0], a[1]); }},
    {Hash32(ConstHash32("mod")), [](const float* a) { return std::fmod(a[0], a[1]); }},
    {Hash32(ConstHash32("pow")), [](const float* a) { return float(std::pow(a[0], a[1])); }},
    {Hash32(ConstHash32("hypot")), [](const float* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1]); }},
};
FuncDesc gFuncs3[] = {
    {Hash32(ConstHash32("hypot3d")), [](const float* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }},
};

// A half-open range; equal pointers mean that no function has this arity.
struct FuncTable {
    FuncDesc* begin;
    FuncDesc* end;
};

// By arity, 0 to 4 arguments; sorted by name hash on the first evaluation.
FuncTable gFunctions[5] = {
    {nullptr, nullptr},
    {gFuncs1, gFuncs1 + sizeof(gFuncs1) / sizeof(gFuncs1[0])},
    {gFuncs2, gFuncs2 + sizeof(gFuncs2) / sizeof(gFuncs2[0])},
    {gFuncs3, gFuncs3 + sizeof(gFuncs3) / sizeof(gFuncs3[0])},
    {nullptr, nullptr},
};
bool gFunctionsBuilt = false;

void BuildFunctionTables()
{
    if (gFunctionsBuilt)
        return;
    for (FuncTable& table : gFunctions)
        std::sort(table.begin, table.end,
                  [](const FuncDesc& a, const FuncDesc& b) { return a.mNameHash.Value < b.mNameHash.Value; });
    gFunctionsBuilt = true;
}

float CallFunction(unsigned int arity, Hash32 name, const float* args)
{
    // Needed here as well, because func1f to func4f can be called without EvaluateExpression, and
    // a binary search over an unsorted table would miss names.
    BuildFunctionTables();
    const FuncTable& table = gFunctions[arity];
    const FuncDesc* iter = std::lower_bound(table.begin, table.end, name.Value,
                                            [](const FuncDesc& d, unsigned int v) { return d.mNameHash.Value < v; });
    // lower_bound stops at the first hash not below the wanted one, which may belong to another
    // function, so the hash is compared as well as the end.
    bAssertMsg(iter != table.end && iter->mNameHash.Value == name.Value,
               "((iter != gFunctions[%u].end()) && ((*iter).mNameHash.Value == f))", arity);
    return iter->mFunc(args);
}

ExprValType Float(float f)
{
    ExprValType v;
    v.f = f;
    return v;
}

// Truth values are ordinary floats, so a comparison result can feed arithmetic or the select
// opcode directly.
ExprValType Truth(bool b) { return Float(b ? 1.0f : 0.0f); }

}  // namespace

float func1f(Hash32 name, float a) { return CallFunction(1, name, &a); }
float func2f(Hash32 name, float a, float b)
{
    const float args[] = {a, b};
    return CallFunction(2, name, args);
}
float func3f(Hash32 name, float a, float b, float c)
{
    const float args[] = {a, b, c};
    return CallFunction(3, name, args);
}
float func4f(Hash32 name, float a, float b, float c, float d)
{
    const float args[] = {a, b, c, d};
    return CallFunction(4, name, args);
}
// Anything that differs from zero counts as true here and in andf, including negative numbers and
// NaN.
float orf(float a, float b) { return (a != 0.0f || b != 0.0f) ? 1.0f : 0.0f; }
float andf(float a, float b) { return (a == 0.0f || b == 0.0f) ? 0.0f : 1.0f; }

// Example: opcodes 1, 1, 4 with parameter words holding the floats 5 and 3 push 5, push 3, then
// write 5 - 3 = 2 into the lower cell, so top goes from 2 to 1 and the result is 2.
ExprValType EvaluateExpression(const Data::Expression* expr, ExprLookupFunc lookup, const void* user,
                               const ExprValType* values, bool* valid)
{
    BuildFunctionTables();
    ExprValType stack[kExprStackSize];
    unsigned int top = 0;  // cells in use
    unsigned int param = 0;
    const uint32_t* params = expr->Params();
    const unsigned char* ops = expr->OpCodes();
    const char* error = nullptr;

    // Operands an opcode pops, and parameter words it takes.
    static constexpr unsigned char kPops[23] = {0, 0, 0, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 1, 2, 3, 4};
    // Opcode 1 takes a literal word, opcode 2 an input name, and 19 to 22 a function name.
    static constexpr unsigned char kParams[23] = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};

    for (uint32_t pc = 0; pc < expr->mNumOpCodes && error == nullptr; ++pc) {
        const unsigned int op = ops[pc];
        // Larger opcodes are passed over without effect; the test also keeps op inside the two
        // 23-entry tables.
        if (op > 22)
            continue;
        if (top < kPops[op]) {
            error = "stack underflow";
            break;
        }
        // Only the pushing opcodes 1 and 2 can grow the stack; the others pop at least the one
        // cell they write back.
        if (kPops[op] == 0 && op != 0 && top == kExprStackSize) {
            error = "stack overflow";
            break;
        }
        // Tested before the switch, so the params[param++] reads there stay within the
        // expression's words.
        if (param + kParams[op] > expr->mNumParams) {
            error = "parameters exhausted";
            break;
        }
        ExprValType* cell = &stack[top - kPops[op]];  // the deepest operand, where the result goes
        // One-operand opcodes read cell[0] themselves: for them cell[1] is not a live cell, and on
        // a full stack it would lie past the array.
        const float a = kPops[op] >= 2 ? cell[0].f : 0.0f;
        const float b = kPops[op] >= 2 ? cell[1].f : 0.0f;
        ExprValType result;
        switch (op) {
        // This continues the for loop, skipping the push below, so opcode 0 leaves the stack as it
        // was.
        case 0: continue;
        // Copied as a raw word, so a float literal keeps its exact bits.
        case 1: result.u = params[param++]; break;
        case 2: result = lookup(Hash32(params[param++]), 0, user, values); break;
        case 3: result = Float(a + b); break;
        case 4: result = Float(a - b); break;
        case 5: result = Float(a * b); break;
        case 6: result = Float(a / b); break;
        case 7: result = Float(float(std::pow(a, b))); break;
        case 8: result = Float(-cell[0].f); break;
        case 9: result = Truth(cell[0].f == 0.0f); break;
        // Both operands were computed by earlier opcodes, so neither this nor opcode 11
        // short-circuits.
        case 10: result = Float(andf(a, b)); break;
        case 11: result = Float(orf(a, b)); break;
        case 12:  // kept for data: 13 tests equality as well
        case 13: result = Truth(a == b); break;
        case 14: result = Truth(a < b); break;
        case 15: result = Truth(a <= b); break;
        case 16: result = Truth(a > b); break;
        case 17: result = Truth(a >= b); break;
        // Copies the whole cell, so a raw word survives the choice: cells 1, 5, 7 give 5 and cells
        // 0, 5, 7 give 7.
        case 18: result = cell[0].f != 0.0f ? cell[1] : cell[2]; break;
        case 19: result = Float(func1f(Hash32(params[param++]), cell[0].f)); break;
        case 20: result = Float(func2f(Hash32(params[param++]), a, b)); break;
        case 21: result = Float(func3f(Hash32(params[param++]), cell[0].f, cell[1].f, cell[2].f)); break;
        default: result = Float(func4f(Hash32(params[param++]), cell[0].f, cell[1].f, cell[2].f, cell[3].f)); break;
        }
        top -= kPops[op];
        stack[top++] = result;
    }
    if (error == nullptr && top == 0)
        error = "no result";
    // A caller that passes no flag cannot tell a rejected expression from one whose value is 0.
    if (valid != nullptr)
        *valid = error == nullptr;
    if (error != nullptr) {
        bReleasePrintf("WARNING: EventSys: filter expression rejected: %s\n", error);
        ExprValType zero;
        zero.u = 0;
        return zero;
    }
    // Cells left below the top are ignored; two pushes of 5 and 3 with nothing after them return
    // 3.
    return stack[top - 1];
}

}  // namespace Internal
}  // namespace EventSys
