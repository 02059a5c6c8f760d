// The voice plug-ins, registered with their tool-side records.
#include "audio/plugins/VoicePlugIns.h"

#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/ButterworthFilterPlugIns.h"
#include "audio/plugins/Compressor1.h"
#include "audio/plugins/Fir64FilterPlugIns.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "audio/plugins/Iir2FilterPlugIns.h"
#include "audio/plugins/MatrixPanner.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Pause.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/ResampleHQ.h"
#include "audio/plugins/SimpleEffects.h"

namespace qv { namespace audio { namespace core {

namespace {
// Hands the registry a run-time descriptor for each plug-in class named in two type lists. The
// fold over the comma operator runs left to right, so classes register in the order listed, and
// each one's tool-side getter runs right after its own registration, with the result unused.
template <typename... T>
void RegisterEach(PlugInRegistry* registry)
{
    ((registry->RegisterPlugInRunTime(T::GetPlugInDescRunTime()), T::GetPlugInDescToolSide()), ...);
}
}  // namespace

void RegisterVoicePlugIns(PlugInRegistry* registry)
{
    // A class listed here needs both static getters and its header included above, or the template
    // does not compile.
    RegisterEach<Resample, ResampleHQ, Pan2D1, MatrixPanner, BandPassIir2, HighPassIir2, LowPassIir2, HighShelfIir2,
                 LowShelfIir2, PeakingIir2, Compressor1, Limiter1, Gain, GainFader, DistortionClip, FrequencyShiftSsb,
                 Pause, BandPassFir64, HighPassFir64, LowPassFir64, HighPassButterworth, LowPassButterworth>(registry);
    RegisterEach<HwPlayer, HwPan2D, HwGain, HwFxReturn>(registry);
}

}}}  // namespace qv::audio::core
