// Tests of solid lists: versions, look-up by name, texture rows following
// packs, duplicates, position markers and the refusal of bad counts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TexturePackTestSupport.h"
#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"
#include "render/eSolid.h"
#include "support/LoadedSolids.h"
#include "support/ThrowingAsserts.h"

namespace {

unsigned int H(const char* name) { return bStringHash(name); }

// Every loaded solid of the name, one per list header.
std::vector<eSolid*> SolidsNamed(const char* name)
{
    std::vector<eSolid*> found;
    // The walk stops at the list's end marker, not at null. Each header adds at most one solid,
    // and the result keeps the order of the headers.
    for (eSolidListHeader* h = SolidListHeaderList.GetHead(); h != SolidListHeaderList.EndOfList(); h = h->GetNext())
        if (eSolid* s = eFindSolid(H(name), h)) found.push_back(s);
    return found;
}


TEST(SolidList, WrongVersionsFailTheirAssertions)
{
    SolidListWriter old_list = OneSolidList(MakeBoxSolid("OLD_LIST", 1, 1, 1, ""));
    old_list.Version = 29;
    // Passing false puts off loading, so that Load() can run inside FailureOf and its assertion
    // text can be searched. If nothing fails, the text does not contain the condition and the
    // check fails too.
    LoadedSolidList a(old_list, false);
    EXPECT_NE(FailureOf([&] { a.Load(); }).find("Version == 30"), std::string::npos);

    SolidSource solid = MakeBoxSolid("OLD_SOLID", 1, 1, 1, "");
    solid.Version = 21;
    LoadedSolidList b(OneSolidList(solid), false);
    EXPECT_NE(FailureOf([&] { b.Load(); }).find("Version == 22"), std::string::npos);
    UnloaderSolidList(b.Chunk());  // the header was listed before the solid failed
    EXPECT_EQ(eFindSolid(H("OLD_SOLID")), nullptr);
}

TEST(SolidList, FindsLoadedSolidsByNameAndForgetsThemOnUnload)
{
    SolidListWriter list;
    // BENCH is placed in the middle so that a look-up returning merely the first or the last solid
    // would fail.
    for (const char* name : {"LAMP", "BENCH", "SIGN"}) list.Solids.push_back(MakeBoxSolid(name, 1, 2, 3, ""));
    LoadedSolidList loaded(list);
    eSolid* bench = eFindSolid(H("BENCH"));
    ASSERT_NE(bench, nullptr);
    EXPECT_STREQ(bench->Name, "BENCH");
    // The box was built with 1, 2, 3, so its y extent is 2. This shows that the solid's data was
    // loaded along with its name.
    EXPECT_EQ(bench->AABBMax[1], 2.0f);
    EXPECT_EQ(eFindSolid(H("NOBODY_LOADED_THIS")), nullptr);
    loaded.Unload();
    EXPECT_EQ(eFindSolid(H("BENCH")), nullptr);
    // The loaded table is kept apart from the list headers and must forget the name as well. From
    // here on bench points into unloaded data and must not be read.
    EXPECT_EQ(SolidLoadedTable.IsLoaded(H("BENCH")), 0);
}

TEST(SolidList, TextureRowsFollowPacksAndTheDefault)
{
    TextureLookupScope scope;
    // The solid is loaded before any pack, so its row starts on the default texture and has to be
    // updated when a pack arrives later.
    LoadedSolidList solids(OneSolidList(MakeBoxSolid("CRATE", 1, 1, 1, "CRATE_WOOD")));
    eSolid* crate = eFindSolid(H("CRATE"));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->pTextureTable[0].pTextureInfo, GetTextureInfo(0, 1, 0));  // the default
    // The list just loaded sits at the tail, so this is the header of the crate's own list.
    eSolidListHeader* header = SolidListHeaderList.GetTail();
    {
        LoadedChunkStream first(PackStream("FIRST", {SmallTexture("CRATE_WOOD", 4, 4, 1)}));
        TextureInfo* fromFirst = crate->pTextureTable[0].pTextureInfo;
        ASSERT_NE(fromFirst, DefaultTextureInfo);
        EXPECT_STREQ(fromFirst->pTexturePack->Name, "FIRST");
        // The list header also records the pack its rows point into, so the pack can be looked up
        // from the solid side.
        EXPECT_NE(FindTexturePack(header, fromFirst->pTexturePack), nullptr);
        {
            // A later pack with the same texture name does not take over a row that is already
            // filled, and its unloading at the end of this block leaves the row alone.
            LoadedChunkStream second(PackStream("SECOND", {SmallTexture("CRATE_WOOD", 4, 4, 2)}));
            EXPECT_EQ(crate->pTextureTable[0].pTextureInfo, fromFirst);
        }
        // The first pack still holds it.
        EXPECT_EQ(crate->pTextureTable[0].pTextureInfo, fromFirst);
    }
    // Both packs are gone here, so the row must be back on the default and not left pointing into
    // an unloaded pack.
    EXPECT_EQ(crate->pTextureTable[0].pTextureInfo, DefaultTextureInfo);
    // Held by pointer so that it can be unloaded while the second pack stays loaded, which nested
    // blocks cannot do.
    auto first = std::make_unique<LoadedChunkStream>(PackStream("FIRST", {SmallTexture("CRATE_WOOD", 4, 4, 1)}));
    LoadedChunkStream second(PackStream("SECOND", {SmallTexture("CRATE_WOOD", 4, 4, 2)}));
    ASSERT_STREQ(crate->pTextureTable[0].pTextureInfo->pTexturePack->Name, "FIRST");
    first.reset();
    // The row moves on to the remaining pack that has the texture, instead of dropping to the
    // default.
    EXPECT_STREQ(crate->pTextureTable[0].pTextureInfo->pTexturePack->Name, "SECOND");
}

TEST(SolidList, DuplicateNamesMarkBothSolidsAndRefusedOnesWhileNotAllowed)
{
    for (int allow : {1, 0}) {
        SCOPED_TRACE(allow);
        AllowDuplicateSolids = allow;
        LoadedSolidList a(OneSolidList(MakeBoxSolid("TWIN", 1, 1, 1, "")));
        LoadedSolidList b(OneSolidList(MakeBoxSolid("TWIN", 2, 2, 2, "")));
        // The global setting matters during the two loads and is put back at once, before an
        // assertion could leave the test early and let 0 leak into other tests.
        AllowDuplicateSolids = 1;
        // Bit 0x100 marks a duplicate in both cases, and 0x200 is added when duplicates are not
        // allowed. Both solids get the same bits, including the one loaded first.
        const u16 expected = allow ? 0x100 : 0x300;
        const std::vector<eSolid*> twins = SolidsNamed("TWIN");
        ASSERT_EQ(twins.size(), 2u);
        EXPECT_EQ(twins[0]->Flags & 0x300, expected);
        EXPECT_EQ(twins[1]->Flags & 0x300, expected);
    }
}

TEST(SolidList, MarkersCountFromTheirFirstSixteenByteBoundary)
{
    // 805 bytes whose payload starts 8 bytes past a 16-byte boundary: 797
    // bytes after alignment hold 9 markers of 80 bytes.
    SolidSource solid = MakeBoxSolid("MARKED", 1, 1, 1, "");
    solid.ExtraChildren = [](ChunkWriter& out) {
        out.AddPaddingChunk(16);
        std::vector<u8> bytes(805, 0);
        // The first marker starts at byte 8, where the 16-byte boundary falls, and the ninth at 8
        // + 80 * 8 = 648. Dividing the full 805 bytes by 80 would give ten, and the tenth would
        // run to byte 808, past the end.
        for (int i = 0; i < 9; ++i) bytes[8 + 80 * i] = static_cast<u8>(i + 1);  // NameHash = i + 1
        out.AddChunk(BCHUNK_VELD_ESOLID_POSITION_MARKERS, bytes.data(), bytes.size());
    };
    LoadedSolidList loaded(OneSolidList(solid));
    eSolid* marked = eFindSolid(H("MARKED"));
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->NumPositionMarkerTableEntries, 9);
    EXPECT_EQ(marked->GetPostionMarker(9u), &marked->PositionMarkerTable[8]);
    // Null starts a walk over the markers and a marker gives the one after it. The last marker
    // gives null, which ends the walk.
    EXPECT_EQ(marked->GetPostionMarker(nullptr), &marked->PositionMarkerTable[0]);
    EXPECT_EQ(marked->GetPostionMarker(&marked->PositionMarkerTable[7]), &marked->PositionMarkerTable[8]);
    EXPECT_EQ(marked->GetPostionMarker(&marked->PositionMarkerTable[8]), nullptr);
}

// Sets the first 32-bit word of the aligned payload of the first child `id`
// (a strip's DataOffset, or a platform header's Version and StripFlags) so
// that it reaches far outside its data.
void Poke(LoadedSolidList& list, unsigned int id)
{
    // Searches the raw bytes in steps of four for something that reads as a chunk header with this
    // id, and changes the first match. The bound keeps the eight header bytes inside the data.
    for (size_t at = 0; at + 8 <= list.Size(); at += 4) {
        bChunk* chunk = reinterpret_cast<bChunk*>(list.Bytes() + at);
        if (chunk->GetID() != id) continue;
        u32* word = reinterpret_cast<u32*>(chunk->GetAlignedData(16));
        // In the platform header the field to damage is the strip data size, so it is set by name.
        // 0x100000 is 1,048,576 bytes, far more than a small box holds.
        if (id == BCHUNK_VELD_ESOLID_PLAT_HEADER)
            reinterpret_cast<eSolidPlatInfo*>(word)->SizeofStripData = 0x100000;
        else
            *word = 0x100000;
        return;
    }
    // Without this failure a missing chunk would leave the list undamaged, and the reason would be
    // hard to see from the later check.
    FAIL() << "no chunk " << std::hex << id;
}

TEST(SolidList, RefusesCountsAndIndicesThatRunPastTheirChunks)
{
    struct Case {
        const char* what;
        // Changes the source before it is written out. Damage that the writer cannot express is
        // done through pokeChunk on the finished bytes instead.
        std::function<void(SolidSource&)> damage;
        const char* message;
        unsigned int pokeChunk = 0;  // a child whose first word is set to 0x100000
    } cases[] = {
        {"strip offset", [](SolidSource&) {}, "display list", BCHUNK_VELD_ESOLID_PLAT_STRIP_ENTRIES},
        {"strip data size", [](SolidSource&) {}, "strip data size", BCHUNK_VELD_ESOLID_PLAT_HEADER},
        {"texture count", [](SolidSource& s) { s.Textures.push_back("A"); s.ExtraChildren = [](ChunkWriter& out) {
             // The extra table has a single row, while the solid now names two textures, BOX from
             // the builder and A.
             const eTextureEntry row = {1, nullptr};
             out.AddChunk(BCHUNK_VELD_ESOLID_TEXTURE_TABLE, &row, sizeof(row)); }; },
         "solid refused"},
        {"strip's texture row", [](SolidSource& s) { s.Plat.Strips[0].TextureNumber = 3; }, "row out of range"},
        {"morph index", [](SolidSource& s) { s.Plat.MorphVertices.resize(1); s.Plat.MorphIndices = {5}; }, "morph index"},
        {"poly groups", [](SolidSource& s) { s.Plat.PolygroupSizes = {4}; }, "poly groups"},
        {"edge list index", [](SolidSource& s) { s.ExtraChildren = [](ChunkWriter& out) {
             const eSelectionSet set = {1, 2, 1, 0, nullptr};
             out.AddChunk(BCHUNK_VELD_ESOLID_SELECTION_SET, &set, sizeof(set));
             const eEdgeList lists[1] = {{0, 1, nullptr}};
             out.AddChunk(BCHUNK_VELD_ESOLID_EDGE_LISTS, lists, sizeof(lists));
             // The first edge carries a 4 although the table above has one edge list, so 0 is the
             // one index it could use.
             const eEdge edges[2] = {{{0, 1}, 4, 0, 0}, {}};
             out.AddChunk(BCHUNK_VELD_ESOLID_EDGES, edges, sizeof(edges)); }; },
         "edge list out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidSource solid = MakeBoxSolid("DAMAGED", 1, 1, 1, "BOX");
        // The order matters: the source is damaged first, then written into the list, then its
        // bytes are poked, and only then is it loaded.
        c.damage(solid);
        LoadedSolidList list(OneSolidList(solid), false);
        if (c.pokeChunk != 0) Poke(list, c.pokeChunk);
        EXPECT_NE(FailureOf([&] { list.Load(); }).find(c.message), std::string::npos);
        // The header was listed before its solid was refused; the refused solid is left alone.
        UnloaderSolidList(list.Chunk());
        // A refused solid must not be found by name, although its header had already been listed.
        EXPECT_EQ(eFindSolid(bStringHash("DAMAGED")), nullptr);
    }
}

}  // namespace
