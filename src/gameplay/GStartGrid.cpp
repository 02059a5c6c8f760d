// The start grid's layouts: drag, forced by the character, along the road
// network from the start marker, and the default pairs.
#include "gameplay/GStartGrid.h"

#include <cmath>

#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GRuntimeInstance.h"
#include "world/WRoadNav.h"

namespace {

constexpr unsigned int kNavExcludeFlags = 0x08000000;
// A character's ForceStartPosition: the key of a gameplay collection.
constexpr unsigned int kForceStartPositionKey = 0xfb84be75;
constexpr float kNavSearchRadius = 32.0f;

UMath::Vector3 Add(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
UMath::Vector3 Scale(const UMath::Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
// cross((0, 1, 0), d): the level side vector of a heading.
UMath::Vector3 Side(const UMath::Vector3& d) { return {d.z, 0.0f, -d.x}; }

// The start point and heading: the marker's, else the running race's, else
// the startup race's; false with none of these.
bool StartOf(GRuntimeInstance* startMarker, UMath::Vector3& point, UMath::Vector3& heading)
{
    if (startMarker != nullptr && startMarker->GetPosition(point) && startMarker->GetDirection(heading)) return true;
    const GRaceParameters* race = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    if (race == nullptr && GRaceDatabase::Exists()) race = GRaceDatabase::Get().GetStartupRace();
    if (race == nullptr) return false;
    race->GetStartPosition(point);
    race->GetStartDirection(heading);
    return true;
}

// back metres behind the start point and side metres along the side vector,
// at the start point's height.
void PlaceOnGrid(const UMath::Vector3& point, const UMath::Vector3& heading, float back, float side,
                 UMath::Vector3& position, UMath::Vector3& direction)
{
    position = Add(Add(point, Scale(heading, -back)), Scale(Side(heading), side));
    position.y = point.y;
    direction = heading;
}

struct NavSlot {
    float rows;     // rows behind the marker
    float widths;   // lateral offset in car widths
};
// Staggered pairs: one car a half width left of the lane, the next one and
// a half right, the pair behind mirrored.
constexpr NavSlot kStaggered[8] = {{0, -0.5f}, {0, 1.5f}, {1, -1.5f}, {1, 0.5f},
                                   {2, -0.5f}, {2, 1.5f}, {3, -1.5f}, {3, 0.5f}};

UMath::Vector3 Normalized(const UMath::Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Scale(v, 1.0f / length) : v;
}

}  // namespace

bool GStartGrid::GetGrid(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker)
{
    if (GRaceStatus::IsDragRace() && GetDrag(index, position, direction, startMarker)) return true;
    if (GetForced(index, position, direction, startMarker)) return true;
    if (GetNav(index, position, direction, startMarker)) return true;
    return GetDefault(index, position, direction, startMarker);
}

bool GStartGrid::GetDrag(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker)
{
    UMath::Vector3 point, heading;
    if (!StartOf(startMarker, point, heading)) return false;
    const unsigned int slot = static_cast<unsigned int>(index);
    PlaceOnGrid(point, heading, 40.0f * static_cast<float>(slot / 4), -4.0f * static_cast<float>(slot % 4), position,
                direction);
    return true;
}

bool GStartGrid::GetDefault(int index, UMath::Vector3& position, UMath::Vector3& direction,
                            GRuntimeInstance* startMarker)
{
    UMath::Vector3 point, heading;
    if (!StartOf(startMarker, point, heading)) return false;
    const int row = index / 2;
    const int column = index % 2;
    const float back = 40.0f * static_cast<float>(row);
    const float side = 0.5f * back + 4.0f * static_cast<float>(2 * column - 1) - 10.0f;
    PlaceOnGrid(point, heading, back, side, position, direction);
    return true;
}

bool GStartGrid::GetForced(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance*)
{
    if (!GRaceStatus::Exists() || index < 0 || index >= GRaceStatus::Get().GetNumRacers()) return false;
    const GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(index);
    const GCharacter* character = racer != nullptr ? racer->mGameCharacter : nullptr;
    if (character == nullptr) return false;
    const void* forcedRef = character->GetAttributePointer(kForceStartPositionKey, 0);
    const unsigned int forcedKey = forcedRef != nullptr ? *static_cast<const unsigned int*>(forcedRef) : 0;
    if (forcedKey == 0) return false;
    const Attrib::Gen::gameplay forced(forcedKey, 0);
    position = GameplayPointToWorld(forced.Position());
    direction = GameplayDirection(forced.Rotation());
    return true;
}

void GStartGrid::GetNavSlot(int index, int numCarsPerRow, float rowGap, float width, float& back, float& side)
{
    back = 0.0f;
    side = 0.0f;
    if (numCarsPerRow == 0 || numCarsPerRow == 2) {
        if (index >= 0 && index < 8) {
            back = kStaggered[index].rows * rowGap;
            side = kStaggered[index].widths * width;
        }
        return;
    }
    // In 64 bits: no start index over any row width can overflow.
    const long long row = static_cast<long long>(index) / numCarsPerRow;
    const long long column = static_cast<long long>(index) - row * numCarsPerRow;
    const int half = numCarsPerRow / 2;
    back = static_cast<float>(row) * rowGap;
    side = column < half ? -2.0f - static_cast<float>(column) * width : 2.0f + static_cast<float>(column - half) * width;
}

bool GStartGrid::GetNav(int index, UMath::Vector3& position, UMath::Vector3& direction, GRuntimeInstance* startMarker)
{
    if (startMarker == nullptr || startMarker->GetType() != kGameplayObjType_Marker) return false;
    const GMarker& marker = *static_cast<const GMarker*>(startMarker);
    if (GManager::IsSingleMultiplayerRace()) {
        // Each racer runs on its own: every one starts on the marker.
        position = marker.mPosition;
        direction = marker.mDirection;
        return true;
    }
    const float rowGap = marker.LengthGapBetweenCars();
    const float width = marker.WidthGapBetweenCars();
    const int perRow = marker.NumCarsPerRow();

    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.InitAtPoint(marker.mPosition, marker.mDirection, true, 1.0f, 0, kNavExcludeFlags, kNavSearchRadius);
    if (!nav.IsValid()) return false;

    float back = 0.0f;
    float side = 0.0f;
    GetNavSlot(index, perRow, rowGap, width, back, side);
    if (perRow == 0 || perRow == 2) side += nav.fLaneOffset;

    if (back != 0.0f) {
        const UMath::Vector3 target = Add(nav.fPosition, Scale(Normalized(nav.fForwardVector), back));
        nav.IncNavPosition(back, target, 0.0f, false);
    }
    direction = Normalized(nav.fForwardVector);
    position = Add(nav.fPosition, Scale(Side(direction), side));
    // Onto the closest lane there; where no road is found the offset point stands.
    if (nav.InitAtPoint(position, direction, false, 1.0f, 0, kNavExcludeFlags, kNavSearchRadius) && nav.IsValid()) {
        nav.SnapToClosestLane();
        position = nav.fPosition;
    }
    return true;
}
