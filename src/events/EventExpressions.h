// The expression machine of stimulus filters: a float stack machine over
// parameter words and named inputs, with a table of mathematical functions.
#pragma once

#include "events/EventSeqData.h"
#include "events/EventSysHash.h"

namespace EventSys {
namespace Internal {

// One stack cell, read as a float, a raw word, a signed word or a bool.
union ExprValType {
    float f;
    unsigned int u;
    int i;
    bool b;
};
static_assert(sizeof(ExprValType) == 4);

// Supplies the value `index` of the input called `name`.
typedef ExprValType (*ExprLookupFunc)(Hash32 name, unsigned int index, const void* user, const ExprValType* values);

constexpr unsigned int kExprStackSize = 128;

// Runs the expression; the result is the top cell after the last opcode. An
// expression that overflows or underflows the stack, reads past its
// parameters or leaves no result is reported and gives *valid = false (and
// the value 0).
ExprValType EvaluateExpression(const Data::Expression* expr, ExprLookupFunc lookup, const void* user,
                               const ExprValType* values, bool* valid = nullptr);

float func1f(Hash32 name, float a);
float func2f(Hash32 name, float a, float b);
float func3f(Hash32 name, float a, float b, float c);
float func4f(Hash32 name, float a, float b, float c, float d);
float orf(float a, float b);
float andf(float a, float b);

}  // namespace Internal
}  // namespace EventSys
