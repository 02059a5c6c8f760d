// Registration and by-name start and shutdown of the simulation sub-systems.
#include "sim/SimSubSystem.h"

#include "camera/CameraAI.h"
#include "physics/RigidBody.h"
#include "world/Props.h"
#include "world/WRoadNetwork.h"
#include "world/WorldServices.h"

namespace Sim {

// Keeps a linked list of named records and calls a start or shutdown function by the hash of the
// name. Each record pushes itself at the head when constructed, so a later record is found before
// an earlier one of the same name. Init and Shutdown search independently of each other.
SubSystem::SubSystem(const char* name, Function init, Function restore)
    : mInit(init), mRestore(restore), mNext(mHead), mSig(stringhash32(name)), mName(name)
{
    mHead = this;
}

void SubSystem::Init(UCrc32 name)
{
    for (SubSystem* s = mHead; s != nullptr; s = s->mNext) {
        // A matching record without a start function is passed over, and the search goes on to
        // older records of that name.
        if (s->mSig == name && s->mInit != nullptr) {
            s->mInit();
            return;
        }
    }
}

void SubSystem::Shutdown(UCrc32 name)
{
    for (SubSystem* s = mHead; s != nullptr; s = s->mNext) {
        // The same rule for shutdown, so a name's two functions may come from different records.
        if (s->mSig == name && s->mRestore != nullptr) {
            s->mRestore();
            return;
        }
    }
}

}  // namespace Sim

namespace {

// The sub-systems a race's kernel settings may name.
Sim::SubSystem gCameraAI("CameraAI", &CameraAI::Init, &CameraAI::Shutdown);
Sim::SubSystem gRigidBody("RigidBody", &RigidBody::InitRigidBodySystem, &RigidBody::ShutdownRigidBodySystem);
Sim::SubSystem gWorld("World", &World_Init, &World_Shutdown);
Sim::SubSystem gWRoadNetwork("WRoadNetwork", &WRoadNetwork::Init, &WRoadNetwork::Shutdown);
// One function serves both ends: scenery is reset at the start and again at shutdown.
Sim::SubSystem gSceneryModel("SceneryModel", &ResetScenery, &ResetScenery);

}  // namespace
