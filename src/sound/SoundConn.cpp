// The sound connection (interim; see SoundConn.h).
#include "sound/SoundConn.h"

#include "core/CallLog.h"

void SoundConn::InitServices() { CallLog::Record("SoundConn::InitServices"); }
void SoundConn::RestoreServices() { CallLog::Record("SoundConn::RestoreServices"); }
void SoundConn::UpdateServices(float) {}
