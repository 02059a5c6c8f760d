// Functions, global variables and class instances: calls through resolved
// handles, passed on to the subscribed clients, newest first.
#include "audio/trel/TrelState.h"
#include "core/qx/QxAllocator.h"

namespace Trel {

namespace {
// Delivers calls, variable changes and instance events to client callbacks kept on intrusive
// lists. Operations that take a handle check it with ValidHandle before touching a list and pass
// its error back. Function and class clients hang on the table entry the handle points to, while
// an instance has its own update and destroy lists and a count of the references that keep its
// memory. The Fast forms take no lock; the plain forms here wrap them in ScopedLock.
TrelDef::FunctionDesc* FunctionOf(InterfaceHandleData* h) { return static_cast<TrelDef::FunctionDesc*>(h->mpPrivate); }
TrelDef::GlobalVariableDesc* GlobalOf(InterfaceHandleData* h)
{
    return static_cast<TrelDef::GlobalVariableDesc*>(h->mpPrivate);
}
// Checks the handle, then joins or leaves the entry's client list.
template <typename Handle>
Result Join(Handle* handle, CListDNode* node, bool join)
{
    if (Result r = ValidHandle(handle)) return r;
    // Class entries share the FunctionDesc layout, so one cast serves both function and class
    // handles.
    CListDStack& clients = static_cast<TrelDef::FunctionDesc*>(handle->mpPrivate)->clients;
    if (join) clients.Push(node);
    else clients.Remove(node);
    return RESULT_OK;
}
}  // namespace

Result Function::CallFast(FunctionHandle* handle, void* args)
{
    if (Result r = ValidHandle(handle)) return r;
    CListDNode* n = FunctionOf(handle)->clients.phead;
    // An empty list gets its own result, so the caller can tell an unheard call from a delivered
    // one.
    if (!n) return RESULT_ERR_UNUSED;
    for (; n; n = n->pnext) {
        FunctionClient* c = ClientOf<FunctionClient>(n);
        c->pClientFunc(args, c->pClientData);
    }
    return RESULT_OK;
}

Result Function::SubscribeFast(FunctionHandle* handle, FunctionClient* client)
{
    return Join(handle, &client->reserved, true);
}

Result Function::UnsubscribeFast(FunctionHandle* handle, FunctionClient* client)
{
    return Join(handle, &client->reserved, false);
}

Result GlobalVariable::SetFast(GlobalVariableHandle* handle, void* value)
{
    if (Result r = ValidHandle(handle)) return r;
    TrelDef::GlobalVariableDesc* g = GlobalOf(handle);
    // The value is read and compared as a raw 32-bit word, so for a float 0.0 and -0.0 count as
    // different.
    const uint32_t next = *static_cast<const uint32_t*>(value);
    if (next == static_cast<uint32_t>(g->curVal.intVal)) return RESULT_OK;  // no change, nobody told
    // Stored before the loop, because the clients receive a pointer to curVal and must find the
    // new value there.
    g->curVal.intVal = static_cast<int32_t>(next);
    for (CListDNode* n = g->clients.phead; n; n = n->pnext) {
        FunctionClient* c = ClientOf<FunctionClient>(n);
        c->pClientFunc(&g->curVal, c->pClientData);
    }
    return RESULT_OK;
}

Result GlobalVariable::Set(GlobalVariableHandle* handle, void* value)
{
    ScopedLock lock;
    return SetFast(handle, value);
}

Result GlobalVariable::SubscribeFast(GlobalVariableHandle* handle, FunctionClient* client)
{
    if (Result r = ValidHandle(handle)) return r;
    TrelDef::GlobalVariableDesc* g = GlobalOf(handle);
    g->clients.Push(&client->reserved);
    // A new client hears the current value at once; SetFast would tell it nothing until the value
    // changes.
    client->pClientFunc(&g->curVal, client->pClientData);
    return RESULT_OK;
}

Result GlobalVariable::UnsubscribeFast(GlobalVariableHandle* handle, FunctionClient* client)
{
    if (Result r = ValidHandle(handle)) return r;
    GlobalOf(handle)->clients.Remove(&client->reserved);
    return RESULT_OK;
}

Result Class::CreateInstanceFast(ClassHandle* handle, void* memberData, Class** out)
{
    *out = nullptr;
    if (Result r = ValidHandle(handle)) return r;
    auto* instance = static_cast<Class*>(System::AllocFast(sizeof(Class), 0));
    if (!instance) return RESULT_ERR_MEM;
    instance->mpClassDesc = FunctionOf(handle);
    instance->mRefCount = 1;  // the creator's
    // The memory comes raw from the allocator and no constructor runs, so both lists must be
    // emptied before a client can push onto them.
    instance->mUpdateClients.phead = nullptr;
    instance->mDestroyClients.phead = nullptr;
    // Clients may subscribe to the instance from this callback, each subscription adding a
    // reference: one that joins both lists takes mRefCount from 1 to 3.
    for (CListDNode* n = instance->mpClassDesc->clients.phead; n; n = n->pnext) {
        ClassConstructorClient* c = ClientOf<ClassConstructorClient>(n);
        c->pClientFunc(instance, memberData, c->pClientData);
    }
    // Every subscriber starts from the creator's values.
    instance->SetMemberDataFast(memberData);
    *out = instance;
    return RESULT_OK;
}

Result Class::CreateInstance(ClassHandle* handle, void* memberData, Class** out)
{
    ScopedLock lock;
    return CreateInstanceFast(handle, memberData, out);
}

Result Class::SubscribeConstructorFast(ClassHandle* handle, ClassConstructorClient* client)
{
    return Join(handle, &client->reserved, true);
}

Result Class::UnsubscribeConstructorFast(ClassHandle* handle, ClassConstructorClient* client)
{
    return Join(handle, &client->reserved, false);
}

void Class::DropReference()
{
    if (--mRefCount == 0 && gIsAllocSet) System::FreeFast(this);
}

Result Class::ReleaseFast()
{
    for (CListDNode* n = mDestroyClients.phead; n;) {
        CListDNode* next = n->pnext;  // the client may leave during the call
        ClassDestructorClient* c = ClientOf<ClassDestructorClient>(n);
        c->pClientFunc(this, c->pClientData);
        n = next;
    }
    // The creator's reference goes last, so clients leaving during the loop cannot free the
    // instance under it. With a count of 3, two unsubscriptions leave 1 and this drop frees it; if
    // clients stay, the last one to leave does.
    DropReference();
    return RESULT_OK;
}

Result Class::Release()
{
    ScopedLock lock;
    return ReleaseFast();
}

Result Class::GetRefCount(int* out) const
{
    *out = mRefCount;
    return RESULT_OK;
}

Result Class::SetMemberDataFast(void* memberData)
{
    // The instance keeps no copy of the data, so a client that subscribes later is not told of
    // earlier values.
    for (CListDNode* n = mUpdateClients.phead; n; n = n->pnext) {
        FunctionClient* c = ClientOf<FunctionClient>(n);
        c->pClientFunc(memberData, c->pClientData);
    }
    return RESULT_OK;
}

Result Class::SetMemberData(void* memberData)
{
    ScopedLock lock;
    return SetMemberDataFast(memberData);
}

Result Class::SubscribeDestructorFast(ClassDestructorClient* client)
{
    mDestroyClients.Push(&client->reserved);
    ++mRefCount;
    return RESULT_OK;
}

Result Class::SubscribeMemberDataFast(FunctionClient* client)
{
    mUpdateClients.Push(&client->reserved);
    ++mRefCount;
    return RESULT_OK;
}

Result Class::UnsubscribeDestructorFast(ClassDestructorClient* client)
{
    // Unlink first: the list head lives in this instance, which the drop may free.
    mDestroyClients.Remove(&client->reserved);
    DropReference();
    return RESULT_OK;
}

Result Class::UnsubscribeMemberDataFast(FunctionClient* client)
{
    mUpdateClients.Remove(&client->reserved);
    DropReference();
    return RESULT_OK;
}

}  // namespace Trel
