// Activities, their states and script handlers over the gameplay vault: the
// deferred state changes, handler order, saved variables, filters and the
// handler chunks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/generated/EventClasses.h"
#include "events/generated/QueryDefs.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/RaceDatabase.h"
#include "lua/LuaBindery.h"
#include "lua/LuaBoxes.h"
#include "support/GameplayVault.h"
#include "support/RaceRecords.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

namespace {

using GameplayVault::Key;

// The race activity with its states and handlers, over a fresh runtime and
// post office; the object state storage starts empty.
class ActivityTest : public ScriptTest::PostOfficeFixture {
protected:
    // The vault is packed while the members are initialised, before SetUp, so a derived fixture
    // adds its gameplay data through this callback. Without one the standard data is used alone.
    explicit ActivityTest(const std::function<void(VaultWriter::VaultBuilder&)>& extra = nullptr)
        : mVault(GameplayVault::Pack(extra))
    {
    }
    // The states and handlers are made here because an activity gathers them from the objects
    // alive when it runs, not from the vault. The storage is emptied before any activity is built,
    // since a block left by an earlier test would be taken for a saved state.
    void SetUp() override
    {
        ScriptTest::PostOfficeFixture::SetUp();
        GManagerBase::Get()->ResetObjectStateStorage();
        mInitial = std::make_unique<GState>(Key("race_initial"));
        mDone = std::make_unique<GState>(Key("race_done"));
        for (const GameplayVault::Handler& h : GameplayVault::Handlers())
            mHandlers.push_back(std::make_unique<GHandler>(Key(h.name.c_str())));
    }
    // The activity goes first: it refers to the states and handlers by pointer, and its destructor
    // may still write a state block. The storage is therefore reset after it, and the base fixture
    // with the Lua state goes last.
    void TearDown() override
    {
        mActivity.reset();
        mHandlers.clear();
        mInitial.reset();
        mDone.reset();
        GManagerBase::Get()->ResetObjectStateStorage();
        ScriptTest::PostOfficeFixture::TearDown();
    }

    // The assignment destroys a previous activity only after the new one is built. A test that
    // wants the saved state back must reset mActivity beforehand, because the destructor writes
    // the block that the constructor reads.
    GActivity& Make()
    {
        mActivity = std::make_unique<GActivity>(Key("race01"));
        return *mActivity;
    }
    // The events waiting in queue 0 that change the activity's state, as state keys.
    static std::vector<unsigned int> PendingStateChanges()
    {
        // Looks at the queue without taking anything out, so a later Flush still delivers what was
        // listed here.
        std::vector<unsigned int> states;
        for (const EventSys::Event* e : ScriptTest::PendingEvents(0))
            if (const auto* change = dynamic_cast<const EChangeState*>(e)) states.push_back(change->fStateKey);
        return states;
    }
    // The script list `calls`, joined with spaces.
    std::string Calls()
    {
        // Reading also clears: the global is set to nil at the end, so each call gives what ran
        // since the previous one. Tests call it and ignore the result to drop entries they don't
        // care about. A list that does not exist gives an empty text.
        std::string joined;
        lua_getglobal(L(), "calls");
        if (lua_istable(L(), -1)) {
            for (int i = 1;; ++i) {
                lua_rawgeti(L(), -1, i);
                if (lua_isnil(L(), -1)) {
                    lua_pop(L(), 1);
                    break;
                }
                // The pointer from lua_tostring is good only while the value is on the stack, so
                // the text is copied before the pop.
                joined += (joined.empty() ? "" : " ") + std::string(lua_tostring(L(), -1));
                lua_pop(L(), 1);
            }
        }
        lua_pop(L(), 1);
        lua_pushnil(L());
        lua_setglobal(L(), "calls");
        return joined;
    }
    // The message is handled before Send returns, so its effects can be read at once; a state
    // change waits in queue 0 until a Flush.
    void Tick()
    {
        MNotifySimTick tick(0.0f, 1.0f / 60.0f);
        tick.Send(EventSys::Hash32("Gameplay"));
    }

    // Declared first and so destroyed last, after the objects below that were built from its data.
    GameplayVault::Loaded mVault;
    std::unique_ptr<GState> mInitial, mDone;
    std::vector<std::unique_ptr<GHandler>> mHandlers;
    std::unique_ptr<GActivity> mActivity;
};

TEST_F(ActivityTest, RunGathersItsStatesAndPostsTheEntryToInitialOnce)
{
    GActivity& race = Make();
    race.Run();
    // The size is checked before operator[] is used, since that would add an entry for a state
    // that is missing.
    EXPECT_EQ(race.mStateHandlers.size(), 2u);
    EXPECT_EQ(race.mStateHandlers[mInitial.get()].size(), 4u);
    EXPECT_EQ(race.GetStateByName("done"), mDone.get());
    // Run has posted the change but entered nothing yet; the entry script runs at the Flush below.
    EXPECT_EQ(PendingStateChanges(), (std::vector<unsigned int>{Key("race_initial")}));
    race.Run();
    EXPECT_EQ(PendingStateChanges().size(), 1u) << "running already: nothing";

    EventSys::Flush(0);
    EXPECT_EQ(race.GetCurrentState(), mInitial.get());
    EXPECT_EQ(Calls(), "enter initial");
    race.EnterState(mInitial.get());
    EXPECT_EQ(Calls(), "") << "the same state again: no exit, no entry";
    // Called directly, EnterState switches at once, with the old state's exit before the new
    // state's entry.
    race.EnterState(mDone.get());
    EXPECT_EQ(Calls(), "exit initial enter done");
}

// Scripts run an activity from the start: its variables and state go first.
TEST_F(ActivityTest, ScriptsResetAndRunAnActivity)
{
    // The bindery has to exist before its functions can be bound, and the cleared stack gives the
    // script a clean start.
    LuaBindery::Init();
    lua_settop(L(), 0);
    LuaBindery::Get()->BindToGameCode(L());
    GActivity& race = Make();
    race.Run();
    // Brings the activity into its initial state, so that the script's Run has something to reset.
    EventSys::Flush(0);
    Calls();
    LuaBoxes::PushBox(L(), &race, LuaBoxes::kInstanceMeta);
    lua_setglobal(L(), "race");
    ScriptTest::RunScript(L(), "Activity.Run(race)");
    // The state stays null until the queue is flushed: the script's Run clears it and then posts a
    // new entry to the initial state.
    EXPECT_EQ(race.GetCurrentState(), nullptr) << "reset";
    EXPECT_EQ(PendingStateChanges(), (std::vector<unsigned int>{Key("race_initial")}));
    {
        ThrowingAsserts asserts;
        lua_getglobal(L(), "Activity");
        lua_getfield(L(), -1, "Run");
        // Called with no argument at all. The exception leaves values on the Lua stack, which the
        // lua_settop after this block removes.
        EXPECT_THROW(lua_call(L(), 0, 0), AssertionThrown) << "no activity";
    }
    lua_settop(L(), 0);
    LuaBindery::Shutdown();
}

TEST_F(ActivityTest, HandlersOfOneKindRunInListOrderOverOneSetOfTables)
{
    GActivity& race = Make();
    race.Run();
    EventSys::Flush(0);
    Calls();
    // Remembered to show that delivering a message leaves the Lua stack as deep as it was.
    const int top = lua_gettop(L());
    Tick();
    EXPECT_EQ(Calls(), "a b");
    EXPECT_EQ(lua_gettop(L()), top);
    lua_getglobal(L(), "first_vars");
    lua_getglobal(L(), "second_vars");
    EXPECT_TRUE(lua_istable(L(), -1));
    // A raw comparison tests for the same table and runs no metamethod; two tables with equal
    // contents would not pass.
    EXPECT_TRUE(lua_rawequal(L(), -1, -2)) << "one variable table for both";
    lua_getglobal(L(), "first_box");
    lua_getglobal(L(), "second_box");
    EXPECT_TRUE(lua_rawequal(L(), -1, -2)) << "one activity box for both";
    EXPECT_EQ(ScriptTest::BoxedWord(L(), -1), &race);
    lua_settop(L(), top);

    // After the switch the handlers of the initial state must be silent, so the next tick gives
    // "packed" without "a b".
    race.EnterState(mDone.get());
    Calls();
    Tick();
    EXPECT_EQ(Calls(), "packed") << "the LZ-wrapped handler of the new state";
}

TEST_F(ActivityTest, ARestoredStateRegistersItsHandlersWithoutEnteringInitial)
{
    {
        GActivity& race = Make();
        race.Run();
        EventSys::Flush(0);
        Tick();
        Calls();
        race.Suspend();
        mActivity.reset();  // persistent: its variables go to its state block
    }
    GActivity& again = Make();
    // The state is known straight from the constructor, before Run and without a Flush.
    EXPECT_EQ(again.GetCurrentState(), mInitial.get());
    again.Run();
    // With a current state already restored, Run posts no entry. It still registers the handlers,
    // which the tick below proves.
    EXPECT_TRUE(PendingStateChanges().empty());
    Tick();
    EXPECT_EQ(Calls(), "a b");
    lua_getglobal(L(), "first_vars");
    lua_getfield(L(), -1, "seen");
    // One tick before the save made it 1 and one tick after the restore makes it 2; a fresh table
    // would give 1.
    EXPECT_EQ(lua_tonumber(L(), -1), 2.0) << "the saved count carried on";
    lua_pop(L(), 2);
}

// The race activity with two speed traps in the gameplay data.
class ActivityWithSpeedTrapsTest : public ActivityTest {
protected:
    // The traps are looked up by key in Init, so their entries must be in the vault before the
    // test starts.
    ActivityWithSpeedTrapsTest()
        : ActivityTest([](VaultWriter::VaultBuilder& db) { GameplayVault::AddSpeedTraps(db, {"trap_a", "trap_b"}); })
    {
    }
};

// A whole gameplay save: an activity's variables, a running timer, a speed
// trap's record, the race bins and the career come back after a reset.
TEST_F(ActivityWithSpeedTrapsTest, AGameplaySaveBringsBackVariablesTimersTrapsBinsAndCareer)
{
    RaceRecords::Database records(
        {{"bin1", "race_bin", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "BinIndex", 1); }},
         {"bin2", "race_bin", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "BinIndex", 2); }}});
    records.ShowOtherDatabase();
    GManager& manager = GManager::Get();
    // The array belongs to the test and is only lent to the manager, which must let go of it
    // before the test returns.
    GSpeedTrap traps[2];
    traps[0].Init(Key("trap_a"));
    traps[1].Init(Key("trap_b"));
    manager.mSpeedTraps = traps;
    manager.mNumSpeedTraps = 2;
    GCareer& career = *GCareer::Get();
    // Static, to keep 64 KB off the stack.
    alignas(16) static unsigned char block[65536];

    GActivity& race = Make();
    race.Run();
    EventSys::Flush(0);
    Tick();  // seen = 1
    ASSERT_TRUE(manager.SetTimer("wave", 2.0f));
    // Half a second of the two has passed, so the timer is saved in mid-run with 0.5 elapsed.
    manager.UpdateTimers(0.5f);
    traps[1].mRecordedValue = 30.0f;
    records.Races().GetBinNumber(2)->mStats.mRacesWon = 3;
    career.mWonAttackRaces = 4;
    career.MarkMoviePlayed("zyl09_fmv4");
    // The activity is still alive, so the save has to collect its variables itself, with seen at
    // 1.
    ASSERT_TRUE(manager.SerializeGameplayData(block, sizeof(block)));

    Tick();  // seen = 2, after the save
    // The destructor writes seen = 2 into the object storage. It must run before the reset, or
    // that block would be left behind and be found by the next activity.
    mActivity.reset();
    manager.ResetAllGameplayData();
    ASSERT_FLOAT_EQ(traps[1].mRecordedValue, 0.0f);
    records.Races().GetBinNumber(2)->mStats.mRacesWon = 0;
    career.ResetCareerData();
    ASSERT_EQ(manager.GetObjectStateBlock(Key("race01")), nullptr);

    // Has to come before Make, whose constructor picks up the restored block.
    ASSERT_TRUE(manager.DeserializeGameplayData(block, sizeof(block)));
    GActivity& again = Make();
    EXPECT_EQ(again.GetCurrentState(), mInitial.get());
    again.Run();
    Tick();
    Calls();
    lua_getglobal(L(), "first_vars");
    lua_getfield(L(), -1, "seen");
    // The saved 1 plus one tick. Had the later value survived the reset, this would be 3.
    EXPECT_EQ(lua_tonumber(L(), -1), 2.0) << "the saved count, one tick on";
    lua_pop(L(), 2);
    EXPECT_STREQ(manager.mTimers[0].mName, "wave");
    EXPECT_TRUE(manager.mTimers[0].mRunning);
    EXPECT_FLOAT_EQ(manager.mTimers[0].mElapsed, 0.5f);
    EXPECT_FLOAT_EQ(traps[1].mRecordedValue, 30.0f);
    EXPECT_EQ(records.Races().GetBinNumber(2)->mStats.mRacesWon, 3);
    EXPECT_EQ(career.mWonAttackRaces, 4);
    // False means that the movie counts as played already.
    EXPECT_FALSE(career.CheckPlayOnceMovieRegister("zyl09_fmv4"));

    // The manager and the career are shared with other tests, so the timers, traps and career data
    // set here are cleared again.
    mActivity.reset();
    manager.ResetTimers();
    manager.mSpeedTraps = nullptr;  // the records are the test's own
    manager.mNumSpeedTraps = 0;
    career.ResetCareerData();
}

// When the storage has no room for an activity's variables the save says so.
TEST_F(ActivityTest, ASaveThatLosesAnActivitysVariablesReturnsFalse)
{
    GActivity& race = Make();
    race.Run();
    EventSys::Flush(0);
    Tick();
    GManager& manager = GManager::Get();
    // This block takes the whole storage but 16 bytes, which leaves too little room for the
    // activity's variables.
    ASSERT_NE(manager.AllocObjectStateBlock(0x999, GManagerBase::kObjectStateBufferSize - 16, false), nullptr);
    alignas(16) static unsigned char block[65536];
    EXPECT_FALSE(manager.SerializeGameplayData(block, sizeof(block)));
    manager.ClearObjectStateBlock(0x999);
    // The same activity saves once the space is free again, so the failure above came from the
    // lack of room alone.
    EXPECT_TRUE(manager.SerializeGameplayData(block, sizeof(block)));
}

TEST_F(ActivityTest, DoneSavesOnlyTheHeaderAndResumesThereWithNoVariables)
{
    {
        GActivity& race = Make();
        race.Run();
        EventSys::Flush(0);
        Tick();
        // Entering the done state is what makes the destructor below write a header without
        // variables.
        race.EnterState(mDone.get());
        mActivity.reset();
    }
    const unsigned char* block = GManagerBase::Get()->GetObjectStateBlock(Key("race01"));
    ASSERT_NE(block, nullptr);
    // The block's own header lies directly in front of the pointer, hence index -1. The 8 bytes
    // are the serialized header, with no table after it.
    EXPECT_EQ(reinterpret_cast<const GManagerBase::ObjectStateBlockHeader*>(block)[-1].mSize, 8u);
    const GActivity::SerializedHeader header = GActivity::ReadSerializedHeader(block);
    // The saved state is identified by the hash of its name "done", not by its vault key
    // "race_done".
    EXPECT_EQ(header.mStateNameHash, stringhash32("done"));
    EXPECT_EQ(header.mFlags, GActivity::kSaved_Running | GActivity::kSaved_Done);
    EXPECT_EQ(header.mTableBytes, 0u);

    GActivity& again = Make();
    EXPECT_EQ(again.GetCurrentState(), mDone.get());
    EXPECT_FALSE(again.mVarsInLuaVM);
}

TEST_F(ActivityTest, ChangeStateFromScriptsIsDeferredAndAnUnknownNameFails)
{
    GActivity& race = Make();
    race.Run();
    EventSys::Flush(0);
    // ChangeState is called here from outside a handler, so the activity's tables are built by
    // hand first.
    race.BuildActivityTables(L());
    lua_getglobal(L(), "ChangeState");
    lua_pushstring(L(), "done");
    lua_call(L(), 1, 0);
    EXPECT_EQ(PendingStateChanges(), (std::vector<unsigned int>{Key("race_done")}));
    // The call has only queued the change, so the calling script goes on in the state in which it
    // began.
    EXPECT_EQ(race.GetCurrentState(), mInitial.get());

    ThrowingAsserts asserts;
    lua_getglobal(L(), "ChangeState");
    lua_pushstring(L(), "unknown");
    try {
        lua_call(L(), 1, 0);
        ADD_FAILURE() << "no failure";
    } catch (const AssertionThrown& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("data error in"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("activity: Target state not found: \"unknown\""));
    }
}

// An activity without its first state cannot run: its vault is damaged.
TEST_F(ActivityTest, AnActivityWithoutAnInitialStateIsADataError)
{
    // Only the object is destroyed; the vault still has the entry for race_initial. That is enough
    // to make Run fail, because it looks among the living states.
    mInitial.reset();
    GActivity& race = Make();
    const std::string failure = FailureOf([&] { race.Run(); });
    EXPECT_THAT(failure, ::testing::HasSubstr("data error in"));
    EXPECT_THAT(failure, ::testing::HasSubstr("activity: Activity has no initial state"));
}

TEST_F(ActivityTest, HandlerFunctionsAreNamedByTheirKeyAndDetachClearsThem)
{
    GHandler& a = *mHandlers[0];
    // Room for the ten characters of a function name and the terminating zero.
    char name[16];
    a.GetFunctionName(name);
    EXPECT_EQ(std::string(name), GameplayVault::FunctionName("tick_a"));
    EXPECT_EQ(std::strlen(name), 10u);
    // Attaching runs the handler's chunk, which defines a global function under that name;
    // detaching sets the global back to nil.
    a.Attach(L());
    EXPECT_TRUE(a.mAttached);
    lua_getglobal(L(), name);
    EXPECT_TRUE(lua_isfunction(L(), -1));
    lua_pop(L(), 1);
    a.Detach(L());
    lua_getglobal(L(), name);
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_pop(L(), 1);
}

// A handler that fails, loops without end or allocates without end stops the
// game as bad data, naming the script and giving Lua's message.
TEST_F(ActivityTest, AFailingHandlerStopsAsADataErrorNamingTheScriptAndLuasMessage)
{
    // Each body replaces the attached function. The doubling string exhausts memory after some
    // tens of rounds, long before the instruction limit, so the two endless loops end for
    // different reasons.
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"error('boom')", "boom"},
        {"while true do end", "the script ran 10000000 instructions without returning"},
        {"local s = 'x' while true do s = s .. s end", "not enough memory"},
        {"nil", "the script defines no handler function"},
    };
    GHandler& a = *mHandlers[0];
    char name[16];
    a.GetFunctionName(name);
    a.Attach(L());
    for (const Case& c : cases) {
        // Gives, for example, "<name> = function() error('boom') end". The function is looked up
        // by name when the handler runs, so replacing the global is enough and the handler stays
        // attached.
        const std::string body = std::strcmp(c.body, "nil") == 0 ? "nil" : std::string("function() ") + c.body + " end";
        ASSERT_EQ(luaL_dostring(L(), (std::string(name) + " = " + body).c_str()), 0);
        MNotifySimTick tick(0.0f, 1.0f / 60.0f);
        // The delivery is built by hand and given to this one handler, so no other handler can be
        // the source of the failure.
        LuaMessageDeliveryInfo info(UCrc32(MNotifySimTick::kKind), &tick, nullptr);
        info.mLuaState = L();
        for (int i = 0; i < 3; ++i) lua_newtable(L());  // message table, activity box, variables
        const std::string failure = FailureOf([&] { a.ExecuteScriptedHandler(&info); });
        // A stopped script leaves the stack as it was at the failure. Clearing it and collecting
        // the garbage gives the memory back, so one case cannot cause the failure of the next.
        lua_settop(L(), 0);
        lua_gc(L(), LUA_GCCOLLECT, 0);
        EXPECT_THAT(failure, ::testing::HasSubstr(std::string("zyl: data error in ")));
        EXPECT_THAT(failure, ::testing::HasSubstr(std::string("script ") + name + ": "));
        EXPECT_THAT(failure, ::testing::HasSubstr(c.message)) << c.body;
    }
}

// Handlers with filter blocks: a query that is not there (passes), the
// simulation time (0 in these tests: fails), and a block whose copy would
// read past the message.
std::vector<uint8_t> FilterBlock(unsigned char source, unsigned char dest, unsigned char count, unsigned int query,
                                 unsigned int argumentBytes = 8)
{
    // The first three bytes say where in the message to read, where in the arguments to write and
    // how many bytes to copy. The query's id is at 8 and its arguments start at 12, so the default
    // block has 20 bytes.
    std::vector<uint8_t> block(12 + argumentBytes, 0);
    block[0] = source;
    block[1] = dest;
    block[2] = count;
    std::memcpy(&block[8], &query, 4);
    return block;
}
constexpr unsigned int kNoQuery = 0x1234567u;

class FilterTest : public ActivityTest {
protected:
    FilterTest()
        : ActivityTest([](VaultWriter::VaultBuilder& db) {
              // Copies message bytes 4 to 7, the time step, to the start of the query's arguments.
              const std::vector<uint8_t> pass = FilterBlock(4, 0, 4, kNoQuery);
              const std::vector<uint8_t> fail = FilterBlock(0, 4, 4, EventSys::Query::kQSimTime);
              for (const char* name : {"and", "or", "bad", "none"}) {
                  VaultWriter::CollectionBuilder* h = db.AddCollection("gameplay", name, "messagehandler");
                  if (std::strcmp(name, "none") == 0) continue;
                  // The bad block reads from offset 6 for 4 bytes and so would end at 10, past the
                  // 8 bytes of the message.
                  EXPECT_TRUE(h->SetBlob("FilterBlocks", std::strcmp(name, "bad") == 0 ? FilterBlock(6, 0, 4, kNoQuery) : pass, 0));
                  EXPECT_TRUE(h->SetBlob("FilterBlocks", fail, 1));
                  // The other handlers leave this unset, and then one passing block is enough.
                  // With the same pair of blocks, "or" accepts and "and" rejects.
                  if (std::strcmp(name, "and") == 0) h->Set("FiltersAll", 0, GameplayVault::Byte(1));
              }
          })
    {
    }
    // The handler is never attached, so the answer comes from the filter blocks alone and no
    // script runs.
    bool Passes(const char* handler)
    {
        GHandler h(Key(handler));
        MNotifySimTick tick(0.0f, 0.25f);
        LuaMessageDeliveryInfo info(UCrc32(MNotifySimTick::kKind), &tick, nullptr);
        info.mLuaState = L();
        return h.MessagePassesFilters(&info);
    }
};

TEST_F(FilterTest, NoBlocksAcceptAndOneFailingBlockRejectsInAndMode)
{
    EXPECT_TRUE(Passes("none"));
    EXPECT_FALSE(Passes("and"));
    EXPECT_TRUE(Passes("or")) << "the first passing block accepts";
    EXPECT_FALSE(Passes("bad")) << "a copy past the 8-byte payload rejects";

    // The passing block copied the time step into its query's arguments.
    Attrib::Gen::gameplay data(Key("or"), 0);
    Attrib::Blob blob;
    ASSERT_TRUE(data.FilterBlocks(blob, 0));
    float copied;
    // The arguments start 12 bytes into the block. The handler is gone by now, so finding the 0.25
    // here shows that the copy went into the vault's own data and stays there.
    std::memcpy(&copied, static_cast<unsigned char*>(blob.mData) + 12, 4);
    EXPECT_EQ(copied, 0.25f);
}

// A handler whose blob is a precompiled chunk is refused; one whose LZ
// container does not unpack runs nothing.
class ChunkTest : public ActivityTest {
protected:
    ChunkTest()
        : ActivityTest([](VaultWriter::VaultBuilder& db) {
              const std::string source = "compiled_ran = true";
              // The text starts with the signature of a Lua 5.1 binary chunk. The length 5 covers
              // ESC, "Lua" and the version byte; the zero after it is added as a character. Both
              // this chunk and the cut one carry the same source, so compiled_ran would betray
              // either of them running.
              const std::string compiled = std::string("\x1bLua\x51", 5) + '\0' + source;
              EXPECT_TRUE(db.AddCollection("gameplay", "compiled", "messagehandler")
                              ->SetBlob("bytecode", GameplayVault::Bytes(compiled)));
              std::vector<uint8_t> packed =
                  LZWriteContainer(LZFormat::RAWW, source.data(), source.size());
              // The container's header still describes the full contents, so unpacking must notice
              // that the last 4 bytes are gone.
              packed.resize(packed.size() - 4);  // cut short
              EXPECT_TRUE(db.AddCollection("gameplay", "cut", "messagehandler")->SetBlob("bytecode", packed));
              EXPECT_TRUE(db.AddCollection("gameplay", "syntax", "messagehandler")
                              ->SetBlob("bytecode", GameplayVault::Bytes("x = = 1")));
          })
    {
    }
};

TEST_F(ChunkTest, PrecompiledAndBrokenChunksStayDetached)
{
    for (const char* name : {"compiled", "cut"}) {
        GHandler h(Key(name));
        h.Attach(L());
        // Attach turns these two down quietly and raises no data error, unlike the chunk with the
        // syntax error.
        EXPECT_FALSE(h.mAttached) << name;
        lua_getglobal(L(), "compiled_ran");
        EXPECT_TRUE(lua_isnil(L(), -1)) << name;
        lua_pop(L(), 1);
    }
}

TEST_F(ChunkTest, ASyntaxErrorStopsAsADataErrorWithLuasMessage)
{
    GHandler h(Key("syntax"));
    char name[16];
    h.GetFunctionName(name);
    const std::string failure = FailureOf([&] { h.Attach(L()); });
    EXPECT_THAT(failure, ::testing::HasSubstr(std::string("script ") + name + ": [string \"" + name + "\"]:1:"));
    EXPECT_THAT(failure, ::testing::HasSubstr("unexpected symbol near '='"));
}

}  // namespace
