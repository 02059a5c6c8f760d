// The car part culler: each part's planes from the fixed table, and the
// per-frame visibility marks.
#include "cars/CarPartCuller.h"

#include <cmath>

#include "core/Korb.hpp"

// Copies a part's row of culling planes from the fixed table with its normals made unit length,
// and marks every part visible on each cull pass.
void CarPartCuller::InitPart(eCullableCarParts type, const bVector3& position)
{
    if (type < 0 || type >= NUM_CULLABLE_CAR_PARTS) return;
    const CarPartCullingPlaneInfo& row = CarPartCullingPlaneInfoTable[type];
    bAssertMsg(row.Type == type, "plane_info->Type == type");
    CarPartCullingPlaneInfo& plane = mPlanes[type] = row;
    for (int i = 0; i < plane.NumPlanes && i < 3; ++i) {
        bVector3& n = plane.Normal[i];
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A zero normal is left alone to avoid dividing by zero; (3, 0, 4) has length 5 and
        // becomes (0.6, 0, 0.8).
        if (length > 0.0f) n = bVector3(n.x / length, n.y / length, n.z / length);
    }
    CarPartInfoTable[type].Position = position;
}

void CarPartCuller::CullParts(bVector3*, unsigned short, bool)
{
    for (CarPartInfo& part : CarPartInfoTable) {
        part.IsVisible = true;
        ++part.NumCulledVisible;
    }
}
