/*
 * Ties the "Music" patch to the audio library. RegisterPlugins hands the registry the descriptors
 * of the plug-ins for the player chain, and InitPatch keeps the library's patch object and
 * resolves the named parameters into handle members. MusicPathVoice later sets and reads
 * parameters through those handles, so InitPatch has to run before they are used. A parameter's
 * name, value type and handle member belong together and have to be changed together.
 */
#include "sound/voice/MusicPatch.h"

#include "audio/controller/Patch.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/Iir2FilterPlugIns.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Pause.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SimpleEffects.h"
#include "audio/plugins/VuMeter.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

using namespace qv::audio::core;
using namespace qv::audio::controller;

// Registers descriptors, not instances. A plug-in type that the patch uses but that is not
// registered leaves its voices impossible to make.
void Music_Registry::RegisterPlugins(PlugInRegistry* registry) const
{
    registry->RegisterPlugInRunTime(SndPlayer1::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(Resample::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(Pause::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(LowPassIir2::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(Gain::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(Pan2D1::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(VuMeter::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(Send::GetPlugInDescRunTime());
}

void Music_Patch::InitPatch(Patch* patch)
{
    SetQvPatch(patch);
    patch->GetParameterHandle("Mute 298EECD9", TYPE_INT, Mute_298EECD9_Handle);
    patch->GetParameterHandle("Mute Output 4671C24E", TYPE_FLOAT, Mute_Output_4671C24E_Handle);
    patch->GetParameterHandle("Current request 9476A6F2", TYPE_FLOAT, Current_request_9476A6F2_Handle);
    // Position and length are doubles, matching the double references that GetPlayStatus fills.
    patch->GetParameterHandle("Sample position 75C1E593", TYPE_DOUBLE, Sample_position_75C1E593_Handle);
    patch->GetParameterHandle("Sample length 47A284B4", TYPE_DOUBLE, Sample_length_47A284B4_Handle);
    patch->GetParameterHandle("Output Channels 040B30B0", TYPE_INT, Output_Channels_040B30B0_Handle);
    // A count kept as a float parameter, so Initialize converts its int before setting it, for
    // example 2 to 2.0.
    patch->GetParameterHandle("Max queue requests 0BB9962B", TYPE_FLOAT, Max_queue_requests_0BB9962B_Handle);
    patch->GetParameterHandle("Pitch AD85BD6A", TYPE_FLOAT, Pitch_AD85BD6A_Handle);
    patch->GetParameterHandle("Output Channels 3C95AA7B", TYPE_INT, Output_Channels_3C95AA7B_Handle);
    patch->GetParameterHandle("Pause control 591B02C5", TYPE_FLOAT, Pause_control_591B02C5_Handle);
    patch->GetParameterHandle("Frequency FDF2EE40", TYPE_FLOAT, Frequency_FDF2EE40_Handle);
    // The two gains differ only by suffix: this one takes path gain times volume, while BBC8AB9B
    // is the send level.
    patch->GetParameterHandle("Gain 3516C2F4", TYPE_FLOAT, Gain_3516C2F4_Handle);
    patch->GetParameterHandle("Source Front angle 7FB9E7FF", TYPE_FLOAT, Source_Front_angle_7FB9E7FF_Handle);
    patch->GetParameterHandle("Output Channels B9251219", TYPE_INT, Output_Channels_B9251219_Handle);
    patch->GetParameterHandle("Gain BBC8AB9B", TYPE_FLOAT, Gain_BBC8AB9B_Handle);
    patch->GetParameterHandle("Send Target A2C41269", TYPE_STRING32, Send_Target_A2C41269_Handle);
}

}}}  // namespace zyl::Audio::VoiceBuilder
