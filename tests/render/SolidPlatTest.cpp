// Tests of solids' platform data: versions, relocation of the strip table and
// its buffers, invalid solids, and morph-vertex packing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "render/StreamPackLoader.h"
#include "render/eSolid.h"
#include "support/LoadedSolids.h"

namespace {

// While one of these lives, report text is collected in sText. The hook is a plain function
// pointer, so its lambda captures nothing and the text has to be static; two live instances would
// share it.
struct PlatReports {
    // Clearing first keeps text from an earlier test from satisfying a search. The previous hook
    // is saved so that the destructor can put it back.
    PlatReports() { sText.clear(), mSaved = OSHostSetReportHook([](const char* t) { sText += t; }); }
    ~PlatReports() { OSHostSetReportHook(mSaved); }
    static inline std::string sText;
    OSHostReportHook mSaved;
};

// Compares addresses and never reads through the argument, so it can also be asked about a record
// whose list has been unloaded.
bool InInvalidList(const eSolid* solid)
{
    // The list ends at its EndOfList node, not at a null pointer.
    for (eInvalidSolidNode* n = InvalidSolidList.GetHead(); n != InvalidSolidList.EndOfList(); n = n->GetNext())
        if (n->Solid == solid) return true;
    return false;
}

// The solid record inside a loaded list's first solid chunk.
eSolid* FirstSolidIn(LoadedSolidList& list, bChunk** solid_chunk = nullptr)
{
    bChunk* top = list.Chunk();
    // GetLastChunk serves as the end bound and is not examined itself.
    for (bChunk* c = top->GetFirstChunk(); c != top->GetLastChunk(); c = c->GetNext())
        if (c->GetID() == BCHUNK_VELD_ESOLID_CHUNKS) {
            if (solid_chunk != nullptr) *solid_chunk = c;
            // The record is the data of the solid chunk's first child, taken at a 16-byte
            // boundary. The pointer leads into the list's own memory and is no copy.
            return reinterpret_cast<eSolid*>(c->GetFirstChunk()->GetAlignedData(16));
        }
    return nullptr;
}

TEST(SolidPlat, OutOfDateDataIsReportedAndStillAttached)
{
    // The hook has to be in place before the list is made, because the report comes out of
    // loading.
    PlatReports reports;
    SolidSource solid = MakeBoxSolid("OLD_PLAT", 1, 1, 1, "");
    solid.Plat.Version = 27;
    LoadedSolidList list(OneSolidList(solid));
    EXPECT_NE(reports.sText.find("ERROR: Platform Model data is out of date!  Rebuild this track!\n"),
              std::string::npos);
    // The report does not stop the load: the solid is still found by name, and its platform data
    // keeps the old version number and its one strip.
    eSolid* found = eFindSolid(bStringHash("OLD_PLAT"));
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->PlatInfo, nullptr);
    EXPECT_EQ(found->PlatInfo->Version, 27);
    EXPECT_EQ(found->PlatInfo->NumStrips, 1);
}

// Fixing turns strip offsets into absolute addresses and gives flagged strips a buffer; unfixing
// undoes both. The test goes from fixed to unfixed and back, comparing the same table at each
// stage.
TEST(SolidPlat, FixingAndUnfixingAreInversesAndOnlyFlaggedStripsKeepBuffers)
{
    SolidSource solid = MakeBoxSolid("STRIPS", 1, 1, 1, "");
    // The second strip is a copy of the first, so the flags set below are what decides which of
    // them gets a buffer.
    solid.Plat.Strips.push_back(solid.Plat.Strips[0]);
    solid.Plat.Strips[0].Flags = 1;
    solid.Plat.Strips[1].Flags = 2;
    LoadedSolidList list(OneSolidList(solid));
    eSolid* s = eFindSolid(bStringHash("STRIPS"));
    ASSERT_NE(s, nullptr);
    eSolidPlatInfo* plat = s->PlatInfo;
    eStripEntry* strips = plat->StripEntryTable;
    // This is the base that relocation adds. With a start of 0x1000, a strip whose data lies 0x40
    // in reads 0x1040 when fixed and 0x40 when unfixed.
    const uintptr_t start = reinterpret_cast<uintptr_t>(plat->StripDataStart);
    // Loaded and fixed: absolute offsets; the flagged strip has its buffer.
    EXPECT_EQ(strips[0].DataOffset, start);
    EXPECT_NE(strips[0].GDOptDLDiffuse, nullptr);
    EXPECT_EQ(strips[1].GDOptDLDiffuse, nullptr);
    // Kept from the first fixing, so that the second one can be shown to give the same address.
    const u32 second = strips[1].DataOffset;
    ASSERT_EQ(s->UnFixPlatInfo(), 1);
    EXPECT_EQ(strips[0].DataOffset, 0u);
    EXPECT_EQ(strips[1].DataOffset, second - start);
    EXPECT_EQ(strips[0].GDOptDLDiffuse, nullptr);
    // An unflagged strip loses a buffer it was given.
    strips[1].GDOptDLDiffuse = operator new(96, kMemCategory_Render, "GDOptDLDiffuse", 0, 32, 0);
    // Strip 1 now holds a buffer its flags do not call for. Fixing has to clear that pointer as
    // well as give strip 0 a new buffer.
    ASSERT_EQ(s->FixPlatInfo(), 1);
    EXPECT_EQ(strips[1].GDOptDLDiffuse, nullptr);
    EXPECT_NE(strips[0].GDOptDLDiffuse, nullptr);
    EXPECT_EQ(strips[1].DataOffset, second);
}

// An invalid solid is reported by its name hash and kept out of the name look-up, but stays on
// InvalidSolidList until its list is unloaded.
TEST(SolidPlat, SolidWithoutPlatformDataIsReportedAndNeverFound)
{
    PlatReports reports;
    SolidSource solid = MakeBoxSolid("NO_PLAT", 1, 1, 1, "");
    solid.WithPlatform = false;
    // A platform chunk without its header still passes the duplicate check.
    solid.ExtraChildren = [](ChunkWriter& out) {
        out.BeginChunk(BCHUNK_VELD_ESOLID_PLAT_CHUNKS);
        out.EndChunk();
    };
    LoadedSolidList list(OneSolidList(solid));
    // The message comes to fewer than 140 characters, so it is not cut short; a cut one would
    // still match as a prefix and prove less.
    char expected[200];
    std::snprintf(expected, sizeof(expected),
                  "Invalid Solid detected (0x%X), skipped in loading. You should have a warning in the build "
                  "pipeline that tells you which one it is.\n",
                  bStringHash("NO_PLAT"));
    EXPECT_NE(reports.sText.find(expected), std::string::npos);
    EXPECT_EQ(eFindSolid(bStringHash("NO_PLAT")), nullptr);
    // The look-up cannot reach this solid, so its address is taken from the chunk data.
    eSolid* record = FirstSolidIn(list);
    EXPECT_TRUE(InInvalidList(record));
    // Unloading must take the node off the list, or it would go on pointing at a record that is
    // gone. From here on the record serves only as an address to compare.
    list.Unload();
    EXPECT_FALSE(InInvalidList(record));
}

// Here the record leaves through the streaming unload callback, called directly on its chunk,
// while the list itself is still loaded.
TEST(SolidPlat, StreamedInvalidSolidLeavesTheInvalidListWithItsBuffer)
{
    SolidSource solid = MakeBoxSolid("NO_PLAT_STREAMED", 1, 1, 1, "");
    solid.WithPlatform = false;
    solid.ExtraChildren = [](ChunkWriter& out) {
        out.BeginChunk(BCHUNK_VELD_ESOLID_PLAT_CHUNKS);
        out.EndChunk();
    };
    LoadedSolidList list(OneSolidList(solid));
    bChunk* chunk = nullptr;
    eSolid* record = FirstSolidIn(list, &chunk);
    ASSERT_TRUE(InInvalidList(record));
    // Only the name hash and the pack's solid list header are filled in; the other fields stay
    // zero.
    eStreamingEntry entry = {};
    entry.NameHash = bStringHash("NO_PLAT_STREAMED");
    eStreamingPack pack = {};
    // The tail is taken as the header of the list just loaded.
    pack.SolidListHeader = SolidListHeaderList.GetTail();
    SolidUnloadedStreamingEntryCallback(chunk, &entry, &pack);
    EXPECT_FALSE(InInvalidList(record));
}

TEST(SolidPlat, MorphVerticesPackWithTheirHalfStepFactors)
{
    SolidSource solid = MakeMorphStripSolid("PACKED", {2.0f, -2.0f, 0.0f});
    // Positions are divided by 256.5, so 513 reads back as exactly 2.0.
    solid.Plat.MorphVertices[0].position[0] = 513;
    solid.Plat.MorphVertices[0].uv[0] = 2048 + 1;  // rounds down to 1.0 x 2048.5
    solid.Plat.MorphVertices[0].normal[0] = 43;
    LoadedSolidList list(OneSolidList(solid));
    eSolid* s = eFindSolid(bStringHash("PACKED"));
    ASSERT_NE(s, nullptr);
    eMorphVertex v;
    s->ReadMorphVertex(v, 0, 0);
    EXPECT_EQ(v.position.x, 2.0f);
    EXPECT_EQ(v.position.y, -513 / 256.5f);
    // 2049 / 2048.5 and 43 / 64.5 have no exact float value, hence the tolerant comparison; the
    // positions above divide evenly and are compared exactly.
    EXPECT_FLOAT_EQ(v.uv.x, 2049 / 2048.5f);
    EXPECT_FLOAT_EQ(v.normal.x, 43 / 64.5f);
    v.position = {2.0f, -2.0f, 0.4f};
    s->WriteMorphVertex(v, 0, 0);
    // The written vertex is looked for in BlendedMorphVertex. 2.0 x 256.5 gives 513 again, so a
    // read followed by a write loses nothing here.
    const eMorphVertexGC& out = s->PlatInfo->BlendedMorphVertex[0];
    EXPECT_EQ(out.position[0], 513);
    EXPECT_EQ(out.position[1], -513);
    EXPECT_EQ(out.position[2], 102);  // 102.6 truncated toward zero
    EXPECT_EQ(s->GetMorphVertexNum(0), 1u);
    EXPECT_EQ(s->GetMorphMeshVertexDesc(0), 7u);
}

}  // namespace
