// Handle vectors of a road segment: direction bytes (127 = 1) times length.
#include "world/WRoadRecords.h"

namespace {

// Unpacks a segment's handle bytes and lengths into vectors. The control vectors are direction
// times length in metres, while the forward and right vectors use the direction alone, with the
// end handle negated so that both ends face the way from start to end.
UMath::Vector3 HandleDir(const signed char v[3])
{
    return {static_cast<float>(v[0]) * kRoadHandleDirUnit, static_cast<float>(v[1]) * kRoadHandleDirUnit,
            static_cast<float>(v[2]) * kRoadHandleDirUnit};
}

UMath::Vector3 Scaled(const UMath::Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

}  // namespace

UMath::Vector3 WRoadSegment::GetStartControl() const
{
    return Scaled(HandleDir(vStartHandle), static_cast<float>(fStartHandleLength) * kRoadHandleLengthUnit);
}

UMath::Vector3 WRoadSegment::GetEndControl() const
{
    // A stored length of 65535 gives 500 m, so the direction bytes decide only where the handle
    // points.
    return Scaled(HandleDir(vEndHandle), static_cast<float>(fEndHandleLength) * kRoadHandleLengthUnit);
}

UMath::Vector3 WRoadSegment::GetStartForwardVec() const { return HandleDir(vStartHandle); }

// The end handle points back into the segment.
UMath::Vector3 WRoadSegment::GetEndForwardVec() const { return Scaled(HandleDir(vEndHandle), -1.0f); }

UMath::Vector2 WRoadSegment::GetStartForwardVec2() const
{
    const UMath::Vector3 f = GetStartForwardVec();
    // Height is dropped without normalising, so on a slope the result is shorter than 1.
    return {f.x, f.z};
}

UMath::Vector2 WRoadSegment::GetEndForwardVec2() const
{
    const UMath::Vector3 f = GetEndForwardVec();
    return {f.x, f.z};
}

UMath::Vector3 WRoadSegment::GetStartRightVec() const
{
    const UMath::Vector3 f = GetStartForwardVec();
    // Forward (0, 0, 1) gives right (1, 0, 0). The result stays level even when the road climbs.
    return {f.z, 0.0f, -f.x};
}

UMath::Vector3 WRoadSegment::GetEndRightVec() const
{
    const UMath::Vector3 f = GetEndForwardVec();
    return {f.z, 0.0f, -f.x};
}
