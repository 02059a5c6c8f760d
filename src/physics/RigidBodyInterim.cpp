// Interim: the simple-body step call, empty until the simple bodies exist.
#include "physics/RigidBodyInterim.h"

void SimpleRigidBody::Update(float, void*) {}
