// Interim: the rigid-body step calls, empty until the physics core exists.
#include "physics/RigidBodyInterim.h"

void RigidBody::Update(float) {}
void RigidBody::PushSP(void*) {}
void RigidBody::PopSP() {}
void SimpleRigidBody::Update(float, void*) {}
void RigidBody::InitRigidBodySystem() {}
void RigidBody::ShutdownRigidBodySystem() {}
