// The world connection: the simulation's "WORLD" service through which
// bodies report their placement to the world.
// Interim: the service only counts its updates until the connection classes
// are built; starting and restoring it enter the call log.
#pragma once

#include "core/umath/UMathTypes.h"
#include "sim/SimPacket.h"

namespace WorldConn {

// Service key of the world connection ("WORLD").
constexpr unsigned int kServiceKey = 0x998c21c0u;

void InitServices();
void RestoreServices();
// Consumes this step's packets.
void UpdateServices(float dt);

// Opens the service of a body with its world id and transform.
class Pkt_Body_Open : public Sim::Packet {
public:
    Pkt_Body_Open(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}
    SIM_PACKET_IDENTITY(Pkt_Body_Open, "WorldBodyConn")
    UMath::Matrix4 mMatrix;
    unsigned int mID;
};

// What a body's connection asks of the body each time it services it: the
// body's matrix (position in the fourth row) and its velocity.
class Pkt_Body_Service : public Sim::Packet {
public:
    Pkt_Body_Service() : mMatrix(UMath::Matrix4::kIdentity), mVelocity{0.0f, 0.0f, 0.0f} {}
    SIM_PACKET_IDENTITY(Pkt_Body_Service, "WorldBodyConn")
    UMath::Matrix4 mMatrix;
    UMath::Vector3 mVelocity;
};
static_assert(sizeof(Pkt_Body_Service) == 80);

// Pushes a body's new placement to the world once (server "World_UpdateBody").
class Pkt_Body_Send : public Sim::Packet {
public:
    Pkt_Body_Send(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}
    SIM_PACKET_IDENTITY(Pkt_Body_Send, "World_UpdateBody")
    UMath::Matrix4 mMatrix;
    unsigned int mID;
};

extern int gNumServiceUpdates;

}  // namespace WorldConn
