// Game audio's side of a car's audio connection (interim; see CarSoundConnInterim.h).
#include "sound/CarSoundConnInterim.h"

#include "core/memory/MemoryOperators.h"
#include "sound/Zub_CarState.h"

namespace {
Sim::Connection::Prototype gCarSoundConn(UCrc32("CarSoundConn"), CarSoundConn::Construct);
}  // namespace

Sim::Connection* CarSoundConn::Construct(const Sim::ConnectionData& data)
{
    return new (kMemCategory_Audio, "CarSoundConn", 0) CarSoundConn(data);
}

void CarSoundConn::SetAssetsLoaded(CarSoundConn* conn)
{
    if (conn != nullptr && conn->mConnected && conn->mState != nullptr) conn->mState->mAssetsLoaded = true;
}
