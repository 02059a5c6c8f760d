// The bus's registry: handler lists by (port, kind) key and the handle index used to unsubscribe.
#pragma once

#include "core/containers/XMap.h"
#include "core/memory/MemCategory.h"
#include "events/Dudaza.h"
#include "events/DudazaHashMap.h"

namespace Dudaza {

// The handlers of one (port, kind) pair, in registration order.
struct PortMessage {
    Handler* mHandlers;
    unsigned int mCount;
    unsigned int mCapacity;

    PortMessage();
    ~PortMessage();
    PortMessage(const PortMessage&) = delete;
    PortMessage& operator=(const PortMessage&) = delete;

    void Append(const Handler& handler);
    // Removes the handler with this handle, keeping the others' order; false when absent.
    bool Remove(HHANDLER key);
    Handler* Find(HHANDLER key);
};

struct PortKey {
    unsigned long long key;
    PortMessage* pm;
};

class System {
public:
    static constexpr unsigned int kMaxPortMessageMaps = 384;
    static constexpr unsigned int kWorstCollision = 32;

    System();

    static System* Get();
    static void Print();

    // Interleaves the two values: bit i of the port is bit 2i of the key, bit i of the kind bit 2i+1.
    static constexpr unsigned long long CreateKey(unsigned int port, unsigned int kind)
    {
        return Spread(port) | (Spread(kind) << 1);
    }

    static System* mObj;

    EventSys::Internal::vechashmap64 mPortMessageMap;
    xcore::xmap<HHANDLER, PortKey, _kCategoryIndex_Eventsys, 0> mPortKeyMap;

private:
    static constexpr unsigned long long Spread(unsigned int value)
    {
        unsigned long long v = value;
        v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
        v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
        v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Full;
        v = (v | (v << 2)) & 0x3333333333333333ull;
        v = (v | (v << 1)) & 0x5555555555555555ull;
        return v;
    }
};

}  // namespace Dudaza
