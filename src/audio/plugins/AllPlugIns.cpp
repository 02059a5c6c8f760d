// Every plug-in class of the core, registered in one fixed order so that the
// profiler lists them the same way on every run.
#include "audio/core/PlugInRegistry.h"
#include "audio/output/Dac.h"
#include "audio/plugins/AiffWriter.h"
#include "audio/plugins/ButterworthFilterPlugIns.h"
#include "audio/plugins/Compressor1.h"
#include "audio/plugins/Delay.h"
#include "audio/plugins/Fir64FilterPlugIns.h"
#include "audio/plugins/GenericPlayer.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "audio/plugins/Iir2FilterPlugIns.h"
#include "audio/plugins/MapChannels.h"
#include "audio/plugins/MatrixPanner.h"
#include "audio/plugins/PacketPlayer.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Pan3D.h"
#include "audio/plugins/Pause.h"
#include "audio/plugins/Rechannel.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/ResampleHQ.h"
#include "audio/plugins/ReverbIR1.h"
#include "audio/plugins/ReverbModel1.h"
#include "audio/plugins/Route.h"
#include "audio/plugins/SampleCapture.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SimpleEffects.h"
#include "audio/plugins/SinePlayer.h"
#include "audio/plugins/SubMix.h"
#include "audio/plugins/TimeStretch.h"
#include "audio/plugins/UserMusicArbiter.h"
#include "audio/plugins/VuMeter.h"
#include "audio/plugins/WiiRemoteSpeaker.h"
#include "audio/slicko/SlickoPlayer.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace qv { namespace audio { namespace core {

namespace {
// Enters the plug-in classes in a registry by expanding a type list at compile time.
// RegisterAllPlugIns names the classes, and RegisterEach visits them from left to right, calling
// the tool-side getter and then registering the run-time descriptor. The comma fold guarantees
// that sequence, so the order of the type list is the order of registration.
template <typename... T>
void RegisterEach(PlugInRegistry* registry)
{
    ((T::GetPlugInDescToolSide(), registry->RegisterPlugInRunTime(T::GetPlugInDescRunTime())), ...);
}
}  // namespace

// Registers into the registry it is called on, which is passed down as this.
void PlugInRegistry::RegisterAllPlugIns()
{
    // The list is alphabetical, and moving a name changes the registration order. A class added
    // here must offer both static getters, GetPlugInDescToolSide and GetPlugInDescRunTime, or the
    // template won't compile. The tool-side getter's result is discarded, so that call counts only
    // for what it does itself.
    RegisterEach<AiffWriter, BandPassFir64, BandPassIir2, Compressor1, Dac, Delay, DistortionClip, FrequencyShiftSsb,
                 Gain, GainFader, GenericPlayer, HighPassButterworth, HighPassFir64, HighPassIir2, HighShelfIir2,
                 HwFxReturn, HwGain, HwPan2D, HwPlayer, Limiter1, LowPassButterworth, LowPassFir64, LowPassIir2,
                 LowShelfIir2, MapChannels, MatrixPanner, PacketPlayer, Pan2D1, Pan3D, Pause, PeakingIir2, Rechannel,
                 Resample, ResampleHQ, ReverbIR1, ReverbModel1, Route, SampleCapture, Send, SinePlayer, SlickoPlayer,
                 SndPlayer1, SubMix, TimeStretch, UserMusicArbiter, VuMeter, WiiRemoteSpeaker>(this);
}

}}}  // namespace qv::audio::core
