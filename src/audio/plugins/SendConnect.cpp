// Send-to-submix connection by connector.
#include "audio/plugins/SendConnect.h"

#include "audio/core/System.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SubMix.h"

namespace qv { namespace audio { namespace core {

// Fetches the submix's connector pointer with one event and passes it to the send with a second.
// The order matters, because the second event's parameter is the first one's answer. With `lock`,
// the lock is released between the two events.
void ConnectSendToSubMix(PlugIn* send, PlugIn* subMix, bool lock)
{
    System* system = send->mpSystemUseGetSystemAccessor;
    Param get[1];
    InitEventParams(system, subMix->mpPlugInDescRunTime, SubMix::EVENT_GETSUBMIXCONNECTOR, get);
    if (lock) system->Lock();
    subMix->Event1(SubMix::EVENT_GETSUBMIXCONNECTOR, get);
    if (lock) system->Unlock();
    Param connect[1];
    InitEventParams(system, send->mpPlugInDescRunTime, Send::EVENT_CONNECTBYSUBMIXCONNECTOR, connect);
    connect[Send::CONNECTBYSUBMIXCONNECTORPARAM_SUBMIXCONNECTOR].mSafePointer.paramType = Param::TAG_POINTER;
    // A null answer is passed on unchanged; Send::Connect then leaves the current submix and joins
    // none.
    connect[Send::CONNECTBYSUBMIXCONNECTORPARAM_SUBMIXCONNECTOR].mSafePointer.value =
        get[SubMix::GETSUBMIXCONNECTORPARAM_CONNECTOR].mSafePointer.value;
    if (lock) system->Lock();
    send->Event1(Send::EVENT_CONNECTBYSUBMIXCONNECTOR, connect);
    if (lock) system->Unlock();
}

}}}  // namespace qv::audio::core
