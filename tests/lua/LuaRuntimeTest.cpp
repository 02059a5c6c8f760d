// The Lua runtime: globals lookup, event functions, memory hooks, collection
// and diagnostics.
#include <climits>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "core/hash/UCrc32.h"
#include "events/EventRegistry.h"
#include "events/generated/EventClasses.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

using ScriptTest::PendingEvents;
using ScriptTest::RunScript;

namespace {

// Adds a raw look at the globals table, which tells a function stored there from one that the
// lookup would make on demand.
class LuaRuntimeTest : public ScriptTest::RuntimeFixture {
protected:
    // The globals table's own value of `name`, without the lookup.
    int RawGlobalType(const char* name)
    {
        lua_pushstring(L(), name);
        // A raw get runs no metamethod, so asking about a name does not itself create the entry
        // being asked about.
        lua_rawget(L(), LUA_GLOBALSINDEX);
        const int type = lua_type(L(), -1);
        lua_pop(L(), 1);
        return type;
    }
};

TEST_F(LuaRuntimeTest, ENamesBecomeCachedEventFunctionsAndOtherNamesReadNil)
{
    EXPECT_EQ(RawGlobalType("EBurnTires"), LUA_TNIL);
    lua_getglobal(L(), "EBurnTires");
    ASSERT_EQ(lua_type(L(), -1), LUA_TFUNCTION);
    EXPECT_EQ(RawGlobalType("EBurnTires"), LUA_TFUNCTION);
    lua_getglobal(L(), "EBurnTires");
    // The second read must give the identical function, not merely another one that does the same.
    EXPECT_TRUE(lua_rawequal(L(), -1, -2));
    lua_pop(L(), 2);

    // Any E name resolves; the event is looked for when the function is called.
    lua_getglobal(L(), "ENoSuchEvent");
    EXPECT_EQ(lua_type(L(), -1), LUA_TFUNCTION);
    // The unknown event shows only at the call, which returns normally and queues nothing.
    lua_call(L(), 0, 0);
    EXPECT_TRUE(PendingEvents().empty());

    // Only a capital E counts: a lower-case e, other first letters and the empty name read as nil,
    // and none of them leaves an entry in the globals table.
    for (const char* name : {"Xfoo", "MNoSuchMessage", "e", ""}) {
        lua_getglobal(L(), name);
        EXPECT_EQ(lua_type(L(), -1), LUA_TNIL) << name;
        lua_pop(L(), 1);
        EXPECT_EQ(RawGlobalType(name), LUA_TNIL) << name;
    }
    RunScript(L(), "x = _G_missing == nil and 1 or 0");
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaRuntimeTest, EventFunctionConvertsArgumentsAndQueuesTheEvent)
{
    // Fractions are cut towards zero, so 3.9 gives 3 and -2.9 gives -2. 1e12 lies beyond a 32-bit
    // long and stops at its limits, and the string '7' is converted to 7.
    RunScript(L(), "EBurnTires(3.9, -2.9, 1e12, -1e12, '7')");
    const auto events = PendingEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_STREQ(events[0]->GetEventName(), "EBurnTires");
    const auto* event = static_cast<const EBurnTires*>(events[0]);
    EXPECT_EQ(event->fDuration, 3);
    EXPECT_EQ(event->fIntensity, -2);
    EXPECT_EQ(event->fFrontWheels, LONG_MAX);
    EXPECT_EQ(event->fRearWheels, LONG_MIN);
    EXPECT_EQ(event->fCarId, 7);
}

TEST_F(LuaRuntimeTest, EventFunctionFiresNothingOnWrongArityOrUnscriptableEvent)
{
    // The event takes exactly five arguments; four, six or none fire nothing.
    RunScript(L(), "EBurnTires(1, 2, 3, 4)");
    RunScript(L(), "EBurnTires(1, 2, 3, 4, 5, 6)");
    RunScript(L(), "EBurnTires()");
    RunScript(L(), "EAbandonRace()");  // not fireable from scripts
    EXPECT_TRUE(PendingEvents().empty());
}

TEST_F(LuaRuntimeTest, TextFieldOutlivesTheScriptString)
{
    // The name is joined at run time, so the script holds no constant for it. The first collection
    // may free it and the filler strings may take over its memory, which would spoil a field that
    // merely pointed at the Lua string.
    RunScript(L(), "local n = 7 ETriggerMomentNIS('scene' .. n) n = nil");
    lua_gc(L(), LUA_GCCOLLECT, 0);
    RunScript(L(), "for i = 1, 200 do local s = 'filler' .. i end");
    lua_gc(L(), LUA_GCCOLLECT, 0);
    const auto events = PendingEvents();
    ASSERT_EQ(events.size(), 1u);
    const auto* event = static_cast<const ETriggerMomentNIS*>(events[0]);
    ASSERT_NE(event->fSceneName, nullptr);
    EXPECT_STREQ(event->fSceneName, "scene7");
}

// One conversion: the value to push, the field type, and the bits expected in the first `size`
// bytes of the record.
struct FieldCase {
    unsigned int type;
    double number;
    const char* text;  // pushed instead of the number when set
    unsigned long long expected;
    unsigned int size;
};

TEST_F(LuaRuntimeTest, FieldConversionsTruncateAndSaturate)
{
    // 32-bit and 64-bit integers stop at their limits: as ULong, -1 gives 0 and 5e9 gives
    // 0xFFFFFFFF. Smaller ones wrap instead: 300 keeps its low byte 44, 65537 becomes 1, and -2
    // becomes 0xFFFE. NaN is stored as 0, and a string in a hash field is stored as its hash.
    const FieldCase cases[] = {
        {EventSys::kFieldType_Long, 3.9, nullptr, 3, 4},
        {EventSys::kFieldType_Long, -3.9, nullptr, static_cast<unsigned int>(-3), 4},
        {EventSys::kFieldType_Long, NAN, nullptr, 0, 4},
        {EventSys::kFieldType_ULong, -1, nullptr, 0, 4},
        {EventSys::kFieldType_ULong, 5e9, nullptr, 0xFFFFFFFFu, 4},
        {EventSys::kFieldType_UChar, -1, nullptr, 0xFF, 1},
        {EventSys::kFieldType_SChar, 300, nullptr, 300 & 0xFF, 1},
        {EventSys::kFieldType_UShort, 65537, nullptr, 1, 2},
        {0x9647a9ca, -2, nullptr, 0xFFFE, 2},
        {0x0c6c765b, -3.5, nullptr, static_cast<unsigned long long>(-3LL), 8},
        {0x0c6c765b, 1e30, nullptr, 0x7FFFFFFFFFFFFFFFULL, 8},
        {0xbcbc0bf0, -1, nullptr, 0, 8},
        {EventSys::kFieldType_Hash32, 0, "default", 0xeec2271a, 4},
    };
    for (const FieldCase& c : cases) {
        unsigned char record[8] = {};
        if (c.text != nullptr)
            lua_pushstring(L(), c.text);
        else
            lua_pushnumber(L(), c.number);
        // Storing reads the value but leaves it on the stack, hence the pop that follows.
        LuaRuntimeBase::StoreEventField(L(), -1, c.type, "ETest", 0, record);
        lua_pop(L(), 1);
        // Starts at zero, so that a field shorter than eight bytes can be compared as a whole
        // number; this relies on little-endian order.
        unsigned long long stored = 0;
        std::memcpy(&stored, record, c.size);
        EXPECT_EQ(stored, c.expected) << std::hex << c.type << " " << c.number;
    }

    unsigned char record[8] = {};
    lua_pushnumber(L(), 0.1);
    LuaRuntimeBase::StoreEventField(L(), -1, EventSys::kFieldType_Float, "ETest", 0, record);
    float f;
    std::memcpy(&f, record, 4);
    EXPECT_EQ(f, 0.1f);
    // The same 0.1 is still on the stack. The float field rounded it to 0.1f, while this
    // eight-byte field must keep the full double.
    LuaRuntimeBase::StoreEventField(L(), -1, 0x49fe54c6, "ETest", 0, record);
    double d;
    std::memcpy(&d, record, 8);
    EXPECT_EQ(d, 0.1);
    lua_pop(L(), 1);
}

TEST_F(LuaRuntimeTest, UnknownFieldTypesStopWithTheirTexts)
{
    // While this object is alive a failed assertion throws, so the test can read its text and go
    // on.
    ThrowingAsserts asserts;
    unsigned char record[8] = {};
    lua_pushnumber(L(), 1);
    try {
        // Reached with type 0, which is not known at all. The text must name the position passed
        // in, here 2.
        LuaRuntimeBase::StoreEventField(L(), -1, 0, "ETest", 2, record);
        ADD_FAILURE() << "no stop";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::strstr(failure.what(), "LuaEventBinding Error: unknown in data type @ arg 2"), nullptr)
            << failure.what();
    }
    try {
        // This type is recognised but has no conversion, so the text differs: it gives the type in
        // hex, the event's name and the position.
        LuaRuntimeBase::StoreEventField(L(), -1, 0x272cd66d, "ETest", 1, record);
        ADD_FAILURE() << "no stop";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::strstr(failure.what(), "LuaEventBinding Error: 272cd66d unhandled in data types by ETest @ arg 1"),
                  nullptr)
            << failure.what();
    }
    // Both calls left by exception, so the number pushed at the start is still there to be
    // removed.
    lua_pop(L(), 1);
}

TEST_F(LuaRuntimeTest, CollectsOnlyOnceTheThresholdIsHeld)
{
    LuaRuntimeBase* runtime = LuaRuntimeBase::Get();
    EXPECT_EQ(runtime->GetGCThreshold(), 131072u);
    lua_gc(L(), LUA_GCSTOP, 0);  // keep the garbage until the runtime collects
    RunScript(L(), "for i = 1, 100 do local t = {i} end");
    const unsigned int small = LuaCompat::GetGCCount(L());
    ASSERT_LT(small, 131072u);
    // Below the threshold the call must do nothing; the unchanged count proves it, since the loop
    // above left garbage to collect.
    runtime->RunGarbageCollector();
    EXPECT_EQ(LuaCompat::GetGCCount(L()), small);

    // Makes enough garbage to pass the threshold, which the next line confirms before the
    // collector is run.
    RunScript(L(), "for i = 1, 5000 do local t = {i, i, i, i} end");
    ASSERT_GE(LuaCompat::GetGCCount(L()), 131072u);
    runtime->RunGarbageCollector();
    const unsigned int after = LuaCompat::GetGCCount(L());
    // Nearly all the garbage must be gone, leaving little more than before the large loop.
    EXPECT_LT(after, small + 1024);
    // The next threshold follows from what survived: if 40000 remained, the next collection would
    // wait for 80000.
    EXPECT_EQ(runtime->GetGCThreshold(), 2 * after);
}

TEST_F(LuaRuntimeTest, ReallocAlwaysMovesAndZeroSizeFrees)
{
    LuaRuntimeBase* runtime = LuaRuntimeBase::Get();
    auto* block = static_cast<unsigned char*>(runtime->Realloc(nullptr, nullptr, 0, 16, LUAALLOC_CHAR));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i);
    auto* smaller = static_cast<unsigned char*>(runtime->Realloc(nullptr, block, 16, 8, LUAALLOC_CHAR));
    ASSERT_NE(smaller, nullptr);
    // Even a smaller size gives a new address, so no pointer into the old block may be used after
    // the call.
    EXPECT_NE(smaller, block);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(smaller[i], i);
    auto* larger = static_cast<unsigned char*>(runtime->Realloc(nullptr, smaller, 8, 64, LUAALLOC_CHAR));
    ASSERT_NE(larger, nullptr);
    // Only the smaller of the old and new sizes is carried over. Here that is eight bytes; the
    // other 56 are not checked.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(larger[i], i);
    // Size 0 releases the block and returns null, so this also cleans up after the test.
    EXPECT_EQ(runtime->Realloc(nullptr, larger, 64, 0, LUAALLOC_CHAR), nullptr);
}

TEST_F(LuaRuntimeTest, LifecycleAndDeliveryCountAssert)
{
    ThrowingAsserts asserts;
    // The fixture has already created the runtime, so a second Init must assert; it is repeated
    // below to read the text of the assertion.
    EXPECT_THROW(LuaRuntime::Init(), AssertionThrown);
    try {
        LuaRuntime::Init();
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::strstr(failure.what(), "mObj == NULL"), nullptr) << failure.what();
    }
    LuaRuntimeBase* runtime = LuaRuntimeBase::Get();
    runtime->BeginDelivery();
    runtime->EndDelivery();
    EXPECT_EQ(runtime->mMessagesBeingDelivered, 0);
    // Begin and end have brought the count back to 0, so one more end has no delivery to close.
    EXPECT_THROW(runtime->EndDelivery(), AssertionThrown);
    // Set back by hand, so that tear-down finds a balanced count whatever the failed call left in
    // it.
    runtime->mMessagesBeingDelivered = 0;
}

TEST(LuaRuntimeStatics, TypeNames)
{
    // The numbers are Lua's own type codes from nil to thread. -1, Lua's code for no value, and 9,
    // one past the last, fall outside and give "(?)".
    const struct {
        int type;
        const char* name;
    } cases[] = {{-1, "(?)"}, {0, "NIL"}, {1, "BOOL"}, {2, "LUD"}, {3, "NUMBER"}, {4, "STRING"},
                 {5, "TABLE"}, {6, "FUNC"}, {7, "UD"}, {8, "THREAD"}, {9, "(?)"}};
    for (const auto& c : cases) EXPECT_STREQ(LuaRuntimeBase::GetLuaTypeName(c.type), c.name) << c.type;
}

TEST(LuaRuntimeStatics, GetWithoutRuntimeAsserts)
{
    // A plain TEST builds no fixture, so no runtime exists here, provided that earlier tests have
    // shut theirs down. Find reports that with null, while Get treats it as an error.
    ThrowingAsserts asserts;
    EXPECT_EQ(LuaRuntimeBase::Find(), nullptr);
    EXPECT_THROW(LuaRuntimeBase::Get(), AssertionThrown);
}

TEST_F(LuaRuntimeTest, AdapterHelpers)
{
    LuaCompat::PushNumber(L(), 0.1f);
    // 0.1f widened to double is not 0.1, so the expected value has to take the same way through
    // float.
    EXPECT_EQ(lua_tonumber(L(), -1), static_cast<double>(0.1f));
    LuaCompat::PushLightUserFunc(L(), &LuaEventBinding);
    // The function pointer is held as userdata of four bytes, the size of a pointer on a 32-bit
    // platform.
    EXPECT_EQ(LuaCompat::UserDataLen(L(), -1), 4u);
    lua_newuserdata(L(), 4);
    EXPECT_EQ(LuaCompat::UserDataLen(L(), -1), 4u);
    lua_pop(L(), 3);

    // The length leaves out the closing zero of the array, which is no part of the script.
    const char good[] = "y = 1 + 2";
    EXPECT_EQ(LuaCompat::DoBuffer(L(), good, sizeof(good) - 1, "good"), 0);
    const char bad[] = "y = = 2";
    EXPECT_NE(LuaCompat::DoBuffer(L(), bad, sizeof(bad) - 1, "bad"), 0);
    // This one compiles and fails only when run, because it calls a nil global; the one before
    // fails to compile. Both must give a non-zero result.
    const char fails[] = "undefinedFunction()";
    EXPECT_NE(LuaCompat::DoBuffer(L(), fails, sizeof(fails) - 1, "fails"), 0);
    // The failed scripts must not leave their error messages on the stack either.
    EXPECT_EQ(lua_gettop(L()), 0);

    // Signed and unsigned differ below zero: -2.9 gives -2 or 0. 1e10 is too large for both and
    // stops at INT_MAX and UINT_MAX.
    const struct {
        double in;
        int out32;
        unsigned int outU32;
    } cases[] = {{2.9, 2, 2}, {-2.9, -2, 0}, {NAN, 0, 0}, {1e10, INT_MAX, UINT_MAX}, {-1e10, INT_MIN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LuaCompat::ToInt32(c.in), c.out32) << c.in;
        EXPECT_EQ(LuaCompat::ToUInt32(c.in), c.outU32) << c.in;
    }
}

}  // namespace
