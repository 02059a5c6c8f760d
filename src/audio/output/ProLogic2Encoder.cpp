// The four-to-two channel encoder of the output.
#include "audio/output/ProLogic2Encoder.h"

#include <initializer_list>

#include "audio/core/GainKernels.h"
#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

// {a1, a2, b0, b1, b2}: each an all-pass section.
const Iir2::FilterCoefficients ProLogic2Encoder::sFrontPhaseShiftCoefficients0 = {-1.9162654f, 0.9171819f, 0.9171819f,
                                                                                  -1.9162654f, 1.0f};
// In each section b0 equals a2, b1 equals a1 and b2 is 1. This mirroring keeps the gain flat while
// the phase turns, so no number can be changed without its partner.
const Iir2::FilterCoefficients ProLogic2Encoder::sFrontPhaseShiftCoefficients1 = {-0.341823f, -0.232413f, -0.232413f,
                                                                                  -0.341823f, 1.0f};
const Iir2::FilterCoefficients ProLogic2Encoder::sBackPhaseShiftCoefficients0 = {-1.9649576f, 0.9650704f, 0.9650704f,
                                                                                 -1.9649576f, 1.0f};
const Iir2::FilterCoefficients ProLogic2Encoder::sBackPhaseShiftCoefficients1 = {-1.2151265f, 0.3122347f, 0.3122347f,
                                                                                 -1.2151265f, 1.0f};

ProLogic2Encoder::ProLogic2Encoder()
{
    // Each filter keeps its own history from block to block; cleared here, the first block starts
    // from silence.
    for (Iir2* f : {&mIir2PhaseShiftL0, &mIir2PhaseShiftL1, &mIir2PhaseShiftR0, &mIir2PhaseShiftR1,
                    &mIir2PhaseShiftLS0, &mIir2PhaseShiftLS1, &mIir2PhaseShiftRS0, &mIir2PhaseShiftRS1})
        f->ClearBuffer();
}

// Overwrites all four inputs. Two filter sections in a row shift each channel, passing the samples
// to a second buffer and back.
void ProLogic2Encoder::Encode(float* const out[2], float* const in[4])
{
    const int32_t n = Mixer::kBlockFrames;
    CopyWithGain(out[0], in[0], kFrontGain, n);
    CopyWithGain(out[1], in[1], kFrontGain, n);

    mIir2PhaseShiftL0.Filter(in[0], out[0], sFrontPhaseShiftCoefficients0, n);
    mIir2PhaseShiftL1.Filter(out[0], in[0], sFrontPhaseShiftCoefficients1, n);
    mIir2PhaseShiftR0.Filter(in[1], out[1], sFrontPhaseShiftCoefficients0, n);
    mIir2PhaseShiftR1.Filter(out[1], in[1], sFrontPhaseShiftCoefficients1, n);

    // The front channels are finished in out by now, so in[0] and in[1] are free as work space.
    // Run before the front filters, this step would use them too early only if the copies above
    // had not been made.
    mIir2PhaseShiftLS0.Filter(in[0], in[2], sBackPhaseShiftCoefficients0, n);
    mIir2PhaseShiftLS1.Filter(in[2], in[0], sBackPhaseShiftCoefficients1, n);
    mIir2PhaseShiftRS0.Filter(in[1], in[3], sBackPhaseShiftCoefficients0, n);
    mIir2PhaseShiftRS1.Filter(in[3], in[1], sBackPhaseShiftCoefficients1, n);

    // Each surround channel enters the two outputs with opposite signs, left minus and right plus,
    // which is how a matrix decoder tells surround from front sound.
    MixWithGain(out[0], in[2], -kSurroundGain, n);
    MixWithGain(out[1], in[3], kSurroundGain, n);
    MixWithGain(out[1], in[2], kCrossGain, n);
    MixWithGain(out[0], in[3], -kCrossGain, n);
}

}}}  // namespace qv::audio::core
