// The records of the visible-section chunks, used in place in the chunk's
// memory (their first 8 bytes become the list node once loaded). The
// visible-section writer of the tools builds the same records.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

constexpr unsigned int BCHUNK_VISIBLE_SECTIONS = 0x80034150u;
constexpr unsigned int BCHUNK_VISIBLE_SECTION_INFO = 0x00034151u;
constexpr unsigned int BCHUNK_VISIBLE_SECTION_BOUNDARIES = 0x00034152u;
constexpr unsigned int BCHUNK_VISIBLE_SECTION_DRIVABLES = 0x00034153u;
constexpr unsigned int BCHUNK_VISIBLE_SECTION_LOADING = 0x00034155u;
constexpr unsigned int BCHUNK_VISIBLE_SECTION_ELEV_POLYS = 0x00034156u;
constexpr unsigned int BCHUNK_VISIBLE_SECTION_OVERLAY = 0x00034158u;

// The region's LOD offset and its drivable section numbers.
struct VisibleSectionManagerInfo {
    static constexpr int kMaxSections = 512;
    int LODOffset;
    int NumSections;
    short Sections[kMaxSections];
};
static_assert(sizeof(VisibleSectionManagerInfo) == 1032);

// The outline of a scenery section in render x and y; the sections that share
// it at other depths are told apart by the elevation polygons.
struct VisibleSectionBoundary : public bTNode<VisibleSectionBoundary> {
    static constexpr int kMaxPoints = 16;
    static constexpr int kHeaderSize = 48;

    short SectionNumber;
    signed char NumPoints;
    signed char PanoramaBoundary;
    short DepthSectionNumbers[2];  // 0: none
    unsigned int DepthNames[2];
    bVector2 BBoxMin;
    bVector2 BBoxMax;
    bVector2 Centre;
    bVector2 Points[kMaxPoints];  // NumPoints used; the record ends after them

    static int GetRecordSize(int num_points) { return kHeaderSize + 8 * num_points; }

    // 0 gives SectionNumber, 1 and 2 the depth sections.
    int GetDepthSectionNumber(int k) const { return k == 0 ? SectionNumber : DepthSectionNumbers[k - 1]; }
    bool ContainsSection(int section_number) const;
    // The section of this outline at the depth name (0: SectionNumber).
    int GetSectionNumber(unsigned int depth_name) const;
    // Inside the bounding box (edges included) and inside the outline.
    bool IsPointInside(const bVector2* point) const;
    // 0 inside; else the distance to the nearest edge, capped at limit.
    float GetDistanceOutside(const bVector2* point, float limit) const;
};
static_assert(sizeof(VisibleSectionBoundary) == 48 + 8 * VisibleSectionBoundary::kMaxPoints);

// A drivable section and the sections visible from it.
struct DrivableScenerySection : public bTNode<DrivableScenerySection> {
    static constexpr int kMaxVisibleSections = 250;
    static constexpr int kHeaderSize = 18;

    VisibleSectionBoundary* pBoundary;
    short SectionNumber;
    unsigned char MostVisibleSections;
    unsigned char MaxVisibleSections;
    short NumVisibleSections;
    short VisibleSections[kMaxVisibleSections];  // MaxVisibleSections used, then Padding

    // Header, the list and the padding word.
    static int GetRecordSize(int max_visible_sections) { return kHeaderSize + 2 * max_visible_sections + 2; }

    // Appended only when the list has room and lacks it.
    void AddVisibleSection(int section_number);
    bool IsSectionVisible(int section_number) const;
    // The first occurrence; later entries move down, the freed slot becomes 0.
    void RemoveVisibleSection(int section_number);
    // Ascending.
    void SortVisibleSections();
};

// A named group of drivable sections that stream together.
struct LoadingSection : public bTNode<LoadingSection> {
    static constexpr int kMaxDrivableSections = 16;
    static constexpr int kMaxExtraSections = 8;

    char Name[15];
    signed char DefaultFlag;
    short NumDrivableSections;
    short DrivableSections[kMaxDrivableSections];
    short NumExtraSections;
    short ExtraSections[kMaxExtraSections];
};
static_assert(sizeof(LoadingSection) == 76);

// A triangle whose plane tells at which depth a point lies.
struct ElevPoly {
    unsigned int DepthName;
    unsigned int Padding[3];
    bVector3 Vertex[3];

    // The plane's height at p's x and y.
    float GetElevation(const bVector3* point) const;
};
static_assert(sizeof(ElevPoly) == 64);

struct OverlayEntry {
    signed char AddRemove;  // non-zero adds
    signed char Pad;
    short DrivableSectionNumber;
    short SectionNumber;
};
static_assert(sizeof(OverlayEntry) == 6);

// Edits of the visibility lists, applied while it is active.
struct VisibleSectionOverlay : public bTNode<VisibleSectionOverlay> {
    static constexpr int kMaxEntries = 4096;
    static constexpr int kHeaderSize = 52;

    char Name[40];
    int NumEntries;
    OverlayEntry EntryTable[kMaxEntries];  // NumEntries used in a chunk

    static int GetRecordSize(int num_entries) { return kHeaderSize + 6 * num_entries; }
};
static_assert(sizeof(VisibleSectionOverlay) == 52 + 6 * 4096);

// Even-odd crossing test of a point against a polygon of n points.
bool MyIsPointInPoly(const bVector2* point, const bVector2* points, int num_points);
