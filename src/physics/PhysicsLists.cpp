// The lists of cars and bodies, kept in one place for the order in which the
// end of the program destroys them: a list that is destroyed deletes the
// members still in it, and a car deletes its own bodies, so the cars must go
// while the lists of bodies are still there. Later definitions go first.
#include "physics/PVehicle.h"
#include "physics/RigidBody.h"
#include "physics/SimpleRigidBody.h"

bTList<RigidBody> RigidBody::TheRigidBodies;
bTList<SimpleRigidBody> SimpleRigidBody::TheSimpleBodies;
bTList<PVehicle> PVehicle::mInstances;
