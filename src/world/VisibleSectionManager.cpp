// The visible-section manager's look-ups, user records and scenery groups.
#include "world/VisibleSectionManager.h"

#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "world/ScenerySectionNumbers.h"

// Finds the outline, drivable section, loading section or depth for a point or a section number,
// and manages the user records and enabled group hashes. A point is matched to a drivable outline,
// then to a depth where the outline has stacked sections, and the resulting number to its drivable
// record. The look-ups walk lists that the chunk loader links, and some move the record they find
// to the front, so list order changes between calls. User records come from a fixed pool and are
// counted by reference.
VisibleSectionManager TheVisibleSectionManager;

namespace {

VisibleGroupInfo VisibleGroupInfoTable[] = {
    {"BARRIER_", true}, {"BARRIERS_", true}, {"PLAYER_BARRIERS_", true}, {"SCENERY_GROUP_", true}, {"FREE_ROAM", false},
};

// A point further than this outside every drivable outline is on no section.
constexpr float kMaxDistanceOutsideDrivable = 0.1f;
constexpr float kNoDistance = 9999999.0f;
constexpr float kNoElevation = -999.0f;

// Appends the number when the list has room and lacks it; returns the new count.
int AddUnique(short* list, int count, int max_sections, int section_number)
{
    // A full list silently drops further numbers, so callers cannot tell a complete result from a
    // cut one when the count equals max_sections.
    if (count >= max_sections) return count;
    for (int i = 0; i < count; ++i) {
        if (list[i] == section_number) return count;
    }
    list[count] = static_cast<short>(section_number);
    return count + 1;
}

}  // namespace

VisibleSectionManager::VisibleSectionManager()
{
    // A free record is linked through its first bytes.
    static_assert(sizeof(VisibleSectionUserInfo) >= sizeof(bNode));
    // Zeroing comes before linking, because the free list keeps its links inside these same
    // records and a later clear would wipe them.
    std::memset(UserInfoStorageTable, 0, sizeof(UserInfoStorageTable));
    for (VisibleSectionUserInfo& info : UserInfoStorageTable)
        UnallocatedUserInfoList.AddTail(reinterpret_cast<bNode*>(&info));
}

VisibleSectionBoundary* VisibleSectionManager::FindBoundary(int section_number)
{
    // Drivable outlines are searched first, so they win when a number appears in both lists.
    // ContainsSection also matches the depth numbers, so stacked sections lead to their shared
    // outline.
    for (VisibleSectionBoundary* b = DrivableBoundaryList.GetHead(); b != DrivableBoundaryList.EndOfList(); b = b->GetNext()) {
        if (b->ContainsSection(section_number)) return b;
    }
    for (VisibleSectionBoundary* b = NonDrivableBoundaryList.GetHead(); b != NonDrivableBoundaryList.EndOfList();
         b = b->GetNext()) {
        if (b->ContainsSection(section_number)) return b;
    }
    return nullptr;
}

VisibleSectionBoundary* VisibleSectionManager::FindClosestBoundary(const bVector2* point, float* distance_out)
{
    VisibleSectionBoundary* closest = nullptr;
    float closest_distance = kNoDistance;
    for (VisibleSectionBoundary* b = DrivableBoundaryList.GetHead(); b != DrivableBoundaryList.EndOfList(); b = b->GetNext()) {
        if (b->IsPointInside(point)) {
            // Players stay in one section for a while: keep it first.
            DrivableBoundaryList.AddHead(DrivableBoundaryList.Remove(b));
            closest = b;
            closest_distance = 0.0f;
            // The walk must stop here: b is now the list head, and going on from it would start
            // over.
            break;
        }
        // The best distance so far is the limit, so farther outlines are dismissed by their box.
        // With a best of 3, an outline 10 away returns 3, which is not less, and closest stays.
        const float d = b->GetDistanceOutside(point, closest_distance);
        if (d < closest_distance) {
            closest = b;
            closest_distance = d;
        }
    }
    if (distance_out != nullptr) *distance_out = closest_distance;
    return closest;
}

DrivableScenerySection* VisibleSectionManager::FindDrivableSection(const bVector3* point)
{
    const bVector2 point2(point->x, point->y);
    float distance;
    VisibleSectionBoundary* boundary = FindClosestBoundary(&point2, &distance);
    if (boundary == nullptr || distance > kMaxDistanceOutsideDrivable) return nullptr;
    // The polygon scan is needed only where the outline has a depth section; otherwise depth 0
    // selects its plain SectionNumber.
    const unsigned int depth_name = boundary->DepthSectionNumbers[0] != 0 ? GetDepthName(point) : 0;
    DrivableScenerySection* section = FindDrivableSection(boundary->GetSectionNumber(depth_name));
    // A boundary without its drivable record is damaged data (that record's
    // sub-chunk lost): the game stops naming the file it came in.
    if (section == nullptr)
        bDataError(mContainerFile, "visible sections", "the boundary of section %d has no drivable section",
                   boundary->GetSectionNumber(depth_name));
    return section;
}

DrivableScenerySection* VisibleSectionManager::FindDrivableSection(int section_number)
{
    for (DrivableScenerySection* s = DrivableSectionList.GetHead(); s != DrivableSectionList.EndOfList(); s = s->GetNext()) {
        if (s->SectionNumber == section_number) {
            // Moving the hit to the front shortens repeated look-ups, but it reorders the list, so
            // this must not be called from inside a walk over DrivableSectionList that continues
            // afterwards.
            DrivableSectionList.AddHead(DrivableSectionList.Remove(s));
            return s;
        }
    }
    return nullptr;
}

// Collects the sections visible from the drivable ones, each number once, rather than the drivable
// sections' own numbers. The order follows the list and so depends on earlier look-ups.
int VisibleSectionManager::GetAllDrivableSections(short* list, int max_sections)
{
    int count = 0;
    for (DrivableScenerySection* s = DrivableSectionList.GetHead(); s != DrivableSectionList.EndOfList(); s = s->GetNext()) {
        for (int i = 0; i < s->NumVisibleSections; ++i) count = AddUnique(list, count, max_sections, s->VisibleSections[i]);
    }
    return count;
}

LoadingSection* VisibleSectionManager::FindLoadingSection(int section_number)
{
    for (LoadingSection* l = LoadingSectionList.GetHead(); l != LoadingSectionList.EndOfList(); l = l->GetNext()) {
        for (int i = 0; i < l->NumDrivableSections; ++i) {
            if (l->DrivableSections[i] == section_number) return l;
        }
    }
    return nullptr;
}

int VisibleSectionManager::GetSectionsToLoad(LoadingSection* loading_section, short* list, int max_sections)
{
    if (loading_section == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < loading_section->NumDrivableSections; ++i) {
        const DrivableScenerySection* s = FindDrivableSection(loading_section->DrivableSections[i]);
        // A drivable number without a record is skipped, and the rest still load.
        if (s == nullptr) continue;
        for (int k = 0; k < s->NumVisibleSections; ++k) count = AddUnique(list, count, max_sections, s->VisibleSections[k]);
    }
    for (int i = 0; i < loading_section->NumExtraSections; ++i) {
        const int extra = loading_section->ExtraSections[i];
        count = AddUnique(list, count, max_sections, extra);
        // A drivable extra also brings in its LOD counterpart; other extras are added alone.
        if (IsScenerySectionDrivable(extra))
            count = AddUnique(list, count, max_sections, GetLODScenerySectionNumber(extra));
    }
    return count;
}

unsigned int VisibleSectionManager::GetDepthName(const bVector3* point)
{
    const bVector2 point2(point->x, point->y);
    unsigned int depth_name = 0;
    float best = kNoElevation;
    for (int i = 0; i < NumElevPolys; ++i) {
        const ElevPoly& poly = ElevPolyTable[i];
        const bVector2 triangle[3] = {{poly.Vertex[0].x, poly.Vertex[0].y},
                                      {poly.Vertex[1].x, poly.Vertex[1].y},
                                      {poly.Vertex[2].x, poly.Vertex[2].y}};
        if (!MyIsPointInPoly(&point2, triangle, 3)) continue;
        const float elevation = poly.GetElevation(point);
        // Keeps the highest polygon strictly below the point. At z = 10 with polygons at 2, 8 and
        // 12, 2 is taken, then replaced by 8, and 12 is rejected as above.
        if (elevation < point->z && elevation > best) {
            best = elevation;
            depth_name = poly.DepthName;
        }
    }
    return depth_name;
}

// The first call for a section takes a record from the pool, and later calls share it. Each call
// adds one reference and needs its own UnallocateUserInfo.
VisibleSectionUserInfo* VisibleSectionManager::AllocateUserInfo(int section_number)
{
    bAssert(section_number >= 0 && section_number < kMaxSectionNumbers);
    VisibleSectionUserInfo* info = UserInfoTable[section_number];
    if (info == nullptr) {
        if (UnallocatedUserInfoList.IsEmpty()) bAssertFail("!UnallocatedUserInfoList.IsEmpty()", KORB_FILE, __LINE__);
        info = reinterpret_cast<VisibleSectionUserInfo*>(UnallocatedUserInfoList.RemoveHead());
        // The free list's links overwrote the first bytes, so the record is cleared before its
        // count and pointers are used.
        std::memset(info, 0, sizeof(*info));
        UserInfoTable[section_number] = info;
        ++NumAllocatedUserInfo;
    }
    ++info->ReferenceCount;
    return info;
}

void VisibleSectionManager::UnallocateUserInfo(int section_number)
{
    bAssert(section_number >= 0 && section_number < kMaxSectionNumbers);
    VisibleSectionUserInfo* info = UserInfoTable[section_number];
    bAssert(info != nullptr);
    // After two allocations, the first release leaves a count of 1 and keeps the record; the
    // second returns it to the pool.
    if (--info->ReferenceCount > 0) return;
    // Linking overwrites the start of the record, so pointers obtained from AllocateUserInfo must
    // not be used from here on.
    UnallocatedUserInfoList.AddTail(reinterpret_cast<bNode*>(info));
    UserInfoTable[section_number] = nullptr;
    --NumAllocatedUserInfo;
}

VisibleGroupInfo* VisibleSectionManager::GetGroupInfo(const char* name)
{
    if (name == nullptr) return nullptr;
    for (VisibleGroupInfo& info : VisibleGroupInfoTable) {
        // Only the table name's length is compared: "barriers_12" fails "BARRIER_" at the S and
        // matches "BARRIERS_".
        if (bStrNICmp(info.SelectionSetName, name, bStrLen(info.SelectionSetName)) == 0) return &info;
    }
    return nullptr;
}

void VisibleSectionManager::EnableGroup(unsigned int name_hash)
{
    for (unsigned int& slot : EnabledGroups) {
        // Slots are not searched for the same hash, so enabling a group twice uses two slots. A
        // hash of 0 leaves the slot free.
        if (slot == 0) {
            slot = name_hash;
            return;
        }
    }
}
