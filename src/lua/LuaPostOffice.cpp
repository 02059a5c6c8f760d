// The script post office (see LuaPostOffice.h).
#include "lua/LuaPostOffice.h"

#include <algorithm>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRuntimeInstance.h"
#include "lua/LuaRuntime.h"

LuaPostOffice* LuaPostOffice::fObj = nullptr;

// ---- delivery records ---------------------------------------------------------

LuaMessageDeliveryInfo::LuaMessageDeliveryInfo(UCrc32 kind, const Dudaza::Message* message,
                                               LuaBuildMessageTableFunc buildTable)
    : UCOM::Object(1), IMessageFilterContext(this), mMessageKind(kind), mMessageBase(message),
      mBuildTableFunc(buildTable)
{
    // Paired with EndDelivery in the destructor. Copying is deleted, so one record cannot be
    // counted out twice.
    LuaRuntimeBase::Get()->BeginDelivery();
}

LuaMessageDeliveryInfo::~LuaMessageDeliveryInfo()
{
    // Pops whatever is on top, so handlers must leave the Lua stack as they found it. A record
    // whose value was never built pops nothing.
    if (mLuaTableBuilt) lua_pop(mLuaState, 1);
    LuaRuntimeBase::Get()->EndDelivery();
}

void LuaMessageDeliveryInfo::BuildMessageTable()
{
    // Receivers of one delivery share a single table: what one script changes in it, the next one
    // sees.
    if (mLuaTableBuilt) return;
    if (mBuildTableFunc != nullptr)
        mBuildTableFunc(mLuaState, mMessageBase);
    else
        lua_pushnil(mLuaState);
    // Set for the nil case too, since that value also has to be popped.
    mLuaTableBuilt = true;
}

// ---- the post office ------------------------------------------------------------

void LuaPostOffice::Init()
{
    bAssertMsg(fObj == nullptr, "fObj == NULL");
    fObj = new (kMemCategory_Lua, "LuaPostOffice", 0) LuaPostOffice;
    bAssertMsg(fObj != nullptr, "fObj");
}

void LuaPostOffice::Shutdown()
{
    bAssertMsg(fObj != nullptr, "fObj");
    delete fObj;
    fObj = nullptr;
}

LuaPostOffice* LuaPostOffice::Get()
{
    bAssertMsg(fObj != nullptr, "fObj");
    return fObj;
}

LuaPostOffice::LuaPostOffice()
{
    BindMessagesToLua(mBindingHandlers);
    // Scripts hear every message of their kinds, whatever its id.
    for (Dudaza::HHANDLER handle : mBindingHandlers) Dudaza::Handler::SetIDFilter(handle, false);
}

LuaPostOffice::~LuaPostOffice()
{
    // Ends the subscriptions before the office goes, so no message is routed to a deleted object.
    for (Dudaza::HHANDLER handle : mBindingHandlers) Dudaza::Handler::Destroy(handle);
    mBindingHandlers.clear();
}

void LuaPostOffice::RegisterHandler(unsigned int kind, GActivity* activity)
{
    ActivityList& list = mSubscribers[kind];
    // An activity is listed once per kind, so registering twice does not deliver a message twice,
    // and one UnregisterHandler is enough.
    if (std::find(list.begin(), list.end(), activity) == list.end()) list.push_back(activity);
}

void LuaPostOffice::UnregisterHandler(unsigned int kind, GActivity* activity)
{
    ActivityList& list = mSubscribers[kind];
    list.erase(std::remove(list.begin(), list.end(), activity), list.end());
}

void LuaPostOffice::RouteMessage(LuaMessageDeliveryInfo* info)
{
    // Indexing creates an empty list for a kind seen for the first time.
    const ActivityList& subscribers = mSubscribers[info->mMessageKind.mCRC];
    if (subscribers.empty()) return;
    // Walk a copy: handlers that change their activity's state re-register
    // it, which must not change this delivery.
    ActivityList receivers;
    receivers.reserve(subscribers.size());
    receivers.assign(subscribers.begin(), subscribers.end());

    // Has to be set before the first handler runs, because BuildMessageTable pushes onto this
    // state.
    info->mLuaState = LuaRuntimeBase::Get()->mState;
    for (GActivity* activity : receivers) {
        bAssertMsg(activity != nullptr, "activity != NULL");
        // The record is reused, so the context must be changed for each receiver. An activity
        // unregistered during the walk still gets this message, being in the copy.
        info->mActivityContext = activity;
        activity->HandleMessage(info);
    }
}
