// The music splicer's update record and the music track record, as the
// audio start-up defines their constructors.
// Interim: the splicer class holds only its record until the music back
// end is built.
#pragma once

#include <cstdint>

namespace zyl { namespace Audio {

class Splicer {
public:
    struct SpliceUpdateParams {
        SpliceUpdateParams() { Clear(); }
        // Volume and wet volume 32768 = 1.0, pitch 4096 = 1.0, azimuth 65536 = 360 degrees.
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
};

struct TrackData {
    TrackData() : mapFile(nullptr), musFileName(nullptr), projectId(-1), streamBuff(nullptr), mapSize(0) {}
    void* mapFile;            // the map in memory, null none
    const char* musFileName;  // the stream file's path, null none
    int32_t projectId;
    void* streamBuff;         // not used
    uint32_t mapSize;         // bytes of the map, checked before it is added
};

}}  // namespace zyl::Audio
