// Section outlines, visibility lists and elevation polygons: the geometry and
// list operations of the visible-section records.
#include <cmath>

#include "core/math/bVector.h"
#include "world/VisibleSectionRecords.h"

// Tests points against section outlines, measures how far outside them a point lies, finds the
// height of a polygon's plane at a point, and edits the lists of visible section numbers.
// Bounding-box tests spare the walk along an outline's edges where they can settle the answer, and
// the distance query asks the containment test first, so a point inside gets 0. The list edits
// keep the used entries packed at the front, counted by NumVisibleSections.
bool MyIsPointInPoly(const bVector2* point, const bVector2* points, int num_points)
{
    bool inside = false;
    const float x = point->x;
    const float y = point->y;
    for (int i = 0, j = num_points - 1; i < num_points; j = i++) {
        const float xi = points[i].x, yi = points[i].y;
        const float xj = points[j].x, yj = points[j].y;
        // The half-open ranges count a vertex shared by two edges once and skip level edges, so yj
        // - yi is not 0 in the division. For the square (0,0) (4,0) (4,4) (0,4) and the point
        // (2,1), only the edge at x = 4 lies to the right: one flip, inside.
        if (((yi <= y && y < yj) || (yj <= y && y < yi)) && x < xi + (y - yi) * (xj - xi) / (yj - yi))
            inside = !inside;
    }
    return inside;
}

bool VisibleSectionBoundary::ContainsSection(int section_number) const
{
    return section_number == SectionNumber || section_number == DepthSectionNumbers[0] ||
           section_number == DepthSectionNumbers[1];
}

int VisibleSectionBoundary::GetSectionNumber(unsigned int depth_name) const
{
    // Depth 0 is settled first, or it would match a DepthNames entry that is 0.
    if (depth_name == 0) return SectionNumber;
    if (depth_name == DepthNames[0]) return DepthSectionNumbers[0];
    if (depth_name == DepthNames[1]) return DepthSectionNumbers[1];
    return SectionNumber;
}

bool VisibleSectionBoundary::IsPointInside(const bVector2* point) const
{
    if (point->x < BBoxMin.x || point->x > BBoxMax.x || point->y < BBoxMin.y || point->y > BBoxMax.y) return false;
    return MyIsPointInPoly(point, Points, NumPoints);
}

// Distance from p to the segment a-b.
static float DistanceToEdge(const bVector2* p, const bVector2& a, const bVector2& b)
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float px = p->x - a.x, py = p->y - a.y;
    const float length2 = ex * ex + ey * ey;
    float t = length2 > 0.0f ? (px * ex + py * ey) / length2 : 0.0f;
    // Clamping t keeps the nearest point on the segment: for a (0,0), b (4,0) and p (7,4), t is
    // 1.75, becomes 1, and the distance is 5.
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    const float dx = px - t * ex, dy = py - t * ey;
    return std::sqrt(dx * dx + dy * dy);
}

float VisibleSectionBoundary::GetDistanceOutside(const bVector2* point, float limit) const
{
    // The result is capped at limit, so a point whose box distance already exceeds it needs no
    // edge walk.
    if (point->x < BBoxMin.x - limit || point->x > BBoxMax.x + limit || point->y < BBoxMin.y - limit ||
        point->y > BBoxMax.y + limit)
        return limit;
    if (IsPointInside(point)) return 0.0f;
    float best = limit;
    for (int i = 0; i < NumPoints; ++i) {
        const float d = DistanceToEdge(point, Points[i], Points[(i + 1) % NumPoints]);
        if (d < best) best = d;
    }
    return best;
}

float ElevPoly::GetElevation(const bVector3* point) const
{
    bVector3 e1(Vertex[1].x - Vertex[0].x, Vertex[1].y - Vertex[0].y, Vertex[1].z - Vertex[0].z);
    bVector3 e2(Vertex[2].x - Vertex[0].x, Vertex[2].y - Vertex[0].y, Vertex[2].z - Vertex[0].z);
    bVector3 n;
    bCross(&n, &e1, &e2);
    bVector3 unit;
    bNormalize(&unit, &n);
    n = unit;
    const float d = n.x * Vertex[0].x + n.y * Vertex[0].y + n.z * Vertex[0].z;
    // Solves the plane equation for z; point->z is not read. Outside the triangle this gives the
    // extended plane, so GetDepthName tests containment first.
    return (d - n.x * point->x - n.y * point->y) / n.z;
}

void DrivableScenerySection::AddVisibleSection(int section_number)
{
    // The record has room for MaxVisibleSections entries only; one more would overwrite what
    // follows it.
    if (NumVisibleSections >= MaxVisibleSections || IsSectionVisible(section_number)) return;
    VisibleSections[NumVisibleSections++] = static_cast<short>(section_number);
    // A high-water mark: RemoveVisibleSection does not lower it.
    if (NumVisibleSections > MostVisibleSections) MostVisibleSections = static_cast<unsigned char>(NumVisibleSections);
}

bool DrivableScenerySection::IsSectionVisible(int section_number) const
{
    for (int i = 0; i < NumVisibleSections; ++i) {
        if (VisibleSections[i] == section_number) return true;
    }
    return false;
}

void DrivableScenerySection::RemoveVisibleSection(int section_number)
{
    for (int i = 0; i < NumVisibleSections; ++i) {
        if (VisibleSections[i] != section_number) continue;
        // Closing the gap keeps the order: removing 7 from 4, 7, 9 leaves 4, 9 and a zeroed last
        // slot.
        for (int k = i; k < NumVisibleSections - 1; ++k) VisibleSections[k] = VisibleSections[k + 1];
        VisibleSections[--NumVisibleSections] = 0;
        return;
    }
}

void DrivableScenerySection::SortVisibleSections()
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < NumVisibleSections; ++i) {
            // The strict comparison leaves equal neighbours alone; swapping them would keep the
            // loop running forever.
            if (VisibleSections[i] > VisibleSections[i + 1]) {
                const short t = VisibleSections[i];
                VisibleSections[i] = VisibleSections[i + 1];
                VisibleSections[i + 1] = t;
                swapped = true;
            }
        }
    }
}
