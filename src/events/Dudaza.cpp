// The message bus: subscribing, unsubscribing and delivering messages at once or through event queue 0.
#include "events/Dudaza.h"

#include "core/Korb.hpp"
#include "events/DudazaPostman.h"
#include "events/DudazaSystem.h"
#include "events/EventQueue.h"

namespace Dudaza {

// Starts at 1 because a key of 0 marks an invalid handle.
unsigned int Handler::mKeyNext = 1;
unsigned int TotalNumDudazaHandlers = 0;
System* System::mObj = 0;

namespace {

const char kHandlerListName[] = "Dudaza::PortMessage::mHandlers";
constexpr unsigned int kInitialHandlers = 8;

// Returns raw storage: no Handler is constructed here, so Append builds new ones in place.
Handler* AllocHandlers(unsigned int count)
{
    void* block = EventSys::Internal::Allocator->Alloc(count * sizeof(Handler), kHandlerListName);
    bAssert(block != 0);
    return static_cast<Handler*>(block);
}

// The count must be the capacity the block was allocated with, not the number in use, so that the
// byte sizes match.
void FreeHandlers(Handler* handlers, unsigned int count)
{
    EventSys::Internal::Allocator->Free(handlers, count * sizeof(Handler), kHandlerListName);
}

// Visits every handler of every port list; used by the diagnostic walks, which print nothing.
void WalkPortLists()
{
    const System* system = System::Get();
    unsigned int visited = 0;
    for (const auto& entry : system->mPortKeyMap) {
        const PortMessage* pm = entry.second.pm;
        for (unsigned int i = 0; i < pm->mCount; ++i) ++visited;
    }
    (void)visited;
}

}  // namespace

// ---- PortMessage ----

PortMessage::PortMessage() : mHandlers(AllocHandlers(kInitialHandlers)), mCount(0), mCapacity(kInitialHandlers) {}

PortMessage::~PortMessage() { FreeHandlers(mHandlers, mCapacity); }

void PortMessage::Append(const Handler& handler)
{
    // A full list moves to a block of twice the size, 8 to 16 at first, so a Handler pointer
    // obtained from Find earlier is stale afterwards.
    if (mCount == mCapacity) {
        Handler* grown = AllocHandlers(mCapacity * 2);
        std::memcpy(static_cast<void*>(grown), mHandlers, mCount * sizeof(Handler));
        FreeHandlers(mHandlers, mCapacity);
        mHandlers = grown;
        mCapacity *= 2;
    }
    new (&mHandlers[mCount++]) Handler(handler);
}

Handler* PortMessage::Find(HHANDLER key)
{
    for (unsigned int i = 0; i < mCount; ++i) {
        if (mHandlers[i].mKey == key) return &mHandlers[i];
    }
    return nullptr;
}

bool PortMessage::Remove(HHANDLER key)
{
    Handler* handler = Find(key);
    if (!handler) return false;
    Handler* end = mHandlers + mCount;
    // Closes the gap by shifting the later handlers down one: removing key 2 from 1, 2, 3 copies 3
    // over 2, and the count then drops the last slot.
    for (Handler* next = handler + 1; next != end; ++next) next[-1] = *next;
    --mCount;
    return true;
}

// ---- System ----

System::System() : mPortMessageMap(kMaxPortMessageMaps, kWorstCollision) {}

System* System::Get()
{
    bAssert(( mObj != 0));
    return mObj;
}

void System::Print() { WalkPortLists(); }

void Init()
{
    bAssert(( Dudaza::System::mObj == 0));
    void* block = EventSys::Internal::Allocator->Alloc(sizeof(System), "Dudaza::System");
    bAssert(block != 0);
    System::mObj = new (block) System();
}

void Shutdown()
{
    System* system = System::mObj;
    if (system == nullptr) return;
    bAssertMsg(TotalNumDudazaHandlers == 0, "%u message handlers outlive the bus", TotalNumDudazaHandlers);
    // Cleared before the destructor runs, so a Get during teardown asserts instead of returning a
    // half-destroyed bus. The handler lists are freed by Destroy as their last handler leaves, not
    // here, which is why the handlers must be gone first.
    System::mObj = nullptr;
    system->~System();
    EventSys::Internal::Allocator->Free(system, sizeof(System), "Dudaza::System");
}

// ---- Handler ----

void Handler::Fill(CallFnType call, EventSys::Hash32 kind, unsigned int id)
{
    CallFn = call;
    mKind = kind;
    // The handle is a running number in the shape of a pointer; it refers to no object and must
    // not be dereferenced.
    mKey = reinterpret_cast<HHANDLER>(static_cast<unsigned long>(mKeyNext++));
    mID = id;
    mNoFilter = false;
}

HHANDLER Handler::_AddToPort(EventSys::Hash32 port)
{
    if (!mKey) return 0;
    System* system = System::Get();
    const unsigned long long key = System::CreateKey(port.Value, mKind.Value);
    PortMessage* pm = system->mPortMessageMap.find(key);
    if (!pm) {
        void* block = EventSys::Internal::Allocator->Alloc(sizeof(PortMessage), "Dudaza::PortMessage");
        bAssert(block != 0);
        pm = new (block) PortMessage();
        system->mPortMessageMap.insert(key, pm);
    }
    // This index lets Destroy and SetIDFilter reach the list from the handle alone, without the
    // port or the kind.
    system->mPortKeyMap[mKey] = PortKey{key, pm};
    pm->Append(*this);
    ++TotalNumDudazaHandlers;
    return mKey;
}

void Handler::Destroy(HHANDLER handle)
{
    if (!handle) return;
    System* system = System::Get();
    auto entry = system->mPortKeyMap.find(handle);
    if (entry == system->mPortKeyMap.end()) {
        bAssert((!"Dudaza: PortMessage not found on handler unregistration"));
    }
    const PortKey portKey = entry->second;
    if (!portKey.pm->Remove(handle)) {
        bAssert((!"Invalid handler key"));
    }
    --TotalNumDudazaHandlers;
    if (portKey.pm->mCount == 0) {
        // The table entry goes before the list is freed, so a later Send for this pair finds
        // nothing instead of a dangling pointer.
        system->mPortMessageMap.erase(portKey.key);
        portKey.pm->~PortMessage();
        EventSys::Internal::Allocator->Free(portKey.pm, sizeof(PortMessage), "Dudaza::PortMessage");
    }
    system->mPortKeyMap.erase(entry);
}

void Handler::SetIDFilter(HHANDLER handle, bool on)
{
    System* system = System::Get();
    auto entry = system->mPortKeyMap.find(handle);
    if (entry == system->mPortKeyMap.end()) return;
    // Switching the filter off leaves the stored mID alone, so switching it on again restores the
    // old id. An unknown handle is ignored.
    if (Handler* handler = entry->second.pm->Find(handle)) handler->mNoFilter = !on;
}

unsigned int Handler::Count() { return TotalNumDudazaHandlers; }

void Handler::Print() { WalkPortLists(); }

// ---- Message ----

void Message::Send(EventSys::Hash32 port)
{
    mPort = port;
    const PortMessage* pm = System::Get()->mPortMessageMap.find(System::CreateKey(port.Value, mKind.Value));
    if (!pm) return;
    // The count is re-read after every call: a handler may add to other lists meanwhile.
    for (unsigned int i = 0; i < pm->mCount; ++i) {
        // The call uses a copy, since a callback that subscribes to this same pair can make Append
        // free the array this slot lives in.
        const Handler handler = pm->mHandlers[i];
        // A message with mID 7 reaches the handlers subscribed with id 7 and those whose filter is
        // off.
        if (handler.mKind == mKind && (handler.mID == mID || handler.mNoFilter)) handler.CallFn(*this, handler);
    }
}

void Message::Enqueue(EventSys::Hash32 port, int queue)
{
    // Must be set before the postman copies the message, because its destructor sends to the port
    // stored in that copy.
    mPort = port;
    bAssertMsg(mSize != 0, "Didn't expect a message size of zero");
    void* block = EventSys::Event::Allocate(sizeof(EPostman), queue);
    new (block) EPostman(*this, queue);
}

}  // namespace Dudaza
