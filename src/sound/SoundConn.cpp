// The sound connection (interim; see SoundConn.h).
#include "sound/SoundConn.h"

void SoundConn::InitServices() {}
void SoundConn::RestoreServices() {}
void SoundConn::UpdateServices(float) {}
