// The side-chained kernel run shared by the compressor and the limiter.
#include "audio/plugins/SideChainDynamics.h"

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Gives the compressor and limiter a connector created on demand, and runs their shared kernel
// with or without a side chain. AnswerSubMixConnector answers null if setup fails; Run reads the
// connector's buffer only while its send list has entries.
void SideChainDynamics::AnswerSubMixConnector(PlugIn* owner, Param* answer)
{
    if (!mSubMixConnector.IsInitialized()) mSubMixConnector.Initialize(owner, owner->mpSystemUseGetSystemAccessor);
    answer->mSafePointer.paramType = Param::TAG_POINTER;
    answer->mSafePointer.value = mSubMixConnector.IsInitialized() ? &mSubMixConnector : nullptr;
}

void SideChainDynamics::ReleaseConnector(PlugIn* owner)
{
    if (mSubMixConnector.IsInitialized()) mSubMixConnector.Release(owner->mpSystemUseGetSystemAccessor);
}

void SideChainDynamics::Bypass()
{
    // Cleared only on the change from on to off, so repeated bypassed blocks cost nothing.
    if (mState == STATE_ON) mCompressorLimiter1.ClearBuffer();
    mState = STATE_OFF;
}

void SideChainDynamics::Run(PlugIn* owner, Mixer* mixer)
{
    float* sideChain = nullptr;
    if (mSubMixConnector.IsInitialized() && !mSubMixConnector.mSendList.IsEmpty()) {
        sideChain = mSubMixConnector.mpSubMixBuffer;
        // The buffer is taken for this block, so counting restarts for the next.
        mSubMixConnector.SendCount() = 0;
    }
    uint32_t channels = owner->mOutputChannels;
    if (channels > CompressorLimiter1::kMaxChannels) channels = CompressorLimiter1::kMaxChannels;
    mCompressorLimiter1.Process(mixer, channels, sideChain, owner->mpSystemUseGetSystemAccessor);
}

}}}  // namespace qv::audio::core
