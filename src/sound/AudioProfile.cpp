// The audio profile capture (interim; see AudioProfile.h).
#include "sound/AudioProfile.h"

namespace qv { namespace audio { namespace profile {

void Profile::Start(core::System* system, IStreamWriter* writer)
{
    if (mWriter != nullptr || writer == nullptr) return;
    mSystem = system;
    mWriter = writer;
}

void Profile::Stop()
{
    if (mWriter == nullptr) return;
    mWriter->Close();
    mWriter = nullptr;
    mSystem = nullptr;
}

}}}  // namespace qv::audio::profile
