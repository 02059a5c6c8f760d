// Gameplay activities: states, handler registration, message handling and
// the script variables kept across sessions.
#include "gameplay/GActivity.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GSaveWords.h"
#include "gameplay/GVault.h"
#include "lua/LuaRuntime.h"

namespace {

// Null while there is no script runtime; the callers here then skip their script work.
lua_State* ScriptState()
{
    LuaRuntimeBase* runtime = LuaRuntimeBase::Find();
    return runtime != nullptr ? runtime->mState : nullptr;
}

// Zero stands for no state or no name. SerializeVars stores this hash, and DeserializeVars looks
// for no state when it reads zero.
unsigned int NameHash(const GState* state)
{
    if (state == nullptr) return 0;
    const char* name = state->Name().GetString();
    return name != nullptr ? stringhash32(name) : 0;
}

// A null state or a missing name matches nothing, so mCurrentState can be passed without a check.
bool IsNamed(const GState* state, const char* name)
{
    const char* own = state != nullptr ? state->Name().GetString() : nullptr;
    return own != nullptr && std::strcmp(own, name) == 0;
}

}  // namespace

// Restoring may set mCurrentState, but mRunning stays false: handlers are registered and triggers
// activated only once Run is called.
GActivity::GActivity(const unsigned int& collectionKey) : GRuntimeInstance(collectionKey, kType)
{
    // An activity made again (a new session, a loaded save) resumes where it was.
    DeserializeVars();
}

GActivity::~GActivity()
{
    // Saving has to come before Reset, which drops the Lua table and the current state that
    // SerializeVars reads.
    if (Persistent()) SerializeVars(true);
    if (AutoReset()) Reset();
    // Without AutoReset nothing has suspended the activity, so the post office may still hold this
    // pointer. After a Reset the call returns at once.
    UnregisterMessageHandlers();
    mStateHandlers.clear();
}

// ---- states and handlers ------------------------------------------------------------

bool GActivity::CollectionIsStateForActivity(GState* state)
{
    // A zero key means the state names no template, and is ruled out before the ancestry test.
    return state->templateref().mCollectionKey != 0 && IsDerivedFromTemplate(state->templateref().mCollectionKey);
}

bool GActivity::CollectionIsHandlerForState(GState* state, GHandler* handler)
{
    if (handler->stateref().mCollectionKey != state->GetCollectionKey()) return false;
    // Names are not kept at run time; a collection's key is its name's hash,
    // so the key comparison also covers a reference by the same name.
    const unsigned int owner = handler->activityref().mCollectionKey;
    // A handler may belong to this activity itself or to a template it derives from, so derived
    // activities inherit handlers.
    return owner == GetCollectionKey() || (owner != 0 && IsDerivedFromTemplate(owner));
}

// With a null vector it only counts, which lets GatherStatesAndHandlers size each vector before
// filling it.
unsigned int GActivity::StoreHandlers(GState* state, GHandlerVector* handlers)
{
    unsigned int count = 0;
    for (GObjectIterator<GHandler> it(~0u); it.IsValid(); it.Advance()) {
        if (!CollectionIsHandlerForState(state, it.GetInstance())) continue;
        if (handlers != nullptr) handlers->push_back(it.GetInstance());
        ++count;
    }
    return count;
}

void GActivity::GatherStatesAndHandlers()
{
    mStateHandlers.clear();
    // Indexing the map creates an empty entry, so a state without handlers is still present.
    // RegisterMessageHandlers and HandleMessage both assert that the current state is found.
    for (GObjectIterator<GState> it(~0u); it.IsValid(); it.Advance())
        if (CollectionIsStateForActivity(it.GetInstance())) mStateHandlers[it.GetInstance()];
    for (auto& [state, handlers] : mStateHandlers) {
        handlers.reserve(StoreHandlers(state, nullptr));
        StoreHandlers(state, &handlers);
    }
}

GState* GActivity::GetStateByName(const char* name)
{
    // Searches only the gathered map, so it finds nothing after Suspend has emptied it. The map is
    // ordered by pointer, which decides between two states of the same name.
    for (auto& entry : mStateHandlers)
        if (IsNamed(entry.first, name)) return entry.first;
    return nullptr;
}

// Moves the registration to the given state, dropping that of the previous one first. The state
// must be in mStateHandlers, so the map has to be gathered beforehand; repeating the call for the
// same state does nothing.
void GActivity::RegisterMessageHandlers(GState* state)
{
    if (state == mRegisteredHandlersState) return;
    if (mRegisteredHandlersState != nullptr) UnregisterMessageHandlers();
    StateToHandlers::iterator iterState = mStateHandlers.find(state);
    bAssertMsg(iterState != mStateHandlers.end(), "iterState != this->mStateHandlers.end()");
    mRegisteredKinds.clear();
    if (LuaPostOffice* office = LuaPostOffice::Find())
        for (GHandler* handler : iterState->second) {
            // There is one registration per handler, not per kind: two handlers of one kind
            // register it twice and are recorded twice, so UnregisterMessageHandlers makes the
            // same number of calls.
            office->RegisterHandler(handler->GetMessageKind(), this);
            mRegisteredKinds.push_back(handler->GetMessageKind());
        }
    mRegisteredHandlersState = state;
}

void GActivity::UnregisterMessageHandlers()
{
    // A null state marks that nothing is registered, which makes repeated calls harmless.
    if (mRegisteredHandlersState == nullptr) return;
    if (LuaPostOffice* office = LuaPostOffice::Find())
        for (unsigned int kind : mRegisteredKinds) office->UnregisterHandler(kind, this);
    mRegisteredKinds.clear();
    mRegisteredHandlersState = nullptr;
}

namespace {

// Children deeper than this are data that loops back on itself.
constexpr int kMaxChildDepth = 32;

// Walks the node and its children, adding or removing one activation reference on each connected
// trigger. References are counted, so every activating walk needs a matching deactivating one; the
// mRunning tests in Run and Suspend keep them paired.
void ActivateTriggersBelow(bool activate, GRuntimeInstance* node, int depth)
{
    // Connections are read only once the node's list is marked locked; its children are visited
    // either way.
    if ((node->mFlags & GRuntimeInstance::kFlag_ConnectionsLocked) != 0) {
        for (unsigned int i = 0; i < node->GetNumConnected(); ++i) {
            GRuntimeInstance* connected = node->GetConnectionAt(i);
            GTrigger* trigger = GRuntimeInstance::FindObject<GTrigger>(connected->GetCollectionKey());
            // Connected objects that are not triggers are passed over.
            if (trigger == nullptr) continue;
            if (activate) {
                trigger->AddActivationReference();
            } else {
                trigger->RemoveActivationReference();
            }
        }
    }
    // The root is depth 0, so a node at depth 32 still has its own triggers handled but its
    // children are not followed. This ends the recursion when the data forms a loop.
    if (depth >= kMaxChildDepth) return;
    const unsigned int children = node->Num_Children();
    for (unsigned int i = 0; i < children; ++i) {
        if (GRuntimeInstance* child = GManagerBase::Get()->FindInstance(node->Children(i).mCollectionKey))
            ActivateTriggersBelow(activate, child, depth + 1);
    }
}

}  // namespace

void GActivity::ActivateReferencedTriggers(bool activate, GRuntimeInstance* node)
{
    ActivateTriggersBelow(activate, node, 0);
}

// ---- running -------------------------------------------------------------------------

void GActivity::PostChangeState(GState* state)
{
    // The event carries two collection keys rather than pointers. The state is dereferenced here,
    // so it must not be null.
    new (EventSys::Event::Allocate(sizeof(EChangeState), 0)) EChangeState(GetCollectionKey(), state->GetCollectionKey());
}

// Starts a fresh activity or resumes one that already has a state. A fresh start posts a change to
// "initial" and leaves mCurrentState for EnterState to set; a resumed one registers its handlers
// again without running the enter handlers a second time.
void GActivity::Run()
{
    if (mRunning) return;
    // Suspend empties this map, so it is rebuilt here before any state is looked up or registered.
    if (mStateHandlers.empty()) GatherStatesAndHandlers();
    mRunning = true;
    ActivateReferencedTriggers(true, this);
    if (mCurrentState == nullptr) {
        GState* initial = GetStateByName("initial");
        // The states come with the activity's vault: one without its first state is damaged.
        if (initial == nullptr) bDataError(GVault::SourceFileOf(GetCollectionKey()), "activity", "Activity has no initial state");
        PostChangeState(initial);
    } else {
        RegisterMessageHandlers(mCurrentState);
    }
}

// Keeps mCurrentState and the script variables, so a later Run carries on from the same state.
void GActivity::Suspend()
{
    if (!mRunning) return;
    mRunning = false;
    ActivateReferencedTriggers(false, this);
    UnregisterMessageHandlers();
    mStateHandlers.clear();
}

void GActivity::Reset()
{
    // Suspending comes first so that the trigger references and message registrations are given
    // back before the state is forgotten.
    Suspend();
    if (lua_State* state = ScriptState()) ClearActivityVars(state);
    // The stored block goes as well as the Lua table: ClearActivityVars resets mVarsInLuaVM, so
    // the next use calls DeserializeVars, which would otherwise read the old values back.
    GManagerBase::Get()->ClearObjectStateBlock(GetCollectionKey());
    // With no current state, the next Run begins again at "initial".
    mCurrentState = nullptr;
}

void GActivity::EnterState(GState* state)
{
    // This may set mCurrentState from the saved block, so it runs before the comparison below.
    if (!mVarsInLuaVM) DeserializeVars();
    if (state == mCurrentState) return;
    // The exit message is sent while the old state is still current, because HandleMessage picks
    // its handlers by mCurrentState.
    if (mCurrentState != nullptr) HandleLocalMessage(UCrc32(MStateExit::kKind));
    UnregisterMessageHandlers();
    // Set before the enter message so that the new state's handlers receive it. A null state
    // leaves the activity with no current state and nothing registered.
    mCurrentState = state;
    if (state != nullptr) {
        RegisterMessageHandlers(state);
        HandleLocalMessage(UCrc32(MStateEnter::kKind));
    }
}

// ---- messages ------------------------------------------------------------------------

void GActivity::HandleMessage(LuaMessageDeliveryInfo* info)
{
    lua_State* state = info->mLuaState;
    bAssertMsg(mCurrentState != nullptr, "this->mCurrentState != NULL");
    // The map must still be gathered when a message arrives; after Suspend it is empty and the
    // assertion below would fail.
    StateToHandlers::iterator iterState = mStateHandlers.find(mCurrentState);
    bAssertMsg(iterState != mStateHandlers.end(), "this->mCurrentState != NULL");

    int top = 0;
    bool ran = false;
    for (GHandler* handler : iterState->second) {
        // The vector holds the state's handlers for all kinds, so the others are skipped here.
        if (handler->GetMessageKind() != info->mMessageKind.mCRC) continue;
        // Both contexts are filled in before the filters run, since filters and handler work from
        // the same delivery info.
        info->mActivityContext = this;
        info->mHandlerContext = handler;
        if (!handler->MessagePassesFilters(info)) continue;
        info->BuildMessageTable();
        // The activity's tables are built once, for the first handler that passes its filters, and
        // shared by the later ones. If no handler passes, they are not built at all.
        if (!ran) top = BuildActivityTables(state);
        ran = true;
        handler->HandleMessage(info);
    }
    // Drops the activity userdata and variable table that BuildActivityTables left on the Lua
    // stack, along with anything the handlers left above them.
    if (ran) lua_settop(state, top);
}

void GActivity::HandleLocalMessage(UCrc32 kind)
{
    // Delivers straight to this activity without the post office, so no registration is needed.
    // EnterState uses it for the enter and exit messages; without a script runtime or a current
    // state it does nothing.
    lua_State* state = ScriptState();
    if (state == nullptr || mCurrentState == nullptr) return;
    LuaMessageDeliveryInfo info(kind, nullptr, nullptr);
    info.mLuaState = state;
    info.mActivityContext = this;
    HandleMessage(&info);
}

// ---- script tables ----------------------------------------------------------------------

void GActivity::PushVarsName(lua_State* state) const
{
    // Names are not kept at run time: the key names the registry slot.
    char name[24];
    // Ten characters of prefix, eight hex digits and the terminator take 19 of the 24 bytes. Key
    // 0x1A2B gives "GActivity_00001A2B".
    std::snprintf(name, sizeof(name), "GActivity_%08X", GetCollectionKey());
    lua_pushstring(state, name);
}

// Leaves the activity's userdata and its variable table on the stack and returns the height from
// before, which the caller restores when the handlers are done.
int GActivity::BuildActivityTables(lua_State* state)
{
    const int top = lua_gettop(state);
    // Lua owns only this box holding one pointer; the activity itself is not Lua's to free.
    GActivity** box = static_cast<GActivity**>(lua_newuserdata(state, sizeof(GActivity*)));
    *box = this;
    if (LuaBindery* bindery = LuaBindery::Find()) bindery->AttachMetatable(state, "GRuntimeInstance");
    PushActivityVars(state);
    lua_pushlightuserdata(state, this);
    // The activity travels as the closure's upvalue. The global "ChangeState" is overwritten on
    // each call, so it acts on the activity whose tables were built last.
    lua_pushcclosure(state, ChangeStateFromScript, 1);
    lua_setglobal(state, "ChangeState");
    return top;
}

// Leaves the variable table on top of the stack, creating and registering an empty one if there is
// none.
void GActivity::PushActivityVars(lua_State* state)
{
    // Saved variables must be loaded before an empty table can be made: once mVarsInLuaVM is set
    // below, this restore is no longer tried.
    if (!mVarsInLuaVM) DeserializeVars();
    PushVarsName(state);
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        PushVarsName(state);
        // The stack is now table, name, table. The rawset takes the upper two and leaves the first
        // table for the caller.
        lua_pushvalue(state, -2);
        lua_rawset(state, LUA_REGISTRYINDEX);
    }
    mVarsInLuaVM = true;
}

void GActivity::ClearActivityVars(lua_State* state)
{
    PushVarsName(state);
    // Storing nil removes the registry entry, so the registry no longer keeps the table alive.
    lua_pushnil(state);
    lua_rawset(state, LUA_REGISTRYINDEX);
    mVarsInLuaVM = false;
}

// Expects exactly one string argument, the target state's name. The change goes out as an
// EChangeState event instead of a direct EnterState call.
int GActivity::ChangeStateFromScript(lua_State* state)
{
    bAssertMsg(lua_gettop(state) == 1, "lua_gettop( luaState ) == 1");
    bAssertMsg(lua_isstring(state, 1), "lua_isstring( luaState, 1 )");
    bAssertMsg(lua_islightuserdata(state, lua_upvalueindex(1)), "lua_islightuserdata( luaState, lua_upvalueindex( 1 ) )");
    GActivity* activity = static_cast<GActivity*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* stateName = lua_tostring(state, 1);
    bAssertMsg(activity != nullptr, "activity");
    bAssertMsg(stateName != nullptr, "stateName");
    GState* target = activity->GetStateByName(stateName);
    // The script came with the activity: a state it names that is not there is damaged data.
    if (target == nullptr)
        bDataError(GVault::SourceFileOf(activity->GetCollectionKey()), "activity", "Target state not found: \"%s\"",
                   stateName);
    activity->PostChangeState(target);
    return 0;
}

// ---- saved variables ------------------------------------------------------------------

void GActivity::WriteSerializedHeader(const SerializedHeader& header, unsigned char* out)
{
    // The eight bytes hold the state hash at 0 to 3, the flags at 4 and 5 and the table size at 6
    // and 7. ReadSerializedHeader must use the same offsets, or stored blocks no longer read back
    // correctly.
    PutSaveWord(out, header.mStateNameHash);
    PutSaveHalf(out + 4, header.mFlags);
    PutSaveHalf(out + 6, header.mTableBytes);
}

GActivity::SerializedHeader GActivity::ReadSerializedHeader(const unsigned char* in)
{
    return SerializedHeader{GetSaveWord(in), static_cast<unsigned short>(GetSaveHalf(in + 4)),
                            static_cast<unsigned short>(GetSaveHalf(in + 6))};
}

bool GActivity::SerializeVars(bool clearScriptCopy)
{
    // With no variables in Lua there is nothing newer to store. The existing block is left alone
    // and this counts as success.
    if (!mVarsInLuaVM) return true;
    lua_State* state = ScriptState();
    if (state == nullptr) return true;
    const int top = lua_gettop(state);
    const bool persistent = Persistent();

    SerializedHeader header = {NameHash(mCurrentState), 0, 0};
    if (mRunning) header.mFlags |= kSaved_Running;
    // An activity in its "done" state stores only the header, with a table size of zero; its
    // variables are not kept.
    const bool done = IsNamed(mCurrentState, "done");
    if (done) header.mFlags |= kSaved_Done;

    unsigned int tableBytes = 0;
    bool haveTable = false;
    if (!done) {
        PushVarsName(state);
        lua_rawget(state, LUA_REGISTRYINDEX);
        haveTable = lua_istable(state, -1);
        // Passing null only measures the table, so that the block can be allocated at its exact
        // size before the second call writes into it.
        if (haveTable) tableBytes = LuaRuntimeBase::SerializeTable(state, nullptr, !persistent);
    }
    // The byte count is kept in 16 bits; such a table never fits the storage anyway.
    unsigned char* block = tableBytes <= 0xFFFFu
                               ? GManagerBase::Get()->AllocObjectStateBlock(GetCollectionKey(),
                                                                            sizeof(SerializedHeader) + tableBytes,
                                                                            persistent)
                               : nullptr;
    if (block == nullptr) {
        bReleasePrintf("Not enough storage for activity: data will be lost!\n");
    } else {
        // The narrowing loses nothing, because a block exists only when the size is at most
        // 0xFFFF.
        header.mTableBytes = static_cast<unsigned short>(tableBytes);
        WriteSerializedHeader(header, block);
        if (haveTable) {
            // Serialises the table still on top of the stack from the lookup above, so nothing may
            // be pushed in between.
            const unsigned int written =
                LuaRuntimeBase::SerializeTable(state, block + sizeof(SerializedHeader), !persistent);
            bAssertMsg(written == tableBytes,
                       "Serialized table has a different footprint than expected. This is not possible.");
        }
    }
    lua_settop(state, top);
    // The Lua copy is cleared even when no block could be had, so a failed save with this flag
    // loses the variables.
    if (clearScriptCopy) ClearActivityVars(state);
    return block != nullptr;
}

// Restores the current state and then the variable table from the activity's block. Without a
// block it changes nothing, and the state can be restored even when the variables cannot.
void GActivity::DeserializeVars()
{
    GManagerBase* manager = GManagerBase::Get();
    unsigned char* data = manager->GetObjectStateBlock(GetCollectionKey());
    if (data == nullptr) return;
    // A block from a save may be too short to hold even the header.
    if (reinterpret_cast<const GManagerBase::ObjectStateBlockHeader*>(data)[-1].mSize < sizeof(SerializedHeader)) {
        bReleasePrintf("Saved block of activity %08X is too short; not restored\n", GetCollectionKey());
        return;
    }
    // The saved state is found by name hash among the gathered states. If the map was empty it is
    // filled only for this call and emptied at the end, and Run gathers it again.
    const bool gathered = mStateHandlers.empty();
    if (gathered) GatherStatesAndHandlers();

    const SerializedHeader header = ReadSerializedHeader(data);
    // The saved state is where a re-made activity resumes; one already in a
    // state keeps it.
    if (header.mStateNameHash != 0 && mCurrentState == nullptr) {
        GState* saved = nullptr;
        for (auto& entry : mStateHandlers)
            if (NameHash(entry.first) == header.mStateNameHash) saved = entry.first;
        bAssertMsg(saved != nullptr, "Unable to find activity state after deserializing");
        mCurrentState = saved;
    }
    lua_State* state = ScriptState();
    // The block's own header lies directly in front of its data, hence the index of -1.
    const unsigned int blockSize = reinterpret_cast<const GManagerBase::ObjectStateBlockHeader*>(data)[-1].mSize;
    if (header.mTableBytes != 0 && state != nullptr) {
        // The table size comes from the stored data, so it is checked against the real block
        // before any byte is read: a table of 100 bytes needs a block of at least 108.
        if (sizeof(SerializedHeader) + header.mTableBytes > blockSize) {
            bReleasePrintf("Saved variables of activity %08X are larger than their block; not restored\n",
                           GetCollectionKey());
        } else {
            const unsigned int bytesLoaded = LuaRuntimeBase::DeserializeTable(
                state, data + sizeof(SerializedHeader), header.mTableBytes, !Persistent());
            // Bytes that are no table were reported and are not restored.
            if (bytesLoaded != 0) {
                bAssertMsg(bytesLoaded == header.mTableBytes, "bytesLoaded == header.mTableBytes");
                PushVarsName(state);
                // The table was on top and the name was pushed after it; rawset wants the key
                // below the value, so the name is moved under the table.
                lua_insert(state, -2);
                lua_rawset(state, LUA_REGISTRYINDEX);
                mVarsInLuaVM = true;
            }
        }
    }
    if (gathered) mStateHandlers.clear();
}
