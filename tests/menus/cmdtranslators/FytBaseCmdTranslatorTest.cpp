// The command translators' base: names, argument reading and its type rules,
// the faults of a movie's script reported and answered with undefined, and
// the conversions of the game's small value types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/feng/FEHash.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "host/os/OSReport.h"
#include "menus/cmdtranslators/FytBaseCmdTranslator.h"
#include "menus/cmdtranslators/FytConvert.h"
#include "support/FytIntegrationScope.h"
#include "support/ThrowingAsserts.h"

namespace {

// Checks how FytBaseCmdTranslator reads script arguments, using a small translator defined here. A
// script's mistake is reported, not asserted: TranslatorReports hooks the report output and
// gathers the texts in this global, which the tests compare in full and in order. During a script
// call a bad argument also raises the flag behind ArgumentsFailed, and the call is answered with
// undefined. Mistakes on the game's side, such as an overlong name or a negative count, trip an
// assertion that FailureOf turns into text.
std::vector<std::string> gTranslatorReports;
// The hook is a plain function with no context argument, so the texts have to go to a global.
void TranslatorReportHook(const char* text) { gTranslatorReports.push_back(text); }

// Holds the hook for the length of a scope: it starts with an empty list and puts the earlier hook
// back at the end, even when an ASSERT leaves the test early.
struct TranslatorReports {
    TranslatorReports() : mSaved(OSHostSetReportHook(TranslatorReportHook)) { gTranslatorReports.clear(); }
    ~TranslatorReports() { OSHostSetReportHook(mSaved); }
    // A copy would put the earlier hook back when it ended, while the first object was still
    // collecting.
    TranslatorReports(const TranslatorReports&) = delete;
    TranslatorReports& operator=(const TranslatorReports&) = delete;
    OSHostReportHook mSaved;
};

// A translator with three script methods.
class RankingCmdTranslator : public FytBaseCmdTranslator {
public:
    // The default is the name that the scripts below call; the test of name lengths passes its
    // own.
    explicit RankingCmdTranslator(const char* name = "Ranking") : FytBaseCmdTranslator(name) {}
    // Ties each static function to the name that a script calls it by, and to the pointer kept for
    // it.
    void Initialize() override
    {
        AddScriptMethod<&sMethod_Sum>(psMethod_Sum, "Sum");
        AddScriptMethod<&sMethod_GetRankingInfo>(psMethod_GetRankingInfo, "GetRankingInfo");
        AddScriptMethod<&sMethod_Describe>(psMethod_Describe, "Describe");
    }
    // Sum(int, int): acts only on good arguments.
    static FytValue* sMethod_Sum(FytValue*, int)
    {
        // Both arguments are read before the flag is looked at, so a fault in either one is
        // reported.
        const int a = GetFytInt(GetFytValue(0), nullptr);
        const int b = GetFytInt(GetFytValue(1), nullptr);
        // Must come before the count changes: a reader gives a plain 0 for a bad argument, and
        // without this check the sum would go ahead with it.
        if (ArgumentsFailed()) return GetUndefinedValue();
        ++sSums;
        return FytValueFactory::CreateInteger(a + b);
    }
    // Has no check of its own and leaves a bad argument to the guard around the call.
    static FytValue* sMethod_GetRankingInfo(FytValue*, int)
    {
        return FytValueFactory::CreateString(("rank " + std::to_string(GetFytInt(GetFytValue(0), nullptr))).c_str());
    }
    // Describe(flag): answers even on a bad argument; the guard makes it undefined.
    static FytValue* sMethod_Describe(FytValue*, int)
    {
        return FytValueFactory::CreateString(GetFytBool(GetFytValue(0), nullptr) ? "yes" : "no");
    }
    static inline FytNativeFunction* psMethod_Sum = nullptr;
    static inline FytNativeFunction* psMethod_GetRankingInfo = nullptr;
    static inline FytNativeFunction* psMethod_Describe = nullptr;
    // Counts the sums that went through. It is static and so carries over between tests; the test
    // that reads it sets it to 0 first.
    static inline int sSums = 0;
};

struct FytTranslatorBase : ::testing::Test {
    FytIntegrationScope ui{"fyt_translators"};
    static FytValue* Int(int n) { return FytValueFactory::CreateInteger(n); }
    static FytValue* Float(float f) { return FytValueFactory::CreateFloat(f); }
    static FytValue* Bool(bool b) { return FytValueFactory::CreateBoolean(b); }
    // Builds a script object from name and value pairs. The reference is taken before the members
    // go in and is not given back here, so the object stays alive for the test.
    static FytValue* Object(std::initializer_list<std::pair<const char*, FytValue*>> members)
    {
        FytValue* o = FytExtObject::CreateNewFytObject();
        o->AddRef();
        for (const auto& [name, value] : members) {
            const QxStringC key(name);
            FytExtObject::SetVariable(o, &key, value);
        }
        return o;
    }
    static FytValue* Member(FytValue* o, const char* name)
    {
        const QxStringC key(name);
        return FytExtObject::GetVariable(o, &key);
    }
};

TEST_F(FytTranslatorBase, NumbersAreTruncatedTowardZeroAndNoTextIsANumber)
{
    TranslatorReports reports;
    const struct {
        FytValue* value;
        int expected;
    } ints[] = {{Float(7.99f), 7}, {Float(-0.5f), 0}, {Float(-2.9f), -2}, {Int(12), 12}};
    // Rounding would turn -2.9 into -3, and rounding down would turn -0.5 into -1; the expected
    // values rule out both.
    for (const auto& c : ints) EXPECT_EQ(FytBaseCmdTranslator::GetFytInt(c.value, nullptr), c.expected);
    EXPECT_FLOAT_EQ(FytBaseCmdTranslator::GetFytFloat(Int(3), nullptr), 3.0f);
    EXPECT_TRUE(FytBaseCmdTranslator::GetFytBool(Bool(true), nullptr));
    EXPECT_EQ(FytBaseCmdTranslator::GetFytString(FytText("twelve"), nullptr), "twelve");
    // With a name the reader looks up that member first; with null it reads the value itself.
    EXPECT_EQ(FytBaseCmdTranslator::GetFytInt(Object({{"x", Int(4)}}), "x"), 4) << "an object's member";
    // No report so far, so the list compared below comes from the five bad reads alone.
    EXPECT_TRUE(gTranslatorReports.empty());

    // A value of the wrong type gives the zero of the type asked for: 0, false, 0.0 or an empty
    // text. An integer is no boolean and a boolean is no number.
    EXPECT_EQ(FytBaseCmdTranslator::GetFytInt(FytText("12"), nullptr), 0);
    EXPECT_FALSE(FytBaseCmdTranslator::GetFytBool(Int(1), nullptr));
    EXPECT_FLOAT_EQ(FytBaseCmdTranslator::GetFytFloat(Bool(true), "speed"), 0.0f);
    EXPECT_EQ(FytBaseCmdTranslator::GetFytString(Int(3), nullptr), "");
    EXPECT_EQ(FytBaseCmdTranslator::GetFytValue(nullptr, "x"), nullptr);
    // One report for each read, in call order. A read without a member name is reported as
    // "(null)", a named one by its name.
    EXPECT_EQ(gTranslatorReports, (std::vector<std::string>{
                                      "FytBaseCmdTranslator: \"Parameter (null) is not a number\"\n",
                                      "FytBaseCmdTranslator: \"Parameter (null) is not an Bool\"\n",
                                      "FytBaseCmdTranslator: \"Parameter speed is not a number\"\n",
                                      "FytBaseCmdTranslator: \"Parameter (null) is not an String\"\n",
                                      "FytBaseCmdTranslator: pData\n",
                                  }));
    EXPECT_FALSE(FytBaseCmdTranslator::ArgumentsFailed()) << "outside a call a fault is reported and no flag is left";
}

TEST_F(FytTranslatorBase, NamesUpToThirtyOneCharactersAndTheirHash)
{
    auto* ok = new RankingCmdTranslator(std::string(31, 'n').c_str());
    EXPECT_STREQ(ok->GetName(), std::string(31, 'n').c_str());
    // The hash is taken over the upper-cased name.
    EXPECT_EQ(ok->GetTranslatorHash(), FEHashUpper(std::string(31, 'n').c_str()));
    // One character more than the longest name allowed trips an assertion.
    EXPECT_NE(FailureOf([] { new RankingCmdTranslator(std::string(32, 'n').c_str()); }), "");
}

TEST_F(FytTranslatorBase, AScriptCallReadsItsArgumentsAndABadOneAnswersUndefined)
{
    // Makes the object reachable for FytProbe under its name, "Ranking".
    FytRegisterExtension(new RankingCmdTranslator);
    TranslatorReports reports;
    RankingCmdTranslator::sSums = 0;
    // 3.7 is cut to 3 on the way in, so the sum is 5.
    EXPECT_EQ(FytProbe("invoke2", FytText("Ranking"), FytText("Sum"), Int(2), Float(3.7f)), "5");
    EXPECT_EQ(RankingCmdTranslator::sSums, 1);
    EXPECT_TRUE(gTranslatorReports.empty());

    EXPECT_EQ(FytProbe("invoke2", FytText("Ranking"), FytText("Sum"), Int(2), FytText("12")), "undefined");
    // The missing argument is reported by its index, counted from 0, hence "No 1 Parameter
    // attached" for the second.
    EXPECT_EQ(FytProbe("invoke1", FytText("Ranking"), FytText("Sum"), Int(2)), "undefined") << "one argument short";
    EXPECT_EQ(RankingCmdTranslator::sSums, 1) << "the game was left alone";
    EXPECT_EQ(FytProbe("invoke1", FytText("Ranking"), FytText("Describe"), Int(1)), "undefined")
        << "a method that answers anyway is answered for";
    EXPECT_EQ(FytProbe("invoke1", FytText("Ranking"), FytText("Describe"), Bool(true)), "yes");
    // One report for each failing call. The missing argument is named once and not reported again
    // as something that is not a number.
    EXPECT_EQ(gTranslatorReports, (std::vector<std::string>{
                                      "FytBaseCmdTranslator: \"Parameter (null) is not a number\"\n",
                                      "FytBaseCmdTranslator: No 1 Parameter attached\n",
                                      "FytBaseCmdTranslator: \"Parameter (null) is not an Bool\"\n",
                                  }));

    // A script's assignment adds members but never replaces a method.
    FytProbe("assign", FytText("Ranking"), FytText("GetRankingInfo"), Int(5));
    // Still "rank 3" and not 5: the assigned value did not take the method's place.
    EXPECT_EQ(FytProbe("invoke1", FytText("Ranking"), FytText("GetRankingInfo"), Int(3)), "rank 3");
}

TEST_F(FytTranslatorBase, ResultsArraysAndTheGamesSmallTypes)
{
    // A null pointer is accepted together with a count of 0, and the result is an empty array, not
    // undefined.
    FytValue* empty = FytBaseCmdTranslator::CreateFytValue(nullptr, 0);
    ASSERT_TRUE(empty->isArray());
    EXPECT_EQ(empty->c_array()->GetLength(), 0);
    FytValue* items[] = {Int(1), FytText("b")};
    FytValue* two = FytBaseCmdTranslator::CreateFytValue(items, 2);
    EXPECT_EQ(two->c_array()->GetLength(), 2);
    // The array holds the very values it was given, compared by pointer.
    EXPECT_EQ(two->c_array()->get(1), items[1]);
    // A negative count is a mistake of the game's code, so it asserts instead of being reported.
    EXPECT_NE(FailureOf([] { FytBaseCmdTranslator::CreateFytValue(nullptr, -1); }), "");

    FytValue* out = Object({});
    FytBaseCmdTranslator::AddReturnParam(out, "name", "Kestrel");
    QxStringC text;
    Member(out, "name")->toString(text);
    EXPECT_STREQ(text.c_str(), "Kestrel");

    const FytConvert::tDPDObject dpd{{3, 4}, 1.5f, -2, true};
    // The position becomes an object of its own under "pos", which is why x and y are read from
    // there and not from the outer object.
    FytValue* object = FytConvert::From_tDPDObject(dpd);
    FytValue* pos = Member(object, "pos");
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->isObject());
    EXPECT_EQ(Member(pos, "x")->toInteger(), 3);
    EXPECT_EQ(Member(pos, "y")->toInteger(), 4);
    EXPECT_FLOAT_EQ(Member(object, "dist")->toFloat(), 1.5f);
    EXPECT_EQ(Member(object, "roll")->toInteger(), -2);
    EXPECT_TRUE(Member(object, "isValid")->isBoolean() && Member(object, "isValid")->toBool());

    // Starts at zero, so the 3 and 4 must have come back from the script object made above.
    FytConvert::tVec2 v{0, 0};
    FytConvert::To_tVec2(pos, v);
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, 4);
    TranslatorReports reports;
    // A null source is reported and the call returns.
    FytConvert::To_tVec2(nullptr, v);
    EXPECT_EQ(gTranslatorReports, (std::vector<std::string>{"FytBaseCmdTranslator: Asked to convert null tVec2\n"}));
}

}  // namespace
