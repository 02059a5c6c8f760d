/*
 * Connects the "StreamPlayer" patch to the audio library: it registers the plug-ins of its chain
 * and turns parameter names into handles. StreamFilePlayer sets channels, pitch and gain and reads
 * the position through those handles, so they must be filled by InitPatch first.
 */
#include "sound/voice/StreamPlayerPatch.h"

#include "audio/controller/Patch.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/Send.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

using namespace qv::audio::core;
using namespace qv::audio::controller;

void StreamPlayer_Registry::RegisterPlugins(PlugInRegistry* registry) const
{
    registry->RegisterPlugInRunTime(SndPlayer1::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(Resample::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(Send::GetPlugInDescRunTime());
}

void StreamPlayer_Patch::InitPatch(Patch* patch)
{
    SetQvPatch(patch);
    patch->GetParameterHandle("Mute 9342DD8D", TYPE_INT, Mute_9342DD8D_Handle);
    patch->GetParameterHandle("Mute Output 4B6A6AB1", TYPE_FLOAT, Mute_Output_4B6A6AB1_Handle);
    // Looked up as a double because GetPlayTime reads it into one; the type here and the variable
    // there must agree.
    patch->GetParameterHandle("Sample position 0A680858", TYPE_DOUBLE, Sample_position_0A680858_Handle);
    // StreamFilePlayer sets this int between initializing and constructing the patch.
    patch->GetParameterHandle("Output Channels A6BF683E", TYPE_INT, Output_Channels_A6BF683E_Handle);
    patch->GetParameterHandle("Pitch D094A16B", TYPE_FLOAT, Pitch_D094A16B_Handle);
    patch->GetParameterHandle("Gain 3FE4F692", TYPE_FLOAT, Gain_3FE4F692_Handle);
    patch->GetParameterHandle("Send Target 20B14F06", TYPE_STRING32, Send_Target_20B14F06_Handle);
}

}}}  // namespace zyl::Audio::VoiceBuilder
