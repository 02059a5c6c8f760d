// Encodes a four-channel mix (left, right, left surround, right surround)
// to two channels whose surrounds a matrix decoder can recover: the fronts
// pass two all-pass sections, the surrounds two others, 90 degrees apart,
// and the surrounds are mixed into both outputs with opposite signs.
#pragma once

#include "audio/core/Iir2.h"

namespace qv { namespace audio { namespace core {

class ProLogic2Encoder {
public:
    static constexpr float kFrontGain = 0.707f;
    static constexpr float kSurroundGain = 0.616504f;
    static constexpr float kCrossGain = 0.34643f;
    static const Iir2::FilterCoefficients sFrontPhaseShiftCoefficients0, sFrontPhaseShiftCoefficients1;
    static const Iir2::FilterCoefficients sBackPhaseShiftCoefficients0, sBackPhaseShiftCoefficients1;

    ProLogic2Encoder();
    // 256 samples; the four inputs are used as scratch and overwritten.
    void Encode(float* const out[2], float* const in[4]);

    Iir2 mIir2PhaseShiftL0, mIir2PhaseShiftL1, mIir2PhaseShiftR0, mIir2PhaseShiftR1;
    Iir2 mIir2PhaseShiftLS0, mIir2PhaseShiftLS1, mIir2PhaseShiftRS0, mIir2PhaseShiftRS1;
};

}}}  // namespace qv::audio::core
