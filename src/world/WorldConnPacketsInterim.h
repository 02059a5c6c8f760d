// The world connection's body packets: opening a body's world service and
// reporting a body's new placement once.
// Interim: only the two packet records; the world's connections and one-shot
// servers that read them join with the world's own connection module.
#pragma once

#include "core/umath/UMathTypes.h"
#include "sim/SimPacket.h"

namespace WorldConn {

// Opens the "WORLD" service of a body with its world id and transform.
class Pkt_Body_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Body_Open, "WorldBodyConn")

    Pkt_Body_Open(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}

    UMath::Matrix4 mMatrix;
    unsigned int mID;
};

// Pushes a body's transform to the world once (server "World_UpdateBody").
class Pkt_Body_Send : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Body_Send, "World_UpdateBody")

    Pkt_Body_Send(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}

    UMath::Matrix4 mMatrix;
    unsigned int mID;
};

}  // namespace WorldConn
