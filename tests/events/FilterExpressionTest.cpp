// Tests of filter expressions: the opcodes, the functions, the compiler of
// the writer, stack bounds, queries and the sequencer's filter execution.
#include "SequencerTestSupport.h"

#include <cmath>
#include <cstring>
#include "events/EventExpressions.h"
#include "events/generated/QueryDefs.h"
#include "sim/Sim.h"

using namespace SequencerTest;
using EventTest::AssertText;
using EventSys::Hash32;
using EventSys::Internal::ExprValType;
using namespace EventSys::Data;

namespace {

// Parameter words are raw 32-bit values, so a float goes in by its bit pattern and not by
// conversion: 1.0f becomes 0x3F800000, while a cast would give 1.
uint32_t Bits(float f)
{
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// An expression record from parameter words and opcodes.
std::vector<unsigned char> Expr(const std::vector<uint32_t>& params, const std::vector<unsigned char>& ops)
{
    // The record starts with the opcode count and the parameter count, then the parameter words
    // from byte 8, then the opcodes. Two parameters and three opcodes take 8 + 8 + 3 = 19 bytes
    // before padding.
    std::vector<unsigned char> out(8 + 4 * params.size());
    const uint32_t counts[2] = {uint32_t(ops.size()), uint32_t(params.size())};
    std::memcpy(out.data(), counts, 8);
    if (!params.empty()) std::memcpy(out.data() + 8, params.data(), 4 * params.size());
    out.insert(out.end(), ops.begin(), ops.end());
    // Padding brings the 19 bytes of that example to 20. The opcode count in the header leaves the
    // padding out, but the comparisons with the compiler's output include it, because they compare
    // whole vectors.
    while (out.size() % 4 != 0)
        out.push_back(0);
    return out;
}

// Answers zero for any name, which is enough for expressions that read no variable.
ExprValType NoLookup(Hash32, unsigned int, const void*, const ExprValType*)
{
    ExprValType v;
    v.u = 0;
    return v;
}

// Runs a record and reads the result cell as a float. The evaluator works directly on the vector's
// bytes; a temporary from Expr() will do, since it lives until the call has returned.
float Eval(const std::vector<unsigned char>& expr, bool* valid = nullptr)
{
    return EventSys::Internal::EvaluateExpression(reinterpret_cast<const Expression*>(expr.data()), NoLookup, nullptr,
                                                  nullptr, valid)
        .f;
}

TEST(FilterExpressionTest, OpcodesTakeTheirOperandsInPushOrder)
{
    EventTest::StartEventSys();
    // Each case pushes a, then b, then runs the opcode. The uneven pairs fix the order: opcode 4
    // gives 2 - 3 = -1 and opcode 6 gives 3 / 2 = 1.5, so the deeper cell is the left operand.
    struct Case {
        float a, b;
        unsigned char op;
        float expected;
    } cases[] = {
        {2, 3, 3, 5},  {2, 3, 4, -1}, {2, 3, 5, 6},   {3, 2, 6, 1.5f}, {2, 3, 7, 8},  {2, 2, 12, 1}, {2, 2, 13, 1},
        {2, 3, 12, 0}, {2, 3, 13, 0}, {2, 3, 14, 1},  {3, 3, 15, 1},   {2, 3, 16, 0}, {3, 3, 17, 1}, {0, 3, 10, 0},
        {0, 3, 11, 1}, {0, 0, 11, 0}, {2, 3, 30, 3},  // opcodes above 22 do nothing
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, Eval(Expr({Bits(c.a), Bits(c.b)}, {1, 1, c.op}))) << int(c.op);
    // Opcodes 8 (negate) and 9 (logical not) work on a single cell, so one push is enough.
    EXPECT_FLOAT_EQ(-2.0f, Eval(Expr({Bits(2)}, {1, 8})));
    EXPECT_FLOAT_EQ(1.0f, Eval(Expr({Bits(0)}, {1, 9})));
    // Select: c ? a : b with b on top.
    EXPECT_FLOAT_EQ(7.0f, Eval(Expr({Bits(1), Bits(7), Bits(9)}, {1, 1, 1, 18})));
    EXPECT_FLOAT_EQ(9.0f, Eval(Expr({Bits(0), Bits(7), Bits(9)}, {1, 1, 1, 18})));
}

TEST(FilterExpressionTest, FunctionsByNameAndArity)
{
    EventTest::StartEventSys();
    using EventSys::Internal::func1f;
    // Halves round away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3; -1.2 goes to
    // the nearer -1.
    EXPECT_FLOAT_EQ(3.0f, func1f(Hash32("round"), 2.5f));
    EXPECT_FLOAT_EQ(-3.0f, func1f(Hash32("round"), -2.5f));
    EXPECT_FLOAT_EQ(-1.0f, func1f(Hash32("round"), -1.2f));
    EXPECT_FLOAT_EQ(1.0f, EventSys::Internal::func2f(Hash32("mod"), 7.0f, 3.0f));
    EXPECT_FLOAT_EQ(13.0f, EventSys::Internal::func3f(Hash32("hypot3d"), 3.0f, 4.0f, 12.0f));
    // atan2 takes a first: opcode 20 passes the deeper cell first.
    EXPECT_FLOAT_EQ(std::atan2(1.0f, 2.0f), Eval(Expr({Bits(1), Bits(2), Hash32("atan2").Value}, {1, 1, 20})));
    // Arity is part of the lookup: hypot works with two arguments in the compiler test below, but
    // asked for with one it stops on an assertion that names the table for that arity.
    EXPECT_NE(std::string::npos, AssertText([] { func1f(Hash32("hypot"), 1.0f); }).find("gFunctions[1]"));
    EXPECT_NE(std::string::npos, AssertText([] { EventSys::Internal::func4f(Hash32("sin"), 1, 2, 3, 4); })
                                     .find("gFunctions[4]"));
}

TEST(FilterExpressionTest, CompilerEmitsTheMachinesOpcodesAndOperandOrder)
{
    EventTest::StartEventSys();
    EXPECT_EQ(Expr({Bits(2), Bits(3)}, {1, 1, 4}), EventSequenceWriter::CompileExpression("2 - 3"));
    // "Not equal" is equality then not, never opcode 13.
    EXPECT_EQ(Expr({Bits(2), Bits(3)}, {1, 1, 12, 9}), EventSequenceWriter::CompileExpression("2 != 3"));
    // Opcodes take parameter words in turn: 2 takes the name to look up, 1 takes the constant, 3
    // adds without taking one, and 19 takes the function's hash. The parameters must therefore
    // stand in the order of the opcodes that use them.
    EXPECT_EQ(Expr({H("x"), Bits(1), H("round")}, {2, 1, 3, 19}), EventSequenceWriter::CompileExpression("round(x + 1)"));
    // These cases check precedence by value. Power binds tighter than negation, so "-2 ^ 2" is -(2
    // ^ 2) = -4, and a conditional may sit inside another's middle branch.
    struct Case {
        const char* source;
        float expected;
    } cases[] = {
        {"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"-2 ^ 2", -4}, {"2 < 3 && 3 <= 3", 1}, {"1 > 2 || 2 >= 3", 0},
        {"0 ? 5 : 6", 6}, {"!0", 1}, {"hypot(3, 4)", 5}, {"1 ? 2 ? 3 : 4 : 5", 3},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, Eval(EventSequenceWriter::CompileExpression(c.source))) << c.source;
    // A source that does not parse yields an empty vector, not a partial record: a missing
    // operand, an open parenthesis, a call with no arguments, two values with no operator and an
    // open quote.
    for (const char* bad : {"1 +", "(1", "f()", "1 2", "'open"})
        EXPECT_TRUE(EventSequenceWriter::CompileExpression(bad).empty()) << bad;
}

TEST(FilterExpressionTest, StackAndParameterBoundsFailTheExpression)
{
    EventTest::StartEventSys();
    // The stack holds 128 cells: 129 pushes fail and 128 succeed. The parameter list keeps its 129
    // words in both runs, so the second also shows that an unused parameter is no error.
    std::vector<uint32_t> params(129, Bits(1));
    std::vector<unsigned char> pushes(129, 1);
    bool valid = true;
    Eval(Expr(params, pushes), &valid);
    EXPECT_FALSE(valid);
    pushes.pop_back();
    EXPECT_FLOAT_EQ(1.0f, Eval(Expr(params, pushes), &valid));
    // The flag was false after the failed run, so the evaluator must also write true on success.
    EXPECT_TRUE(valid);
    // In order: an addition with one cell, a push with no parameter, an empty expression, and a
    // call whose name is missing because the push took the only parameter. Each must give zero and
    // clear the flag.
    for (const auto& expr : {Expr({Bits(1)}, {1, 3}), Expr({}, {1}), Expr({}, {}), Expr({Bits(1)}, {1, 19})}) {
        valid = true;
        EXPECT_EQ(0.0f, Eval(expr, &valid));
        EXPECT_FALSE(valid);
    }
}

TEST(FilterExpressionTest, QueriesByIdAndTheSimulationTime)
{
    EventTest::StartEventSys();
    ExprValType out[2];
    // A marker value: an unknown query must return false and leave the output as it was.
    out[0].u = 0xDEADBEEF;
    EXPECT_FALSE(EventSys::Query::Invoke(Hash32(H("QNothing")), nullptr, nullptr, nullptr, 1, out));
    EXPECT_EQ(0xDEADBEEFu, out[0].u);
    EXPECT_EQ(nullptr, EventSys::Query::LookupQueryFunc(Hash32(H("QNothing"))));
    const uint32_t staticData = EventSys::Query::kQSimTime;
    EXPECT_TRUE(EventSys::Query::Invoke(Hash32(EventSys::Query::kQSimTime), nullptr, nullptr, &staticData, 1, out));
    EXPECT_EQ(Sim::GetTime(), out[0].f);
}

// Filters run by a system of no engine, on states built in memory.
class FilterExecutionTest : public Fixture {
protected:
    // An empty vector stands for a state without a filter. The state only points into the filter's
    // bytes, so the vector must outlive the call.
    Hash32 Run(const std::vector<unsigned char>& filter, Hash32 stimulus)
    {
        EventSeqState state{};
        state.mFilter = filter.empty() ? nullptr : reinterpret_cast<const StimulusFilter*>(filter.data());
        EventSequencer::System system(nullptr, nullptr, 1.0f);
        return system.ExecuteFilter(&state, stimulus, nullptr);
    }
    static std::vector<unsigned char> Filter(std::vector<EventSequenceWriter::Input> inputs, const char* expression)
    {
        return EventSequenceWriter::FilterPayload(std::move(inputs), EventSequenceWriter::CompileExpression(expression));
    }
};

TEST_F(FilterExecutionTest, NoFilterPassesTheStimulusAndAStimulusInputReturnsIt)
{
    EXPECT_EQ(Hash32(H("poke")), Run({}, Hash32(H("poke"))));
    EXPECT_EQ(Hash32(H("poke")), Run(Filter({{0, H("stimulus"), 0, 1, {}}}, "stimulus"), Hash32(H("poke"))));
    EXPECT_EQ(Hash32(H("open")),
              Run(Filter({{0, H("stimulus"), 0, 1, {}}}, "stimulus == 'poke' ? 'open' : 0"), Hash32(H("poke"))));
    // An expression that breaks the stack refuses the stimulus.
    EXPECT_EQ(Hash32(), Run(EventSequenceWriter::FilterPayload({}, Expr({}, {3})), Hash32(H("poke"))));
}

TEST_F(FilterExecutionTest, TheStimulusGoesToTheSlotItsInputReadsFrom)
{
    // Three inputs in search-tree order; the stimulus is not first, and its
    // slot differs from its position.
    const auto filter = Filter({{0, H("stimulus"), 5, 1, {}},
                                {EventSys::Query::kQSimTime, H("a"), 0, 1, {}},
                                {EventSys::Query::kQSimTime, H("z"), 1, 1, {}}},
                               "stimulus");
    // The stimulus can only come back if it was stored in slot 5, where its input reads. Storing
    // it by position would put it in another slot.
    EXPECT_EQ(Hash32(H("poke")), Run(filter, Hash32(H("poke"))));
}

TEST_F(FilterExecutionTest, LookupOutsideAnInputsCountIsZeroAndTooManyQueriesStop)
{
    const auto filter = Filter({{0, H("stimulus"), 0, 1, {}}}, "stimulus");
    ExprValType values[64] = {};
    values[0].u = 77;
    // The input covers one value, so index 1 must give zero although the neighbouring cell holds
    // 88.
    values[1].u = 88;
    const auto* f = reinterpret_cast<const StimulusFilter*>(filter.data());
    EXPECT_EQ(77u, EventSequencer::StimulusFilterLookup(Hash32(H("stimulus")), 0, f, values).u);
    EXPECT_EQ(0u, EventSequencer::StimulusFilterLookup(Hash32(H("stimulus")), 1, f, values).u);
    EXPECT_EQ(0u, EventSequencer::StimulusFilterLookup(Hash32(H("other")), 0, f, values).u);

    std::vector<EventSequenceWriter::Input> many;
    for (uint32_t i = 0; i < 64; ++i)
        many.push_back({EventSys::Query::kQSimTime, i + 1, 0, 1, {}});
    // The expression reads no input at all, so the number of queries alone must trigger the stop.
    const auto crazy = Filter(many, "1");
    EXPECT_NE(std::string::npos, AssertText([&] { Run(crazy, Hash32(H("poke"))); })
                                     .find("Some crazy person created a filter with 64 queries!"));
}

}  // namespace
