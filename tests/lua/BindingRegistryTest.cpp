// What the scripts find after the game is bound: every registered name in
// its place and nothing else there, and the race status, racer, career and
// car methods under their script names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gameplay/GCareer.h"
#include "gameplay/GMarker.h"
#include "gameplay/GTrigger.h"
#include "lua/LuaBindingRegistry.h"
#include "ScriptRaceFixture.h"

namespace {

using LuaBindingRegistry::Name;
using ScriptRace::Car;
using ScriptRace::PlayerCar;
using LuaBindingRegistry::Place;

// Compares the registry's list of script names with what a bound Lua state really holds, then
// calls some of the bound methods from scripts. The fixture makes sure a career exists, lets its
// base prepare the state, and offers PushScope and IsBound, which look names up with raw access so
// that inherited entries don't count. The first test walks the list in both directions; the later
// ones run scripts and read the results from Lua globals or straight from the race and career
// objects. Where and Listed only word the failure messages.
std::string Where(const Name& name)
{
    const std::string key = name.key;
    switch (name.place) {
    case Place::kGlobalFunction:
    case Place::kGlobalObject: return key;
    case Place::kTableFunction: return std::string(name.scope) + "." + key;
    case Place::kMethod: return std::string(name.scope) + ":" + key;
    }
    return key;
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) out += "\n  " + name;
    return out;
}

class BindingRegistryTest : public ScriptRace::Fixture {
protected:
    void SetUp() override
    {
        // The career exists before the scripts are bound, as in the game.
        if (GCareer::Get() == nullptr) GCareer::Init();
        Fixture::SetUp();
    }

    // Pushes the table or metatable that holds the name's place.
    void PushScope(const Name& name)
    {
        // Methods live in the class's metatable, kept in the registry, and table functions in a
        // global table. Either way exactly one value is pushed, which is nil if the scope doesn't
        // exist, so callers check for a table before indexing it.
        if (name.place == Place::kMethod) {
            luaL_getmetatable(L(), name.scope);
        } else {
            lua_pushstring(L(), name.scope);
            lua_rawget(L(), LUA_GLOBALSINDEX);
        }
    }
    // Whether the name is bound in its place as what it should be.
    bool IsBound(const Name& name)
    {
        if (name.place == Place::kGlobalFunction || name.place == Place::kGlobalObject) {
            lua_pushstring(L(), name.key);
            lua_rawget(L(), LUA_GLOBALSINDEX);
        } else {
            PushScope(name);
            if (!lua_istable(L(), -1)) {
                // An absent scope means the name is not bound; a raw lookup on nil would be an
                // error in Lua.
                lua_settop(L(), 0);
                return false;
            }
            lua_pushstring(L(), name.key);
            lua_rawget(L(), -2);
        }
        // A global object must carry the metatable named by its scope; the other three kinds must
        // be C functions.
        const bool bound = name.place == Place::kGlobalObject ? LuaBoxes::HasMetatable(L(), -1, name.scope)
                                                              : lua_iscfunction(L(), -1) != 0;
        lua_settop(L(), 0);
        return bound;
    }
};

// The first pass gathers the registered names and checks that each is bound. The second walks the
// real tables and needs the finished set, so the two can't be merged.
TEST_F(BindingRegistryTest, EveryRegisteredNameIsBoundAndNothingElseBesideThem)
{
    std::set<std::tuple<Place, std::string, std::string>> registered;
    std::vector<const Name*> scopes;  // one name of each table and class
    std::vector<std::string> twice, missing, unregistered;
    for (const Name& name : LuaBindingRegistry::Names()) {
        const std::string scope = name.scope != nullptr ? name.scope : "";
        const bool holdsMore = name.place == Place::kTableFunction || name.place == Place::kMethod;
        // An entry with an empty key marks a table or class as already seen, so scopes gets one
        // name for each and no table is walked twice.
        if (holdsMore && !registered.contains({name.place, scope, ""})) {
            registered.insert({name.place, scope, ""});
            scopes.push_back(&name);
        }
        // insert reports false for an entry already in the set. Place and scope are part of the
        // entry, so the same key in two classes is no duplicate.
        if (!registered.insert({name.place, scope, name.key}).second) twice.push_back(Where(name));
        if (!IsBound(name)) missing.push_back(Where(name));
    }
    for (const Name* scope : scopes) {
        PushScope(*scope);
        // Names of an absent scope are already in missing, as IsBound failed for them.
        if (!lua_istable(L(), -1)) continue;
        // A nil key starts the walk at the first entry.
        lua_pushnil(L());
        while (lua_next(L(), -2) != 0) {
            // Only the value is popped; lua_next needs the key to find the next entry.
            lua_pop(L(), 1);
            // The type is checked first because lua_tostring would turn a number key into a string
            // in place and upset lua_next.
            const std::string key = lua_type(L(), -1) == LUA_TSTRING ? lua_tostring(L(), -1) : "(not a name)";
            // Metatables serve as their own __index, an entry the registry doesn't list.
            const bool own = scope->place == Place::kMethod && key == "__index";
            if (!own && !registered.contains({scope->place, scope->scope, key}))
                unregistered.push_back(Where({scope->place, scope->scope, key.c_str(), nullptr}));
        }
        lua_settop(L(), 0);
    }
    EXPECT_TRUE(twice.empty()) << "registered twice:" << Listed(twice);
    EXPECT_TRUE(missing.empty()) << "registered but not bound:" << Listed(missing);
    EXPECT_TRUE(unregistered.empty()) << "bound but not registered:" << Listed(unregistered);
}

TEST_F(BindingRegistryTest, TheCopLapNoticeKeepsItsPrefixAsKey)
{
    // The key repeats the table's name, so scripts must write Game.Game_NotifyCopMadeALap; the
    // shorter spelling finds nil.
    EXPECT_TRUE(Holds("Game.Game_NotifyCopMadeALap ~= nil"));
    EXPECT_TRUE(Holds("Game.NotifyCopMadeALap == nil"));
}

TEST_F(BindingRegistryTest, TheRaceStatusGivesRacerRecordsOnlyForRacers)
{
    Car& racer = AddAICar();
    // A real car that never joins the race: its box converts, but no racer record belongs to it.
    RaceTest::RacerCar bystander;
    SetCar("racerCar", &racer);
    SetCar("bystander", &bystander);
    // The two damage ratios add up to 0.75, and all three numbers are exact in binary, so the
    // script can compare with ==.
    Run("nobody = RaceStatus:GetRacerInfo(bystander) none = RaceStatus:GetRacerInfo(nil) "
        "info = RaceStatus:GetRacerInfo(racerCar) info:AppendDamageRatio(0.25) info:AppendDamageRatio(0.5) "
        "damage = info:GetDamageRatio() info:SetName('Razor') info:Finish(4)");
    EXPECT_TRUE(Holds("nobody == nil and none == nil and damage == 0.75"));
    // The script's box refers to the race's own record and not to a copy, so its changes show up
    // here.
    EXPECT_STREQ(Racer(0).GetName(), "Razor");
    EXPECT_EQ(Racer(0).GetFinishReason(), 4);
}

TEST_F(BindingRegistryTest, MethodsAnswerUnderTheirScriptNames)
{
    mParms.mTimeLimit = 90.0f;
    RaceType("timedcircuit");
    // Starting from a quick race makes the career check false at first, so that
    // Game.SetCareerContext below has something to change.
    Race().SetRaceContext(GRace::kRaceContext_QuickRace);
    PlayerCar& player = AddPlayerCar();
    Car& ai = AddAICar();
    SetCar("player", &player);
    SetCar("ai", &ai);
    for (const char* holds : {"RaceStatus:IsTimeLimited()", "RaceStatus:IsTimedCircuit()", "not RaceStatus:IsCareerMode()",
                              "RaceStatus:GetNumRacers() == 2", "player:IsPlayer()", "not ai:IsPlayer()"})
        EXPECT_TRUE(Holds(holds)) << holds;
    Run("Game.SetCareerContext() RaceStatus:SetTaskTime(12.5) RaceStatus:SetDamageLimit(3) "
        "Career:SetPendingFEMovie('ending')");
    EXPECT_TRUE(Holds("RaceStatus:IsCareerMode()"));
    EXPECT_EQ(Race().mTaskTime, 12.5f);
    EXPECT_EQ(Race().mDamageLimit, 3);
    EXPECT_STREQ(GCareer::Get()->GetPendingFEMovie(), "ending");
    // The career is created only if none exists and may serve later tests, so the pending movie is
    // taken back.
    GCareer::Get()->SetPendingFEMovie(nullptr);
}

// Scripts pass every race object as the same kind of box: a member that
// wants a trigger takes nothing from a box of a marker.
TEST_F(BindingRegistryTest, CheckpointsTakeOnlyTriggers)
{
    GTrigger gate(0x7e5a0011u);
    GMarker post(0x7e5a0012u);
    LuaBoxes::PushBox(L(), &gate, LuaBoxes::kInstanceMeta);
    lua_setglobal(L(), "gate");
    LuaBoxes::PushBox(L(), &post, LuaBoxes::kInstanceMeta);
    lua_setglobal(L(), "post");
    // The marker goes first: had it been accepted, the trigger would end up at index 1 and not 0.
    // A refused object is simply not found, which gives -1.
    Run("RaceStatus:AddCheckpoint(post) RaceStatus:AddCheckpoint(gate) "
        "atGate = RaceStatus:FindCheckpointIndex(gate) atPost = RaceStatus:FindCheckpointIndex(post)");
    EXPECT_TRUE(Holds("atGate == 0 and atPost == -1"));
    ASSERT_EQ(Race().mCheckpoints.size(), 1u);
    EXPECT_EQ(Race().mCheckpoints[0], &gate);
    // The list holds the address of gate, a local, so it is emptied before gate goes out of scope.
    Run("RaceStatus:ClearCheckpoints()");
}

}  // namespace
