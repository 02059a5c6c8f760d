// The sound connection's services: the frame's pass over the car connections.
#include "sound/SoundConn.h"

#include "core/CallLog.h"
#include "sound/CarSoundConn.h"

void SoundConn::InitServices() { CallLog::Record("SoundConn::InitServices"); }
void SoundConn::RestoreServices() { CallLog::Record("SoundConn::RestoreServices"); }

void SoundConn::UpdateServices(float dt)
{
    for (CarSoundConn* conn : CarSoundConn::_mTable) conn->UpdateState(dt);
}
