// Light materials and lights: the console's shading constants of a material
// (packed words, power biases, per-material corrections), the light helpers,
// loading and unloading materials and section light packs from the writer's
// chunks (damaged packs refused with a message), blending two materials, and
// the shaper rigs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"
#include "lib/ChunkWriter.h"
#include "lib/LightMaterialWriter.h"
#include "render/GXLights.h"
#include "render/LightMaterial.h"
#include "render/LightMaterialPlat.h"
#include "render/LightPack.h"
#include "render/ShaperLights.h"
#include "support/ThrowingAsserts.h"
#include "world/VisibleSectionManager.h"

namespace {

// Holds the text of each report since the last clear, run together, so a test can search it for a
// message or check that it is empty when silence is expected.
std::string gLightReports;
void RecordLightReport(const char* text) { gLightReports += text; }

// A chunk stream copied to a 16-byte aligned buffer, as a loaded file is.
struct LoadedChunk {
    // Copies the writer's bytes and keeps no tie to the writer. The loader works on this copy in
    // place, so the object has to live until its chunk has been unloaded.
    explicit LoadedChunk(const ChunkWriter& writer)
    {
        const std::vector<unsigned char>& bytes = writer.GetBuffer();
        EXPECT_LE(bytes.size(), sizeof(buffer));
        std::memcpy(buffer, bytes.data(), bytes.size());
    }
    bChunk* chunk() { return reinterpret_cast<bChunk*>(buffer); }
    alignas(16) unsigned char buffer[4096] = {};
};

// Fills the structure by walking it as an array of floats from DiffusePower on, which holds only
// while that is the first field and the fields are all 4-byte floats. With each minimum equal to
// its maximum and each scale 1, a test can change one field and see its effect alone.
eLightMaterialData AllOnes()
{
    eLightMaterialData d{};
    float* f = &d.DiffusePower;
    for (size_t i = 0; i < sizeof(d) / 4; ++i) f[i] = 1.0f;
    return d;
}

// A material with a platform record built from the data, not listed.
struct PlatMaterial {
    // The order counts: BuildData picks its corrections by NameHash and writes into the record
    // that CreatePlatInfo makes, so hash, data and record must all be there first. Only the hash
    // is set here, not the material's Name.
    PlatMaterial(const char* name, const eLightMaterialData& data)
    {
        material.NameHash = bStringHash(name);
        material.feData = data;
        material.CreatePlatInfo();
        material.BuildData();
    }
    const eLightMaterialPlatInfo& plat() const { return *material.PlatInfo; }
    eLightMaterial material;
};

// SpecScale and the report hook are globals that outlive a test. SetUp puts the scale back to 1,
// because some tests lower it, and empties the report text; TearDown removes the hook.
class LightMaterialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLightReports.clear();
        OSHostSetReportHook(RecordLightReport);
        SpecScale = 1.0f;
    }
    void TearDown() override { OSHostSetReportHook(nullptr); }
};

TEST(LightHelpers, IdsMasksAndColours)
{
    // A mask takes in the light's own bit and those below it: index 2 gives binary 111, or 7, and
    // index 7 gives 0xFF. An ID is the single bit 1 << index, so index 3 gives 8.
    EXPECT_EQ(GetLightMask(2), 7u);
    EXPECT_EQ(GetLightMask(7), 0xFFu);
    EXPECT_EQ(GetLightID(3), 8u);
    // Indices run from 0 to 7. One past either end gives 0, no light at all, instead of a bit
    // shifted out of range.
    for (int outside : {8, -1}) {
        EXPECT_EQ(GetLightID(outside), 0u) << outside;
        EXPECT_EQ(GetLightMask(outside), 0u) << outside;
    }
    EXPECT_EQ(PlatConvertColor(0xAABBCCDDu), 0xDDCCBBAAu);
    // This helper takes components already on the 0 to 255 scale: 300 is held at 255, -4 at 0, and
    // 127.9 loses its fraction. Alpha comes out as 255 although w is 0.
    const GXColor c = gx_LightColour(bVector4(300.0f, -4.0f, 127.9f, 0.0f));
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{255, 0, 127, 255}));
}

TEST_F(LightMaterialTest, ColoursPackTruncatedAndClampedToBytes)
{
    PlatMaterial white("PAINT", AllOnes());
    EXPECT_EQ(white.plat().DiffuseMinRGB, 0xFFFFFFFFu);
    EXPECT_EQ(white.plat().DiffuseMaxRGB, 0xFFFFFFFFu);
    // The specular and environment-map words carry the platform's scales.
    EXPECT_EQ(white.plat().SpecularMinRGB, 0x666666FFu) << "0.4 x 255";
    // Red goes in the top byte and alpha in the lowest. -0.5 is held at 00, 2.0 at FF, and 0.5 x
    // 255 = 127.5 is cut to 127, or 7F; rounding would give 80.
    EXPECT_EQ(ePackLightColour(-0.5f, 2.0f, 0.5f, 1.0f), 0x00FF7FFFu);
    EXPECT_FLOAT_EQ(white.plat().SpecularMinR, 0.4f);
    EXPECT_FLOAT_EQ(white.plat().DiffusePower, 1.8f);
    // The bias is the constant times one minus the scaled power. An input power of 1 becomes 1.8,
    // so the factor is -0.8; the bias must be built from the scaled power, not from the material's
    // own.
    EXPECT_FLOAT_EQ(white.plat().DiffusePowerBias, 1065353216.0f * (1.0f - 1.8f));
    // A range is the maximum less the minimum, so equal ends give 0.
    EXPECT_FLOAT_EQ(white.plat().DiffuseRngR, 0.0f);
    EXPECT_FLOAT_EQ(white.plat().EnvmapMinR, 0.425f);
    // Colours outside 0..1 stay unclamped in the floats.
    eLightMaterialData bright = AllOnes();
    bright.DiffuseMaxR = 3.0f;
    PlatMaterial hot("PAINT", bright);
    // The minimum is 1 and the maximum 3, so the float range is 2, while the red byte of the
    // packed word stops at 255. The two forms of a bright colour therefore differ.
    EXPECT_FLOAT_EQ(hot.plat().DiffuseRngR, 2.0f);
    EXPECT_EQ(hot.plat().DiffuseMaxRGB >> 24, 255u);
}

TEST_F(LightMaterialTest, TheSpecularScaleScalesTheSpecularRange)
{
    // Must be set before the material is made, since the scale is read while the record is built.
    // A later change does not reach the record until it is built again.
    SpecScale = 0.5f;
    PlatMaterial m("PAINT", AllOnes());
    EXPECT_FLOAT_EQ(m.plat().SpecularMinR, 0.2f);
    // The minimum is 0.4 x 0.5 = 0.2, but the maximum comes to 0.125, so the range is -0.075. A
    // range may be negative and is not held at 0.
    EXPECT_FLOAT_EQ(m.plat().SpecularRngR, 0.5f * 0.5f * 0.5f - 0.2f);
}

TEST_F(LightMaterialTest, SomeMaterialsAreCorrectedByName)
{
    eLightMaterialData d = AllOnes();
    // The two alphas differ from each other and from 1, so a corrected minimum, a corrected
    // maximum and an untouched material each give their own numbers.
    d.DiffuseMinA = 0.6f;
    d.DiffuseMaxA = 0.9f;
    d.EnvmapMinR = 0.5f;
    PlatMaterial windshield("WINDSHIELD", d), tint("WINDSHIELD_TINT_L2_VIOLET", d), plastic("CLEARPLASTIC", d),
        headlight("HEADLIGHTGLASS", d), moldings("WINDOWMASK", d), carbon("CARBONFIBER", d),
        brake("BRAKELIGHT", d), brakeGlass("BRAKELIGHTGLASS", d), plain("CHROME", d);
    // Both names halve the minimum from 0.6 to 0.3 and raise the maximum to 1.18 x 0.9 = 1.062,
    // leaving a range of 0.762. The maximum is not held at 1.
    for (const PlatMaterial* m : {&windshield, &tint}) {
        EXPECT_FLOAT_EQ(m->plat().DiffuseMinA, 0.3f);
        EXPECT_FLOAT_EQ(m->plat().DiffuseRngA, 1.18f * 0.9f - 0.3f);
    }
    EXPECT_FLOAT_EQ(plastic.plat().DiffuseMinA, 0.15f);
    EXPECT_FLOAT_EQ(headlight.plat().DiffuseMinA, 0.2f);
    // The range is taken after the correction: with a minimum of 0.2, a range of 1 means a maximum
    // of 1.2. For the environment map the maximum is 1.5 and the minimum the usual 0.5 x 0.425 =
    // 0.2125, which leaves 1.2875.
    EXPECT_FLOAT_EQ(headlight.plat().DiffuseRngA, 1.0f);
    EXPECT_FLOAT_EQ(headlight.plat().EnvmapRngR, 1.5f - 0.5f * 0.425f);
    EXPECT_FLOAT_EQ(moldings.plat().EnvmapMinR, 0.4f);
    EXPECT_FLOAT_EQ(carbon.plat().SpecularPower, 0.9f);
    // The bias follows the corrected power: 1 - 0.9 = 0.1. It is positive here, where a power
    // above 1 gives a negative one.
    EXPECT_FLOAT_EQ(carbon.plat().SpecularPowerBias, 1065353216.0f * 0.1f);
    EXPECT_FLOAT_EQ(brake.plat().EnvmapMinR, 0.1f * 0.5f * 0.425f);
    // Both brake materials share the minimum 0.1 x 0.5 x 0.425 = 0.02125 and differ in the
    // maximum: 0.6 x 0.425 = 0.255 for the light and 1.1 x 0.425 = 0.4675 for its glass.
    EXPECT_FLOAT_EQ(brake.plat().EnvmapRngR, 0.6f * 0.425f - 0.1f * 0.5f * 0.425f);
    EXPECT_FLOAT_EQ(brakeGlass.plat().EnvmapRngR, 1.1f * 0.425f - 0.1f * 0.5f * 0.425f);
    // A name without a correction keeps its alphas, 0.6 and 0.9, which gives the range 0.3. This
    // is the control for the cases above.
    EXPECT_FLOAT_EQ(plain.plat().DiffuseMinA, 0.6f);
    EXPECT_FLOAT_EQ(plain.plat().DiffuseRngA, 0.3f);
}

TEST_F(LightMaterialTest, LoadingDefaultReplacesTheDefaultUntilItIsUnloaded)
{
    ChunkWriter writer;
    WriteLightMaterialChunk(writer, "DEFAULT", DefaultLightMaterialValues());
    LoadedChunk loaded(writer);
    // Taken before loading, because afterwards the same call gives the loaded material; the
    // pointer is needed to show that unloading brings the built-in one back.
    eLightMaterial* const builtIn = elGetDefaultLightMaterial();
    EXPECT_EQ(LoaderLights(loaded.chunk()), 1);
    // The literal hash checks the lookup without going through bStringHash. The 0 asks for no
    // fallback, so a material found here is really listed and not the default standing in.
    eLightMaterial* material = elGetLightMaterial(0x2C420D64u, 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(elGetDefaultLightMaterial(), material);
    EXPECT_STREQ(material->Name, "DEFAULT");
    ASSERT_NE(material->PlatInfo, nullptr);
    EXPECT_FLOAT_EQ(material->PlatInfo->DiffuseMinR, 0.25f);

    EXPECT_EQ(UnloaderLights(loaded.chunk()), 1);
    EXPECT_EQ(elGetDefaultLightMaterial(), builtIn);
    EXPECT_EQ(elGetLightMaterial(0x2C420D64u, 0), nullptr);
    // The material is read once more after its unload, so unloading may free the platform record
    // but must leave the material's own memory, and must clear the pointer.
    EXPECT_EQ(material->PlatInfo, nullptr) << "its platform record is freed with it";
}

TEST_F(LightMaterialTest, AnUnknownNameGivesTheDefaultOnlyWhenAsked)
{
    EXPECT_EQ(elGetLightMaterial(0x12345678u, 0), nullptr);
    // The second argument alone decides between null and the default, so callers that pass 0 have
    // to check for null.
    EXPECT_EQ(elGetLightMaterial(0x12345678u, 1), elGetDefaultLightMaterial());
}

TEST_F(LightMaterialTest, MaterialsOfAnotherVersionAreSkippedAndChunksOfAnotherSizeRefused)
{
    ChunkWriter old;
    WriteLightMaterialChunk(old, "OLD", DefaultLightMaterialValues(), 2);
    LoadedChunk oldChunk(old);
    // The result says that the chunk was one of the loader's own, not that a material was listed:
    // a skipped version still gives 1, and only the lookup shows that nothing was added.
    EXPECT_EQ(LoaderLights(oldChunk.chunk()), 1);
    EXPECT_EQ(elGetLightMaterial(bStringHash("OLD"), 0), nullptr);
    EXPECT_TRUE(gLightReports.empty()) << "skipped silently";

    // A chunk of another size is no material: the file is damaged.
    for (size_t bytes : {size_t{8}, sizeof(eLightMaterial) + 64}) {
        // One payload is too short to hold a material and the other 64 bytes too long, so the size
        // has to match exactly and not merely suffice.
        ChunkWriter wrong;
        const std::vector<unsigned char> payload(bytes, 0);
        wrong.AddChunk(kLightMaterialChunk, payload.data(), payload.size());
        LoadedChunk wrongChunk(wrong);
        EXPECT_NE(FailureOf([&] { LoaderLights(wrongChunk.chunk()); }).find("a light material takes 236 bytes"),
                  std::string::npos)
            << bytes;
        // Unloading a chunk that was refused must still claim it, and must cope with finding no
        // material listed for it.
        EXPECT_EQ(UnloaderLights(wrongChunk.chunk()), 1);
    }

    ChunkWriter other;
    // A chunk type that is neither a material nor a light pack gives 0 from both functions, which
    // marks it as not theirs.
    other.AddChunk(0x00135300u, "x", 1);
    LoadedChunk otherChunk(other);
    EXPECT_EQ(LoaderLights(otherChunk.chunk()), 0);
    EXPECT_EQ(UnloaderLights(otherChunk.chunk()), 0);
}

TEST_F(LightMaterialTest, RebuildingAtSpecularScaleOneRebuildsEveryListedMaterial)
{
    ChunkWriter writer;
    WriteLightMaterialChunk(writer, "PAINT", AllOnes());
    LoadedChunk loaded(writer);
    // Loading at this scale gives the specular minimum 0.4 x 0.25 = 0.1. The rebuild must first
    // set the scale to 1 and then build, or the 0.4 expected below would not come out.
    SpecScale = 0.25f;
    LoaderLights(loaded.chunk());
    eLightMaterial* m = elGetLightMaterial(bStringHash("PAINT"), 0);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->PlatInfo->SpecularMinR, 0.1f);
    eRebuildLightMaterials(false);
    EXPECT_FLOAT_EQ(GetSpecularScale(), 1.0f);
    EXPECT_FLOAT_EQ(m->PlatInfo->SpecularMinR, 0.4f);
    // The loaded chunk is a local, so the material has to leave the global list before the test
    // returns.
    UnloaderLights(loaded.chunk());
}

// Each colour is multiplied by its own scale before the blend. The diffuse minimum is 1 x 0.5 in
// one source and 0.25 x 2 in the other, so it is 0.5 at any time; blending colours and scales
// apart would give 0.625 x 1.25, about 0.78, halfway.
TEST_F(LightMaterialTest, BlendingClampsTimeAndPremultipliesTheColours)
{
    eLightMaterial a, b, dest;
    a.feData = AllOnes();
    a.feData.DiffuseMinScale = 0.5f;
    a.feData.DiffusePower = 2.0f;
    b.feData = AllOnes();
    b.feData.DiffuseMinScale = 2.0f;
    b.feData.DiffuseMinR = 0.25f;
    b.feData.EnvmapMaxScale = 3.0f;
    b.feData.DiffusePower = 4.0f;
    struct Case {
        float t;
        float power, diffuseMinR, envMaxR;
    };
    // Times of 1.5 and -1 act as 1 and 0 and give the second and the first source. Halfway, the
    // power is (2 + 4) / 2 = 3 and the environment maximum (1 + 3) / 2 = 2.
    for (const Case& c : {Case{1.5f, 4.0f, 0.5f, 3.0f}, Case{-1.0f, 2.0f, 0.5f, 1.0f}, Case{0.5f, 3.0f, 0.5f, 2.0f}}) {
        elInterpolateLightMaterial(&dest, &a, &b, c.t);
        EXPECT_FLOAT_EQ(dest.feData.DiffusePower, c.power) << c.t;
        EXPECT_FLOAT_EQ(dest.feData.DiffuseMinR, c.diffuseMinR) << c.t;
        EXPECT_FLOAT_EQ(dest.feData.EnvmapMaxR, c.envMaxR) << c.t;
        // The scales are already in the colours, so the result must carry 1 in all six; otherwise
        // building from it would apply them twice.
        for (float scale : {dest.feData.DiffuseMinScale, dest.feData.DiffuseMaxScale, dest.feData.SpecularMinScale,
                            dest.feData.SpecularMaxScale, dest.feData.EnvmapMinScale, dest.feData.EnvmapMaxScale})
            EXPECT_EQ(scale, 1.0f) << c.t;
    }
    // The null check ends the process, so it is run as a death test and its message matched there.
    EXPECT_DEATH(elInterpolateLightMaterial(&dest, nullptr, &b, 0.5f), "dest && source_a && source_b");
}

// A section's lights under a two-leaf tree.
LightPackWriter SectionPack(int section)
{
    // Leaf items are indices into the lights, one light to each leaf. The order of the AddNode
    // calls matters too: the damaged-leaf case further down names its node by the plain number 2.
    LightPackWriter pack;
    pack.section = section;
    pack.lights = {MakePointLight("LAMP_A", 1, 2, 3, 10, 0xFFEEDDFFu, section),
                   MakePointLight("LAMP_B", 20, 2, 3, 10, 0xFFEEDDFFu, section)};
    const int root = pack.tree.AddNode(-1, 10, 2, 3, 20, 10, 10);
    const int left = pack.tree.AddNode(root, 1, 2, 3, 10, 10, 10);
    const int right = pack.tree.AddNode(root, 20, 2, 3, 10, 10, 10);
    pack.tree.SetLeafItems(left, {0});
    pack.tree.SetLeafItems(right, {1});
    return pack;
}

// Takes over the report hook and the cleared text, which the pack tests use both to find refusals
// and to show that good packs load silently.
class LightPackTest : public LightMaterialTest {};

TEST_F(LightPackTest, APackHangsOnItsSectionUntilUnloaded)
{
    ChunkWriter writer;
    SectionPack(2401).WriteContainer(writer);
    LoadedChunk loaded(writer);
    EXPECT_EQ(LoaderLights(loaded.chunk()), 1);
    const VisibleSectionUserInfo* info = TheVisibleSectionManager.GetUserInfo(2401);
    ASSERT_NE(info, nullptr);
    const eLightPack* pack = static_cast<const eLightPack*>(info->pLightPack);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->EndianSwapped, 1);
    EXPECT_EQ(pack->NumLights, 2);
    EXPECT_EQ(pack->NumTreeNodes, 3);
    EXPECT_STREQ(pack->LightArray[1].Name, "LAMP_B");
    EXPECT_FLOAT_EQ(pack->LightArray[1].PositionX, 20.0f);
    // In the loaded pack the node array is a real pointer into the same block, 16 bytes past the
    // start of the tree, so the pack cannot be moved once it is loaded.
    EXPECT_EQ(pack->LightTree->NodeArray, reinterpret_cast<vAABB*>(reinterpret_cast<char*>(pack->LightTree) + 16));
    EXPECT_EQ(LightPackList.GetHead(), static_cast<const bNode*>(pack));

    EXPECT_EQ(UnloaderLights(loaded.chunk()), 1);
    // The section's whole record goes, not just its pack pointer, as nothing else was hung on this
    // section.
    EXPECT_EQ(TheVisibleSectionManager.GetUserInfo(2401), nullptr);
    EXPECT_TRUE(LightPackList.IsEmpty());
    EXPECT_TRUE(gLightReports.empty()) << gLightReports;
}

TEST_F(LightPackTest, APackAlreadyInTheHostsOrderLoadsAsItStands)
{
    ChunkWriter writer;
    SectionPack(2402).WriteContainer(writer);
    LoadedChunk loaded(writer);
    // This first round leaves the pack in the buffer swapped and marked so; unloading does not
    // turn it back.
    LoaderLights(loaded.chunk());
    UnloaderLights(loaded.chunk());
    const std::vector<unsigned char> before(loaded.buffer, loaded.buffer + writer.GetSize());
    // Reloaded in place: marked swapped, it is read as it stands.
    EXPECT_EQ(LoaderLights(loaded.chunk()), 1);
    ASSERT_NE(TheVisibleSectionManager.GetUserInfo(2402), nullptr);
    const eLightPack* pack = static_cast<const eLightPack*>(TheVisibleSectionManager.GetUserInfo(2402)->pLightPack);
    // A second swap would turn the count 2 into 0x02000000, or 33554432, and the pack would be
    // refused. The mark is what prevents that.
    EXPECT_EQ(pack->NumLights, 2);
    EXPECT_FLOAT_EQ(pack->LightArray[0].PositionY, 2.0f);
    UnloaderLights(loaded.chunk());
    EXPECT_TRUE(gLightReports.empty()) << gLightReports;
}

TEST_F(LightPackTest, DamagedPacksAreRefusedWithAMessageNamingThem)
{
    // Damage to what the writer writes, or to the header after it (counts it derives).
    using WriterDamage = void (*)(LightPackWriter&);
    using HeaderDamage = void (*)(eLightPack*);
    // Each case sets one of the two damage functions and leaves the other null. The message is
    // only a part of the report, enough to tell which check refused the pack.
    struct Case {
        const char* what;
        WriterDamage writer;
        HeaderDamage header;
        const char* message;
    };
    const Case cases[] = {
        {"version", [](LightPackWriter& w) { w.version = 3; }, nullptr, "version 3 where 4 is built"},
        {"section", [](LightPackWriter& w) { w.section = 7000; }, nullptr, "section number out of range"},
        {"negative section", [](LightPackWriter& w) { w.section = -1; }, nullptr, "section number out of range"},
        {"light count", nullptr, [](eLightPack* p) { p->NumLights = 3; }, "light count runs past"},
        {"negative count", nullptr, [](eLightPack* p) { p->NumLights = -1; }, "light count runs past"},
        {"tree count", nullptr, [](eLightPack* p) { p->NumTreeNodes = 40; }, "tree node count"},
        {"leaf", [](LightPackWriter& w) { w.tree.SetLeafItems(2, {5}); }, nullptr, "names a light out of range"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy a later one.
        gLightReports.clear();
        LightPackWriter w = SectionPack(2403);
        if (c.writer) c.writer(w);
        ChunkWriter writer;
        w.WriteContainer(writer);
        LoadedChunk loaded(writer);
        // Has to come after writing, since the writer works these counts out itself, and before
        // loading, which reads them. The pack starts at the 16-byte aligned data of the
        // container's first child. A count of -1 has the same bytes in either order, so it stays
        // negative.
        if (c.header) c.header(reinterpret_cast<eLightPack*>(loaded.chunk()->GetFirstChunk()->GetAlignedData(16)));
        // A refused pack still counts as handled. The refusal shows in the report, in the absent
        // section record and in the empty list, all checked below.
        EXPECT_EQ(LoaderLights(loaded.chunk()), 1) << c.what;
        EXPECT_EQ(TheVisibleSectionManager.GetUserInfo(2403), nullptr) << c.what;
        EXPECT_TRUE(LightPackList.IsEmpty()) << c.what;
        EXPECT_NE(gLightReports.find(c.message), std::string::npos) << c.what << ": " << gLightReports;
        EXPECT_EQ(UnloaderLights(loaded.chunk()), 1) << c.what;
    }
}

TEST_F(LightPackTest, ASectionKeepsItsFirstPack)
{
    ChunkWriter first, second;
    SectionPack(2404).WriteContainer(first);
    SectionPack(2404).WriteContainer(second);
    LoadedChunk a(first), b(second);
    LoaderLights(a.chunk());
    LoaderLights(b.chunk());
    EXPECT_NE(gLightReports.find("its section already has a pack"), std::string::npos);
    // The refused pack is unloaded while the first is still in place. Unloading must therefore
    // detach a pack only if it is the one its section holds; going by the section number alone
    // would drop the first.
    UnloaderLights(b.chunk());
    EXPECT_NE(TheVisibleSectionManager.GetUserInfo(2404), nullptr) << "the second's unload leaves the first";
    UnloaderLights(a.chunk());
    EXPECT_EQ(TheVisibleSectionManager.GetUserInfo(2404), nullptr);
}

TEST(DynamicLights, PacksAreListedAndUnlistedButNullIsRefused)
{
    eDynamicLightPack pack;
    EXPECT_EQ(pack.Enabled, 1);
    EXPECT_FALSE(eAddDynamicLightPack(nullptr));
    EXPECT_FALSE(eRemoveDynamicLightPack(nullptr));
    EXPECT_TRUE(eAddDynamicLightPack(&pack));
    EXPECT_EQ(DynamicLightPackList.GetHead(), static_cast<bNode*>(&pack));
    // The list links the pack itself, which lives on the stack here, so it has to be taken out
    // before the test ends.
    EXPECT_TRUE(eRemoveDynamicLightPack(&pack));
    EXPECT_TRUE(DynamicLightPackList.IsEmpty());
}

TEST(ShaperLights, TheSunRigHasItsOwnSkyAndRoadSpecular)
{
    // Compared as whole vectors, so a failure prints all the components at once.
    EXPECT_EQ((std::vector<float>{ShaperLightsSun.SkyLight.x, ShaperLightsSun.SkyLight.y, ShaperLightsSun.SkyLight.z,
                                  ShaperLightsSun.SkyLight.w}),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 0.0f}));
    EXPECT_EQ((std::vector<float>{ShaperLightsSun.RoadSpec.x, ShaperLightsSun.RoadSpec.y, ShaperLightsSun.RoadSpec.z}),
              (std::vector<float>{0.25f, 0.08f, 1.0f}));
    EXPECT_EQ(ShaperLightsSun.Lights[0].CameraSpace, LIGHT_SUN_DIRECTION);
    EXPECT_FLOAT_EQ(ShaperLightsSun.Lights[0].SpecScale, 20.0f);
    // These rigs share one road specular, which sets them apart from the sun rig's 0.25, 0.08, 1,
    // and they start with no override slots in use.
    for (const eShaperLightRig* rig : {&ShaperLightsDefault, &ShaperLightsCarsInGame1, &ShaperLightsCharacter2,
                                       &ShaperLightsSafehouse10, &ShaperLightsWorldObjects}) {
        EXPECT_EQ((std::vector<float>{rig->RoadSpec.x, rig->RoadSpec.y, rig->RoadSpec.z}),
                  (std::vector<float>{1.2f, 1.2f, 1.0f}));
        EXPECT_EQ(rig->NumOverideSlots, 0);
    }
    EXPECT_EQ(ShaperLightsCharacter2.Lights[0].CameraSpace, LIGHT_INVALID);
    EXPECT_FLOAT_EQ(ShaperLightsCharacter2.Lights[2].Phi, 330.0f);
    EXPECT_FLOAT_EQ(ShaperLightsCarsInGame1.Lights[1].Green, 1.0f);
}

}  // namespace
