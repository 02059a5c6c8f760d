// The voice plug-ins, registered with their tool-side records.
#include "audio/plugins/VoicePlugIns.h"

#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/Iir2FilterPlugIns.h"
#include "audio/plugins/MatrixPanner.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/ResampleHQ.h"

namespace qv { namespace audio { namespace core {

namespace {
template <typename... T>
void RegisterEach(PlugInRegistry* registry)
{
    ((registry->RegisterPlugInRunTime(T::GetPlugInDescRunTime()), T::GetPlugInDescToolSide()), ...);
}
}  // namespace

void RegisterVoicePlugIns(PlugInRegistry* registry)
{
    RegisterEach<Resample, ResampleHQ, Pan2D1, MatrixPanner, BandPassIir2, HighPassIir2, LowPassIir2, HighShelfIir2,
                 LowShelfIir2, PeakingIir2>(registry);
}

}}}  // namespace qv::audio::core
