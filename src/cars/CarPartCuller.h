// Which small parts of a car (tyres, brakes, the sides and the underside) can
// be seen from the camera: the fixed culling planes per part, and counters of
// the answers.
#pragma once

#include "core/math/bVector.h"
#include "world/WorldUnitTables.h"

struct CarPartInfo {
    bVector3 Position;
    int NumCulledNotVisible;
    int NumCulledVisible;
    bool IsVisible;
};

class CarPartCuller {
public:
    // Stores the part's position and its row of the fixed plane table with
    // the normals made unit length.
    void InitPart(eCullableCarParts type, const bVector3& position);
    // Marks every part visible for this frame and counts it so.
    void CullParts(bVector3* cameraEye, unsigned short steeringAngle, bool forceVisible);
    bool IsPartVisible(eCullableCarParts type) const
    {
        return type >= 0 && type < NUM_CULLABLE_CAR_PARTS && CarPartInfoTable[type].IsVisible;
    }
    const CarPartCullingPlaneInfo& Planes(eCullableCarParts type) const { return mPlanes[type]; }

    CarPartInfo CarPartInfoTable[NUM_CULLABLE_CAR_PARTS] = {};

private:
    CarPartCullingPlaneInfo mPlanes[NUM_CULLABLE_CAR_PARTS] = {};
};
