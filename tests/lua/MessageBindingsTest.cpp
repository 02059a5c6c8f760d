// The script message bindings: the directory, the bus subscriptions, posting
// from scripts (argument count, conversions, ports) and the tables scripts
// receive.
#include <climits>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "events/messages/MessageRegistry.h"
#include "lua/LuaMessageBindings.h"
#include "support/ScriptTestSupport.h"

using namespace ScriptTest;

namespace {

// Scripts post into event queue 0, where PostedOne and ExpectPosted read the C++ message back;
// BuiltField goes the other way and asks a table builder what a script would see. Each case has to
// clear what the one before left in the queue and on the Lua stack.
class MessageBindingsTest : public PostOfficeFixture {
protected:
    void SetUp() override
    {
        PostOfficeFixture::SetUp();
        RegisterBoxMetatables(L());
    }

    // The one message a script left in queue 0, viewed as M; null (and a
    // failure) when there is not exactly one of that kind.
    template <typename M>
    const M* PostedOne()
    {
        // The kind is compared before the cast because static_cast checks nothing at run time. The
        // result points at the queued message itself, so read it before the queue is cleared.
        const std::vector<const Dudaza::Message*> queued = QueuedMessages(0);
        if (queued.size() != 1 || queued[0]->mKind.Value != M::kKind) {
            ADD_FAILURE() << queued.size() << " messages queued";
            return nullptr;
        }
        return static_cast<const M*>(queued[0]);
    }

    // For each (argument, value): runs `head` + argument + ")" and expects one
    // message M whose `field` is the value.
    template <typename M, typename Field>
    void ExpectPosted(const std::string& head,
                      std::initializer_list<std::pair<const char*, std::invoke_result_t<Field, const M&>>> cases,
                      Field field)
    {
        // With the head "MReqBackup('Gameplay', " and the argument "2.9" this runs
        // "MReqBackup('Gameplay', 2.9)". The type of the expected values follows from what `field`
        // returns.
        for (const auto& [arg, expected] : cases) {
            // Without this PostedOne would count the messages of earlier rounds too and fail from
            // the second case on.
            EventSys::ClearQueues(0);
            RunScript(L(), head + arg + ")");
            const M* posted = PostedOne<M>();
            ASSERT_NE(posted, nullptr) << arg;
            EXPECT_EQ(field(*posted), expected) << arg;
        }
    }

    // Pushes a box as the bindery makes it, holding `word`, with the
    // metatable registered under `meta`, and names it `global`.
    void SetBoxGlobal(const char* global, const void* word, const char* meta)
    {
        // &word copies the address itself, not what lies behind it. Nothing here keeps the object
        // alive, so the caller decides whether the box outlives it.
        void* box = lua_newuserdata(L(), sizeof(word));
        std::memcpy(box, &word, sizeof(word));
        // This pushes nil for a name with no metatable registered, and the box then gets none. The
        // two calls after it pop both values.
        luaL_getmetatable(L(), meta);
        lua_setmetatable(L(), -2);
        lua_setglobal(L(), global);
    }

    // Runs `build` on `message` and leaves the table's field `key` on the stack
    // (above the table); returns its type.
    int BuiltField(LuaBuildMessageTableFunc build, const Dudaza::Message& message, const char* key)
    {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. Callers may
        // pass a temporary message, so what they check afterwards has to come from the Lua values
        // alone.
        build(L(), &message);
        EXPECT_EQ(lua_type(L(), -1), LUA_TTABLE);
        lua_getfield(L(), -1, key);
        return lua_type(L(), -1);
    }
};

TEST_F(MessageBindingsTest, DirectoryHasEveryScriptableMessageAndNoOther)
{
    unsigned int scriptable = 0;
    for (const Dudaza::Registry::MessageDef* def : Dudaza::Registry::gMessageDefs) {
        const GMessageKindCallback* entry = HandleMessageIndex(def->Kind);
        if (def->Properties & Dudaza::Registry::kMessageScriptable) {
            ++scriptable;
            ASSERT_NE(entry, nullptr) << def->Name;
            EXPECT_EQ(entry->MessageKind, def->Kind);
            EXPECT_NE(entry->Callback, nullptr);
        } else {
            EXPECT_EQ(entry, nullptr) << def->Name;
        }
    }
    EXPECT_EQ(scriptable, kNumScriptMessages);

    const GMessageKindCallback* midNIS = HandleMessageIndex(stringhash32("MPlayMidNIS"));
    ASSERT_NE(midNIS, nullptr);
    EXPECT_EQ(midNIS->Callback, &MPlayMidNIS_PostMessage_LuaBinding);
    EXPECT_EQ(HandleMessageIndex(stringhash32("MKIVCarAttach")), nullptr);
    EXPECT_EQ(HandleMessageIndex(0), nullptr);

    // The global lookup makes the script function once and keeps it.
    lua_getglobal(L(), "MSetCopsEnabled");
    // The raw read of the globals table below runs no metamethod, so it finds the function only if
    // the first read stored it. Pushing the C function again would make a separate closure, which
    // raw equality would tell apart.
    EXPECT_EQ(lua_tocfunction(L(), -1), &MSetCopsEnabled_PostMessage_LuaBinding);
    lua_pushstring(L(), "MSetCopsEnabled");
    lua_rawget(L(), LUA_GLOBALSINDEX);
    EXPECT_TRUE(lua_rawequal(L(), -1, -2));
    lua_getglobal(L(), "MKIVCarAttach");
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_settop(L(), 0);
}

TEST_F(MessageBindingsTest, PostOfficeSubscribesEveryScriptableMessageOnGameplay)
{
    EXPECT_EQ(LuaPostOffice::Get()->mBindingHandlers.size(), kNumScriptMessages);
    // The count may include other handlers, so differences are compared: Shutdown has to take away
    // one handler per scriptable message and Init has to bring them all back.
    const unsigned int withBindings = Dudaza::Handler::Count();
    LuaPostOffice::Shutdown();
    EXPECT_EQ(Dudaza::Handler::Count(), withBindings - kNumScriptMessages);
    LuaPostOffice::Init();
    EXPECT_EQ(Dudaza::Handler::Count(), withBindings);
}

// Argument counts: the port and one argument per field, no more, no fewer.
TEST_F(MessageBindingsTest, PostsOnlyWithThePortAndOneArgumentPerField)
{
    // MSetCopsEnabled has one field, MRestartRace none and MBreakerStopCops five, so with the port
    // the right counts are 2, 1 and 6. An explicit nil counts as an argument; one argument less or
    // more queues nothing.
    struct Case {
        const char* script;
        unsigned int queued;
    } cases[] = {
        {"MSetCopsEnabled('Gameplay', true)", 1},
        {"MSetCopsEnabled('Gameplay')", 0},
        {"MSetCopsEnabled('Gameplay', true, 1)", 0},
        {"MSetCopsEnabled()", 0},
        {"MRestartRace('Gameplay')", 1},
        {"MRestartRace('Gameplay', 1)", 0},
        {"MBreakerStopCops('Gameplay', nil, nil, 1, 2, 3)", 1},
        {"MBreakerStopCops('Gameplay', nil, nil, 1, 2)", 0},
        {"MBreakerStopCops('Gameplay', nil, nil, 1, 2, 3, 4)", 0},
    };
    for (const Case& c : cases) {
        EventSys::ClearQueues(0);
        RunScript(L(), c.script);
        EXPECT_EQ(QueuedMessages(0).size(), c.queued) << c.script;
        EXPECT_EQ(lua_gettop(L()), 0);
    }

    EventSys::ClearQueues(0);
    RunScript(L(), "MSetCopsEnabled('Gameplay', true)");
    const MSetCopsEnabled* posted = PostedOne<MSetCopsEnabled>();
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->mPort, EventSys::Hash32("Gameplay"));
    EXPECT_EQ(posted->mSize, sizeof(MSetCopsEnabled));
    EXPECT_EQ(posted->mID, 0u);
    EXPECT_TRUE(posted->fCopsEnabled);

    EventSys::ClearQueues(0);
    RunScript(L(), "MRestartRace('Gameplay')");
    const MRestartRace* bare = PostedOne<MRestartRace>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->mSize, 16u);
}

TEST_F(MessageBindingsTest, PortIsTheHashOfTheFirstArgumentsText)
{
    // The number 7 goes through Lua's own conversion and hashes like the text '7'. A table, nil
    // and a boolean have no text in Lua; they get the hash of Hash32() without an argument, and
    // the message is still posted.
    ExpectPosted<MRestartRace>("MRestartRace(", {{"'Gameplay'", EventSys::Hash32("Gameplay")},
                                                 {"7", EventSys::Hash32("7")},
                                                 {"''", EventSys::Hash32()},
                                                 {"{}", EventSys::Hash32()},
                                                 {"nil", EventSys::Hash32()},
                                                 {"true", EventSys::Hash32()}},
                               [](const MRestartRace& m) { return m.mPort; });
}

TEST_F(MessageBindingsTest, NumbersAndBooleansConvertWithTruncationAndSaturation)
{
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3. Values beyond the int range
    // stop at its ends, a string that reads as a number counts as one, and a table or NaN (0/0)
    // gives 0.
    ExpectPosted<MReqBackup>(
        "MReqBackup('Gameplay', ",
        {{"2.9", 2}, {"-2.9", -2}, {"3e10", INT_MAX}, {"-3e10", INT_MIN}, {"'7'", 7}, {"{}", 0}, {"0/0", 0}},
        [](const MReqBackup& m) { return m.fBackupType; });
    // For unsigned fields the range starts at 0, so -1 becomes 0 instead of wrapping round.
    // 4294967296 is 2^32, one more than the largest value, and is held at 4294967295.
    ExpectPosted<MJumpCut>("MJumpCut('Gameplay', ",
                           {{"-1", 0u}, {"2.9", 2u}, {"5e9", 4294967295u}, {"4294967296", 4294967295u}, {"nil", 0u}},
                           [](const MJumpCut& m) { return m.fAnchorWorldID; });
    // Lua's truth rule applies, not C's: 0 and '' are true, and just nil and false are false.
    ExpectPosted<MSetCopsEnabled>(
        "MSetCopsEnabled('Gameplay', ",
        {{"0", true}, {"''", true}, {"{}", true}, {"true", true}, {"nil", false}, {"false", false}},
        [](const MSetCopsEnabled& m) { return m.fCopsEnabled; });

    EventSys::ClearQueues(0);
    RunScript(L(), "MNotifyRaceTime('Gameplay', '1.5', 1, {})");
    const MNotifyRaceTime* time = PostedOne<MNotifyRaceTime>();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->fTimeElapsed, 1.5f);
    EXPECT_TRUE(time->fTimeIsLimited);
    EXPECT_EQ(time->fTimeRemaining, 0.0f);
}

// Texts, vectors and instance pointers are not taken from scripts: the
// argument only counts.
TEST_F(MessageBindingsTest, FieldsScriptsCannotFillArriveEmpty)
{
    // The number 1 stands where the position goes and {1, 2, 3} where the vector goes. The
    // booleans after them arrive correctly, so an ignored argument still takes up its place.
    RunScript(L(), "MSpawnCop('Gameplay', 1, {1, 2, 3}, 'copcar', true, false)");
    const MSpawnCop* cop = PostedOne<MSpawnCop>();
    ASSERT_NE(cop, nullptr);
    EXPECT_EQ(cop->fInitialPos.x, 0.0f);
    EXPECT_EQ(cop->fInitialVec.z, 0.0f);
    EXPECT_EQ(cop->fVehicleName, nullptr);
    EXPECT_TRUE(cop->fInPursuit);
    EXPECT_FALSE(cop->fRoadBlock);

    // The box is a proper one around a living activity, so the null fDrop below is due to the
    // field being a pointer and not to a bad argument.
    GActivity activity(0x51);
    SetBoxGlobal("drop", &activity, "GRuntimeInstance");
    EventSys::ClearQueues(0);
    RunScript(L(), "MScriptGotPickUp('Gameplay', drop, 2, 3)");
    const MScriptGotPickUp* pickUp = PostedOne<MScriptGotPickUp>();
    ASSERT_NE(pickUp, nullptr);
    EXPECT_EQ(pickUp->fDrop, nullptr);
    EXPECT_EQ(pickUp->fPlayer, 2);
    EXPECT_EQ(pickUp->fBag, 3);
}

TEST_F(MessageBindingsTest, HandlesAndInstanceKeysComeFromBoxes)
{
    LiveSimable car;
    GActivity activity(0x1234);
    SetBoxGlobal("car", car.GetInstanceHandle(), "ISimable");
    SetBoxGlobal("activity", &activity, "GRuntimeInstance");
    lua_pushlightuserdata(L(), &activity);
    lua_setglobal(L(), "light");
    {
        // The activity dies at the end of this block, before a script runs, while the box keeps
        // its address. Resolving "gone" therefore has to fail without reading the object behind
        // the address.
        GActivity destroyed(0x4321);
        SetBoxGlobal("gone", &destroyed, "GRuntimeInstance");
    }

    // The first argument after the port fills fSender and the second fElement: `activity, car`
    // gives key 0x1234 and the car's handle. Arguments that cannot be used still post the message,
    // with key 0 and a null handle.
    struct Case {
        const char* script;
        HSIMABLE element;
        unsigned int sender;
    } cases[] = {
        {"MTriggerEnter('Gameplay', activity, car)", car.GetInstanceHandle(), 0x1234},
        {"MTriggerEnter('Gameplay', nil, nil)", nullptr, 0},
        {"MTriggerEnter('Gameplay', 5, 'car')", nullptr, 0},
        // A box of another kind, a bare address or a box whose instance is
        // gone is no instance: key 0.
        {"MTriggerEnter('Gameplay', car, light)", nullptr, 0},
        {"MTriggerEnter('Gameplay', gone, nil)", nullptr, 0},
    };
    for (const Case& c : cases) {
        EventSys::ClearQueues(0);
        RunScript(L(), c.script);
        const MTriggerEnter* posted = PostedOne<MTriggerEnter>();
        ASSERT_NE(posted, nullptr) << c.script;
        EXPECT_EQ(posted->fElement, c.element) << c.script;
        EXPECT_EQ(posted->fSender.mCollectionKey, c.sender) << c.script;
    }
}

TEST_F(MessageBindingsTest, PickUpKindsArePostedByNumberInRange)
{
    // Kinds run from 0 to 14 and a fraction is cut, so 2.5 is posted as 2. Unlike the int fields
    // above, a value outside the range is not clamped but stops the post, and so do nil, NaN and
    // the string '3'.
    struct Case {
        const char* arg;
        bool posted;
        int kind;
    } cases[] = {{"0", true, 0}, {"3", true, 3}, {"14", true, 14}, {"2.5", true, 2}, {"15", false, 0},
                 {"-1", false, 0}, {"'3'", false, 0}, {"nil", false, 0}, {"0/0", false, 0}};
    for (const Case& c : cases) {
        EventSys::ClearQueues(0);
        RunScript(L(), std::string("MNotifyUsePickUp('Gameplay', nil, ") + c.arg + ")");
        const std::vector<const Dudaza::Message*> queued = QueuedMessages(0);
        ASSERT_EQ(queued.size(), c.posted ? 1u : 0u) << c.arg;
        if (c.posted) {
            EXPECT_EQ(static_cast<const MNotifyUsePickUp*>(queued[0])->fType, c.kind) << c.arg;
        }
    }
}

TEST_F(MessageBindingsTest, TablesFollowTheFieldRules)
{
    // Integer and unsigned values reach scripts in single precision.
    EXPECT_EQ(BuiltField(&MJumpCut_BuildMessageTable, MJumpCut(0xABCDEF01u), "AnchorWorldID"), LUA_TNUMBER);
    // 0xABCDEF01 is 2882400001. Between 2^31 and 2^32 a float can hold just the multiples of 256,
    // so the script sees 2882400000.
    EXPECT_EQ(lua_tonumber(L(), -1), 2882400000.0);
    lua_settop(L(), 0);
    EXPECT_EQ(BuiltField(&MReqBackup_BuildMessageTable, MReqBackup(-16777217), "BackupType"), LUA_TNUMBER);
    // -16777217 is -(2^24 + 1), the first whole number below zero that a float cannot hold; it
    // rounds to -2^24.
    EXPECT_EQ(lua_tonumber(L(), -1), -16777216.0);
    lua_settop(L(), 0);

    EXPECT_EQ(BuiltField(&MNotifyTimer_BuildMessageTable, MNotifyTimer("lap"), "Name"), LUA_TSTRING);
    EXPECT_STREQ(lua_tostring(L(), -1), "lap");
    lua_settop(L(), 0);
    EXPECT_EQ(BuiltField(&MNotifyTimer_BuildMessageTable, MNotifyTimer(nullptr), "Name"), LUA_TNIL);
    lua_settop(L(), 0);

    // Any stored byte but 0 reads true.
    MSetCopsEnabled enabled(false);
    // The byte is copied in because assigning 2 to a bool would store 1.
    const unsigned char two = 2;
    std::memcpy(&enabled.fCopsEnabled, &two, 1);
    EXPECT_EQ(BuiltField(&MSetCopsEnabled_BuildMessageTable, enabled, "CopsEnabled"), LUA_TBOOLEAN);
    EXPECT_TRUE(lua_toboolean(L(), -1));
    lua_settop(L(), 0);

    // MBreakerStopCops: a live handle gives its box, the vector reads nil.
    LiveSimable car;
    const MBreakerStopCops breaker(car.GetInstanceHandle(), UMath::Vector3{1, 2, 3}, 4, 5, 6);
    EXPECT_EQ(BuiltField(&MBreakerStopCops_BuildMessageTable, breaker, "hSimable"), LUA_TUSERDATA);
    EXPECT_EQ(BoxedWord(L(), -1), car.GetInstanceHandle());
    lua_getmetatable(L(), -1);
    luaL_getmetatable(L(), "ISimable");
    // Raw equality compares identity, so the box must carry the registered metatable itself and
    // not one that looks alike.
    EXPECT_TRUE(lua_rawequal(L(), -1, -2));
    // Drops the box and both metatables but keeps the message table, which the lookups below
    // address by the absolute index 1.
    lua_settop(L(), 1);
    const std::pair<const char*, double> numbers[] = {{"Duration", 4.0}, {"Radius", 5.0}, {"Offset", 6.0}};
    for (const auto& [key, value] : numbers) {
        lua_getfield(L(), 1, key);
        EXPECT_EQ(lua_tonumber(L(), -1), value) << key;
        lua_pop(L(), 1);
    }
    lua_getfield(L(), 1, "InitialPos");
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_settop(L(), 0);

    // A handle whose object is gone, a key with no instance, a null pointer: nil.
    const HSIMABLE gone = [] {
        // The simable is destroyed when the lambda returns, so `gone` is a handle that was real
        // once.
        LiveSimable temporary;
        return temporary.GetInstanceHandle();
    }();
    EXPECT_EQ(BuiltField(&MPerpBusted_BuildMessageTable, MPerpBusted(gone), "Perpetrator"), LUA_TNIL);
    lua_settop(L(), 0);
    GCollectionKey noInstance;
    noInstance.mCollectionKey = 0x999;
    EXPECT_EQ(BuiltField(&MNotifyFinished_BuildMessageTable, MNotifyFinished(noInstance), "Sender"), LUA_TNIL);
    lua_settop(L(), 0);
    EXPECT_EQ(BuiltField(&MNotifyWantedEventProgress_BuildMessageTable, MNotifyWantedEventProgress(nullptr, true),
                         "Activity"),
              LUA_TNIL);
    lua_settop(L(), 0);

    GActivity activity(0x335);
    EXPECT_EQ(BuiltField(&MNotifyWantedEventProgress_BuildMessageTable, MNotifyWantedEventProgress(&activity, true),
                         "Activity"),
              LUA_TUSERDATA);
    // Towards scripts a pointer field does become a box, although such a field is ignored when a
    // script posts.
    EXPECT_EQ(BoxedWord(L(), -1), &activity);
    lua_settop(L(), 0);
    GCharacter character(0x341);
    EXPECT_EQ(BuiltField(&MNotifyTriggerScriptedCar_BuildMessageTable, MNotifyTriggerScriptedCar(&character),
                         "Character"),
              LUA_TUSERDATA);
    EXPECT_EQ(lua_getmetatable(L(), -1), 0);  // no metatable is registered under "GCharacter"
    lua_settop(L(), 0);
    EXPECT_EQ(BuiltField(&MNotifyGotPickUp_BuildMessageTable, MNotifyGotPickUp(nullptr, ePickUpType_Random),
                         "PickUpType"),
              LUA_TNIL);
    lua_settop(L(), 0);
}

// From a script post through event queue 0 and the bus to a script handler.
class ScriptDeliveryTest : public MessageBindingsTest {
protected:
    void SetUp() override
    {
        MessageBindingsTest::SetUp();
        // The script handler appends each table it is given to the global `seen`, so entry n is
        // the n-th delivery. mHandler has to name that function, or nothing is recorded.
        mActivity.mHandler = "onMessage";
        RunScript(L(), "seen = {} function onMessage(m) seen[#seen + 1] = m end");
    }

    // One activity serves all kinds, so messages of different kinds end up in one list in the
    // order of delivery.
    void Register(unsigned int kind) { LuaPostOffice::Get()->RegisterHandler(kind, &mActivity); }

    // Field `key` of the `index`-th table a handler saw, left on the stack.
    int SeenField(int index, const char* key)
    {
        // Lua counts from 1, so `index` does too. Both ways out leave just one value on the stack,
        // the field or the entry that was no table, so the caller pops one in either case.
        lua_getglobal(L(), "seen");
        lua_rawgeti(L(), -1, index);
        lua_remove(L(), -2);
        if (!lua_istable(L(), -1)) return LUA_TNONE;
        lua_getfield(L(), -1, key);
        lua_remove(L(), -2);
        return lua_type(L(), -1);
    }

    int SeenCount()
    {
        lua_getglobal(L(), "seen");
        const int count = static_cast<int>(lua_objlen(L(), -1));
        lua_pop(L(), 1);
        return count;
    }

    RecordingActivity mActivity;
};

TEST_F(ScriptDeliveryTest, PostedMessagesReachScriptHandlersWhenQueueZeroRuns)
{
    Register(MNotifyTimer::kKind);
    Register(MRestartRace::kKind);
    Register(MTriggerEnter::kKind);
    GActivity activity(0x77);
    SetBoxGlobal("activity", &activity, "GRuntimeInstance");
    lua_pushinteger(L(), 42);  // the caller's value stays where it is

    RunScript(L(), "MNotifyTimer('Gameplay', 'built' .. 'name') MRestartRace('Gameplay') "
                   "MTriggerEnter('Gameplay', activity, nil) MTriggerEnter('Gameplay', nil, nil)");
    EXPECT_EQ(SeenCount(), 0);  // posts never deliver inside the posting script
    EXPECT_EQ(EventSys::Flush(0), 4);
    ASSERT_EQ(SeenCount(), 4);
    EXPECT_EQ(lua_gettop(L()), 1);

    EXPECT_EQ(SeenField(1, "Name"), LUA_TNIL);  // texts are not taken from scripts
    lua_pop(L(), 1);
    lua_getglobal(L(), "seen");
    lua_rawgeti(L(), -1, 2);
    ASSERT_TRUE(lua_istable(L(), -1));  // a field-less message gives an empty table
    lua_pushnil(L());
    // lua_next returns 0 for a table without entries and has then popped the nil key.
    EXPECT_EQ(lua_next(L(), -2), 0);
    lua_settop(L(), 1);
    EXPECT_EQ(SeenField(3, "Sender"), LUA_TUSERDATA);
    EXPECT_EQ(BoxedWord(L(), -1), &activity);
    lua_pop(L(), 1);
    EXPECT_EQ(SeenField(4, "Sender"), LUA_TNIL);
    lua_pop(L(), 1);
    EXPECT_EQ(lua_gettop(L()), 1);
    EXPECT_EQ(LuaRuntimeBase::Get()->mMessagesBeingDelivered, 0);
}

TEST_F(ScriptDeliveryTest, OnlyGameplayReachesScriptsWhateverTheId)
{
    Register(MNotifySimTick::kKind);
    // Sent straight over the bus, not queued, so Send has delivered by the time it returns. The
    // same message goes out twice: the other port keeps it from scripts, and the id 99 makes no
    // difference.
    MNotifySimTick tick(1.0f, 0.5f);
    tick.Send(EventSys::Hash32("Elsewhere"));
    EXPECT_EQ(SeenCount(), 0);
    tick.mID = 99;
    tick.Send(EventSys::Hash32("Gameplay"));
    ASSERT_EQ(SeenCount(), 1);
    EXPECT_EQ(SeenField(1, "TimeStep"), LUA_TNUMBER);
    EXPECT_EQ(lua_tonumber(L(), -1), 0.5);
    lua_pop(L(), 1);

    // Nothing registered for the kind: no table is built.
    MNotifyRaceTimeSecTick other(3.0f);
    other.Send(EventSys::Hash32("Gameplay"));
    EXPECT_EQ(mActivity.mDeliveries.size(), 1u);
    EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace
