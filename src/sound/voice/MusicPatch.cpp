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
#include "audio/product/AudioAssert.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace zyl { namespace Audio { namespace VoiceBuilder {

using namespace qv::audio::core;
using namespace qv::audio::controller;

Music_Registry::Music_Registry()
{
    ZYL_AUDIO_ASSERT(spInstance == nullptr, "spInstance == 0", "Music_Registry");
    spInstance = this;
}

Music_Registry::~Music_Registry()
{
    if (spInstance == this) spInstance = nullptr;
}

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

PlugIn* MusicVoiceWrapper::GetSndPlayer1Plugin() const
{
    ZYL_AUDIO_ASSERT(mppPluginPtrs != nullptr, "mppPluginPtrs", "Music_Patch");
    return mppPluginPtrs[0];
}

PatchRegistry* Music_Patch::getRegistry()
{
    ZYL_AUDIO_ASSERT(Music_Registry::spInstance != nullptr, "Music_Registry", "Music_Patch");
    return Music_Registry::spInstance;
}

VoiceWrapper* Music_Patch::getVoiceWrapper(int index)
{
    ZYL_AUDIO_ASSERT(index == 0, "i == 0", "Music_Patch");
    return &mVoices;
}

void Music_Patch::InitPatch(Patch* patch)
{
    SetQvPatch(patch);
    patch->GetParameterHandle("Mute 298EECD9", TYPE_INT, mMute);
    patch->GetParameterHandle("Mute Output 4671C24E", TYPE_FLOAT, mMuteOutput);
    patch->GetParameterHandle("Current request 9476A6F2", TYPE_FLOAT, mCurrentRequest);
    patch->GetParameterHandle("Sample position 75C1E593", TYPE_DOUBLE, mSamplePosition);
    patch->GetParameterHandle("Sample length 47A284B4", TYPE_DOUBLE, mSampleLength);
    patch->GetParameterHandle("Output Channels 040B30B0", TYPE_INT, mSndPlayerOutputChannels);
    patch->GetParameterHandle("Max queue requests 0BB9962B", TYPE_FLOAT, mMaxQueueRequests);
    patch->GetParameterHandle("Pitch AD85BD6A", TYPE_FLOAT, mPitch);
    patch->GetParameterHandle("Output Channels 3C95AA7B", TYPE_INT, mResampleOutputChannels);
    patch->GetParameterHandle("Pause control 591B02C5", TYPE_FLOAT, mPauseControl);
    patch->GetParameterHandle("Frequency FDF2EE40", TYPE_FLOAT, mFrequency);
    patch->GetParameterHandle("Gain 3516C2F4", TYPE_FLOAT, mGain);
    patch->GetParameterHandle("Source Front angle 7FB9E7FF", TYPE_FLOAT, mSourceFrontAngle);
    patch->GetParameterHandle("Output Channels B9251219", TYPE_INT, mPanOutputChannels);
    patch->GetParameterHandle("Gain BBC8AB9B", TYPE_FLOAT, mSendGain);
    patch->GetParameterHandle("Send Target A2C41269", TYPE_STRING32, mSendTarget);
}

}}}  // namespace zyl::Audio::VoiceBuilder
