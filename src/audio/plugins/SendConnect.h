// Connects a send (or route) to a submix through the submix's connector:
// the submix's get-connector event, then the send's connect event.
#pragma once

namespace qv { namespace audio { namespace core {

class PlugIn;

// With `lock`, each of the two events takes the system lock on its own.
void ConnectSendToSubMix(PlugIn* send, PlugIn* subMix, bool lock);

}}}  // namespace qv::audio::core
