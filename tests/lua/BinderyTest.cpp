// The bindery: global tables, metatables, argument and result conversion,
// method calls on boxes, and the core bindings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "lua/LuaBinding.h"
#include "support/BinderyFixture.h"

namespace {

using ::testing::HasSubstr;

// Binds small C++ functions and a few game methods into a Lua state, runs short scripts against
// them, and checks what crosses the border in either direction. Arguments are caught by Record,
// which stores them in gSeen. Results come from functions that return whatever gTrigger and
// gSimable point at, so a test sets those before it runs its script. The test bodies share one Lua
// stack and mostly empty it with lua_settop after reading it, since looking up a global table
// asserts that the stack is empty.
struct Seen {
    bool b = true;
    int i = -1;
    float f = -1.0f;
    const char* s = "unset";
    // The pointers start as a non-null marker that is never dereferenced, so a later nullptr shows
    // that Record ran and was handed null.
    GRuntimeInstance* instance = reinterpret_cast<GRuntimeInstance*>(1);
    ISimable* simable = reinterpret_cast<ISimable*>(1);
    IPlayer* player = reinterpret_cast<IPlayer*>(1);
    std::string text;
};
Seen gSeen;

void Record(bool b, int i, float f, const char* s, GRuntimeInstance* instance, ISimable* simable, IPlayer* player)
{
    // The text is copied because the pointer belongs to Lua and may not outlive the call; s itself
    // is afterwards only compared with null. A null s becomes "", as std::string must not be built
    // from a null pointer.
    gSeen = {b, i, f, s, instance, simable, player, s != nullptr ? s : ""};
}

GTrigger* gTrigger = nullptr;
GTrigger* NextTrigger() { return gTrigger; }
ISimable* gSimable = nullptr;
ISimable* Simable() { return gSimable; }
GRuntimeInstance* NoInstance() { return nullptr; }
const char* NoText() { return nullptr; }
int Twice(int n) { return 2 * n; }

class BinderyTest : public ScriptTest::BinderyFixture {
protected:
    void SetUp() override
    {
        BinderyFixture::SetUp();
        BindVoidFunction(L(), "Record", &Record, "T");
        BindFunction(L(), "NextTrigger", &NextTrigger, "T");
        BindFunction(L(), "Simable", &Simable, "T");
        BindFunction(L(), "NoInstance", &NoInstance, "T");
        BindFunction(L(), "NoText", &NoText, "T");
        // Without a table name the function becomes a global: scripts call Twice(n), not
        // T.Twice(n).
        BindFunction(L(), "Twice", &Twice, nullptr);
        // gSeen is a global and would otherwise carry values over from the test before.
        gSeen = Seen();
    }
};

TEST_F(BinderyTest, ArgumentsConvertByTheParameterTypes)
{
    struct Case {
        const char* args;
        bool b;
        int i;
        float f;
        const char* s;
    };
    // The rows pass at most four arguments, so the instance, car and player parameters are missing
    // in every row and must arrive as null. In the third row 0 gives true, as Lua counts only nil
    // and false as false, and -2.7 is cut towards zero to -2.
    const Case cases[] = {
        {"", false, 0, 0.0f, nullptr},                      // missing: 0, false, null
        {"nil, 'x', {}, {}", false, 0, 0.0f, nullptr},      // mistyped
        {"0, -2.7, 1.5, 5", true, -2, 1.5f, "5"},           // 0 is true; truncated; a number as text
        {"'', '12', '0.25', 'txt'", true, 12, 0.25f, "txt"},  // numeric strings count as numbers
        {"true, 1e12", true, INT_MAX, 0.0f, nullptr},       // saturated
        {"true, -1e12", true, INT_MIN, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The first two rows expect the same values, so without this reset the second could pass
        // on what the first left behind.
        gSeen = Seen();
        ScriptTest::RunScript(L(), std::string("T.Record(") + c.args + ")");
        EXPECT_EQ(gSeen.b, c.b);
        EXPECT_EQ(gSeen.i, c.i);
        EXPECT_EQ(gSeen.f, c.f);
        EXPECT_EQ(gSeen.text, c.s != nullptr ? c.s : "");
        // A null and an empty string both leave text as "", so the pointer has to tell them apart.
        EXPECT_EQ(gSeen.s == nullptr, c.s == nullptr);
        EXPECT_EQ(gSeen.instance, nullptr);
        EXPECT_EQ(gSeen.simable, nullptr);
        EXPECT_EQ(gSeen.player, nullptr);
    }
}

TEST_F(BinderyTest, BoxesConvertOnlyWhileTheirObjectLives)
{
    GCharacter character(0x7e5a0001u);
    // Held by pointer so that the car can be destroyed halfway through while the script's global
    // still holds its box.
    auto simable = std::make_unique<ScriptTest::LiveSimable>();
    gSimable = simable.get();
    ScriptTest::RunScript(L(), "car = T.Simable()");
    LuaBoxes::PushBox(L(), &character, LuaBoxes::kInstanceMeta);
    lua_setglobal(L(), "who");
    LuaBoxes::PushBox(L(), &character, nullptr);  // the address, but no instance box
    lua_setglobal(L(), "stranger");

    ScriptTest::RunScript(L(), "T.Record(true, 1, 1, 'x', who, car, car)");
    EXPECT_EQ(gSeen.instance, &character);
    EXPECT_EQ(gSeen.simable, simable.get());
    EXPECT_EQ(gSeen.player, nullptr) << "scripts pass no players";
    // Both boxes are wrong for their parameter: stranger has the right address but no metatable,
    // and who is an instance where a car is wanted. Each arrives as null instead of raising an
    // error.
    ScriptTest::RunScript(L(), "T.Record(true, 1, 1, 'x', stranger, who)");
    EXPECT_EQ(gSeen.instance, nullptr);
    EXPECT_EQ(gSeen.simable, nullptr);

    simable.reset();
    gSimable = nullptr;
    // The box in car outlives the car. It holds a handle and not an address, so the conversion can
    // find that the object is gone and pass null.
    ScriptTest::RunScript(L(), "T.Record(true, 1, 1, 'x', who, car)");
    EXPECT_EQ(gSeen.simable, nullptr) << "the car is gone";
}

TEST_F(BinderyTest, ResultsBecomeLuaValuesByTheReturnType)
{
    auto simable = std::make_unique<ScriptTest::LiveSimable>();
    gSimable = simable.get();
    GTrigger trigger(0x7e5a0002u);
    // gTrigger is still null here, so none is made from a null trigger. Twice takes an int: -3.9
    // is cut to -3 and doubled to -6.
    ScriptTest::RunScript(L(), "none = T.NextTrigger() car = T.Simable() nobody = T.NoInstance() "
                               "text = T.NoText() twice = Twice(-3.9)");
    gTrigger = &trigger;
    ScriptTest::RunScript(L(), "some = T.NextTrigger()");
    EXPECT_TRUE(Holds("twice == -6 and nobody == nil and text == nil"));

    // A null trigger comes back as a box like a real one, whereas a null instance or text becomes
    // nil; a script can't test a trigger result against nil.
    for (const char* name : {"none", "some"}) {
        SCOPED_TRACE(name);
        lua_getglobal(L(), name);
        ASSERT_EQ(lua_type(L(), -1), LUA_TUSERDATA) << "a trigger is always a box";
        EXPECT_EQ(lua_objlen(L(), -1), 4u);
        // When there is no metatable the call returns 0 and pushes nothing, so the box stays on
        // top.
        EXPECT_FALSE(lua_getmetatable(L(), -1));
        lua_settop(L(), 0);
    }
    lua_getglobal(L(), "some");
    EXPECT_EQ(ScriptTest::BoxedWord(L(), -1), &trigger);
    lua_getglobal(L(), "car");
    EXPECT_EQ(ScriptTest::BoxedWord(L(), -1), simable->GetInstanceHandle()) << "a car's box holds its handle";
    EXPECT_TRUE(LuaBoxes::HasMetatable(L(), -1, "ISimable"));
    lua_settop(L(), 0);
}

TEST_F(BinderyTest, GlobalTablesAreFoundOrMade)
{
    GRuntimeInstance* (*fn)() = &NoInstance;
    BindFunction(L(), "Extra", fn, "Game");  // an existing table gains an entry
    BindFunction(L(), "Made", fn, "Fresh");
    BindFunction(L(), "Events", fn, "Etable");  // not taken for an event function
    // Game.SetTimer must still be there: binding Extra adds to the Game table and does not replace
    // it.
    EXPECT_TRUE(Holds("Game.SetTimer ~= nil and Game.Extra ~= nil and Fresh.Made ~= nil and Etable.Events ~= nil"));

    // Any value will do; it only makes the stack non-empty, which the lookup below refuses.
    lua_pushnil(L());
    {
        ThrowingAsserts asserts;
        try {
            LuaBindery::Get()->GetGlobalTable(L(), "Game");
            ADD_FAILURE() << "a table with a value on the stack";
        } catch (const AssertionThrown& e) {
            EXPECT_THAT(e.what(), HasSubstr("lua_gettop( luaState ) == 0"));
        }
    }
    lua_settop(L(), 0);
}

TEST_F(BinderyTest, MetatablesAreTheirOwnIndexAndKnowTheirNames)
{
    LuaBindery* bindery = LuaBindery::Get();
    bindery->LoadMetatable(L(), "Thing");
    bindery->LoadMetatable(L(), "Thing");
    // Each load pushes the metatable, so the two top slots hold the same table if the second call
    // found the first one's work.
    EXPECT_TRUE(lua_rawequal(L(), -1, -2)) << "made once";
    lua_getfield(L(), -1, "__index");
    EXPECT_TRUE(lua_rawequal(L(), -1, -2));
    lua_pop(L(), 1);
    // The registry also maps the metatable back to its name. The metatable on top is used as the
    // key and is replaced by the string found under it.
    lua_rawget(L(), LUA_REGISTRYINDEX);
    EXPECT_STREQ(lua_tostring(L(), -1), "Thing");
    lua_settop(L(), 0);

    // Serialised userdata keep the name of their metatable.
    lua_newtable(L());
    LuaBoxes::PushBox(L(), nullptr, "Thing");
    lua_rawseti(L(), -2, 1);
    unsigned char bytes[32];
    const unsigned int size = LuaRuntimeBase::SerializeTable(L(), bytes, true);
    ASSERT_EQ(size, 13u);
    // The return value is the number of bytes read, which has to match the number written.
    EXPECT_EQ(LuaRuntimeBase::DeserializeTable(L(), bytes, size, true), size);
    lua_rawgeti(L(), -1, 1);
    EXPECT_TRUE(LuaBoxes::HasMetatable(L(), -1, "Thing"));
    lua_settop(L(), 0);
}

TEST_F(BinderyTest, MethodsNeedALiveBoxOfTheirClass)
{
    GRaceStatus::Init();
    GRaceStatus& race = *GRaceStatus::fObj;
    auto simable = std::make_unique<ScriptTest::LiveSimable>();
    race.mRacerCount = 2;
    // The car sits in the second slot, so the lookup by car has to get past a first record that
    // does not match.
    race.mRacerInfo[1].mIsimable = simable.get();
    gSimable = simable.get();
    BindSingleton(L(), "RaceStatus", &race, "GRaceStatus");
    BindMethod(L(), "GRaceStatus", "GetNumRacers", &GRaceStatus::GetNumRacers);
    // GetRacerInfo is overloaded; the cast picks the version that takes a car.
    BindMethod(L(), "GRaceStatus", "GetRacerInfo",
               static_cast<GRacerInfo* (GRaceStatus::*)(ISimable*)>(&GRaceStatus::GetRacerInfo));
    BindVoidMethod(L(), "GRacerInfo", "Finish", &GRacerInfo::Finish);

    // The chain runs through three conversions: the car's box becomes an ISimable*, the record
    // found for it is returned as a GRacerInfo box, and that box is the self of Finish(5). A nil
    // car finds no record, and the null result becomes nil.
    ScriptTest::RunScript(L(), "count = RaceStatus:GetNumRacers() "
                               "racer = RaceStatus:GetRacerInfo(T.Simable()) racer:Finish(5) "
                               "nobody = RaceStatus:GetRacerInfo(nil)");
    EXPECT_TRUE(Holds("count == 2 and nobody == nil"));
    EXPECT_EQ(race.mRacerInfo[1].mFinishReason, 5);

    // A dot in place of the colon passes no self, so the first argument is missing or, for
    // racer.Finish(3), a number.
    EXPECT_THAT(ErrorOf("RaceStatus.GetNumRacers()"), HasSubstr("bad argument #1"));
    EXPECT_THAT(ErrorOf("racer.Finish(3)"), HasSubstr("bad argument #1"));
    EXPECT_THAT(ErrorOf("RaceStatus.GetNumRacers(racer)"), HasSubstr("GRaceStatus expected"));
    // The script's boxes outlast the race status. From here on the race reference must not be
    // used, and both boxes have to be refused, the racer's too because its record is part of the
    // race status.
    GRaceStatus::Shutdown();
    EXPECT_THAT(ErrorOf("RaceStatus:GetNumRacers()"), HasSubstr("live GRaceStatus expected"));
    EXPECT_THAT(ErrorOf("racer:Finish(3)"), HasSubstr("live GRacerInfo expected"));
}

TEST_F(BinderyTest, TableRandomizeKeepsTheSetOfValues)
{
    ScriptTest::RunScript(L(), "empty = {} Table.Randomize(empty) one = {'x'} Table.Randomize(one) Table.Randomize(5) "
                               "t = {} for i = 1, 10 do t[i] = i * 3 end Table.Randomize(t) "
                               "seen = {} for i = 1, 10 do seen[t[i]] = true end moved = 0 "
                               "for i = 1, 10 do if t[i] ~= i * 3 then moved = moved + 1 end end");
    // Ten slots that hold ten different values from the original set hold each exactly once, so
    // this and the loop below prove that nothing was lost or doubled.
    EXPECT_TRUE(Holds("#empty == 0 and #one == 1 and one[1] == 'x' and #t == 10 and t[11] == nil"));
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(Holds("seen[" + std::to_string(3 * i) + "]")) << i;
    // With ten values the unchanged order is just one of 10! = 3,628,800.
    EXPECT_TRUE(Holds("moved > 0"));
}

TEST_F(BinderyTest, DebugAndTimerHooks)
{
    EXPECT_EQ(AssertionOf("Debug.Print('hello') Debug.Assert(true, 'fine')"), "");
    EXPECT_THAT(AssertionOf("Debug.Assert(false, 'the race has no finish')"), HasSubstr("the race has no finish"));

    ScriptTest::RunScript(L(), "Game.SetTimer('countdown', 2.5)");
    GEventTimer& timer = GManagerBase::Get()->mTimers[0];
    EXPECT_STREQ(timer.mName, "countdown");
    EXPECT_TRUE(timer.mRunning);
    EXPECT_EQ(timer.mInterval, 2.5f);
    ScriptTest::RunScript(L(), "Game.KillTimer('countdown')");
    EXPECT_FALSE(timer.mRunning);
    // This name has twenty characters and trips the length assertion; the nine of 'countdown'
    // above do not.
    EXPECT_THAT(AssertionOf("Game.SetTimer('a_name_of_twenty_chr', 1)"), HasSubstr("GTIMER_MAX_NAME_LEN"));
}

}  // namespace
