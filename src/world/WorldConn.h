// The world connection: the simulation's "WORLD" service through which
// bodies report their placement to the world.
// Interim: the packets are plain records; the service keeps the last body
// placement it was sent until the connection classes are built.
#pragma once

#include "core/umath/UMathTypes.h"

namespace WorldConn {

// Service key of the world connection ("WORLD").
constexpr unsigned int kServiceKey = 0x998c21c0u;

void InitServices();
void RestoreServices();
// Consumes this step's packets.
void UpdateServices(float dt);

// Opens the service for a body with its world id and transform.
struct Pkt_Body_Open {
    Pkt_Body_Open(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}
    UMath::Matrix4 mMatrix;
    unsigned int mID;
};

// Reports a new placement of the body.
struct Pkt_Body_Send {
    Pkt_Body_Send(unsigned int id, const UMath::Matrix4& matrix) : mMatrix(matrix), mID(id) {}
    UMath::Matrix4 mMatrix;
    unsigned int mID;
};

extern int gNumServiceUpdates;

}  // namespace WorldConn
