// The script Array: element access by member names, the methods, and sorting
// that survives a compare function which misbehaves.
#include "fyt/FytTestRuntime.h"

namespace {

class FytArrayTest : public FytRuntimeTest {
protected:
    // Undefined and arrays get forms of their own, so that an empty array, "[]", cannot be
    // mistaken for undefined or for empty text.
    static std::string Show(FytValue* v)
    {
        if (v == gpUndefinedValue) return "<undefined>";
        if (v->isArray()) return "[" + Elements(v) + "]";
        return Text(v);
    }
};

TEST_F(FytArrayTest, MethodTable)
{
    // The rows pin the edge cases. The default sort compares as text, so 10 comes before 2. A
    // slice whose start lies past its end gives undefined, while equal ends give an empty array.
    // Negative starts count from the end, and -10 on three elements stops at 0. In the long
    // splice, start 1 and count 2 take out 2 and 3, and 8, 9 and 7 go in where they were.
    const struct {
        std::vector<int> array;
        const char* method;
        std::vector<FytValue*> args;
        const char* result;
        // The array's elements after the call, which shows whether the method changed it in place.
        const char* after;
    } cases[] = {
        {{3, 1, 10, 2}, "sort", {}, "<undefined>", "1|10|2|3"},
        {{1, 2, 3}, "slice", {Int(3), Int(1)}, "<undefined>", "1|2|3"},
        {{1, 2, 3}, "slice", {Int(1), Int(1)}, "[]", "1|2|3"},
        {{1, 2, 3}, "slice", {Int(-2)}, "[2|3]", "1|2|3"},
        {{1, 2, 3}, "splice", {Int(-10), Int(1)}, "[1]", "2|3"},
        {{1, 2, 3, 4}, "splice", {Int(1), Int(2), Int(8), Int(9), Int(7)}, "[2|3]", "1|8|9|7|4"},
        {{1, 2, 3}, "splice", {gpUndefinedValue}, "<undefined>", "1|2|3"},
        {{1, 2, 3}, "splice", {Int(0), Int(-1)}, "<undefined>", "1|2|3"},
        {{3}, "unshift", {Int(1), Int(2)}, "3", "1|2|3"},
        {{1, 2}, "push", {Int(3)}, "3", "1|2|3"},
        {{1, 2, 3}, "pop", {}, "3", "1|2"},
        {{1, 2, 3}, "shift", {}, "1", "2|3"},
        {{1, 2, 3}, "reverse", {}, "[3|2|1]", "3|2|1"},
        {{1, 2, 3}, "join", {}, "1,2,3", "1|2|3"},
        {{1, 2, 3}, "join", {Str("")}, "123", "1|2|3"},
        {{1, 2, 3}, "toString", {}, "1,2,3", "1|2|3"},
        {{}, "pop", {}, "<undefined>", ""},
    };
    for (const auto& c : cases) {
        FytArray* a = MakeArray({});
        // Setting the index equal to the length appends.
        for (int n : c.array) a->set(a->GetLength(), Int(n));
        FytActionInterpreter& in = gFytActionInterpreter;
        // Pushed last to first, which leaves argument 0 on top of the stack.
        for (auto it = c.args.rbegin(); it != c.args.rend(); ++it) in.stackPush(*it);
        const QxStringC name(c.method);
        auto* fn = static_cast<FytNativeFunction*>(a->objectMemberLookup(a, &name));
        ASSERT_NE(fn, nullptr) << c.method;
        // The method is called straight through its pointer, so the count passed here must equal
        // the number of values pushed above.
        FytValue* result = fn->pFunc(a, static_cast<int>(c.args.size()));
        EXPECT_EQ(Show(result), c.result) << c.method;
        EXPECT_EQ(Elements(a), c.after) << c.method;
        // The caller takes the arguments off again; left there, they would pile up from row to
        // row.
        in.stackSafePop(static_cast<long>(c.args.size()));
        a->Release();
    }
}

TEST_F(FytArrayTest, ConcatFlattensOneLevel)
{
    FytArray* a = MakeArray({Int(0)});
    FytArray* inner = MakeArray({Int(2)});
    FytArray* arg = MakeArray({Int(1), inner});
    FytValue* joined = Call(a, "concat", {arg, Int(3)});
    ASSERT_TRUE(joined->isArray());
    // 0, then the argument's two elements, then 3. The inner array counts as one element, and
    // prints as 2 below because that is all it holds.
    EXPECT_EQ(joined->c_array()->GetLength(), 4);
    EXPECT_EQ(joined->c_array()->get(2), inner);  // the inner array itself
    EXPECT_EQ(Elements(joined), "0|1|2|3");
    EXPECT_EQ(Elements(a), "0");
}

TEST_F(FytArrayTest, LengthAndNumericMemberNames)
{
    FytArray* a = MakeArray({Int(1), Int(2), Int(3)});
    const QxStringC length("length"), twoX("2x"), two("2"), zero("0"), spaced(" 1");
    // A write to length is ignored: the array is neither cut nor emptied.
    a->objectMemberSet(a, &length, Int(0));
    EXPECT_EQ(a->GetLength(), 3);
    EXPECT_EQ(a->objectMemberLookup(a, &length)->toInteger(), 3);
    // A write takes the leading digits of a name, so "2x" sets element 2. A lookup is stricter and
    // treats the same name as a property, but it does accept the leading space of " 1".
    EXPECT_EQ(a->objectMemberSet(a, &twoX, Str("w")), 1);
    EXPECT_EQ(Text(a->get(2)), "w");
    EXPECT_EQ(a->objectMemberLookup(a, &twoX), nullptr);  // a property of that name, none set
    EXPECT_EQ(Text(a->objectMemberLookup(a, &two)), "w");
    EXPECT_EQ(Text(a->objectMemberLookup(a, &spaced)), "2");
    a->objectMemberSet(a, &zero, Int(9));
    EXPECT_EQ(Elements(a), "9|2|w");
    // The largest 32-bit signed integer: the length needed for this index, one more, would not fit
    // in an int.
    const QxStringC huge("2147483647");
    EXPECT_EQ(a->objectMemberSet(a, &huge, Int(1)), 1);  // handled, but no storage that large is made
    EXPECT_EQ(a->GetLength(), 3);
    a->Release();
}

TEST_F(FytArrayTest, PopLeavesHolesThatGrowthExposes)
{
    FytArray* a = MakeArray({Int(1), Int(2), Int(3)});
    FytValue* popped = Call(a, "pop", {});
    EXPECT_EQ(popped->toInteger(), 3);
    popped->Release();
    a->set(4, Int(5));
    EXPECT_EQ(a->GetLength(), 5);
    // get answers undefined for both kinds of hole, so only the text conversion below tells them
    // apart.
    EXPECT_EQ(a->get(2), gpUndefinedValue);
    EXPECT_EQ(a->get(3), gpUndefinedValue);
    // The popped slot is empty; the one past it holds the undefined value the storage was filled with.
    EXPECT_EQ(Text(a), "1,2,,undefined,5");
    a->set(-1, Int(7));  // ignored
    EXPECT_EQ(a->GetLength(), 5);
    a->Release();
}

// Compare functions that the sort must survive.
FytArray* gSorted = nullptr;
// Drives Inconsistent, whose answers depend on the number of calls and not on the elements.
int gCompareCalls = 0;

// Argument 1 minus argument 0: for 5 and 9 the result is 4, which puts 9 first. The arguments come
// from the interpreter's stack and not from the parameters, so Shrinking can pass a null object.
FytValue* Descending(FytValue*, int)
{
    return FytInteger::Create(FytGetNativeArgument(1)->toInteger() - FytGetNativeArgument(0)->toInteger());
}

FytValue* Inconsistent(FytValue*, int)
{
    // Gives 0, 1, -1 in turn, so the same pair can compare differently each time.
    return FytInteger::Create(++gCompareCalls % 3 - 1);
}

FytValue* Shrinking(FytValue*, int)
{
    // The first three calls each pop one of the five elements, leaving two. The expected 9|7 is
    // the head of the full descending order, cut to the length that remains.
    if (gSorted->GetLength() > 2) FytArray::sMethod_pop(gSorted, 0);
    return Descending(nullptr, 2);
}

TEST_F(FytArrayTest, SortWithCompareFunctionsThatMisbehave)
{
    const struct {
        FytNativeFunctionPtr compare;
        const char* expected;  // null: any order of the same elements
    } cases[] = {{Descending, "9|7|5|3|1"}, {Inconsistent, nullptr}, {Shrinking, "9|7"}};
    for (const auto& c : cases) {
        // Kept in a global because Shrinking has no other way to reach the array being sorted.
        gSorted = MakeArray({Int(5), Int(1), Int(9), Int(3), Int(7)});
        auto* fn = new FytNativeFunction(c.compare);
        FytValue* result = Call(gSorted, "sort", {fn});
        EXPECT_EQ(result, gpUndefinedValue);
        if (c.expected) {
            EXPECT_EQ(Elements(gSorted), c.expected);
        } else {
            std::string e = Elements(gSorted);
            // Sorting the characters removes the order: the five digits come before the four
            // separators, which shows that no element was lost or doubled.
            std::sort(e.begin(), e.end());
            EXPECT_EQ(e, "13579||||");
        }
        // The sort must clear this global when it ends, or a later sort could call a compare
        // function that is gone.
        EXPECT_EQ(gpfnScriptSortFunctionFunction, nullptr);
        gSorted->Release();
    }
}

TEST_F(FytArrayTest, SortOnComparesNamedMembers)
{
    auto car = [&](const char* name, int rank) {
        FytObject* o = MakeObject();
        SetMember(o, "name", Str(name));
        SetMember(o, "rank", Int(rank));
        return o;
    };
    FytArray* a = MakeArray({car("Vela", 2), car("Aster", 3), car("Mira", 1)});
    Call(a, "sortOn", {Str("name")});
    std::string order;
    for (int i = 0; i < a->GetLength(); ++i) order += Text(Member(a->get(i), "name")) + " ";
    EXPECT_EQ(order, "Aster Mira Vela ");
    // The array is now Aster, Mira, Vela. The second argument is the index to start from: 3 is one
    // past the last element, yet with the final argument true the search still reaches Aster at 0.
    EXPECT_EQ(a->find(FytArray::defaultFindComparator, 0, Str("Mira"), Str("name"), false), 1);
    EXPECT_EQ(a->find(FytArray::defaultFindComparator, 3, Str("Aster"), Str("name"), true), 0);
    EXPECT_EQ(a->find(FytArray::defaultFindComparator, 0, Str("Nobody"), Str("name"), false), -1);
    a->Release();
}

TEST_F(FytArrayTest, ArrayHoldingItselfConvertsOnce)
{
    FytArray* a = MakeArray({Int(1)});
    a->set(1, a);
    // The inner occurrence converts to empty text instead of recursing without end.
    EXPECT_EQ(Text(a), "1,");
    // Breaks the cycle first; otherwise the array's reference to itself would outlast the Release
    // below.
    a->set(1, Int(2));
    a->Release();
}

}  // namespace
