// Scenery sections and model hierarchies loaded from chunks the scenery
// writer builds: models per detail level, the section list and look-up,
// mirroring through the override table, reloading swapped memory, light
// maps, and damaged chunks refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/chunk/bChunk.h"
#include "core/hash/bStringHash.h"
#include "core/memory/XAllocator.h"
#include "main/ChunkLoaders.h"
#include "render/TextureInfo.h"
#include "render/eModel.h"
#include "tests/world/TrackChunkMemory.h"
#include "tools/lib/SceneryWriter.h"
#include "world/ModelHeirarchy.h"
#include "world/SceneryGroup.h"
#include "world/SceneryOverrides.h"
#include "world/ScenerySection.h"

namespace {

// Loads scenery sections and model hierarchies from chunks built in memory and checks the
// structures the loaders set up inside those same bytes. The section list, the look-ups by number
// or name, the override records and the group table are global, so each test has to unload what it
// loaded before the next one starts. TrackChunkMemory unloads when it goes out of scope, which is
// why tests that check the state afterwards hold it in an inner block. Model ownership is checked
// by counting render memory blocks before and after. The damage tests spoil one value of a sound
// chunk at a time and expect nothing of it to be registered.
constexpr unsigned int kSkyDome = 0xBE43EDBBu;

// Models live in render memory: blocks taken there less blocks given back.
int RenderBlocksInUse()
{
    // Ordinary and small blocks have separate counters, so both are added up. Blocks from
    // elsewhere may already be live, so callers compare two readings and never rely on the number
    // itself.
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Render);
    return static_cast<int>(info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs) -
           static_cast<int>(info.mMemStats[0].mNumFrees + info.mMemStatsSmallBlock.mNumFrees);
}

// The smallest section that loads: one type of radius 2 with a model at detail level 1 only, and
// one instance of type 0. Tests add to it or spoil one part.
SceneryWriter::Section OneInstanceSection(int number)
{
    return {number, {SceneryWriter::MakeInfo("BOX", {0, 0x11, 0, 0}, 2.0f)}, {SceneryWriter::MakeInstance(0, 1, 2, 3)}};
}

// Points into the memory object's own bytes, so that a test can unload and reload the very same
// chunk in place. It is valid only as long as that object holds them.
bChunk* FirstChunk(TrackChunkMemory& memory) { return reinterpret_cast<bChunk*>(memory.Bytes()); }

TEST(ScenerySections, DetailLevelsShareAndFallBackToTheirModels)
{
    const int blocks_before = RenderBlocksInUse();
    {
        // The inner block makes the memory go away before the last block count.
        ChunkWriter writer;
        SceneryWriter::WriteSection(writer, {101,
                                             {SceneryWriter::MakeInfo("ONLY_L1", {0, 0x11, 0, 0}, 5.0f),
                                              SceneryWriter::MakeInfo("SHARED", {0x21, 0x22, 0x21, 0x21}, 5.0f),
                                              SceneryWriter::MakeInfo("SKY", {kSkyDome, 0, 0, 0}, 5.0f)},
                                             {SceneryWriter::MakeInstance(0, 0, 0, 0)}});
        TrackChunkMemory memory;
        memory.Load(writer);
        ScenerySectionHeader* h = GetScenerySectionHeader(101);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->NumSceneryInfo, 3);

        eModel* const* only = h->pSceneryInfo[0].pModel;
        ASSERT_NE(only[1], nullptr);
        EXPECT_EQ(only[0], only[1]);  // levels 0 and 2 draw level 1's model
        EXPECT_EQ(only[2], only[1]);
        // Level 3 does not fall back to another level, so whoever reads pModel must be ready for a
        // null there.
        EXPECT_EQ(only[3], nullptr);
        EXPECT_EQ(only[1]->NameHash, 0x11u);
        EXPECT_EQ(only[1]->LodLevel, 1);
        EXPECT_TRUE(only[1]->UseGDOpt);

        eModel* const* shared = h->pSceneryInfo[1].pModel;
        EXPECT_NE(shared[0], shared[1]);
        // Levels 0, 2 and 3 all name 0x21 and share one model, which takes its LodLevel from level
        // 0, the first to name it. Only level 1, with 0x22, gets a second model.
        EXPECT_EQ(shared[2], shared[0]);
        EXPECT_EQ(shared[3], shared[0]);
        EXPECT_EQ(shared[0]->LodLevel, 0);
        EXPECT_EQ(shared[1]->LodLevel, 1);

        for (eModel* m : h->pSceneryInfo[2].pModel) EXPECT_EQ(m, nullptr);  // the sky makes its own

        // Three models, each with its two display-list buffers.
        EXPECT_EQ(RenderBlocksInUse() - blocks_before, 9);
        memory.Unload();
        EXPECT_EQ(GetScenerySectionHeader(101), nullptr);
        // Unloading takes the section off the look-up and clears its model pointers but leaves the
        // chunk's bytes in place, so h can still be read here.
        for (eModel* m : h->pSceneryInfo[1].pModel) EXPECT_EQ(m, nullptr);
    }
    EXPECT_EQ(RenderBlocksInUse(), blocks_before);  // each shared model deleted once
}

TEST(ScenerySections, AZSectionHeadsTheList)
{
    ChunkWriter writer;
    for (int number : {101, 2601, 205}) SceneryWriter::WriteSection(writer, OneInstanceSection(number));
    TrackChunkMemory memory;
    memory.Load(writer);
    std::vector<int> order;
    for (ScenerySectionHeader* h = ScenerySectionHeaderList.GetHead(); h != ScenerySectionHeaderList.EndOfList();
         h = h->GetNext())
        order.push_back(h->SectionNumber);
    // 2601 is section Z1: the hundreds give the letter, and 26 is Z. It was loaded second yet
    // comes first, while the other two keep their load order.
    EXPECT_EQ(order, (std::vector<int>{2601, 101, 205}));
    for (int number : {101, 2601, 205}) EXPECT_EQ(GetScenerySectionHeader(number)->SectionNumber, number);
    EXPECT_EQ(GetScenerySectionHeader(102), nullptr);
    EXPECT_EQ(GetScenerySectionHeader(-1), nullptr);
    // The first number past the table; like a negative or unloaded number it gives null.
    EXPECT_EQ(GetScenerySectionHeader(MAX_SCENERY_SECTIONS), nullptr);
    memory.Unload();
    EXPECT_TRUE(ScenerySectionHeaderList.IsEmpty());
}

// A flippable instance in section 101 whose override belongs to group "FLIP".
class MirroredScenery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChunkWriter region;
        // Both records are for section 101, the first for instance 0 and the second for instance
        // 9. FLIP names both, so switching the group also meets the instance that does not exist.
        SceneryWriter::WriteOverrideInfos(region, {{101, 0, 0}, {101, 9, 0}});
        SceneryWriter::WriteGroups(region, {{"FLIP", 5, {0, 1}}});
        // The region goes in before the section, because the section takes its override flags
        // while it loads.
        mRegion.Load(region);

        SceneryWriter::Section section = OneInstanceSection(101);
        SceneryInstance& s = section.instances[0];
        // The 0x40 is there to be lost: override 0 holds no flags, and loading replaces the
        // instance's flags with the override's, keeping only the mirror permission.
        s.InstanceFlags = kSceneryInstanceCanMirror | 0x40;
        // A quarter turn tells the instance's own x axis from the world's. Negating row 0 turns
        // [0][1] from 1 to -1, while negating column 0 would leave it at 1; with no rotation both
        // would change the same element.
        const float rotation[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        std::memcpy(s.Rotation, rotation, sizeof(rotation));
        section.assignments = {{0, 0}, {1, 9}};  // the second names an instance the section lacks
        ChunkWriter writer;
        SceneryWriter::WriteSection(writer, section);
        mSection.Load(writer);
    }
    // Looks the section up anew on each call and does not check for null, so it must not be called
    // between an unload and the reload.
    SceneryInstance* Instance() { return &GetScenerySectionHeader(101)->pSceneryInstance[0]; }

    TrackChunkMemory mRegion;
    TrackChunkMemory mSection;  // unloaded first
};

TEST_F(MirroredScenery, MirroringTwiceRestoresTheTransform)
{
    SceneryInstance before = *Instance();
    EXPECT_EQ(before.InstanceFlags, kSceneryInstanceCanMirror);  // the override's flags at load

    EnableSceneryGroup(bStringHash("FLIP"), true);
    SceneryInstance* s = Instance();
    EXPECT_EQ(s->InstanceFlags, kSceneryInstanceCanMirror | kSceneryInstanceMirrored);
    // Mirroring changes the rotation only; the instance stays where it was.
    EXPECT_EQ(std::memcmp(s->Position, before.Position, sizeof(s->Position)), 0);
    EXPECT_NE(std::memcmp(s->Rotation, before.Rotation, sizeof(s->Rotation)), 0);
    EXPECT_FLOAT_EQ(s->Rotation[0][1], -1.0f);  // the instance's own x axis flipped

    // The rotation is negated only when the mirrored state changes. A second negation would bring
    // [0][1] back to 1 while the flag still said mirrored.
    EnableSceneryGroup(bStringHash("FLIP"), true);  // applied again: no change
    EXPECT_FLOAT_EQ(s->Rotation[0][1], -1.0f);

    EnableSceneryGroup(bStringHash("FLIP"), false);
    EXPECT_EQ(s->InstanceFlags, kSceneryInstanceCanMirror);
    // Compared byte for byte, which also catches a zero left behind as -0. Negating twice gives
    // back the exact bits.
    EXPECT_EQ(std::memcmp(s->Rotation, before.Rotation, sizeof(s->Rotation)), 0);

    DisableSceneryGroup(bStringHash("FLIP"));
    // The permission to mirror belongs to the instance and outlasts every switch; only the group's
    // bits around it change.
    EXPECT_EQ(s->InstanceFlags, kSceneryInstanceCanMirror | 0x18);
}

TEST_F(MirroredScenery, AReloadedSectionKeepsItsValuesAndTakesTheGroupState)
{
    bChunk* chunk = FirstChunk(mSection);
    SceneryInstance before = *Instance();
    EXPECT_EQ(GetScenerySectionHeader(101)->ChunksLoaded, 1);

    ASSERT_TRUE(CallChunkUnloader(chunk));
    ASSERT_TRUE(CallChunkLoader(chunk));  // memory marked swapped: not swapped again
    // The whole record is compared, so a second byte swap of any field that is not symmetric would
    // show up.
    EXPECT_EQ(std::memcmp(Instance(), &before, sizeof(before)), 0);
    EXPECT_EQ(Instance()->SceneryInfoNumber, 0);
    // Swapped once more, the bytes of 2.0 would read as a tiny number close to zero.
    EXPECT_FLOAT_EQ(GetScenerySectionHeader(101)->pSceneryInfo[0].Radius, 2.0f);

    // The group changes while the section is out; the reload follows it.
    ASSERT_TRUE(CallChunkUnloader(chunk));
    // No loaded instance can take the change now, so the override record has to carry it until the
    // loader applies it to both flags and rotation.
    EnableSceneryGroup(bStringHash("FLIP"), true);
    ASSERT_TRUE(CallChunkLoader(chunk));
    EXPECT_EQ(Instance()->InstanceFlags, kSceneryInstanceCanMirror | kSceneryInstanceMirrored);
    EXPECT_FLOAT_EQ(Instance()->Rotation[0][1], -1.0f);
}

TEST(ScenerySections, ModelsTakeTheInstancesLightMaps)
{
    ChunkWriter writer;
    SceneryWriter::Section section = OneInstanceSection(101);
    // A second instance of the same type: both share the type's model but have a light map each,
    // so one of the two maps has to win.
    section.instances.push_back(SceneryWriter::MakeInstance(0, 5, 0, 0));
    section.lightMaps = {0x71, 0x72};
    SceneryWriter::WriteSection(writer, section);
    TrackChunkMemory memory;
    memory.Load(writer);
    ScenerySectionHeader* h = GetScenerySectionHeader(101);
    // Instance and light map are paired by position in their lists.
    EXPECT_EQ(h->pSceneryInstance[1].LightTexCollection, &h->LightTexList[1]);
    EXPECT_EQ(h->LightTexList[1].mLightMapEntry.NameHash, 0x72u);
    EXPECT_EQ(h->pSceneryInfo[0].pModel[1]->LightMapTextureInfo, nullptr);  // no texture resolved yet

    // Once resolved, the next load lights the models with the first instance's map.
    TextureInfo first{}, second{};
    first.NameHash = 0x71;
    second.NameHash = 0x72;
    // Written straight into the chunk's bytes, where the pointers survive the unload; the reload
    // then finds them set.
    h->LightTexList[0].mLightMapEntry.pTextureInfo = &first;
    h->LightTexList[1].mLightMapEntry.pTextureInfo = &second;
    ASSERT_TRUE(CallChunkUnloader(FirstChunk(memory)));
    ASSERT_TRUE(CallChunkLoader(FirstChunk(memory)));
    EXPECT_EQ(h->pSceneryInfo[0].pModel[1]->LightMapTextureInfo, &first);
}

TEST(ScenerySections, HierarchiesAreFoundByNameAndGiveTheirNodesModels)
{
    const int blocks_before = RenderBlocksInUse();
    ChunkWriter writer;
    // Written ahead of the section, so that the hierarchies are registered when the section's
    // types look up their names. The second node has model name 0 and gets no model; the second
    // hierarchy has no nodes but can still be found.
    SceneryWriter::WriteHeirarchies(writer, {{0xAAu, {{UCrc32(1u), 0x31, nullptr, 0, 0, 1, 1}, {UCrc32(2u), 0, nullptr, 0, 0, 0, 0}}},
                                             {0xBBu, {}}});
    SceneryWriter::Section section = OneInstanceSection(101);
    section.infos.push_back(SceneryWriter::MakeInfo("PROP", {0x12, 0, 0, 0}, 1.0f));
    section.infos.push_back(SceneryWriter::MakeInfo("LOST", {0x13, 0, 0, 0}, 1.0f));
    section.infos[1].mHeirarchyNameHash = 0xAA;
    section.infos[2].mHeirarchyNameHash = 0xCC;  // not loaded: only a warning
    SceneryWriter::WriteSection(writer, section);
    {
        TrackChunkMemory memory;
        memory.Load(writer);
        ModelHeirarchy* h = FindSceneryHeirarchyByName(0xAA);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->mNumNodes, 2);
        EXPECT_TRUE(h->mFlags & ModelHeirarchy::kSwapped);
        ASSERT_NE(h->GetNodes()[0].mModel, nullptr);
        EXPECT_EQ(h->GetNodes()[0].mModel->NameHash, 0x31u);
        // Models made for a section's types have this set, those made for hierarchy nodes do not.
        EXPECT_FALSE(h->GetNodes()[0].mModel->UseGDOpt);
        EXPECT_EQ(h->GetNodes()[1].mModel, nullptr);
        EXPECT_NE(FindSceneryHeirarchyByName(0xBB), nullptr);
        ScenerySectionHeader* s = GetScenerySectionHeader(101);
        EXPECT_EQ(s->pSceneryInfo[0].mHeirarchy, nullptr);
        EXPECT_EQ(s->pSceneryInfo[1].mHeirarchy, h);
        // An unknown name leaves the pointer null and the section still loads.
        EXPECT_EQ(s->pSceneryInfo[2].mHeirarchy, nullptr);
    }
    EXPECT_EQ(FindSceneryHeirarchyByName(0xAA), nullptr);
    // The models made for hierarchy nodes are given back as well.
    EXPECT_EQ(RenderBlocksInUse(), blocks_before);
}

TEST(ScenerySectionChunks, DamagedSectionsAreRefusedWhole)
{
    struct Case {
        const char* what;
        void (*edit)(SceneryWriter::Section&);
    };
    const Case cases[] = {
        {"section number past the table", [](SceneryWriter::Section& s) { s.number = MAX_SCENERY_SECTIONS; }},
        {"negative section number", [](SceneryWriter::Section& s) { s.number = -1; }},
        {"missing scenery type", [](SceneryWriter::Section& s) { s.instances[0].SceneryInfoNumber = 1; }},
        {"negative scenery type", [](SceneryWriter::Section& s) { s.instances[0].SceneryInfoNumber = -1; }},
        {"light maps fewer than instances", [](SceneryWriter::Section& s) { s.instances.push_back(s.instances[0]); }},
        {"tree names a missing instance", [](SceneryWriter::Section& s) { s.tree[0].ChildCodes[0] = 1; }},
        {"tree names a missing node", [](SceneryWriter::Section& s) { s.tree[0].ChildCodes[0] = -1; }},
        {"too many children", [](SceneryWriter::Section& s) { s.tree[0].NumChildren = 11; }},
        {"missing preculler info",
         [](SceneryWriter::Section& s) {
             // One preculler record exists, so index 1 is the first one missing.
             s.precullers.resize(1);
             s.instances[0].PrecullerInfoIndex = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneryWriter::Section section = OneInstanceSection(101);
        section.lightMaps = {0x71};
        // Zeroed, so its one child code is 0, which names instance 0. Codes from 0 up name
        // instances and negative ones name nodes, so the undamaged tree is valid.
        SceneryTreeNode root{};
        root.NumChildren = 1;
        section.tree = {root};
        c.edit(section);
        ChunkWriter writer;
        SceneryWriter::WriteSection(writer, section);
        TrackChunkMemory memory;
        memory.Load(writer);
        // This check also covers the cases that change the section number, where looking up 101
        // would find nothing anyway.
        EXPECT_TRUE(ScenerySectionHeaderList.IsEmpty());
        EXPECT_EQ(GetScenerySectionHeader(101), nullptr);
    }
}

TEST(ScenerySectionChunks, DamagedContainersAreRefused)
{
    // A refused section must not leave models behind in render memory.
    const int blocks_before = RenderBlocksInUse();
    const struct {
        const char* what;
        int offset;  // from the stream's start
        unsigned int value;
    } cases[] = {
        {"a sub-chunk runs past the container", 12, 0x7FFF0000u},
        {"the first sub-chunk is no header", 8, 0x00034102u},
        {"the header cut short", 12, 40u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter writer;
        SceneryWriter::WriteSection(writer, OneInstanceSection(101));
        TrackChunkMemory memory;
        // The container's id and size take bytes 0 to 7, so the first sub-chunk has its id at 8
        // and its size at 12.
        memory.Load(writer, [&](std::vector<unsigned char>& b) { std::memcpy(&b[c.offset], &c.value, 4); });
        EXPECT_TRUE(ScenerySectionHeaderList.IsEmpty());
    }
    {
        SCOPED_TRACE("a section loaded twice");  // the second is refused
        ChunkWriter writer;
        SceneryWriter::WriteSection(writer, OneInstanceSection(101));
        SceneryWriter::WriteSection(writer, OneInstanceSection(101));
        TrackChunkMemory memory;
        memory.Load(writer);
        ScenerySectionHeader* h = ScenerySectionHeaderList.GetHead();
        // The first copy stays loaded and is the list's only entry, so the refusal affects just
        // the repeated section.
        EXPECT_EQ(h->GetNext(), ScenerySectionHeaderList.EndOfList());
        EXPECT_EQ(GetScenerySectionHeader(101), h);
    }
    EXPECT_TRUE(ScenerySectionHeaderList.IsEmpty());
    EXPECT_EQ(RenderBlocksInUse(), blocks_before);
}

TEST(ScenerySectionChunks, DamagedHierarchiesAreRefused)
{
    const struct {
        const char* what;
        std::vector<SceneryWriter::Heirarchy> heirarchies;
        int offset;  // a word to change from the stream's start, or -1
        unsigned int value;
    } cases[] = {
        {"a sub-chunk is no hierarchy", {{0xAAu, {}}}, 8, 0x00034102u},
        {"nodes run past their sub-chunk", {{0xAAu, {}}}, 20, 3u},
        {"one name twice", {{0xAAu, {}}, {0xAAu, {}}}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter writer;
        SceneryWriter::WriteHeirarchies(writer, c.heirarchies);
        TrackChunkMemory memory;
        // The record starts at byte 16, after two chunk headers, with its name hash first. The
        // node count at byte 20 is thus set to 3 although no nodes were written.
        memory.Load(writer, [&](std::vector<unsigned char>& b) {
            if (c.offset >= 0) std::memcpy(&b[c.offset], &c.value, 4);
        });
        // For a name repeated within one chunk not even the first copy is kept, unlike a section
        // loaded twice.
        EXPECT_EQ(FindSceneryHeirarchyByName(0xAA), nullptr);
    }
    ChunkWriter first, again;
    SceneryWriter::WriteHeirarchies(first, {{0xAAu, {}}});
    SceneryWriter::WriteHeirarchies(again, {{0xAAu, {}}});
    TrackChunkMemory loaded, refused;
    loaded.Load(first);
    refused.Load(again);  // the name is loaded already
    ModelHeirarchy* h = FindSceneryHeirarchyByName(0xAA);
    // The record found lies in the first chunk's bytes, right after the two 8-byte headers.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(h), loaded.Bytes() + 16);
    // Unloading the refused chunk must not remove the entry of the same name that the first one
    // registered.
    refused.Unload();
    EXPECT_EQ(FindSceneryHeirarchyByName(0xAA), h);
}

}  // namespace
