// The message bus: typed messages delivered to the handlers subscribed to their (port, kind) pair.
#pragma once

#include <cstring>
#include <new>

#include "events/EventSysHash.h"

namespace Dudaza {

struct _h_HHANDLER__;
typedef _h_HHANDLER__* HHANDLER;

// Base of every message: a plain record followed in memory by the concrete
// message's fields.
struct Message {
    EventSys::Hash32 mKind;  // Hash32 of the concrete class name
    EventSys::Hash32 mPort;  // set by Send / Enqueue
    unsigned int mSize;      // bytes of the concrete message, base included
    unsigned int mID;        // id that filtering handlers must match

    Message(EventSys::Hash32 kind, unsigned int size) : mKind(kind), mPort(), mSize(size), mID(0) {}

    // Delivers at once to the handlers of (port, kind).
    void Send(EventSys::Hash32 port);
    // Delivers a copy of the message later, when event queue `queue` runs.
    void Enqueue(EventSys::Hash32 port, int queue);
};
static_assert(sizeof(Message) == 16);

// One subscription, copied by value into its port's list.
struct Handler {
    typedef void (*CallFnType)(const Message& message, const Handler& handler);

    unsigned int Buffer[8];  // the bound callback (member pointer then object, or function)
    CallFnType CallFn;       // calls the bound callback with the concrete message
    EventSys::Hash32 mKind;
    HHANDLER mKey;  // 0: invalid
    unsigned int mID;
    bool mNoFilter;  // accept messages of any id

    static unsigned int mKeyNext;

    // Subscribes `object->function` to messages M on `port` with id filter `id`.
    template <typename M, typename T>
    static HHANDLER Create(const T* object, void (T::*function)(const M&) const, EventSys::Hash32 port,
                           unsigned int id);
    // Subscribes `function` to messages M on `port` with id filter `id`.
    template <typename M>
    static HHANDLER Create(void (*function)(const M&), EventSys::Hash32 port, unsigned int id);

    static void Destroy(HHANDLER handle);
    static void SetIDFilter(HHANDLER handle, bool on);
    static unsigned int Count();
    static void Print();

    template <typename M, typename T>
    struct MemberHandler {
        typedef void (T::*Function)(const M&) const;
        struct Bound {
            Function function;
            const T* object;
        };
        static void Call(const Message& message, const Handler& handler)
        {
            Bound bound;
            std::memcpy(&bound, handler.Buffer, sizeof(bound));
            (bound.object->*bound.function)(static_cast<const M&>(message));
        }
    };

    template <typename M>
    struct StaticHandler {
        typedef void (*Function)(const M&);
        static void Call(const Message& message, const Handler& handler)
        {
            Function function;
            std::memcpy(&function, handler.Buffer, sizeof(function));
            function(static_cast<const M&>(message));
        }
    };

private:
    void Fill(CallFnType call, EventSys::Hash32 kind, unsigned int id);
    HHANDLER _AddToPort(EventSys::Hash32 port);
};

// Number of registered handlers.
extern unsigned int TotalNumDudazaHandlers;

// Starts the bus; once only.
void Init();
// Frees the bus; every handler must be gone.
void Shutdown();

template <typename M, typename T>
HHANDLER Handler::Create(const T* object, void (T::*function)(const M&) const, EventSys::Hash32 port,
                         unsigned int id)
{
    typedef typename MemberHandler<M, T>::Bound Bound;
    static_assert(sizeof(Bound) <= sizeof(Handler::Buffer), "the bound member must fit the handler's buffer");
    Handler handler;
    Bound bound{function, object};
    std::memset(handler.Buffer, 0, sizeof(handler.Buffer));
    std::memcpy(handler.Buffer, &bound, sizeof(bound));
    handler.Fill(&MemberHandler<M, T>::Call, EventSys::Hash32(M::kKind), id);
    return handler._AddToPort(port);
}

template <typename M>
HHANDLER Handler::Create(void (*function)(const M&), EventSys::Hash32 port, unsigned int id)
{
    Handler handler;
    std::memset(handler.Buffer, 0, sizeof(handler.Buffer));
    std::memcpy(handler.Buffer, &function, sizeof(function));
    handler.Fill(&StaticHandler<M>::Call, EventSys::Hash32(M::kKind), id);
    return handler._AddToPort(port);
}

}  // namespace Dudaza
