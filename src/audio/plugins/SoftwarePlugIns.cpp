// The built software plug-ins, registered in one place.
#include "audio/plugins/SoftwarePlugIns.h"

#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/GenericPlayer.h"
#include "audio/plugins/MapChannels.h"
#include "audio/plugins/PacketPlayer.h"
#include "audio/plugins/Rechannel.h"
#include "audio/plugins/Route.h"
#include "audio/plugins/Pan3D.h"

namespace qv { namespace audio { namespace core {

namespace {
template <typename T>
void RegisterSoftwarePlugIn(PlugInRegistry* registry)
{
    registry->RegisterPlugInRunTime(T::GetPlugInDescRunTime());
    T::GetPlugInDescToolSide();
}
}  // namespace

void RegisterSoftwarePlugIns(PlugInRegistry* registry)
{
    RegisterSoftwarePlugIn<GenericPlayer>(registry);
    RegisterSoftwarePlugIn<MapChannels>(registry);
    RegisterSoftwarePlugIn<PacketPlayer>(registry);
    RegisterSoftwarePlugIn<Rechannel>(registry);
    RegisterSoftwarePlugIn<Route>(registry);
    RegisterSoftwarePlugIn<Pan3D>(registry);
}

}}}  // namespace qv::audio::core
