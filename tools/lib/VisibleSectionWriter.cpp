// Visible-section writer: records in the platform's byte order, laid out as
// the loader reads them.
#include "VisibleSectionWriter.h"

#include <algorithm>
#include <cstring>

#include "ChunkWriter.h"
#include "core/Korb.hpp"

namespace {

// Writes the visible-section data as chunks of fixed-layout records. WriteContainer emits one
// container holding, in order, the section info, boundaries, drivable sections, loading sections
// and elevation polygons; WriteOverlay emits a single chunk on its own. Most records are filled in
// a zeroed local struct and gathered in a byte buffer, which is reused from one list to the next
// and so must be cleared in between. Asserts check the counts against the record limits before the
// fixed arrays are filled.
template <typename T>
void AddBytes(std::vector<unsigned char>& out, const T& record, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&record);
    out.insert(out.end(), p, p + size);
}

}  // namespace

void VisibleSectionWriter::WriteContainer(ChunkWriter& writer) const
{
    writer.BeginChunk(BCHUNK_VISIBLE_SECTIONS);

    VisibleSectionManagerInfo info;
    // Zeroes the unused section slots and any padding too, so the same input gives the same bytes.
    std::memset(&info, 0, sizeof(info));
    // Must come before the copy loop, which writes into the fixed Sections array without a check
    // of its own.
    bAssertMsg(regionSections.size() <= VisibleSectionManagerInfo::kMaxSections, "%d region sections",
               static_cast<int>(regionSections.size()));
    info.LODOffset = lodOffset;
    info.NumSections = static_cast<int>(regionSections.size());
    for (size_t i = 0; i < regionSections.size(); ++i) info.Sections[i] = static_cast<short>(regionSections[i]);
    writer.AddChunk(BCHUNK_VISIBLE_SECTION_INFO, &info, sizeof(info));

    std::vector<unsigned char> bytes;
    for (const Boundary& b : boundaries) {
        VisibleSectionBoundary r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        const int n = static_cast<int>(b.points.size());
        // At least one point is required because the box starts from points[0] and the centre
        // divides by n.
        bAssertMsg(n >= 1 && n <= VisibleSectionBoundary::kMaxPoints, "%d boundary points", n);
        r.SectionNumber = static_cast<short>(b.section);
        r.NumPoints = static_cast<signed char>(n);
        r.DepthSectionNumbers[0] = static_cast<short>(b.depthSections[0]);
        r.DepthSectionNumbers[1] = static_cast<short>(b.depthSections[1]);
        r.DepthNames[0] = b.depthNames[0];
        r.DepthNames[1] = b.depthNames[1];
        // Starting from a real point matters: with x values 5 and 9, a box started at zero would
        // give a minimum of 0 instead of 5.
        r.BBoxMin = r.BBoxMax = b.points[0];
        bVector2 sum(0.0f, 0.0f);
        for (int i = 0; i < n; ++i) {
            const bVector2& p = b.points[i];
            r.Points[i] = p;
            r.BBoxMin = bVector2(std::min(r.BBoxMin.x, p.x), std::min(r.BBoxMin.y, p.y));
            r.BBoxMax = bVector2(std::max(r.BBoxMax.x, p.x), std::max(r.BBoxMax.y, p.y));
            sum = bVector2(sum.x + p.x, sum.y + p.y);
        }
        // The centre is the mean of the points, not the middle of the box: x values 0, 0 and 6
        // give 2, while the box's middle is 3.
        r.Centre = bVector2(sum.x / n, sum.y / n);
        // The record's length comes from its point count, not from sizeof(r).
        AddBytes(bytes, r, VisibleSectionBoundary::GetRecordSize(n));
    }
    writer.AddChunk(BCHUNK_VISIBLE_SECTION_BOUNDARIES, bytes.data(), bytes.size());

    bytes.clear();
    for (const Drivable& d : drivables) {
        DrivableScenerySection r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        const int n = static_cast<int>(d.visible.size());
        // An even capacity keeps the next record on a 4-byte boundary.
        int capacity = d.capacity != 0 ? d.capacity : n;
        // Adds one to an odd capacity only: 5 becomes 6 and 6 stays. With no capacity given, 3
        // visible sections get room for 4.
        capacity += capacity & 1;
        bAssertMsg(n <= capacity && capacity <= DrivableScenerySection::kMaxVisibleSections, "%d visible of %d", n,
                   capacity);
        r.SectionNumber = static_cast<short>(d.section);
        r.MaxVisibleSections = static_cast<unsigned char>(capacity);
        // Both counts start at the number of sections listed; spare capacity shows only in
        // MaxVisibleSections.
        r.MostVisibleSections = static_cast<unsigned char>(n);
        r.NumVisibleSections = static_cast<short>(n);
        for (int i = 0; i < n; ++i) r.VisibleSections[i] = static_cast<short>(d.visible[i]);
        const size_t size = DrivableScenerySection::GetRecordSize(capacity);
        const size_t start = bytes.size();
        bytes.resize(start + size, 0);
        // The record size and the struct size can differ, so the copy takes the smaller one;
        // whatever it doesn't reach stays zero from the resize.
        std::memcpy(bytes.data() + start, &r, std::min(size, sizeof(r)));
    }
    writer.AddChunk(BCHUNK_VISIBLE_SECTION_DRIVABLES, bytes.data(), bytes.size());

    bytes.clear();
    for (const Loading& l : loadings) {
        LoadingSection r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        // The name must be strictly shorter than its field: the copy below leaves out the
        // terminator and relies on the zeroed byte after the text.
        bAssertMsg(l.drivable.size() <= LoadingSection::kMaxDrivableSections &&
                       l.extra.size() <= LoadingSection::kMaxExtraSections && l.name.size() < sizeof(r.Name),
                   "loading section %s", l.name.c_str());
        std::memcpy(r.Name, l.name.c_str(), l.name.size());
        r.DefaultFlag = l.isDefault ? 1 : 0;
        r.NumDrivableSections = static_cast<short>(l.drivable.size());
        for (size_t i = 0; i < l.drivable.size(); ++i) r.DrivableSections[i] = static_cast<short>(l.drivable[i]);
        r.NumExtraSections = static_cast<short>(l.extra.size());
        for (size_t i = 0; i < l.extra.size(); ++i) r.ExtraSections[i] = static_cast<short>(l.extra[i]);
        // Loading records are written at full struct size, so unused array slots are stored as
        // zeros.
        AddBytes(bytes, r, sizeof(r));
    }
    writer.AddChunk(BCHUNK_VISIBLE_SECTION_LOADING, bytes.data(), bytes.size());

    writer.BeginChunk(BCHUNK_VISIBLE_SECTION_ELEV_POLYS);
    // Aligned inside the chunk and before the first polygon, since the polygons are then written
    // straight to the writer, not through the byte buffer.
    writer.AlignData(16);
    for (const Elevation& e : elevations) {
        ElevPoly r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        r.DepthName = e.depthName;
        for (int i = 0; i < 3; ++i) r.Vertex[i] = e.vertex[i];
        writer.AddData(&r, sizeof(r));
    }
    writer.EndChunk();

    writer.EndChunk();
}

// Uses only its arguments and opens no container, so each call adds one chunk.
void VisibleSectionWriter::WriteOverlay(ChunkWriter& writer, const Overlay& overlay)
{
    const int n = static_cast<int>(overlay.entries.size());
    // The name field runs from byte 8 to the count at byte 48, which is 40 bytes; at most 39
    // characters leaves a zero to end it.
    bAssertMsg(n <= VisibleSectionOverlay::kMaxEntries && overlay.name.size() < 40, "overlay %s", overlay.name.c_str());
    std::vector<unsigned char> bytes(VisibleSectionOverlay::GetRecordSize(n), 0);
    // Name at 8 (after the list node), the count at 48.
    std::memcpy(bytes.data() + 8, overlay.name.c_str(), overlay.name.size());
    std::memcpy(bytes.data() + 48, &n, sizeof(n));
    std::memcpy(bytes.data() + VisibleSectionOverlay::kHeaderSize, overlay.entries.data(), n * sizeof(OverlayEntry));
    // The record may be shorter than the in-memory overlay: round to whole words.
    bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
    // Stores the rounded size: 53 bytes of record would go out as 56, the last three zero.
    writer.AddChunk(BCHUNK_VISIBLE_SECTION_OVERLAY, bytes.data(), bytes.size());
}
