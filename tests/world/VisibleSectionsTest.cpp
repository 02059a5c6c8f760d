// Visible sections loaded from chunks built by the visible-section writer:
// finding the section under a point, stacked roads, loading lists, overlays
// with undo, user records, and chunks refused for counts they cannot hold.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "../support/ThrowingAsserts.h"
#include "core/DataError.h"
#include "render/CinematicTuning.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/VisibleSectionWriter.h"
#include "world/ScenerySectionNumbers.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldChunkLoaders.h"

namespace {

using Sections = std::vector<short>;

VisibleSectionWriter::Boundary SquareBoundary(int section, float x0, float y0, float x1, float y1)
{
    // Corners run around the square without repeating the first one at the end, so each outline
    // has four points.
    return {section, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

VisibleSectionWriter::Elevation Flat(unsigned int depth_name, float z)
{
    // One triangle at a constant height. At y 5 it spans x from -47.5 to 47.5, which covers all
    // points these tests look up.
    return {depth_name, {bVector3(-100, -100, z), bVector3(100, -100, z), bVector3(0, 100, z)}};
}

// A region: A1 is a road under a bridge deck A2 (one outline, two depths),
// A3 lies beside them, A4 has a full visibility list, A15 is A1's LOD outline.
VisibleSectionWriter Region()
{
    VisibleSectionWriter w;
    // Differs from the 10 that holds without a loaded region, so the tests can tell whether the
    // info chunk was taken.
    w.lodOffset = 12;
    w.regionSections = {101, 102, 103, 104};
    VisibleSectionWriter::Boundary bridge = SquareBoundary(101, 0, 0, 10, 10);
    // The outline belongs to 101, and its first depth entry hands points whose depth name is 0xB0
    // to section 102. That name must match the elevation at height 10 below. Section 102 has no
    // outline of its own.
    bridge.depthSections[0] = 102;
    bridge.depthNames[0] = 0xB0;
    w.boundaries = {bridge, SquareBoundary(103, 20, 0, 30, 10), SquareBoundary(104, 40, 0, 50, 10),
                    SquareBoundary(115, 0, 0, 10, 10)};
    // Each record is a section, its visible sections and, where given, the capacity of that list.
    // 101 uses 3 of 6 places, while 104 uses 2 of 2, so nothing can be added to it.
    w.drivables = {{101, {101, 103, 115}, 6}, {102, {102}, 4}, {103, {103, 113}}, {104, {104, 105}, 2}};
    w.loadings = {{"DOWNTOWN", {101, 103}, {106}}};
    w.elevations = {Flat(0xA0, 0.0f), Flat(0xB0, 10.0f)};
    return w;
}

std::vector<VisibleSectionWriter::Overlay> Overlays()
{
    // An entry's first number is 1 to add and 0 to remove; the third is the drivable section whose
    // list changes and the fourth the section added or removed. Cine1 thus gives 101 the section
    // 120 and takes 103 away.
    return {{"Cine1", {{1, 0, 101, 120}, {0, 0, 101, 103}}}, {"Cine2", {{1, 0, 102, 121}}}, {"Full", {{1, 0, 104, 130}}}};
}

// A vector of plain bytes does not promise 16-byte alignment; a vector of these blocks does, and
// the chunks are handed to the loader in place.
struct alignas(16) Block16 {
    unsigned char bytes[16];
};

class VisibleSectionsTest : public ::testing::Test {
protected:
    // Builds the stream, lets `corrupt` change it, and hands every top-level chunk to the loader.
    void Load(const std::function<void(std::vector<unsigned char>&)>& corrupt = nullptr)
    {
        ChunkWriter writer;
        Region().WriteContainer(writer);
        for (const auto& overlay : Overlays()) VisibleSectionWriter::WriteOverlay(writer, overlay);
        std::vector<unsigned char> bytes = writer.GetBuffer();
        if (corrupt) corrupt(bytes);
        // Replaces the memory of any earlier load, so those chunks must be unloaded first. The
        // size is rounded up to whole blocks: 33 bytes take 3. mSize keeps the real length, so the
        // walk stops before the padding.
        mMemory.assign((bytes.size() + 15) / 16, Block16{});
        std::memcpy(mMemory.data(), bytes.data(), bytes.size());
        mSize = static_cast<int>(bytes.size());
        // The loader returns 1 for refused chunks too, as the damaged cases also pass here. Its
        // result says the chunk was handled, not that its data was accepted.
        ForEachChunk([](bChunk* c) { EXPECT_EQ(LoaderVisibleSections(c), 1); });
    }
    void ForEachChunk(void (*f)(bChunk*))
    {
        // Steps by the size each top-level chunk claims, so a `corrupt` function may damage
        // sub-chunks but must leave the top-level sizes intact. The callback is a plain function
        // pointer, so lambdas passed here cannot capture.
        char* p = reinterpret_cast<char*>(mMemory.data());
        for (char* end = p + mSize; p < end; p = reinterpret_cast<char*>(reinterpret_cast<bChunk*>(p)->GetNext()))
            f(reinterpret_cast<bChunk*>(p));
    }
    // The first sub-chunk of the container with that ID.
    static unsigned char* SubChunk(std::vector<unsigned char>& bytes, unsigned int id)
    {
        // Relies on the container being first in the stream. The result points at the sub-chunk's
        // eight-byte header, so callers add 8 to reach the data; it is null if the id is not
        // found.
        auto* container = reinterpret_cast<bChunk*>(bytes.data());
        for (bChunk* c = container->GetFirstChunk(); c < container->GetNext(); c = c->GetNext())
            if (c->GetID() == id) return reinterpret_cast<unsigned char*>(c);
        return nullptr;
    }
    void TearDown() override
    {
        // The overlay is undone while the section lists it changed still exist; then the chunks
        // are unloaded. The manager and the LOD offset are shared by all tests, so both must end
        // up as they were. Some tests also call this between loads.
        TheVisibleSectionManager.UnactivateOverlay();
        if (mSize > 0) ForEachChunk([](bChunk* c) { EXPECT_EQ(UnloaderVisibleSections(c), 1); });
        EXPECT_TRUE(TheVisibleSectionManager.DrivableSectionList.IsEmpty());
        EXPECT_TRUE(TheVisibleSectionManager.OverlayList.IsEmpty());
        ScenerySectionLODOffset = 10;
    }
    static Sections Visible(int section)
    {
        const DrivableScenerySection* s = TheVisibleSectionManager.FindDrivableSection(section);
        // The list is copied, so a result stays as it was when an overlay changes the section
        // later. A missing record gives {-1}, distinct from an empty list.
        return s ? Sections(s->VisibleSections, s->VisibleSections + s->NumVisibleSections) : Sections{-1};
    }
    static int SectionAt(float x, float y, float z)
    {
        const bVector3 p(x, y, z);
        const DrivableScenerySection* s = TheVisibleSectionManager.FindDrivableSection(&p);
        return s ? s->SectionNumber : 0;
    }

    std::vector<Block16> mMemory;
    int mSize = 0;
    VisibleSectionManager& vsm = TheVisibleSectionManager;
};

TEST_F(VisibleSectionsTest, LoadsTheRegionAndTakesTheLODOffsetFromTheInfo)
{
    Load();
    EXPECT_EQ(ScenerySectionLODOffset, 12);
    ASSERT_NE(vsm.pInfo, nullptr);
    EXPECT_EQ(vsm.pInfo->NumSections, 4);
    EXPECT_EQ(vsm.DrivableBoundaryList.TraversebList(nullptr), 3);
    // Section 115 has an outline but no place among the drivable ones, so a search for the section
    // under a point does not stop at it.
    EXPECT_EQ(vsm.NonDrivableBoundaryList.TraversebList(nullptr), 1);  // A15 is an LOD section
    EXPECT_EQ(vsm.NumElevPolys, 2);
    EXPECT_EQ(vsm.FindDrivableSection(102)->pBoundary, vsm.FindBoundary(101));  // shared outline
    EXPECT_EQ(vsm.FindBoundary(115)->SectionNumber, 115);
    EXPECT_EQ(vsm.FindBoundary(999), nullptr);
    EXPECT_STREQ(vsm.FindLoadingSection(103)->Name, "DOWNTOWN");
    EXPECT_EQ(vsm.FindLoadingSection(104), nullptr);
}

TEST_F(VisibleSectionsTest, FindsTheSectionUnderAPointAndUnderABridge)
{
    Load();
    EXPECT_EQ(SectionAt(5, 5, 2), 101);     // on the road, under the deck
    EXPECT_EQ(SectionAt(5, 5, 12), 102);    // on the deck
    EXPECT_EQ(SectionAt(25, 5, 0), 103);
    EXPECT_EQ(SectionAt(30.05f, 5, 0), 103);  // just outside every outline
    EXPECT_EQ(SectionAt(30.2f, 5, 0), 0);     // too far outside
    EXPECT_EQ(SectionAt(15, 5, 0), 0);

    const bVector2 outside(30.05f, 5.0f);
    // Starts at a value no distance can have, so a call that leaves it unset is noticed.
    float distance = -1.0f;
    EXPECT_EQ(vsm.FindClosestBoundary(&outside, &distance)->SectionNumber, 103);
    EXPECT_NEAR(distance, 0.05f, 1e-4f);
    // A hit moves its outline to the front of the list.
    EXPECT_EQ(vsm.DrivableBoundaryList.GetHead()->SectionNumber, 103);
    const bVector3 under(5, 5, 2), over(5, 5, 12), below_all(5, 5, -1);
    // The highest elevation at or below the point gives the name. At z 2 that is the road at 0, at
    // z 12 the deck at 10, and at z -1 there is none, which gives 0.
    EXPECT_EQ(vsm.GetDepthName(&under), 0xA0u);
    EXPECT_EQ(vsm.GetDepthName(&over), 0xB0u);
    EXPECT_EQ(vsm.GetDepthName(&below_all), 0u);
}

// Outlines whose drivable records were lost (their sub-chunk's id damaged):
// a search that lands in one stops the game naming the file they came in.
TEST_F(VisibleSectionsTest, AnOutlineWithoutItsDrivableRecordStopsNamingItsFile)
{
    {
        // The scope ends before the search, yet the message names the file, so the name has to be
        // kept from the time of loading.
        bDataFileScope file("TRACKS\\REGION.BUN");
        Load([](auto& b) {
            const unsigned int unknown = 0x00034159;
            // Only the id changes. The size stays, so the walk over the sub-chunks still reaches
            // those behind it and the outlines load without their records.
            std::memcpy(SubChunk(b, BCHUNK_VISIBLE_SECTION_DRIVABLES), &unknown, 4);
        });
    }
    // Makes a failed assert throw AssertionThrown, so the stop and its text can be checked without
    // ending the test program.
    ThrowingAsserts asserts;
    try {
        SectionAt(25, 5, 0);
        FAIL() << "a section was found without its record";
    } catch (const AssertionThrown& failure) {
        EXPECT_STREQ(failure.what(), "zyl: data error in TRACKS\\REGION.BUN, visible sections: the boundary of "
                                     "section 103 has no drivable section");
    }
}

TEST_F(VisibleSectionsTest, SectionsToLoadAndEveryVisibleSection)
{
    Load();
    short list[32];
    // 101 brings 101, 103 and 115; 103 then adds only 113, being listed already. The extra 106
    // follows with 106 + 12 = 118.
    const int n = vsm.GetSectionsToLoad(vsm.FindLoadingSection(101), list, 32);
    // A1's and A3's visible sections once each, then the extra A6 and its LOD section (offset 12).
    EXPECT_EQ(Sections(list, list + n), (Sections{101, 103, 115, 113, 106, 118}));
    // With room for two the call stops at two and writes nothing past the limit it was given.
    EXPECT_EQ(vsm.GetSectionsToLoad(vsm.FindLoadingSection(101), list, 2), 2);
    EXPECT_EQ(vsm.GetSectionsToLoad(nullptr, list, 32), 0);
    const int all = vsm.GetAllDrivableSections(list, 32);
    EXPECT_EQ(all, 7);  // 101 103 115 102 113 104 105
}

TEST_F(VisibleSectionsTest, OverlaysApplyAndUndoExactly)
{
    Load();
    // The counter is global and may not start at zero, so the checks compare against its value
    // here.
    const int preculler = DisablePrecullerCounter;
    TheTrackStreamer.DisableZoneSwitching("test");  // keeps the refresh request to be seen
    TheTrackStreamer.CurrentZoneNeedsRefreshing = false;
    vsm.ActivateOverlay("cine1");  // any case
    EXPECT_EQ(Visible(101), (Sections{101, 115, 120}));
    EXPECT_EQ(DisablePrecullerCounter, preculler + 1);
    EXPECT_TRUE(TheTrackStreamer.CurrentZoneNeedsRefreshing);  // the streamer is told
    TheTrackStreamer.EnableZoneSwitching();
    TheTrackStreamer.CurrentZoneNeedsRefreshing = false;

    vsm.ActivateOverlay("Cine1");  // already active: nothing
    EXPECT_EQ(Visible(101), (Sections{101, 115, 120}));
    EXPECT_EQ(DisablePrecullerCounter, preculler + 1);

    vsm.ActivateOverlay("Cine2");  // the first one's lists come back
    // The order comes back as well: 103 is again between 101 and 115, not at the end where an
    // added section goes.
    EXPECT_EQ(Visible(101), (Sections{101, 103, 115}));
    EXPECT_EQ(Visible(102), (Sections{102, 121}));
    // Still only one above the start: switching overlays releases the first one's count before
    // taking its own.
    EXPECT_EQ(DisablePrecullerCounter, preculler + 1);

    vsm.ActivateOverlay("Missing");
    EXPECT_STREQ(vsm.pActiveOverlay->Name, "Cine2");
    vsm.UnactivateOverlay();
    EXPECT_EQ(Visible(102), (Sections{102}));
    EXPECT_EQ(vsm.pActiveOverlay, nullptr);
    EXPECT_EQ(DisablePrecullerCounter, preculler);

    // A full list gains nothing, yet the undo entry is kept.
    vsm.ActivateOverlay("Full");
    EXPECT_EQ(Visible(104), (Sections{104, 105}));
    EXPECT_EQ(vsm.pUndoOverlay->NumEntries, 1);
    // Undoing an addition that never took place must not remove a section that was there before.
    vsm.UnactivateOverlay();
    EXPECT_EQ(Visible(104), (Sections{104, 105}));
}

TEST_F(VisibleSectionsTest, UnloadingTheActiveOverlayUndoesItFirst)
{
    Load();
    vsm.ActivateOverlay("Cine1");
    // Only the overlay chunks go, so the section records remain to show the undo. TearDown later
    // hands the same chunks in again, so the unloader has to accept an overlay that is already
    // unloaded.
    ForEachChunk([](bChunk* c) {
        if (c->GetID() == BCHUNK_VISIBLE_SECTION_OVERLAY) UnloaderVisibleSections(c);
    });
    EXPECT_EQ(vsm.pActiveOverlay, nullptr);
    EXPECT_EQ(Visible(101), (Sections{101, 103, 115}));
}

TEST_F(VisibleSectionsTest, ChunksThatDoNotHoldWhatTheyClaimAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> corrupt;
    };
    const auto set16 = [](unsigned char* p, short v) { std::memcpy(p, &v, 2); };
    const auto set32 = [](unsigned char* p, int v) { std::memcpy(p, &v, 4); };
    // Offsets are the eight-byte header plus a position in the record. 17 points would still fit
    // in the chunk's bytes, so that case tests the point limit; 0xF0 is -16 as a signed byte. The
    // first drivable record has capacity 6, so a count of 7 is one too many. Between the loading
    // count at 24 and the extra count at 58 there is room for sixteen shorts, not 17.
    const Case cases[] = {
        {"info count", [&](auto& b) { set32(SubChunk(b, BCHUNK_VISIBLE_SECTION_INFO) + 8 + 4, 513); }},
        {"boundary points", [&](auto& b) { SubChunk(b, BCHUNK_VISIBLE_SECTION_BOUNDARIES)[8 + 10] = 17; }},
        {"negative boundary points", [&](auto& b) { SubChunk(b, BCHUNK_VISIBLE_SECTION_BOUNDARIES)[8 + 10] = 0xF0; }},
        {"boundary past the chunk",
         [&](auto& b) {  // the last of four outlines of four points claims sixteen
             // An outline of four points takes 80 bytes, 48 of them before its points, so sixteen
             // points need 176. The last outline would end 96 bytes past the data.
             SubChunk(b, BCHUNK_VISIBLE_SECTION_BOUNDARIES)[8 + 3 * 80 + 10] = 16;
         }},
        {"visible count over capacity", [&](auto& b) { set16(SubChunk(b, BCHUNK_VISIBLE_SECTION_DRIVABLES) + 8 + 16, 7); }},
        {"capacity past the chunk", [&](auto& b) { SubChunk(b, BCHUNK_VISIBLE_SECTION_DRIVABLES)[8 + 15] = 250; }},
        {"loading count", [&](auto& b) { set16(SubChunk(b, BCHUNK_VISIBLE_SECTION_LOADING) + 8 + 24, 17); }},
        {"extra count", [&](auto& b) { set16(SubChunk(b, BCHUNK_VISIBLE_SECTION_LOADING) + 8 + 58, -1); }},
        {"sub-chunk past the container", [&](auto& b) { set32(SubChunk(b, BCHUNK_VISIBLE_SECTION_INFO) + 4, 1 << 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.corrupt);
        // A single bad sub-chunk refuses the whole container: a damaged loading list also leaves
        // no outlines, no records and the LOD offset at 10.
        EXPECT_TRUE(vsm.DrivableSectionList.IsEmpty());
        EXPECT_TRUE(vsm.DrivableBoundaryList.IsEmpty());
        EXPECT_EQ(vsm.pInfo, nullptr);
        EXPECT_EQ(ScenerySectionLODOffset, 10);
        EXPECT_EQ(vsm.OverlayList.TraversebList(nullptr), 3);  // the overlays are sound
        TearDown();
        // The framework calls TearDown once more after the test; with no size left it does not
        // unload the last case's chunks a second time.
        mSize = 0;
    }
}

TEST_F(VisibleSectionsTest, OverlaysWithCountsTheyCannotHoldAreRefused)
{
    // Overlays start after the container; the first one's count sits at 8 + 48.
    const auto first_overlay = [](std::vector<unsigned char>& b) {
        // GetSize() leaves out the eight-byte header, so 8 is added to step over the whole
        // container.
        return b.data() + 8 + reinterpret_cast<bChunk*>(b.data())->GetSize();
    };
    // The first overlay holds two entries, so 3 claims just one more than its chunk contains.
    // Overlays are refused one by one: the other two still load.
    for (int count : {4097, 3, -1}) {
        SCOPED_TRACE(count);
        Load([&](auto& b) { std::memcpy(first_overlay(b) + 8 + 48, &count, 4); });
        EXPECT_EQ(vsm.OverlayList.TraversebList(nullptr), 2);
        EXPECT_EQ(vsm.FindOverlay("Cine1"), nullptr);
        TearDown();
        mSize = 0;
    }
}

TEST(VisibleSectionGeometry, EvenOddOnAConcaveOutline)
{
    // A U shape: the notch between x 4 and 6 above y 4 is outside.
    const bVector2 u[] = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}};
    const struct {
        float x, y;
        bool inside;
    } cases[] = {{5, 7, false}, {5, 2, true}, {2, 8, true}, {8, 8, true}, {11, 5, false}, {5, 4.5f, false}};
    for (const auto& c : cases) {
        const bVector2 p(c.x, c.y);
        // A line to the right from (5, 7) crosses the sides at x 6 and x 10, an even number, so
        // the point is outside. From (5, 2) it crosses only x 10 and the point is inside.
        EXPECT_EQ(MyIsPointInPoly(&p, u, 8), c.inside) << c.x << "," << c.y;
    }
}

TEST(VisibleSectionLists, AddRemoveAndSort)
{
    std::vector<unsigned char> memory(sizeof(DrivableScenerySection), 0);
    auto* s = reinterpret_cast<DrivableScenerySection*>(memory.data());
    // The zeroed bytes make an empty record with no capacity, so this has to be set before the
    // first addition.
    s->MaxVisibleSections = 4;
    for (int n : {30, 10, 20, 10, 40, 50}) s->AddVisibleSection(n);  // 10 twice, 50 past the capacity
    EXPECT_EQ(Sections(s->VisibleSections, s->VisibleSections + 4), (Sections{30, 10, 20, 40}));
    EXPECT_EQ(s->MostVisibleSections, 4);
    s->RemoveVisibleSection(10);
    EXPECT_EQ(s->NumVisibleSections, 3);
    // The place freed at the end is cleared. The order right after a removal is not checked here;
    // the sort below settles it.
    EXPECT_EQ(s->VisibleSections[3], 0);
    s->SortVisibleSections();
    EXPECT_EQ(Sections(s->VisibleSections, s->VisibleSections + 3), (Sections{20, 30, 40}));
    EXPECT_EQ(s->MostVisibleSections, 4);  // the largest count reached stays
}

TEST(VisibleSectionUserInfo, SharedByReferenceAndLimitedTo512)
{
    VisibleSectionManager& vsm = TheVisibleSectionManager;
    VisibleSectionUserInfo* a = vsm.AllocateUserInfo(101);
    // Asking again for the same section returns the same record and raises its count, so each
    // allocation needs its own unallocation before the record goes.
    EXPECT_EQ(vsm.AllocateUserInfo(101), a);
    EXPECT_EQ(a->ReferenceCount, 2);
    vsm.UnallocateUserInfo(101);
    EXPECT_EQ(vsm.GetUserInfo(101), a);
    vsm.UnallocateUserInfo(101);
    EXPECT_EQ(vsm.GetUserInfo(101), nullptr);

    for (int i = 0; i < VisibleSectionManager::kMaxUserInfos; ++i) vsm.AllocateUserInfo(i);
    EXPECT_EQ(vsm.NumAllocatedUserInfo, 512);
    {
        ThrowingAsserts asserts;
        // 600 is not among the sections 0 to 511 that hold the records, so it needs a new one. A
        // section already present would only gain a reference.
        EXPECT_THROW(vsm.AllocateUserInfo(600), AssertionThrown);
    }
    for (int i = 0; i < VisibleSectionManager::kMaxUserInfos; ++i) vsm.UnallocateUserInfo(i);
    EXPECT_EQ(vsm.NumAllocatedUserInfo, 0);
}

TEST(VisibleSectionGroups, GroupDescriptionsAndEnabledSlots)
{
    VisibleSectionManager& vsm = TheVisibleSectionManager;
    EXPECT_TRUE(vsm.GetGroupInfo("barriers_7")->UsedForTopology);
    EXPECT_FALSE(vsm.GetGroupInfo("FREE_ROAM_ALL")->UsedForTopology);
    EXPECT_EQ(vsm.GetGroupInfo("DOORS"), nullptr);
    std::memset(vsm.EnabledGroups, 0, sizeof(vsm.EnabledGroups));
    // Numbers start at 1 because 0 marks a free slot. Number n lands in slot n - 1, so 256 takes
    // the last one and 257 is dropped without an assert.
    for (unsigned int i = 1; i <= 257; ++i) vsm.EnableGroup(i);
    EXPECT_EQ(vsm.EnabledGroups[0], 1u);
    EXPECT_EQ(vsm.EnabledGroups[255], 256u);  // the 257th finds no slot
    std::memset(vsm.EnabledGroups, 0, sizeof(vsm.EnabledGroups));
}

}  // namespace
