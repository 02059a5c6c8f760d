// Gameplay activities: small script state machines. An activity's states
// own script handlers, each a Lua function run when a message of its kind
// reaches the activity while that state is current. The activity keeps its
// script variables in a Lua table and, between sessions, in its object state
// block.
#pragma once

#include <map>
#include <vector>

#include "core/containers/QxSTLAllocator.h"
#include "core/hash/UCrc32.h"
#include "gameplay/GRuntimeInstance.h"

struct lua_State;

class GState : public GRuntimeInstance {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_State;
    explicit GState(const unsigned int& collectionKey) : GRuntimeInstance(collectionKey, kType) {}
    GameplayObjType GetType() const override { return kType; }
};

class GHandler : public GRuntimeInstance {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_Handler;
    // Chunks up to this size are decompressed without allocating.
    static constexpr unsigned int kLocalBytecodeBuffer = 4096;

    explicit GHandler(const unsigned int& collectionKey) : GRuntimeInstance(collectionKey, kType) {}
    ~GHandler() override;
    GameplayObjType GetType() const override { return kType; }

    // Runs the handler's chunk once, which defines its function.
    void Attach(lua_State* state);
    void Detach(lua_State* state);
    void HandleMessage(LuaMessageDeliveryInfo* info) { ExecuteScriptedHandler(info); }
    void ExecuteScriptedHandler(LuaMessageDeliveryInfo* info);
    bool MessagePassesFilters(LuaMessageDeliveryInfo* info);
    // The message kind this handler answers.
    unsigned int GetMessageKind() const { return MessageKind(); }
    // "h_%08X" of the collection key: the script global of the function.
    void GetFunctionName(char (&name)[16]) const;

    bool mAttached = false;

private:
    bool RunChunk(lua_State* state, const unsigned char* data, unsigned int size);
    // A script that cannot run stops the game as bad data of the gameplay pack.
    [[noreturn]] void StopOnScriptError(const char* name, const char* message) const;
};

typedef std::vector<GHandler*, xcore::qxstl_std_allocator<GHandler*, _kCategoryIndex_Gameplay, 0>> GHandlerVector;

class GActivity : public GRuntimeInstance {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_Activity;
    typedef std::map<GState*, GHandlerVector, std::less<GState*>,
                     xcore::qxstl_std_allocator<std::pair<GState* const, GHandlerVector>, _kCategoryIndex_Gameplay, 0>>
        StateToHandlers;

    // The saved form of the variables, ahead of the serialised table.
    struct SerializedHeader {
        unsigned int mStateNameHash;
        unsigned short mFlags;
        unsigned short mTableBytes;
    };
    static_assert(sizeof(SerializedHeader) == 8);
    // The header as it lies in a state block (and so in a save): its words
    // most significant byte first.
    static void WriteSerializedHeader(const SerializedHeader& header, unsigned char* out);
    static SerializedHeader ReadSerializedHeader(const unsigned char* in);
    enum : unsigned short { kSaved_Running = 0x1, kSaved_Done = 0x2 };

    explicit GActivity(const unsigned int& collectionKey);
    ~GActivity() override;
    GameplayObjType GetType() const override { return kType; }

    void Run();
    void Suspend();
    void Reset();
    void EnterState(GState* state);
    GState* GetStateByName(const char* name);
    // Runs the current state's handlers of a delivered message (the post
    // office calls it for the kinds this activity registered).
    virtual void HandleMessage(LuaMessageDeliveryInfo* info);
    void HandleLocalMessage(UCrc32 kind);

    // Stores the script variables and state in the activity's block; false
    // when the storage had no room for them (they are lost).
    bool SerializeVars(bool clearScriptCopy);
    void DeserializeVars();
    void PushActivityVars(lua_State* state);
    void ClearActivityVars(lua_State* state);
    int BuildActivityTables(lua_State* state);
    static int ChangeStateFromScript(lua_State* state);

    void GatherStatesAndHandlers();
    unsigned int StoreHandlers(GState* state, GHandlerVector* handlers);
    bool CollectionIsStateForActivity(GState* state);
    bool CollectionIsHandlerForState(GState* state, GHandler* handler);
    void RegisterMessageHandlers(GState* state);
    void UnregisterMessageHandlers();
    void ActivateReferencedTriggers(bool activate, GRuntimeInstance* node);

    bool IsRunning() const { return mRunning; }
    GState* GetCurrentState() const { return mCurrentState; }

    GState* mCurrentState = nullptr;
    GState* mRegisteredHandlersState = nullptr;
    // The message kinds registered for that state: unregistering reads these,
    // not the handlers, which a session's end may have destroyed already.
    std::vector<unsigned int, xcore::qxstl_std_allocator<unsigned int, _kCategoryIndex_Gameplay, 0>> mRegisteredKinds;
    StateToHandlers mStateHandlers;
    bool mRunning = false;
    bool mVarsInLuaVM = false;

private:
    // Pushes the registry slot name of the variable table.
    void PushVarsName(lua_State* state) const;
    void PostChangeState(GState* state);
};
