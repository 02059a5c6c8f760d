// Base of every service packet: the key of the connection class that handles
// it, its own type key and size, and the checked downcast that readers use.
#pragma once

#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"

namespace Sim {

// Packets are plain records built on the caller's stack and passed by
// pointer. Each concrete packet has a static SType() (the hash of its class
// name) and names its connection class (or one-shot server) through
// ConnectionClass(); both keys are hashed once, on first use.
class Packet {
public:
    virtual UCrc32 ConnectionClass() const = 0;
    virtual bool Compress(Packet*) { return false; }
    virtual bool Decompress(Packet*) { return false; }
    virtual UCrc32 Type() const = 0;
    virtual unsigned int Size() const = 0;
    virtual ~Packet() {}

    // The packet as a TYPE; halts unless it is one (same size and type key).
    template <typename TYPE>
    static TYPE* Cast(Packet* pkt)
    {
        if (!pkt) bAssertFail("pkt!=NULL", "SimConn.h", __LINE__);
        if (sizeof(TYPE) != pkt->Size()) bAssertFail("sizeof(TYPE)==pkt->Size()", "SimConn.h", __LINE__);
        if (TYPE::SType() != pkt->Type()) bAssertFail("TYPE::SType()==pkt->Type()", "SimConn.h", __LINE__);
        return static_cast<TYPE*>(pkt);
    }
    template <typename TYPE>
    static const TYPE* Cast(const Packet* pkt)
    {
        return Cast<TYPE>(const_cast<Packet*>(pkt));
    }
};

// Fills in the three identity operations of a concrete packet class: its
// type key (from the class name), its size, and the key of the connection
// class (or one-shot server) that handles it.
#define SIM_PACKET_IDENTITY(CLASS, CONNECTION)                                        \
    static UCrc32 SType()                                                              \
    {                                                                                  \
        static const UCrc32 key(#CLASS);                                               \
        return key;                                                                    \
    }                                                                                  \
    UCrc32 ConnectionClass() const override                                            \
    {                                                                                  \
        static const UCrc32 key(CONNECTION);                                           \
        return key;                                                                    \
    }                                                                                  \
    UCrc32 Type() const override { return SType(); }                                   \
    unsigned int Size() const override { return sizeof(CLASS); }

}  // namespace Sim
