// The built software plug-ins, registered in one place.
#include "audio/plugins/SoftwarePlugIns.h"

#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/GenericPlayer.h"
#include "audio/plugins/MapChannels.h"
#include "audio/plugins/PacketPlayer.h"
#include "audio/plugins/Rechannel.h"
#include "audio/plugins/Route.h"
#include "audio/plugins/VoicePlugIns.h"
#include "audio/plugins/SampleCapture.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SinePlayer.h"
#include "audio/plugins/SubMix.h"
#include "audio/plugins/TimeStretch.h"
#include "audio/plugins/UserMusicArbiter.h"
#include "audio/plugins/VuMeter.h"
#include "audio/plugins/WiiRemoteSpeaker.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "audio/plugins/AiffWriter.h"
#include "audio/plugins/Delay.h"
#include "audio/plugins/Pan3D.h"
#include "audio/plugins/ReverbIR1.h"
#include "audio/plugins/ReverbModel1.h"

namespace qv { namespace audio { namespace core {

namespace {
// Brings the software plug-ins into the registry through one template and one list. For a listed
// type the template first passes its run-time record to the registry and then calls its tool-side
// function. RegisterSoftwarePlugIns runs through the types in order and hands the voice plug-ins
// to a function of their own. The template relies on names alone, so a type needs no common base
// for it, only the two static functions.
template <typename T>
void RegisterSoftwarePlugIn(PlugInRegistry* registry)
{
    registry->RegisterPlugInRunTime(T::GetPlugInDescRunTime());
    // Nothing is taken from this call; it is made for what it does inside T.
    T::GetPlugInDescToolSide();
}
}  // namespace

// To add a plug-in, include its header and add a line here. A type that lacks either static
// function fails to compile, so it can't end up half registered.
void RegisterSoftwarePlugIns(PlugInRegistry* registry)
{
    RegisterSoftwarePlugIn<GenericPlayer>(registry);
    RegisterSoftwarePlugIn<MapChannels>(registry);
    RegisterSoftwarePlugIn<PacketPlayer>(registry);
    RegisterSoftwarePlugIn<Rechannel>(registry);
    RegisterSoftwarePlugIn<Route>(registry);
    // This group bypasses the template: the function gets the registry itself and covers several
    // plug-ins with one call.
    RegisterVoicePlugIns(registry);
    RegisterSoftwarePlugIn<SndPlayer1>(registry);
    RegisterSoftwarePlugIn<SampleCapture>(registry);
    RegisterSoftwarePlugIn<Send>(registry);
    RegisterSoftwarePlugIn<SubMix>(registry);
    RegisterSoftwarePlugIn<SinePlayer>(registry);
    RegisterSoftwarePlugIn<TimeStretch>(registry);
    RegisterSoftwarePlugIn<UserMusicArbiter>(registry);
    RegisterSoftwarePlugIn<VuMeter>(registry);
    RegisterSoftwarePlugIn<WiiRemoteSpeaker>(registry);
    RegisterSoftwarePlugIn<AiffWriter>(registry);
    RegisterSoftwarePlugIn<Delay>(registry);
    RegisterSoftwarePlugIn<Pan3D>(registry);
    RegisterSoftwarePlugIn<ReverbIR1>(registry);
    RegisterSoftwarePlugIn<ReverbModel1>(registry);
}

}}}  // namespace qv::audio::core
