// Cinematic rev tracks.
#include "lib/RevTrackWriter.h"

#include <cstring>

namespace RevTrackWriter {

std::vector<unsigned char> Write(const std::vector<sNISRevvingPoint>& points)
{
    std::vector<unsigned char> bytes(points.size() * sizeof(sNISRevvingPoint), 0);
    for (size_t i = 0; i < points.size(); ++i) {
        // Field by field, so the padding after the flag is written as zeros.
        unsigned char* out = bytes.data() + i * sizeof(sNISRevvingPoint);
        const sNISRevvingPoint& p = points[i];
        std::memcpy(out + 0, &p.time, 4);
        std::memcpy(out + 4, &p.RPM, 4);
        std::memcpy(out + 8, &p.Trq, 4);
        out[12] = p.IsAccel ? 1 : 0;
        std::memcpy(out + 16, &p.Gear, 4);
        std::memcpy(out + 20, &p.Throttle, 4);
    }
    return bytes;
}

}  // namespace RevTrackWriter
