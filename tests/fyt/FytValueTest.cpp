// Conversions, reference counting with deferred release, the scalar values'
// recycling and tables, and URL encoding of members.
#include <cmath>

#include "fyt/FytTestRuntime.h"

namespace {

class FytValueTest : public FytRuntimeTest {
protected:
    // The tests switch nSwfVersion between 6 and 7, and it is global state, so it goes back to 7
    // here. Without this a test that ended on 6 would change text and truth conversions in the
    // tests after it.
    void TearDown() override
    {
        nSwfVersion = 7;
        FytRuntimeTest::TearDown();
    }
};

TEST_F(FytValueTest, HeaderRecordsAreTheirConsoleSizes)
{
    EXPECT_EQ(sizeof(FytInteger), 12u);
    EXPECT_EQ(sizeof(FytString), 16u);
    EXPECT_EQ(sizeof(FytObject), 32u);
    EXPECT_EQ(sizeof(FytNativeFunction), 36u);
    // The allocated bit is bit 31 of the second word, set only on collected blocks.
    FytObject* o = MakeObject();
    EXPECT_NE(reinterpret_cast<uint32_t*>(o)[1] & 0x80000000u, 0u);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(Int(1))[1] & 0x80000000u, 0u);
    o->Release();
}

TEST_F(FytValueTest, ToStringFollowsTheConsoleRules)
{
    // A float with no fraction prints as an integer clamped to 32 bits, so 1e10 becomes 2147483647
    // and -0 loses its sign. A float with a fraction prints six decimals, so 2.5 becomes
    // "2.500000".
    const struct {
        FytValue* value;
        const char* text;
    } cases[] = {
        {Num(3.0f), "3"},          {Num(2.5f), "2.500000"},   {Num(-0.0f), "0"},
        {Num(1e10f), "2147483647"}, {Num(-1e10f), "-2147483648"}, {Int(-12), "-12"},
        {FytBoolean::Create(true), "true"}, {gpExternValue, "[Extern]"}, {gpGlobalMathObject, "[object Object]"},
        {FytLookup::Create(0), "[Lookup]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text);
    EXPECT_EQ(Text(gpUndefinedValue), "undefined");
    // The text of undefined follows the movie version at the time of the call: "undefined" at 7
    // and empty at 6.
    nSwfVersion = 6;
    EXPECT_EQ(Text(gpUndefinedValue), "");
}

TEST_F(FytValueTest, NumericConversionsOfTextAndNumbers)
{
    // Hexadecimal is read only after a lower-case "0x". In "0X10" the reading stops at the X and
    // leaves 0. Floats out of range clamp to the nearest limit, NaN gives INT32_MIN, and a
    // fraction is cut towards zero, so -2.9 becomes -2.
    const struct {
        FytValue* value;
        int32_t integer;
    } cases[] = {
        {Str("0x10"), 16},        {Str("0X10"), 0},       {Str("0x"), 0},         {Str(" 7"), 7},
        {Str("7px"), 7},          {Str("12abc"), 12},     {Str("abc"), 0},        {Num(NAN), INT32_MIN},
        {Num(3e9f), INT32_MAX},   {Num(-3e9f), INT32_MIN}, {Num(-2.9f), -2},      {gpUndefinedValue, 0},
        {FytBoolean::Create(true), 1}, {gpGlobalKeyObject, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value->toInteger(), c.integer) << Text(c.value);
    // toFloat has no hexadecimal form, so the text that gave 16 as an integer gives 0 here, while
    // an exponent is understood.
    EXPECT_EQ(Str("0x10")->toFloat(), 0.0f);
    EXPECT_EQ(Str("2.5e1")->toFloat(), 25.0f);
    EXPECT_EQ(gpUndefinedValue->toFloat(), 0.0f);
}

TEST_F(FytValueTest, TruthOfTextDependsOnTheMovieVersion)
{
    // Below version 7 text is true when its number is not zero, so "abc" is false and "0x1" is
    // true. From 7 on the length decides, and even "0" is true.
    const struct {
        const char* text;
        bool below7;
        bool from7;
    } cases[] = {{"0", false, true}, {"", false, false}, {"0x0", false, true}, {"0x1", true, true}, {"abc", false, true}};
    for (const auto& c : cases) {
        nSwfVersion = 6;
        EXPECT_EQ(Str(c.text)->toBool(), c.below7) << c.text;
        nSwfVersion = 7;
        EXPECT_EQ(Str(c.text)->toBool(), c.from7) << c.text;
    }
    EXPECT_FALSE(gpUndefinedValue->toBool());
    EXPECT_TRUE(Num(NAN)->toBool());
    EXPECT_FALSE(Num(-0.0f)->toBool());
}

TEST_F(FytValueTest, SaturatedCountPinsTheValue)
{
    FytObject* o = MakeObject();
    // MakeObject already holds one reference, so these calls would bring the count to 4097. It
    // stops at 4095 and the hit flag is set.
    for (int i = 0; i < 4096; ++i) o->AddRef();
    EXPECT_TRUE(o->getMaxRefCountHit());
    EXPECT_EQ(o->getRefCount(), 4095u);
    // These are more releases than there were references. A count that still moved would reach
    // zero and the drain would delete the object.
    for (int i = 0; i < 5000; ++i) o->Release();
    Drain();
    bool alive = false;
    // The pool is searched by comparing addresses, which needs no read through o and so works
    // whether or not the object survived.
    for (FytValue* v = gpGCPoolManager->GetFirstFytValue(); v; v = gpGCPoolManager->GetNextFytValue(v))
        alive = alive || v == o;
    EXPECT_TRUE(alive);
    EXPECT_EQ(o->getRefCount(), 4095u);
}

TEST_F(FytValueTest, DelayedDeletionWaitsForTheDrainAndQueuesOnce)
{
    // Emptying the queue first makes the later counts of 1 stand for this object alone.
    Drain();
    FytObject* o = MakeObject();
    Drain();  // it held a reference: the drain only cleared its deferred bit
    EXPECT_FALSE(o->IsReleaseAtEnd());
    o->Release();
    EXPECT_TRUE(o->IsReleaseAtEnd());
    EXPECT_EQ(gpValuesToRelease->GetNumValues(), 1);
    o->AddRef();
    // The count goes from 0 to 1 and back to 0 while the object is still queued. The deferred bit
    // is already set, so no second entry is added. Two entries would have the drain delete the
    // same object twice.
    o->Release();  // a second release to zero in the same interval
    EXPECT_EQ(gpValuesToRelease->GetNumValues(), 1);
    EXPECT_EQ(Text(o), "[object Object]");  // still usable
    Drain();
    EXPECT_EQ(gpValuesToRelease->GetNumValues(), 0);
}

// Limits the deferred vector to 300 entries, so that a test can fill it with a short loop.
class FytSmallVectorTest : public FytValueTest {
protected:
    FytInitParmsT Params() const override
    {
        FytInitParmsT p;
        p.iDeferedVectorSize = 300;
        return p;
    }
};

TEST_F(FytSmallVectorTest, ValueMadeWhileTheVectorIsFullIsUntracked)
{
    Drain();
    // New integers are deferred on creation and take up places, so making them until the vector
    // reports full leaves no room for the next value.
    std::vector<FytValue*> fill;
    while (!gpValuesToRelease->IsVectorFull()) fill.push_back(Int(1));
    FytObject* late = new FytObject(FytVFT_Object, 8);
    EXPECT_FALSE(late->IsReleaseAtEnd());
    Drain();
    EXPECT_EQ(late->getRefCount(), 0u);  // not deleted by the drain
    EXPECT_EQ(Text(late), "[object Object]");
    // The object was never queued and its count is already 0. Taking a reference and dropping it
    // gives a fresh release to zero, this time with room in the vector.
    late->AddRef();
    late->Release();  // now released to zero with room: queued and freed
    Drain();
}

TEST_F(FytValueTest, ReleasedIntegerIsTheNextOneCreated)
{
    FytValue* first = Int(5);
    Drain();
    // The drain puts the integer at the head of the free list, so the next creation must take that
    // same address. Another integer made in between would take it instead.
    EXPECT_EQ(FytInteger::spFirstFree, first);
    FytValue* again = Int(9);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->toInteger(), 9);
    // A recycled integer has to be deferred again like a new one, or nothing would return it to
    // the free list.
    EXPECT_TRUE(again->IsReleaseAtEnd());
    EXPECT_EQ(FytBoolean::Create(true), FytBoolean::Create(true));
    // The two booleans are shared values, so a release by one holder must not end them for the
    // others.
    FytBoolean::Create(false)->Release();
    EXPECT_EQ(Text(FytBoolean::Create(false)), "false");
}

TEST_F(FytValueTest, IndexTablesReportOverflow)
{
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    const long n = FytLookup::s_nMaxLookups;
    ASSERT_EQ(n, 128);
    // The table has 128 entries, so 127 is the last good index. Index 128 gives null and a report
    // to the callback.
    FytValue* last = FytLookup::Create(n - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(static_cast<FytLookup*>(last)->nLookup, n - 1);
    EXPECT_EQ(FytLookup::Create(n), nullptr);
    EXPECT_EQ(FytRegister::Create(-1), nullptr);  // a negative index is refused, not read
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_LOOKUPARRAY);
    EXPECT_EQ(recorder.reports[1].type, FytHighwaterMemoryMetrics::TYPE_REGISTERARRAY);
    EXPECT_EQ(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_LOOKUPARRAY)->mHighwaterMaxCount,
              0x7FFFFFFF);
}

TEST_F(FytValueTest, UrlEncodingOfMembers)
{
    FytObject* o = MakeObject();
    SetMember(o, "a", Int(1));
    SetMember(o, "b", Str("x"));
    SetMember(o, "prototype", MakeObject());
    const QxStringC encoded = o->urlEncode();
    // The order of members is not part of the contract, so both orders pass. The "prototype"
    // member is left out in either case.
    EXPECT_TRUE(encoded == "a=1&b=x" || encoded == "b=x&a=1") << encoded.c_str();
    EXPECT_EQ(std::string(o->urlEncodeCustomRender().c_str()), "");

    FytObject* custom = MakeObject();
    SetMember(custom, "_width", Int(4));
    SetMember(custom, "_type", Str("button"));
    SetMember(custom, "_go", new FytNativeFunction(nullptr));
    SetMember(custom, "height", Int(2));
    // Of the four members just "_width" remains: "_type" is dropped in spite of its underscore,
    // "_go" holds a function, and "height" has no underscore.
    EXPECT_EQ(std::string(custom->urlEncodeCustomRender().c_str()), "_width=4");
    EXPECT_EQ(std::string(MakeObject()->urlEncode().c_str()), "");
    o->Release();
    custom->Release();
}

TEST_F(FytValueTest, ClassNamesAndScriptObjectKinds)
{
    EXPECT_STREQ(Int(1)->GetClassName(), "Integer");
    EXPECT_STREQ(gpGlobalFytUtilObject->GetClassName(), "FytUtils");
    EXPECT_STREQ(gpUndefinedCIH->GetClassName(), "None");
    EXPECT_TRUE(MakeObject()->CanCreateScriptObject());
    EXPECT_FALSE(gpGlobalMathObject->CanCreateScriptObject());
    EXPECT_TRUE(gpGlobalMovieclipPrototype->isMCInParentChain());
    FytObject* clip = MakeObject();
    // The movie clip prototype counts as being in its own chain, and an object joins that chain
    // through its __proto__ link.
    clip->Set__Proto__(gpGlobalMovieclipPrototype);
    EXPECT_TRUE(clip->isMCInParentChain());
    EXPECT_FALSE(MakeObject()->isMCInParentChain());
    clip->Release();
}

}  // namespace
