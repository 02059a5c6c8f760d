// A car's wheels as drawn: their sideways places and scales, the brake
// heights, and the culler's parts placed by the tyres.
#include "cars/CarRenderInfo.h"

#include <cmath>

#include "core/hash/bStringHash.h"
#include "render/eSolid.h"

float TweakKitWheelOffsetFront = 0.0f;
float TweakKitWheelOffsetRear = 0.0f;
float TweakBrakeMarkerY = 0.0f;

namespace {
constexpr int kNumWheels = 4;
int AxleOf(int wheel) { return wheel < 2 ? 0 : 1; }

// A body kit's wheel offset is a whole number of millimetres from 0 to 255
// (one byte); the attribute stores it as a float, read here as that byte:
// whole millimetres within the range (NaN as 0), made metres once.
float KitWheelOffsetMetres(float millimetres)
{
    if (!(millimetres > 0.0f)) return 0.0f;
    return std::floor(std::fmin(millimetres, 255.0f)) / 1000.0f;
}

// a / b, or 1 when either is not positive.
float ScaleOrOne(float a, float b) { return a > 0.0f && b > 0.0f ? a / b : 1.0f; }

bVector3 Midpoint(const bVector3& a, const bVector3& b)
{
    return bVector3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}
}  // namespace

void CarRenderInfo::UpdateWheelYRenderOffset()
{
    if (pCarTypeInfo == nullptr) {
        for (float& offset : WheelYRenderOffset) offset = 0.0f;
        return;
    }
    // An unknown kit reads as the attribute's zero element.
    const unsigned int kit = static_cast<unsigned int>(mKitNumber);
    const float kitFront =
        TweakKitWheelOffsetFront != 0.0f ? TweakKitWheelOffsetFront : mAttributes.KitWheelOffsetFront(kit);
    const float kitRear = TweakKitWheelOffsetRear != 0.0f ? TweakKitWheelOffsetRear : mAttributes.KitWheelOffsetRear(kit);
    const float kitScale = mAttributes.TireSkidWidthKitScale(kit);
    for (int wheel = 0; wheel < kNumWheels; ++wheel) {
        const int axle = AxleOf(wheel);
        const UMath::Vector4& tyre = mAttributes.TireOffsets(static_cast<unsigned int>(wheel));
        // The wheel's place across the car, negated (the hub sits at minus this
        // from the centre line), with the kit pushing it further from the line.
        const float across = -tyre.y;
        const float kitPush = KitWheelOffsetMetres(axle == 0 ? kitFront : kitRear);
        WheelYRenderOffset[wheel] = across + (across < 0.0f ? -kitPush : kitPush);
        WheelWidthScales[wheel] =
            ScaleOrOne(mAttributes.TireSkidWidth(static_cast<unsigned int>(wheel)) * kitScale, WheelWidths[axle]);
        WheelRadiusScales[wheel] = ScaleOrOne(tyre.w, WheelRadius[axle]);
    }
    WheelBrakeMarkerY[0] = WheelBrakeMarkerY[1] = TweakBrakeMarkerY;
}

void CarRenderInfo::InitBrakeMarkerHeights()
{
    auto height = [this](int slot, const char* name, float* out) {
        eSolid* solid = SolidOf(slot, mMinLodLevel);
        const ePositionMarker* marker = solid ? solid->GetPostionMarker(bStringHash(name)) : nullptr;
        if (marker != nullptr) *out = marker->Matrix.v3.z;
        return marker != nullptr;
    };
    float front = 0.0f, rear = 0.0f;
    height(CARSLOTID_FRONT_WHEEL, "FRONT_BRAKE", &front);
    if (!height(CARSLOTID_REAR_WHEEL, "REAR_BRAKE", &rear)) rear = front;
    WheelBrakeMarkerY[0] = front;
    WheelBrakeMarkerY[1] = rear;
}

void CarRenderInfo::InitCullableParts()
{
    bVector3 tyres[kNumWheels];
    float radius = 0.0f;
    bVector3 centre(0.0f, 0.0f, 0.0f);
    for (int wheel = 0; wheel < kNumWheels; ++wheel) {
        const UMath::Vector4& tyre = mAttributes.TireOffsets(static_cast<unsigned int>(wheel));
        tyres[wheel] = bVector3(tyre.x, tyre.y, tyre.z);
        radius = std::fmax(radius, tyre.w);
        centre = bVector3(centre.x + tyre.x * 0.25f, centre.y + tyre.y * 0.25f, centre.z + tyre.z * 0.25f);
    }
    for (int wheel = 0; wheel < kNumWheels; ++wheel) {
        TheCarPartCuller.InitPart(static_cast<eCullableCarParts>(CULLABLE_CAR_PART_TIRE_FL + wheel), tyres[wheel]);
        // The brakes sit at the hubs.
        TheCarPartCuller.InitPart(static_cast<eCullableCarParts>(CULLABLE_CAR_PART_BRAKE_FL + wheel), tyres[wheel]);
    }
    TheCarPartCuller.InitPart(CULLABLE_CAR_PART_SIDE_FRONT, Midpoint(tyres[0], tyres[1]));
    TheCarPartCuller.InitPart(CULLABLE_CAR_PART_SIDE_REAR, Midpoint(tyres[2], tyres[3]));
    TheCarPartCuller.InitPart(CULLABLE_CAR_PART_UNDERNEATH, bVector3(centre.x, centre.y, centre.z + radius));
}
