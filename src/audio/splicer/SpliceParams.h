// What a splice's owner passes each frame (update parameters) and at play
// (play parameters).
#pragma once

#include <cstdint>

namespace zyl { namespace Audio { namespace Splicer {

struct SpliceUpdateParams {
    SpliceUpdateParams() { Clear(); }
    // The music splicer's form: volume and wet volume 32768 = 1.0, pitch
    // 4096 = 1.0, azimuth 65536 = 360 degrees.
    SpliceUpdateParams(int32_t volume, int32_t pitch, int32_t azimuth, int32_t wetVolume, float delta)
        : mfVol(float(volume) / 32768.0f), mfWetVol(float(wetVolume) / 32768.0f), mfPitch(float(pitch) / 4096.0f),
          mfAz(float(azimuth) * 360.0f / 65536.0f), mfDelta(delta), mfSpread(1.0f), mfTimeStretch(1.0f)
    {
    }
    void Clear()
    {
        mfVol = 1.0f, mfWetVol = 0.0f, mfPitch = 1.0f, mfAz = 0.0f, mfDelta = 0.016f, mfSpread = 1.0f,
        mfTimeStretch = 1.0f;
    }
    float mfVol, mfWetVol, mfPitch, mfAz, mfDelta, mfSpread, mfTimeStretch;
};

struct SplicePlayParams {
    uint16_t muFlags = 0;  // for the voice factory; the splicer does not read it
};

}}}  // namespace zyl::Audio::Splicer
