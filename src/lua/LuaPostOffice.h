// The script post office: carries messages sent to port "Gameplay" to the
// gameplay activities registered for their kinds, and keeps the directory
// through which scripts find the post functions of messages by name.
#pragma once

#include <map>
#include <vector>

#include "core/com/UCOM.h"
#include "core/containers/QxSTLAllocator.h"
#include "core/hash/UCrc32.h"
#include "events/Dudaza.h"

struct lua_State;
class GActivity;
class GHandler;

// The view of a delivery that message filters and filter queries get.
class IMessageFilterContext : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IMessageFilterContext"; }
    IMessageFilterContext(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IMessageFilterContext() override {}
    virtual lua_State* GetLuaState() const = 0;
    virtual GActivity* GetActivity() const = 0;
    virtual GHandler* GetHandler() const = 0;
    virtual const Dudaza::Message* GetMessage() const = 0;
};

// Pushes the Lua table of a message.
typedef void (*LuaBuildMessageTableFunc)(lua_State* state, const Dudaza::Message* message);

// One delivery of one message to scripts, on the stack of the code that
// delivers; counted in and out with the runtime.
class LuaMessageDeliveryInfo : public UCOM::Object, public IMessageFilterContext {
public:
    LuaMessageDeliveryInfo(UCrc32 kind, const Dudaza::Message* message, LuaBuildMessageTableFunc buildTable);
    ~LuaMessageDeliveryInfo() override;
    LuaMessageDeliveryInfo(const LuaMessageDeliveryInfo&) = delete;
    LuaMessageDeliveryInfo& operator=(const LuaMessageDeliveryInfo&) = delete;

    // Pushes the message value once per delivery: its table, or nil without a
    // builder. It stays on the stack until the record goes.
    void BuildMessageTable();

    lua_State* GetLuaState() const override { return mLuaState; }
    GActivity* GetActivity() const override { return mActivityContext; }
    GHandler* GetHandler() const override { return mHandlerContext; }
    const Dudaza::Message* GetMessage() const override { return mMessageBase; }

    UCrc32 mMessageKind;
    const Dudaza::Message* mMessageBase;
    LuaBuildMessageTableFunc mBuildTableFunc;
    bool mLuaTableBuilt = false;
    lua_State* mLuaState = nullptr;
    GActivity* mActivityContext = nullptr;
    GHandler* mHandlerContext = nullptr;
};

// The handles of the message subscriptions made for the scripts.
typedef std::vector<Dudaza::HHANDLER, xcore::qxstl_std_allocator<Dudaza::HHANDLER, _kCategoryIndex_Lua, 0>>
    DudazaHandlerVector;

class LuaPostOffice {
public:
    typedef std::vector<GActivity*, xcore::qxstl_std_allocator<GActivity*, _kCategoryIndex_Lua, 0>> ActivityList;
    typedef std::map<unsigned int, ActivityList, std::less<unsigned int>,
                     xcore::qxstl_std_allocator<std::pair<const unsigned int, ActivityList>, _kCategoryIndex_Lua, 0>>
        MessageSubscriberMap;

    static void Init();
    static void Shutdown();
    static LuaPostOffice* Get();
    static LuaPostOffice* Find() { return fObj; }

    LuaPostOffice();
    ~LuaPostOffice();

    void RegisterHandler(unsigned int kind, GActivity* activity);
    void UnregisterHandler(unsigned int kind, GActivity* activity);
    void RouteMessage(LuaMessageDeliveryInfo* info);

    MessageSubscriberMap mSubscribers;
    DudazaHandlerVector mBindingHandlers;

private:
    static LuaPostOffice* fObj;
};

// Subscribes the handle binding of every scriptable message on "Gameplay".
void BindMessagesToLua(DudazaHandlerVector& handlers);

// One entry of the directory of script posts: a message kind and the native
// function that posts it.
struct GMessageKindCallback {
    unsigned int MessageKind;
    int (*Callback)(lua_State*);
};
// The directory entry of `kind`, or null.
const GMessageKindCallback* HandleMessageIndex(unsigned int kind);
